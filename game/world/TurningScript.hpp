#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/world/UnsetMarker.hpp"

namespace engine {
class Animator;
}

namespace rudire {

// Turns a character toward an object, a direction or a heading; several may be set at once and
// then apply one after the other.
class TurningScript : public engine::Cloneable<TurningScript> {
public:
    engine::Ref<engine::Transform> lookAtTarget;
    engine::Vector3 lookAtVector = kUnsetMarker;
    // Radians per second when facing, easing rate per second for the heading.
    float turnSpeed = 5.5f;
    engine::Quaternion NewRotation{1, 0, 0, 0};
    engine::Vector3 EulerLerpVector = kUnsetMarker;
    bool MovingTurn = false;
    engine::Ref<engine::Animator> thisAC;
    bool AtTarget = false;
    bool RemoveWhenComplete = false;
    bool PlayerAutoReset = false;

    // Idles the turn without removing it; the facing direction and speed stay.
    void ResetTurningValues();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Face(engine::Vector3 direction, float dt);
};

}  // namespace rudire
