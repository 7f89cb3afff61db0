#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimatorPose;

// Poses part of a character at t, which the set that plays it chooses: seconds into a state,
// or an eased 0..1 blend between two poses.
using AnimationClip = std::function<void(AnimatorPose& pose, float t)>;

// Content code: each frame it reads the animator's parameters and poses the animated object
// through its named clips. A set holds no state of its own (per-object state lives on the
// animator, see AnimatorPose::State), so several objects may share one.
class AnimationSet {
public:
    virtual ~AnimationSet() = default;

    // Once a frame, after every LateUpdate, with the frame's deltaTime.
    virtual void Pose(AnimatorPose& pose, float dt) = 0;

    // This set's clip of that name, or none; an override looks at its own first.
    virtual const AnimationClip* FindClip(std::string_view name) const;
    void SetClip(std::string name, AnimationClip clip);

private:
    std::map<std::string, AnimationClip, std::less<>> clips_;
};

using AnimationSetPtr = std::shared_ptr<AnimationSet>;

}  // namespace engine
