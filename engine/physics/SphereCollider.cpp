/*
 * Reports a sphere with its radius in the vector's first component.
 */
#include "engine/physics/SphereCollider.hpp"

namespace engine {

ColliderShape SphereCollider::shape() const {
    return {ColliderShapeType::Sphere, center, {radius, 0, 0}};
}

}  // namespace engine
