#include "engine/render/AnimatorSystem.hpp"

#include "engine/render/Animator.hpp"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    animators_.emplace_back(animator);
}

void AnimatorSystem::AfterLateUpdate(float dt) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // A set may wake a new animator; it joins from the next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->Animate(dt);
    }
}

}  // namespace engine
