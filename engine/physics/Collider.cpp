#include "engine/physics/Collider.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

// A copy starts unregistered; its own OnEnable adds it.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

void Collider::OnEnable() {
    gameObject().scene().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
