#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A capsule along its object's Y axis; height is end to end, the caps included.
class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;

    ColliderShape shape() const override;
};

}  // namespace engine
