#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

// Queries on the current scene's physics world.
class Physics {
public:
    // Nearest collider along the ray, triggers included. Bit i of layerMask lets layer i be hit.
    // A collider that holds the origin is not hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit);
};

}  // namespace engine
