#pragma once
#include "engine/core/Sequence.hpp"

namespace rudire {

class SceneControl;

// "LightsOut": the house goes dark, the candle leaves its room for Rudire's hand.
engine::Sequence LightsOut(SceneControl& director);

}  // namespace rudire
