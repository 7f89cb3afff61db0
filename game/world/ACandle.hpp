#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// Marks the candle prop; the lights-out event removes the object that carries it.
class ACandle final : public engine::Cloneable<ACandle> {};

}  // namespace rudire
