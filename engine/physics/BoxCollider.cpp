/*
 * Gives the box's local shape and its world box, whose half extents stay positive under mirrored
 * scale.
 */
#include "engine/physics/BoxCollider.hpp"

namespace engine {

ColliderShape BoxCollider::shape() const {
    return {ColliderShapeType::Box, center, size};
}

OrientedBox BoxCollider::worldBox() const {
    const Transform& t = transform();
    return {t.TransformPoint(center), 0.5f * size * glm::abs(t.lossyScale()), t.rotation()};
}

}  // namespace engine
