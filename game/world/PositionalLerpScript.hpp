#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/world/UnsetMarker.hpp"

namespace rudire {

// Eases its object toward a target position and rotation, in world or parent space, every
// physics step until a cutscene removes it.
class PositionalLerpScript : public engine::Cloneable<PositionalLerpScript> {
public:
    // Only for an object without a parent.
    bool RotationalLerp = false;
    engine::Vector3 TargetPosition = kUnsetMarker;
    float LerpSpeed = 2;
    bool LocalMove = false;
    engine::Vector3 RotationEuler{0, 0, 0};

    void FixedUpdate() override;
};

}  // namespace rudire
