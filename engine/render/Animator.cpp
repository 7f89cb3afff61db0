#include "engine/render/Animator.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/AnimatorSystem.hpp"

namespace engine {

void Animator::Awake() {
    gameObject().scene().System<AnimatorSystem>().Add(*this);
}

void Animator::Animate(float dt) {
    // Held here, so a clip that swaps the set does not free the one that is posing.
    const AnimationSetPtr set = set_;
    if (!set) return;
    AnimatorPose pose(*this, *set);
    set->Pose(pose, dt);
}

float& Animator::State(std::string_view key) {
    auto it = state_.find(key);
    if (it == state_.end()) it = state_.emplace(std::string(key), 0.0f).first;
    return it->second;
}

}  // namespace engine
