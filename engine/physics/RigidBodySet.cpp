/*
 * Simulates the rigid bodies and keeps each in step with its transform. Before a step, changed
 * settings or colliders rebuild the Bullet body, and poses and velocities written by game code are
 * handed over; after it, the simulated pose and velocity are copied back. The Bullet body may sit
 * at an offset from its object, so a pose is multiplied by that offset on the way in and by its
 * inverse on the way out. Add only creates a body; Rebuild is what puts it into Bullet's world.
 */
#include "engine/physics/RigidBodySet.hpp"

#include <algorithm>

#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"

namespace engine {

namespace {
// Without it a round body, a candle on its side, would roll on for ever.
constexpr float kRollingFriction = 0.05f;
}  // namespace

// Clears the components' pointers as well, so a Rigidbody that outlives the set does not reach for
// a freed entry.
RigidBodySet::~RigidBodySet() {
    for (auto& b : bodies_) {
        b->rigidbody->world_ = nullptr;
        b->rigidbody->entry_ = nullptr;
        if (b->simulated) bullet_.world.removeRigidBody(b->body.get());
    }
}

// A snapshot to compare with the applied one, which is how writes to the public fields are
// noticed.
BodyEntry::Settings RigidBodySet::SettingsOf(const Rigidbody& rb) {
    return {rb.mass, rb.useGravity, rb.isKinematic, rb.collisionDetectionMode};
}

// A single solid collider is simulated as it is, about its own centre, since Bullet sweeps only
// convex bodies for continuous collision; several make a compound about the object.
btCollisionShape* RigidBodySet::BuildShape(
    BodyEntry& b, const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
    b.parts.clear();
    b.compound.reset();
    b.offset.setIdentity();
    const btTransform toBody = WorldPose(b.rigidbody->transform()).inverse();
    std::vector<btTransform> placements;
    for (const auto& e : colliders) {
        if (e->rigidbody != b.rigidbody || e->collider->isTrigger) continue;
        b.parts.push_back(MakeShape(e->scaled));
        // The collider's pose as seen from the object: unrotated, a body at x = 10 with a collider
        // at x = 12 gives a placement of 2.
        e->placement = toBody * e->object.getWorldTransform();
        placements.push_back(e->placement);
    }
    if (b.parts.empty()) return &b.empty;
    if (b.parts.size() == 1) {
        b.offset = placements.front();
        return b.parts.front().get();
    }
    b.compound = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < b.parts.size(); ++i) {
        b.compound->addChildShape(placements[i], b.parts[i].get());
    }
    return b.compound.get();
}

