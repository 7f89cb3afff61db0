#include "engine/render/Frustum.hpp"

namespace engine {

Frustum::Frustum(const Matrix4& viewProjection) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is one row of the
    // matrix added to or taken from its last row.
    const Matrix4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<size_t>(axis * 2)] = rows[3] + rows[axis];
        planes_[static_cast<size_t>(axis * 2 + 1)] = rows[3] - rows[axis];
    }
}

bool Frustum::Intersects(const Bounds& worldBox) const {
    for (const Vector4& plane : planes_) {
        const Vector3 normal(plane);
        // The box's corner farthest along the normal.
        const float reach = glm::dot(glm::abs(normal), worldBox.extents);
        if (glm::dot(normal, worldBox.center) + reach + plane.w < 0) return false;
    }
    return true;
}

}  // namespace engine
