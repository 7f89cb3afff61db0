/*
 * Forwards posing to the base with the caller's pose unchanged, so clips the base plays are still
 * looked up through the override.
 */
#include "engine/render/AnimatorOverride.hpp"

namespace engine {

void AnimatorOverride::Pose(AnimatorPose& pose, float dt) {
    if (base_) base_->Pose(pose, dt);
}

const AnimationClip* AnimatorOverride::FindClip(std::string_view name) const {
    if (const AnimationClip* own = AnimationSet::FindClip(name)) return own;
    return base_ ? base_->FindClip(name) : nullptr;
}

}  // namespace engine