void RigidBodySet::Rebuild(BodyEntry& b,
                           const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
    btRigidBody& body = *b.body;
    // Must come before BuildShape, which frees the shape the body still points to. Bullet also
    // sorts a body into static, kinematic or dynamic as it is added, so new mass and flags need a
    // fresh add.
    if (b.simulated) bullet_.world.removeRigidBody(&body);
    const BodyEntry::Settings settings = SettingsOf(*b.rigidbody);
    btCollisionShape* shape = BuildShape(b, colliders);
    body.setWorldTransform(WorldPose(b.rigidbody->transform()) * b.offset);
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // Bullet takes zero mass as immovable, which suits a kinematic body; the lower bound keeps a
    // simulated body with a mass of 0 from freezing in place.
    const float mass = settings.isKinematic ? 0.0f : std::max(settings.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    body.setCollisionShape(shape);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    const int kinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(settings.isKinematic ? body.getCollisionFlags() | kinematicFlag
                                                : body.getCollisionFlags() & ~kinematicFlag);
    // Forced, because a plain state change is ignored once deactivation is disabled, and a body
    // that stops being kinematic must be able to sleep again.
    body.forceActivationState(settings.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setRollingFriction(kRollingFriction);
    body.setSpinningFriction(kRollingFriction);
    const int noGravity = BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(settings.useGravity ? body.getFlags() & ~noGravity : body.getFlags() | noGravity);
    SetContinuous(body, *shape,
                  settings.collisionDetectionMode == CollisionDetectionMode::ContinuousDynamic &&
                      !b.parts.empty());
    bullet_.world.addRigidBody(&body);
    // The flag only stops the world from setting its gravity on the body; the value from a time
    // when gravity was on has to be cleared here.
    if (!settings.useGravity) body.setGravity(btVector3(0, 0, 0));
    b.simulated = true;
    b.dirty = false;
    b.applied = settings;
}

// A sweep of a sphere inside the body stops it at surfaces it would pass through in one step.
void RigidBodySet::SetContinuous(btRigidBody& body, const btCollisionShape& shape, bool on) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    // Half the thinnest side: extents of 2, 0.4 and 1 give 0.2. The same value is the motion per
    // step above which Bullet sweeps, and zero turns the sweep off.
    const float radius = on ? 0.5f * extent[extent.minAxis()] : 0.0f;
    body.setCcdMotionThreshold(radius);
    body.setCcdSweptSphereRadius(radius);
}

void RigidBodySet::BeforeStep(BodyEntry& b,
                              const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
    Rigidbody& rb = *b.rigidbody;
    if (b.dirty || !(b.applied == SettingsOf(rb))) Rebuild(b, colliders);
    const Transform& t = rb.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    btRigidBody& body = *b.body;
    // The written pose is what the transform held after the last step, so a difference means that
    // something else moved it and the body must jump there.
    if (rb.isKinematic || position != b.writtenPosition || rotation != b.writtenRotation) {
        body.setWorldTransform(Pose(position, rotation) * b.offset);
        // A kinematic body keeps its old interpolation pose, from which Bullet works out the
        // velocity it pushes others with. For a simulated body the jump must not count as motion.
        if (!rb.isKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
        b.writtenPosition = position;
        b.writtenRotation = rotation;
    }
    if (rb.velocityChanged_) {
        body.setLinearVelocity(ToBt(rb.velocity_));
        body.activate(true);
        rb.velocityChanged_ = false;
    }
}

void RigidBodySet::AfterStep(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    if (rb.isKinematic) return;
    // Undoes the offset: unrotated, a body at x = 12 with an offset of 2 puts the object at 10.
    const btTransform pose = b.body->getWorldTransform() * b.offset.inverse();
    Transform& t = rb.transform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(glm::normalize(FromBt(pose.getRotation())));
    // Read back instead of taken from the pose, so rounding inside the transform cannot pass for a
    // teleport.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
}

void RigidBodySet::Add(Rigidbody& rb) {
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.rigidbody = &rb;
    b.index = bodies_.size();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &b.empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.body->setWorldTransform(WorldPose(rb.transform()));
    b.writtenPosition = rb.transform().position();
    b.writtenRotation = rb.transform().rotation();
    bodies_.push_back(std::move(owned));
    rb.entry_ = &b;
}

void RigidBodySet::Remove(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (b->simulated) bullet_.world.removeRigidBody(b->body.get());
    const size_t index = b->index;
    // The last body fills the gap and takes over its index; when the removed body is the last, it
    // swaps with itself. The pop frees the entry, so b is not used after it.
    std::swap(bodies_[index], bodies_.back());
    bodies_[index]->index = index;
    bodies_.pop_back();
    rb.entry_ = nullptr;
    rb.world_ = nullptr;
}

void RigidBodySet::Step(float dt, const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
    for (auto& b : bodies_)
        BeforeStep(*b, colliders);
    // Resting bodies sleep; a step with none awake would only walk the static colliders.
    const bool awake = std::any_of(bodies_.begin(), bodies_.end(),
                                   [](const auto& b) { return b->body->isActive(); });
    if (!awake) return;
    // With zero substeps allowed, Bullet advances once by exactly dt instead of in fixed slices.
    bullet_.world.stepSimulation(dt, 0);
    for (auto& b : bodies_)
        AfterStep(*b);
}

}  // namespace engine
