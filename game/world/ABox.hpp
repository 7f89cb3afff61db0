#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// Marks a room's box prop.
class ABox final : public engine::Cloneable<ABox> {};

}  // namespace rudire
