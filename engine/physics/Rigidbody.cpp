/*
 * Records velocity changes made by game code for the physics world to pick up, and registers the
 * body there while it is enabled.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

// The copy starts unregistered, with world_ and entry_ null; the set flag gets its copied velocity
// handed over.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      collisionDetectionMode(other.collisionDetectionMode),
      velocity_(other.velocity_),
      velocityChanged_(true) {}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    velocityChanged_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode) {
    SetVelocity(velocity_ + force);
}

void Rigidbody::OnEnable() {
    gameObject().scene().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
