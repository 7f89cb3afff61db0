#pragma once
#include <array>

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

// What a camera's view-projection can show: the six planes of its clip volume in world space.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);

    // False only when the box lies wholly outside one plane: a box near a corner may pass
    // although it is out of sight, never the other way round.
    bool Intersects(const Bounds& worldBox) const;

private:
    // xyz the inward normal, w the offset: inside where dot(normal, p) + w >= 0.
    std::array<Vector4, 6> planes_;
};

}  // namespace engine
