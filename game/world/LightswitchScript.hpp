#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// Marks a room's light switch.
class LightswitchScript final : public engine::Cloneable<LightswitchScript> {};

}  // namespace rudire
