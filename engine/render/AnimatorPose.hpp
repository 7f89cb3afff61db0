#pragma once
#include <string_view>

namespace engine {

class Animator;
class AnimationSet;
class Transform;

// What a set works with while it poses one animated object for one frame.
class AnimatorPose {
public:
    // `active` is the animator's set, an override included, through which clips are found.
    AnimatorPose(Animator& animator, const AnimationSet& active)
        : animator_(animator), active_(active) {}

    // Its parameters; a set reads them, the game writes them.
    Animator& animator() const { return animator_; }
    // Reads a trigger and resets it: a trigger stays set until the set that reacts to it
    // consumes it here.
    bool ConsumeTrigger(std::string_view name) const;

    // The animated object itself or its first descendant of that name, depth-first in child
    // order, hidden ones included; none if there is no such part.
    Transform* Find(std::string_view name) const;
    // On the skinned mesh of the named part; a missing part or mesh is passed over.
    void SetBlendShapeWeight(std::string_view part, int index, float weight) const;

    // Poses the active set's clip of that name at t; false if neither the set nor its base has it.
    bool Play(std::string_view clip, float t);

    // A value kept on the animator from frame to frame (state timers, eased weights): 0 at
    // first, and it stays when the set is swapped.
    float& State(std::string_view key) const;

private:
    Animator& animator_;
    const AnimationSet& active_;
};

}  // namespace engine
