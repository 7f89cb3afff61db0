#pragma once
// The world's records of its colliders and rigid bodies, and what a Bullet object stands for.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

// What a Bullet object's user index says it stands for.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

// A collider's shape in world units. Box: half extents. Sphere: (radius). Capsule: (radius,
// height).
struct ScaledShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 dims{0, 0, 0};
    friend bool operator==(const ScaledShape&, const ScaledShape&) = default;
};

std::unique_ptr<btConvexShape> MakeShape(const ScaledShape& shape);

struct ColliderEntry {
    Collider* collider = nullptr;
    // Registration order; pairs are ordered by it so reports come in the same order every run.
    uint64_t serial = 0;
    // Its place among the world's colliders and sync slots.
    size_t index = 0;
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ScaledShape scaled;
    // The character body or rigid body it moves with, if any.
    Component* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Where it sits in its rigid body's shape, relative to the body's object.
    btTransform placement = btTransform::getIdentity();
};

struct BodyEntry {
    struct Settings {
        float mass;
        bool useGravity;
        bool isKinematic;
        CollisionDetectionMode collisionDetectionMode;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    Rigidbody* rigidbody = nullptr;
    size_t index = 0;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btConvexShape>> parts;
    std::unique_ptr<btRigidBody> body;
    // The colliders it carries; a step moves only these.
    std::vector<ColliderEntry*> carried;
    // From the object's pose to the simulated body's.
    btTransform offset = btTransform::getIdentity();
    bool simulated = false;
    // Its colliders changed; the compound is built again before the next step.
    bool dirty = true;
    Settings applied{};
    // The pose last written to the transform; any other pose there is a teleport.
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};
};

inline ColliderEntry& EntryOf(const btCollisionObject* object) {
    return *static_cast<ColliderEntry*>(object->getUserPointer());
}

inline bool IsCollider(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject;
}

inline const ColliderEntry* ColliderOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return IsCollider(object) ? &EntryOf(object) : nullptr;
}

}  // namespace engine
