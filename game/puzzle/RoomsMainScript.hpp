#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// The puzzle record of a night: how far along the clue chain the player is.
class RoomsMainScript : public engine::Cloneable<RoomsMainScript> {
public:
    int BoxesOpened = 0;
};

}  // namespace rudire
