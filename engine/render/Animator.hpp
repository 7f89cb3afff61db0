#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/render/AnimationSet.hpp"

namespace engine {

// Named int, bool, float and trigger parameters that the game writes, and the animation set
// that poses the object from them once a frame, after every LateUpdate (see AnimatorSystem).
// A trigger stays set until the set that reacts to it consumes it (AnimatorPose::
// ConsumeTrigger); one that no set reads stays set.
class Animator final : public Cloneable<Animator> {
public:
    void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool GetBool(std::string_view name) const { return Get(bools_, name, false); }
    void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int GetInteger(std::string_view name) const { return Get(ints_, name, 0); }
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const { return Get(floats_, name, 0.0f); }
    void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
    bool GetTrigger(std::string_view name) const { return Get(triggers_, name, false); }

    // A base set or an override; it poses from the next pose on. Parameters and the set's
    // state carry over, so swapping to an override of the same base continues where it was.
    void SetAnimationSet(AnimationSetPtr set) { set_ = std::move(set); }
    const AnimationSetPtr& animationSet() const { return set_; }

    // One pose of the set, if there is one; the animator system calls it every frame.
    void Animate(float dt);

    void Awake() override;

private:
    friend class AnimatorPose;
    float& State(std::string_view key);

    template <class M, class V>
    static V Get(const M& map, std::string_view name, V fallback) {
        auto it = map.find(name);
        return it == map.end() ? fallback : it->second;
    }
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
    AnimationSetPtr set_;
    std::map<std::string, float, std::less<>> state_;
};

}  // namespace engine
