/*
 * Tests whether a door leaf stands at its shut rotation and, from that, turns either the whole
 * opening or the remaining gaps into world-space corners.
 */
#include "engine/render/Portal.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace engine {

namespace {
constexpr float kShutDegrees = 0.5f;
}  // namespace

bool Portal::shut() const {
    if (!leaf) return false;
    // The dot of two unit quaternions is the cosine of half the angle between them, hence the
    // halved limit below; abs is needed because q and -q are the same rotation.
    const float cosHalf = std::abs(glm::dot(leaf->localRotation, shutRotation));
    return cosHalf >= std::cos(glm::radians(kShutDegrees) / 2);
}

std::vector<std::array<Vector3, 4>> Portal::WorldOpenings() const {
    const Transform& t = transform();
    std::vector<std::array<Vector3, 4>> corners;
    for (const Opening& o : shut() ? gapsWhenShut : std::vector<Opening>{opening}) {
        corners.push_back(
            {t.TransformPoint({o.min.x, o.min.y, 0}), t.TransformPoint({o.max.x, o.min.y, 0}),
             t.TransformPoint({o.max.x, o.max.y, 0}), t.TransformPoint({o.min.x, o.max.y, 0})});
    }
    return corners;
}

}  // namespace engine
