/*
 * Links a set's posing code to the animated hierarchy, the clips and the animator's stored values.
 * Triggers and state are forwarded to the animator, while parts are searched for anew on each
 * call.
 */
#include "engine/render/AnimatorPose.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/AnimationSet.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace engine {

namespace {
Transform* FindIn(Transform& t, std::string_view name) {
    if (t.gameObject().name == name) return &t;
    for (Transform* child : t.children())
        if (Transform* found = FindIn(*child, name)) return found;
    return nullptr;
}
}  // namespace

bool AnimatorPose::ConsumeTrigger(std::string_view name) const {
    // A trigger that is not set leaves here, so ResetTrigger adds no map entry for it.
    if (!animator_.GetTrigger(name)) return false;
    animator_.ResetTrigger(name);
    return true;
}

Transform* AnimatorPose::Find(std::string_view name) const {
    return FindIn(animator_.transform(), name);
}

void AnimatorPose::SetBlendShapeWeight(std::string_view part, int index, float weight) const {
    Transform* t = Find(part);
    if (!t) return;
    if (auto* mesh = t->gameObject().GetComponent<SkinnedMeshRenderer>())
        mesh->SetBlendShapeWeight(index, weight);
}

// The clip gets this same pose, so clips it plays in turn are also looked up from the active set.
bool AnimatorPose::Play(std::string_view clip, float t) {
    const AnimationClip* found = active_.FindClip(clip);
    if (!found) return false;
    (*found)(*this, t);
    return true;
}

float& AnimatorPose::State(std::string_view key) const {
    return animator_.State(key);
}

}  // namespace engine
