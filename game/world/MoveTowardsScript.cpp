/*
 * Each FixedUpdate steps at most deltaTime times MoveSpeed, so a nearer target is reached exactly,
 * not overshot.
 */
#include "game/world/MoveTowardsScript.hpp"

#include "engine/core/Engine.hpp"

namespace rudire {

void MoveTowardsScript::FixedUpdate() {
    engine::Transform& t = transform();
    t.SetPosition(
        engine::MoveTowards(t.position(), TargetPosition, engine::Time::deltaTime() * MoveSpeed));
}

}  // namespace rudire
