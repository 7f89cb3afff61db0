#include "game/world/PositionalLerpScript.hpp"

#include "engine/core/Engine.hpp"

namespace rudire {

namespace {
constexpr float kWorldTurnRate = 2;
constexpr float kLocalTurnRate = 3;
}  // namespace

void PositionalLerpScript::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    const engine::Quaternion target = engine::Euler(RotationEuler);
    if (RotationalLerp && !t.parent())
        t.SetRotation(engine::Nlerp(t.rotation(), target, kWorldTurnRate * dt));
    if (!IsUnset(TargetPosition) && !LocalMove)
        t.SetPosition(engine::Lerp(t.position(), TargetPosition, dt * LerpSpeed));
    if (LocalMove) {
        // The callers always set a target in local mode, so there is no unset test.
        t.localRotation = engine::Slerp(t.localRotation, target, LerpSpeed * kLocalTurnRate * dt);
        t.localPosition = engine::Lerp(t.localPosition, TargetPosition, dt * LerpSpeed);
    }
}

}  // namespace rudire
