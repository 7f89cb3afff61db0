#pragma once
#include <string_view>
#include <utility>

#include "engine/render/AnimationSet.hpp"

namespace engine {

// Runs its base set's logic with some clips replaced: the clips set on the override win, every
// other one comes from the base (the candle-holding variant of a character's normal set).
class AnimatorOverride final : public AnimationSet {
public:
    explicit AnimatorOverride(AnimationSetPtr base) : base_(std::move(base)) {}

    const AnimationSetPtr& base() const { return base_; }

    void Pose(AnimatorPose& pose, float dt) override;
    const AnimationClip* FindClip(std::string_view name) const override;

private:
    AnimationSetPtr base_;
};

}  // namespace engine
