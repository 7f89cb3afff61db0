#pragma once
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

class Animator;

// Poses every enabled animator on an active object once a frame, after every LateUpdate and in
// the order the animators woke, so a pose sees all the parameters the frame wrote whichever
// component wrote them.
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene&) {}

    void Add(Animator& animator);
    void AfterLateUpdate(float dt) override;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
