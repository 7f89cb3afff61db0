#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

enum class ForceMode { VelocityChange };

enum class CollisionDetectionMode { Discrete, ContinuousDynamic };

// A simulated body made of the solid colliders on its object and below it. The world writes its
// pose back to the transform after every physics step; moving the transform teleports it.
class Rigidbody final : public Cloneable<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    float mass = 1;
    bool useGravity = true;
    // Follows its transform and pushes simulated bodies, but is not moved by them.
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    void AddForce(const Vector3& force, ForceMode mode);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ColliderSet;
    friend class RigidBodySet;
    PhysicsWorld* world_ = nullptr;
    BodyEntry* entry_ = nullptr;
    Vector3 velocity_{0, 0, 0};
    // Set by game code since the last step; the world hands it to the simulation.
    bool velocityChanged_ = false;
};

}  // namespace engine
