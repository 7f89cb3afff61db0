/*
 * Defines a sphere collider whose centre and radius note a shape edit whenever a whole value is
 * assigned.
 */
#pragma once
#include "engine/physics/Collider.hpp"
#include "engine/physics/ShapeField.hpp"

namespace engine {

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    ShapeField<Vector3> center = Vector3{0, 0, 0};
    ShapeField<float> radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace engine
