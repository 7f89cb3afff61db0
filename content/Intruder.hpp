#pragma once
// The intruder as the scenes hold him: his walking figure, the arm that reaches in during the
// intro, and the copy of him that hides in a room.
#include "engine/core/Math.hpp"
#include "engine/render/AnimationSet.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace rudire::content {

// Walking ("Moving"), peeking round the front door ("Door Peek", "Peek Start"), crouched in the
// closet ("Ending") and getting up ("Get Up").
engine::AnimationSetPtr MakeIntruderAnimation();
// The arm's "Untie": its hand tugs at the bow and draws back.
engine::AnimationSetPtr MakeArmAnimation();
// The hiding copy's "Hide": he ducks out of sight.
engine::AnimationSetPtr MakeHidingAnimation();

// His figure with a camera mount at his eyes ("CameraLatch"), feet at the root's origin.
engine::GameObject& BuildIntruderFigure(engine::Scene& scene, const char* name);
// The arm alone, shoulder at the root, hanging down; its hand is "hand.L".
engine::GameObject& BuildArm(engine::Scene& scene);

}  // namespace rudire::content
