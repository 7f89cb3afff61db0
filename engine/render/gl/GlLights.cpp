/*
 * Ranks lights by how strongly they reach a world-space box, so that an object can be lit by a
 * limited number of them. Each light is scored on its own, those scoring zero are dropped and the
 * rest are sorted. The box can come from a local one moved into world space by WorldBounds. No
 * state is kept between calls.
 */
#include "engine/render/gl/GlLights.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.hpp"

namespace engine {

namespace {

// As the scene shader's falloff, so the choice matches what is drawn.
float Falloff(float distance, float range) {
    // At half the range this gives 0.75 squared, about 0.56. The range must not be zero.
    const float f = Clamp01(1 - (distance * distance) / (range * range));
    return f * f;
}

float DistanceToBox(const Vector3& point, const Bounds& box) {
    // A point inside the box is its own nearest point, so its distance is 0.
    const Vector3 nearest = glm::clamp(point, box.min(), box.max());
    return glm::length(point - nearest);
}

}  // namespace

float LightStrengthAt(const Light& light, const Bounds& worldBox) {
    if (!light.isActiveAndEnabled() || light.intensity <= 0) return 0;
    if (light.type == Light::Type::Directional) return light.intensity;
    const float distance = DistanceToBox(light.transform().position(), worldBox);
    // Checking the range first also keeps Falloff from dividing by zero.
    if (light.range <= 0 || distance >= light.range) return 0;
    return light.intensity * Falloff(distance, light.range);
}

std::vector<const Light*> SelectLights(const std::vector<Light*>& lights, const Bounds& worldBox,
                                       int limit) {
    std::vector<std::pair<float, const Light*>> reaching;
    for (const Light* light : lights) {
        const float s = LightStrengthAt(*light, worldBox);
        if (s > 0) reaching.emplace_back(s, light);
    }
    // A stable sort keeps equally strong lights in list order, so ties are settled the same way
    // each time.
    std::stable_sort(reaching.begin(), reaching.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const Light*> chosen;
    for (const auto& [strength, light] : reaching) {
        // A limit of zero or less yields an empty list.
        if (static_cast<int>(chosen.size()) >= limit) break;
        chosen.push_back(light);
    }
    return chosen;
}

Bounds WorldBounds(const Bounds& local, const Matrix4& localToWorld) {
    // Starting from the opposite extremes lets the first corner set both bounds.
    Vector3 lo(std::numeric_limits<float>::max());
    Vector3 hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the number picks a side on one axis: 5 gives (1, -1, 1). All eight corners
        // are needed because a rotation can make any of them the outermost.
        const Vector3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const Vector3 p = Vector3(localToWorld * Vector4(local.center + local.extents * sign, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
