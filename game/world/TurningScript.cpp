#include "game/world/TurningScript.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/MainControl.hpp"

namespace rudire {

namespace {
constexpr float kArrivedWithinDegrees = 10;
}  // namespace

void TurningScript::ResetTurningValues() {
    EulerLerpVector = kUnsetMarker;
    lookAtTarget = nullptr;
}

void TurningScript::Start() {
    thisAC = GetComponent<engine::Animator>();
    MovingTurn = true;
}

void TurningScript::Update() {
    const float dt = engine::Time::deltaTime();
    // Removal waits for the end of the frame, so this frame's turn still applies.
    if (PlayerAutoReset && MainControl::MCtrl->PlayerControl) engine::Destroy(*this);
    engine::Transform& t = transform();
    if (lookAtTarget) {
        const engine::Vector3 to = lookAtTarget->position() - t.position();
        Face({to.x, 0, to.z}, dt);
    }
    if (!IsUnset(lookAtVector)) Face({lookAtVector.x, 0, lookAtVector.z}, dt);
    if (!IsUnset(EulerLerpVector)) {
        NewRotation = engine::Euler(EulerLerpVector);
        t.SetRotation(engine::Nlerp(t.rotation(), NewRotation, turnSpeed * dt));
    }
}

// Only characters with an animation controller test for arrival; yaw alone counts.
void TurningScript::LateUpdate() {
    if (IsUnset(EulerLerpVector) || !thisAC || !MovingTurn) return;
    const float yaw = transform().eulerAngles().y;
    AtTarget = std::abs(engine::DeltaAngle(yaw, EulerLerpVector.y)) < kArrivedWithinDegrees;
    if (AtTarget && RemoveWhenComplete) engine::Destroy(*this);
}

// The forward turns by at most turnSpeed radians a second and stays upright; a zero direction
// leaves the facing as it is.
void TurningScript::Face(engine::Vector3 direction, float dt) {
    engine::Transform& t = transform();
    const engine::Vector3 forward =
        engine::RotateTowards(t.forward(), direction, turnSpeed * dt, 0);
    t.SetRotation(engine::LookRotation(forward, engine::vec3::up));
}

}  // namespace rudire
