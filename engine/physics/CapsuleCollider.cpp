/*
 * Packs radius and height into the shape's x and y, leaving z zero.
 */
#include "engine/physics/CapsuleCollider.hpp"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    return {ColliderShapeType::Capsule, center, {radius, height, 0}};
}

}  // namespace engine
