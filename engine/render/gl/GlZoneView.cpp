#include "engine/render/gl/GlZoneView.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "engine/render/Portal.hpp"
#include "engine/render/RenderZone.hpp"
#include "engine/render/gl/GlLights.hpp"

namespace engine {

namespace {

// A zone's box is taken this much larger, so that what stands on its floor or hangs on its walls
// is inside it whatever the rounding of its place; walls, floor and ceiling reach much further.
constexpr float kMargin = 0.001f;

bool Contains(const Bounds& outer, const Bounds& inner) {
    return glm::all(glm::greaterThanEqual(inner.min(), outer.min())) &&
           glm::all(glm::lessThanEqual(inner.max(), outer.max()));
}

std::array<Vector3, 8> CornersOf(const Bounds& box) {
    std::array<Vector3, 8> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        corners[i] = box.center + box.extents * sign;
    }
    return corners;
}

}  // namespace

GlZoneView::GlZoneView(Scene& scene, const Matrix4& viewProjection, const Vector3& eye)
    : viewProjection_(viewProjection) {
    std::vector<const RenderZone*> zones;
    for (const RenderZone* zone : scene.FindObjectsOfType<RenderZone>()) {
        if (zone->isActiveAndEnabled()) zones.push_back(zone);
    }
    if (zones.empty()) return;
    std::vector<const Portal*> portals;
    for (const Portal* portal : scene.FindObjectsOfType<Portal>()) {
        if (portal->isActiveAndEnabled() && portal->zone) portals.push_back(portal);
    }
    auto openings = [&](const RenderZone* zone) {
        std::vector<ScreenRect> rects;
        for (const Portal* portal : portals) {
            if (portal->zone.get() != zone) continue;
            for (const auto& corners : portal->WorldOpenings()) {
                const ScreenRect r = Projected(corners);
                if (!r.empty()) rects.push_back(r);
            }
        }
        return rects;
    };
    std::optional<size_t> eyeZone;
    for (const RenderZone* zone : zones) {
        const Bounds local{zone->center, zone->size * 0.5f + Vector3(kMargin)};
        zones_.push_back({WorldBounds(local, zone->transform().localToWorldMatrix()), {}});
        const Bounds& box = zones_.back().box;
        if (!eyeZone && Contains(box, {eye, Vector3(0)})) eyeZone = zones_.size() - 1;
    }
    // From inside a zone, the others show only where its own openings do.
    const std::vector<ScreenRect> eyeRects =
        eyeZone ? openings(zones[*eyeZone]) : std::vector<ScreenRect>{ScreenRect{}};
    for (size_t i = 0; i < zones.size(); ++i) {
        std::vector<ScreenRect>& through = zones_[i].through;
        if (i == eyeZone) {
            through.push_back({});
            continue;
        }
        for (const ScreenRect& own : openings(zones[i])) {
            for (const ScreenRect& eyes : eyeRects) {
                const ScreenRect r = Overlap(own, eyes);
                if (!r.empty()) through.push_back(r);
            }
        }
    }
}

bool GlZoneView::MaySee(const Bounds& worldBox) const {
    for (const Zone& zone : zones_) {
        if (!Contains(zone.box, worldBox)) continue;
        const ScreenRect r = Projected(CornersOf(worldBox));
        return std::any_of(zone.through.begin(), zone.through.end(),
                           [&](const ScreenRect& t) { return !Overlap(r, t).empty(); });
    }
    return true;
}

// The bounding rectangle of the corners' images; the whole screen when one of them lies behind
// the eye, where the projection folds over.
template <typename Corners>
GlZoneView::ScreenRect GlZoneView::Projected(const Corners& corners) const {
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : corners) {
        const Vector4 clip = viewProjection_ * Vector4(corner, 1);
        if (clip.w <= 1e-6f) return {};
        const Vector2 ndc = Vector2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    return Overlap({lo, hi}, {});
}

GlZoneView::ScreenRect GlZoneView::Overlap(const ScreenRect& a, const ScreenRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

}  // namespace engine
