#pragma once
#include "engine/physics/Collider.hpp"
#include "engine/physics/ShapeField.hpp"

namespace engine {

// A box in world space: its centre, half its size on each of its own axes, and its rotation.
struct OrientedBox {
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    Quaternion rotation{1, 0, 0, 0};
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    ShapeField<Vector3> center = Vector3{0, 0, 0};
    ShapeField<Vector3> size = Vector3{1, 1, 1};

    ColliderShape shape() const override;
    // Where the box stands now, scale included; the navigation bake reads the house from it.
    OrientedBox worldBox() const;
};

}  // namespace engine
