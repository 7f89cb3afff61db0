/*
 * Steps the scene's collision world and answers ray, sweep and overlap queries against it. A step
 * has a fixed order: collider poses are synced, the bodies are simulated, the colliders they carry
 * follow, and only then are trigger pairs reported. Queries run a callback that filters and keeps
 * hits, then scale its hit fraction back to a distance. A component's world_ pointer says which
 * world holds it, so a repeated Add or Remove does nothing.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/ColliderSet.hpp"
#include "engine/physics/QueryFilters.hpp"
#include "engine/physics/RigidBodySet.hpp"
#include "engine/physics/TriggerReports.hpp"

namespace engine {

namespace {
// An unbounded ray is cast this far.
constexpr float kMaxRayLength = 1e5f;
}  // namespace

// The bodies go before the colliders they carry.
struct PhysicsWorld::Impl {
    // Declared first so that it is destroyed last: both sets keep a reference to it, and the body
    // set still takes its bodies out of it in its destructor.
    BulletWorld bullet;
    ColliderSet colliders{bullet};
    RigidBodySet bodies{bullet};
    TriggerReports triggers;
};

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) {
    impl_->colliders.SyncAll();
    impl_->bodies.Step(dt, impl_->colliders.entries());
    // Step has just moved the bodies' transforms, so the poses synced above are out of date for
    // the colliders they carry.
    impl_->colliders.SyncCarried(impl_->bodies.bodies());
    impl_->triggers.Report(impl_->colliders.slots(), impl_->bullet.world);
}

void PhysicsWorld::SyncTransforms() {
    impl_->colliders.SyncAll();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit) {
    const float length = glm::length(direction);
    // The negated tests refuse NaN along with zero and negative values.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    SyncTransforms();
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);
    LayerRay ray(from, to, layerMask);
    impl_->bullet.world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.collider = EntryOf(ray.m_collisionObject).collider;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld);
    // The fraction is of the clamped ray, not of maxDistance: 0.25 along a reach of 40 is 10.
    hit.distance = ray.m_closestHitFraction * reach;
    return true;
}

std::optional<SweepHit> PhysicsWorld::SweepCapsule(const Collider& mover,
                                                   const CapsuleVolume& capsule,
                                                   const Vector3& motion) {
    const float length = glm::length(motion);
    if (!(length > 0)) return std::nullopt;
    // Bullet measures a capsule's height between the centres of its end spheres: radius 0.5 and
    // height 2 give 1. A height below two radii is clamped to 0, which leaves a sphere.
    btCapsuleShape shape(capsule.radius, std::max(0.0f, capsule.height - 2 * capsule.radius));
    const btTransform from = Pose(capsule.center, kIdentity);
    const btTransform to = Pose(capsule.center + motion, kIdentity);
    SolidSweep sweep(from.getOrigin(), to.getOrigin(), mover);
    impl_->bullet.world.convexSweepTest(&shape, from, to, sweep);
    if (!sweep.hasHit()) return std::nullopt;
    return SweepHit{sweep.m_closestHitFraction * length, FromBt(sweep.m_hitPointWorld),
                    FromBt(sweep.m_hitNormalWorld)};
}

Vector3 PhysicsWorld::CapsulePenetration(const Collider& mover, const CapsuleVolume& capsule) {
    btCapsuleShape shape(capsule.radius, std::max(0.0f, capsule.height - 2 * capsule.radius));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(Pose(capsule.center, kIdentity));
    DeepestContact contact(probe, mover);
    impl_->bullet.world.contactTest(&probe, contact);
    return contact.push;
}

std::optional<SweepHit> PhysicsWorld::SolidRaycast(const Collider& mover, const Vector3& origin,
                                                   const Vector3& direction, float distance) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * distance);
    SolidRay ray(from, to, mover);
    impl_->bullet.world.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    return SweepHit{ray.m_closestHitFraction * distance, FromBt(ray.m_hitPointWorld),
                    FromBt(ray.m_hitNormalWorld)};
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) return;
    collider.world_ = this;
    impl_->colliders.Add(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    // The serial is read while the collider still has its entry; the ended pairs are reported
    // last, once the collider is out of the set.
    const std::vector<TriggerReports::Pair> ended = impl_->triggers.Forget(collider.entry_->serial);
    impl_->colliders.Remove(collider);
    TriggerReports::ReportLeft(ended);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_) return;
    body.world_ = this;
    impl_->bodies.Add(body);
    impl_->colliders.ResolveBodiesAround(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this) return;
    // This clears the body's entry_ and world_, so the colliders around it are resolved with the
    // body already gone.
    impl_->bodies.Remove(body);
    impl_->colliders.ResolveBodiesAround(body);
}

}  // namespace engine
