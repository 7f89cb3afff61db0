/*
 * Sets up Bullet's world and decides which pairs the simulation handles, with one rule that the
 * broadphase filter and the dispatcher both ask.
 */
#include "engine/physics/BulletWorld.hpp"

#include "engine/physics/PhysicsEntries.hpp"

namespace engine {

namespace {
const btVector3 kGravity{0, -9.81f, 0};
}  // namespace

bool Simulated(const btCollisionObject* a, const btCollisionObject* b) {
    if (IsCollider(a) && IsCollider(b)) return false;
    if (!IsCollider(a) && !IsCollider(b)) return true;
    const ColliderEntry& entry = EntryOf(IsCollider(a) ? a : b);
    return !entry.collider->isTrigger && !entry.rigidbody;
}

BulletWorld::BulletWorld() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(kGravity);
    // Bullet then refits only active objects, so whoever moves a sleeping collider must update its
    // bounds.
    world.setForceUpdateAllAabbs(false);
}

}  // namespace engine
