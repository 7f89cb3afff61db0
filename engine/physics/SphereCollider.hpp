/*
 * A collider described by a center and radius, read afresh at each shape() call.
 */
#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace engine
