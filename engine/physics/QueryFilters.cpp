#include "engine/physics/QueryFilters.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"

namespace engine {

namespace {
// Contacts that only touch, or move apart, do not stop a sweep.
constexpr float kSeparating = -1e-4f;
// Overlaps this shallow are contact, not penetration.
constexpr float kPenetrationSlop = 1e-3f;

// What a character body walks against: solid colliders that do not move with it.
bool Blocks(const btBroadphaseProxy* proxy, const Collider& mover) {
    const ColliderEntry* entry = ColliderOf(proxy);
    return entry && !entry->collider->isTrigger && entry->collider != &mover &&
           entry->body != &mover;
}
}  // namespace

bool LayerRay::needsCollision(btBroadphaseProxy* proxy) const {
    const ColliderEntry* entry = ColliderOf(proxy);
    if (!entry) return false;
    const int layer = entry->collider->gameObject().layer;
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

bool SolidRay::needsCollision(btBroadphaseProxy* proxy) const {
    return Blocks(proxy, mover);
}

bool SolidSweep::needsCollision(btBroadphaseProxy* proxy) const {
    return Blocks(proxy, mover);
}

btScalar SolidSweep::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                     bool normalInWorldSpace) {
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction) > kSeparating) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

bool DeepestContact::needsCollision(btBroadphaseProxy* proxy) const {
    return Blocks(proxy, mover);
}

btScalar DeepestContact::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                                         int, int, const btCollisionObjectWrapper*, int, int) {
    const float depth = -point.getDistance();
    if (depth <= kPenetrationSlop || depth <= deepest) return 0;
    // The normal points from the second object towards the first.
    const float side = a->getCollisionObject() == &probe ? 1.0f : -1.0f;
    deepest = depth;
    push = FromBt(point.m_normalWorldOnB) * (side * depth);
    return 0;
}

}  // namespace engine
