#pragma once
// The gift box template every room's gift and the intro's gift are copied from.
#include "engine/render/AnimationSet.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace rudire::content {

// The middle of the bow above the box's foot.
inline constexpr float kGiftBowHeight = 0.46f;

// "Opened": the lid swings back, the front panel drops and the note card rises.
engine::AnimationSetPtr MakeGiftAnimation();

// The box with its GiftScript, hidden: the bow at child 1 (one blend shape, the loops pulled
// flat), the note card at child 3. The note text floats inside the closed box and shows once
// the front has dropped.
engine::GameObject& BuildPresentTemplate(engine::Scene& scene);

}  // namespace rudire::content
