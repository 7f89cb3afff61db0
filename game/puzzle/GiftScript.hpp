#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// A gift box; its sequence "PresentOpenCoroutine" opens it when the player clicks it.
class GiftScript : public engine::Cloneable<GiftScript> {};

}  // namespace rudire
