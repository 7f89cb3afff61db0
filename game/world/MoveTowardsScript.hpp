#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/world/UnsetMarker.hpp"

namespace rudire {

// Moves its object in a straight line at a constant speed and holds it on the target.
class MoveTowardsScript : public engine::Cloneable<MoveTowardsScript> {
public:
    // No unset test: the marker is a destination like any other.
    engine::Vector3 TargetPosition = kUnsetMarker;
    float MoveSpeed = 2;

    void FixedUpdate() override;
};

}  // namespace rudire
