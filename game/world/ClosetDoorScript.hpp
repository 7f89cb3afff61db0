#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// The closet at the end of the clue chain; its sequence "ClosetLookNormal" is the remark made
// when it is opened too early.
class ClosetDoorScript : public engine::Cloneable<ClosetDoorScript> {};

}  // namespace rudire
