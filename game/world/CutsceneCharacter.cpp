#include "game/world/CutsceneCharacter.hpp"

#include "engine/nav/NavAgent.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/MainControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {
// Halts this far short of the agent's own stopping distance.
constexpr float kStopMargin = 0.5f;
constexpr int kStepsPerFootstep = 36;
constexpr float kFootstepVolume = 0.7f;
}  // namespace

// A cutscene may have removed the agent; a disabled one is never on the mesh.
bool CutsceneCharacter::CanWalk() const {
    return NMA && NMA->isOnNavMesh();
}

void CutsceneCharacter::NewPosition() {
    if (!CanWalk()) return;
    NMA->SetDestination(GoToPosition);
    NMA->isStopped = false;
}

void CutsceneCharacter::Start() {
    AC = GetComponent<engine::Animator>();
    NMA = GetComponent<engine::NavAgent>();
    if (!NMA) return;
    GoToPosition = transform().position();
    NewPosition();
    NMA->isStopped = true;
    NormalSpeed = NMA->speed;
}

// Writing GoToPosition alone changes only this; the agent keeps the destination it was given.
void CutsceneCharacter::Update() {
    if (!CanWalk()) return;
    const bool walking =
        glm::distance(transform().position(), GoToPosition) > NMA->stoppingDistance + kStopMargin;
    AC->SetInteger("Moving", walking ? MoveInt : 0);
    NMA->isStopped = !walking;
}

// The count carries over from walk to walk.
void CutsceneCharacter::FixedUpdate() {
    if (AC->GetInteger("Moving") <= 0 || StepMute) return;
    if (++StepInt % kStepsPerFootstep != 0) return;
    TrackPlayerScript& bank = *MainControl::MCtrl->TrackPlayer;
    bank.PlayEffect(bank.DaduzoStep, kFootstepVolume);
}

}  // namespace rudire
