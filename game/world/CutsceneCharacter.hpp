#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace engine

namespace rudire {

// The intruder's walking figure in the ending and the game overs: its agent walks to the
// position a cutscene gives, the walk animation follows the distance left, footsteps play.
class CutsceneCharacter : public engine::Cloneable<CutsceneCharacter> {
public:
    engine::Ref<engine::NavAgent> NMA;
    engine::Ref<engine::Animator> AC;
    engine::Vector3 GoToPosition{0, 0, 0};
    int StepInt = 0;
    bool StepMute = false;
    engine::Ref<engine::Transform> CameraLatch;
    float NormalSpeed = 0;
    int MoveInt = 1;
    engine::Ref<engine::AudioSource> SoundSource;

    // Walks to GoToPosition, if the agent can walk at all.
    void NewPosition();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool CanWalk() const;
};

}  // namespace rudire
