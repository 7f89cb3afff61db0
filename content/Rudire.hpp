#pragma once
// Rudire as the main scene holds her: body, face, candle, sleep particles and the main camera,
// and the animation sets that pose her.
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/render/AnimationSet.hpp"
#include "engine/render/AnimatorOverride.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace rudire::content {

// Her normal set: standing, walking, crouching, asleep in her chair, falling from it, getting
// up, and bracing when she is caught.
engine::AnimationSetPtr MakeRudireAnimation();
// The same with her right arm holding the candle up in front of her.
std::shared_ptr<engine::AnimatorOverride> MakeRudireCandleVariant(engine::AnimationSetPtr base);

// Builds her with her feet at `feet`, facing +Z; the root carries ControllerMK.
engine::GameObject& BuildRudire(engine::Scene& scene, engine::Vector3 feet);

}  // namespace rudire::content
