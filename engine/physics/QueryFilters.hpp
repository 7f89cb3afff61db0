#pragma once
// What each query of the world sees and keeps: rays by layer, and the solid colliders a moving
// collider meets, those moving with it left out.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/physics/PhysicsEntries.hpp"

namespace engine {

struct LayerRay final : btCollisionWorld::ClosestRayResultCallback {
    LayerRay(const btVector3& from, const btVector3& to, int layerMask)
        : ClosestRayResultCallback(from, to), mask(static_cast<uint32_t>(layerMask)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    uint32_t mask;
};

struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const Collider& m)
        : ClosestRayResultCallback(from, to), mover(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    const Collider& mover;
};

// Contacts that only touch, or move apart, do not stop the sweep.
struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback {
    SolidSweep(const btVector3& from, const btVector3& to, const Collider& m)
        : ClosestConvexResultCallback(from, to), mover(m), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override;
    const Collider& mover;
    btVector3 direction;
};

// The deepest overlap of a probe with the solid colliders; shallow ones are contact.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    DeepestContact(const btCollisionObject& p, const Collider& m) : probe(p), mover(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override;
    const btCollisionObject& probe;
    const Collider& mover;
    float deepest = 0;
    Vector3 push{0, 0, 0};
};

}  // namespace engine
