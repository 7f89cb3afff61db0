#pragma once
#include "engine/physics/Collider.hpp"
#include "engine/physics/ShapeField.hpp"

namespace engine {

// A capsule along its object's Y axis; height is end to end, the caps included.
class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    ShapeField<Vector3> center = Vector3{0, 0, 0};
    ShapeField<float> radius = 0.5f;
    ShapeField<float> height = 2;

    ColliderShape shape() const override;
};

}  // namespace engine
