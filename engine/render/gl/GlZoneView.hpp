#pragma once
// What one camera can see of the scene's zones: the inside of a zone only through the screen
// rectangles of its open portals, and from inside a zone the others only through its own.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class GlZoneView {
public:
    GlZoneView(Scene& scene, const Matrix4& viewProjection, const Vector3& eye);

    // False only for a box wholly inside a zone whose openings it cannot be seen through.
    bool MaySee(const Bounds& worldBox) const;

private:
    // In normalised device coordinates, clipped to the screen.
    struct ScreenRect {
        Vector2 min{-1, -1};
        Vector2 max{1, 1};
        bool empty() const { return min.x > max.x || min.y > max.y; }
    };
    struct Zone {
        Bounds box;
        // Where on the screen its inside may show.
        std::vector<ScreenRect> through;
    };

    template <typename Corners>
    ScreenRect Projected(const Corners& corners) const;
    static ScreenRect Overlap(const ScreenRect& a, const ScreenRect& b);

    Matrix4 viewProjection_;
    std::vector<Zone> zones_;
};

}  // namespace engine
