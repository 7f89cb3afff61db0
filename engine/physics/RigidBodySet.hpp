#pragma once
#include <memory>
#include <vector>

#include "engine/physics/PhysicsEntries.hpp"

namespace engine {

struct BulletWorld;

// The world's rigid bodies: each is simulated from the solid colliders it carries, built again
// when they change, and its pose is written back to its transform after every step.
class RigidBodySet {
public:
    explicit RigidBodySet(BulletWorld& bullet) : bullet_(bullet) {}
    ~RigidBodySet();
    RigidBodySet(const RigidBodySet&) = delete;
    RigidBodySet& operator=(const RigidBodySet&) = delete;

    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    // `colliders` in registration order, which the bodies' shapes are built in.
    void Step(float dt, const std::vector<std::unique_ptr<ColliderEntry>>& colliders);

    const std::vector<std::unique_ptr<BodyEntry>>& bodies() const { return bodies_; }

private:
    static BodyEntry::Settings SettingsOf(const Rigidbody& rb);
    btCollisionShape* BuildShape(BodyEntry& b,
                                 const std::vector<std::unique_ptr<ColliderEntry>>& colliders);
    void Rebuild(BodyEntry& b, const std::vector<std::unique_ptr<ColliderEntry>>& colliders);
    static void SetContinuous(btRigidBody& body, const btCollisionShape& shape, bool on);
    void BeforeStep(BodyEntry& b, const std::vector<std::unique_ptr<ColliderEntry>>& colliders);
    static void AfterStep(BodyEntry& b);

    BulletWorld& bullet_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
};

}  // namespace engine
