/*
 * Forwards each raycast to the physics world of whatever scene the engine currently runs and keeps
 * no state of its own between calls.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit) {
    return Engine::Current().scene().System<PhysicsWorld>().Raycast(origin, direction, maxDistance,
                                                                    layerMask, hit);
}

}  // namespace engine
