#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// A door that swings toward its wanted state; the player's click flips it.
class DoorScript : public engine::Cloneable<DoorScript> {
public:
    bool DoorOpen = false;
    float OpeningSpeed = 2;
};

}  // namespace rudire
