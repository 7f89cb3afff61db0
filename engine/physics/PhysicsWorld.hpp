#pragma once
#include <memory>
#include <optional>

#include "engine/core/Scene.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

class Collider;
class Rigidbody;

// A capsule standing along world Y; height is end to end.
struct CapsuleVolume {
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
};

// First contact of a sweep: how far the shape got, where it touched, and the surface normal
// facing the shape.
struct SweepHit {
    float distance = 0;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
};

// The scene's collision world on Bullet. Colliders and rigid bodies register themselves while
// enabled on active objects. Each physics step advances the rigid bodies and then reports
// trigger contacts; a pair is reported only where a character body or rigid body is on one side.
class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void PhysicsStep(float dt) override;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit);
    // Brings every collider to its object's current pose; queries and steps do it first.
    void SyncTransforms();

    // Queries for a moving collider: solid colliders only, those moving with it left out. They
    // use the poses of the last sync, so a mover syncs once and then queries many times.
    std::optional<SweepHit> SweepCapsule(const Collider& mover, const CapsuleVolume& capsule,
                                         const Vector3& motion);
    // The push that takes the capsule out of its deepest overlap; zero when it is clear.
    Vector3 CapsulePenetration(const Collider& mover, const CapsuleVolume& capsule);
    std::optional<SweepHit> SolidRaycast(const Collider& mover, const Vector3& origin,
                                         const Vector3& direction, float distance);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
