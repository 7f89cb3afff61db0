#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class PhysicsWorld;
struct ColliderEntry;

enum class ColliderShapeType { Box, Sphere, Capsule };

// What a collider asks the world to build, in its object's local space before scaling.
struct ColliderShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 center{0, 0, 0};
    // Box: full size. Sphere: (radius, 0, 0). Capsule along Y: (radius, height, 0).
    Vector3 size{1, 1, 1};
    // The character body's capsule stands up whatever its object's rotation.
    bool upright = false;
};

// A collision shape on its object. It is in the scene's physics world while it is enabled on
// an active object, and follows its object's pose and scale.
class Collider : public Component {
public:
    bool isTrigger = false;

    virtual ColliderShape shape() const = 0;

    // The world it is registered with, or null while disabled or inactive.
    PhysicsWorld* world() const { return world_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other);

private:
    friend class PhysicsWorld;
    friend class ColliderSet;
    PhysicsWorld* world_ = nullptr;
    ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
