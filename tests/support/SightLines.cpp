/*
 * Geometry helpers for asking what a scene shows: which mesh a renderer draws, the world box and
 * middle of an object's drawn parts, and what stands between two points. All of them work from
 * mesh bounds instead of triangles, so a line that crosses an empty corner of a box still counts
 * as blocked.
 */
#include "tests/support/SightLines.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Scene.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace rudire::test {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The walk starts at the object itself, so a root counts as under itself.
bool Under(const GameObject& go, const std::vector<const GameObject*>& roots) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end()) return true;
    return false;
}

// Where along the segment from `from` to `to` (0..1) it enters the renderer's box, if it does.
std::optional<float> Enters(const engine::Renderer& r, const engine::Mesh& mesh, Vector3 from,
                            Vector3 to) {
    // In the mesh's own space the box is axis-aligned. The direction takes w = 0 to stay free of
    // the translation, and fractions along the segment mean the same in both spaces.
    const engine::Matrix4 toLocal = glm::inverse(r.transform().localToWorldMatrix());
    const Vector3 o = toLocal * engine::Vector4(from, 1);
    const Vector3 d = toLocal * engine::Vector4(to - from, 0);
    // Starting from 0..1 drops hits behind the start or past the end; a start inside the box gives
    // 0. Each axis narrows the range: from -3 with a way of 4, a box of -1..1 leaves 0.5..1.
    float near = 0, far = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = mesh.bounds.min()[axis], hi = mesh.bounds.max()[axis];
        // Parallel to these two faces there is nothing to divide by: the segment lies between them
        // all along or misses the box.
        if (std::abs(d[axis]) < 1e-7f) {
            if (o[axis] < lo || o[axis] > hi) return std::nullopt;
            continue;
        }
        float t0 = (lo - o[axis]) / d[axis], t1 = (hi - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return std::nullopt;
    }
    return near;
}

}  // namespace

const engine::Mesh* DrawnMesh(const engine::Renderer& r) {
    if (const auto* m = dynamic_cast<const engine::MeshRenderer*>(&r)) return m->sharedMesh.get();
    if (const auto* s = dynamic_cast<const engine::SkinnedMeshRenderer*>(&r))
        return s->sharedMesh().get();
    return nullptr;
}

Transform* FindPart(GameObject& root, std::string_view name) {
    for (Transform* t : root.GetComponentsInChildren<Transform>(true))
        if (t->gameObject().name == name) return t;
    return nullptr;
}

std::pair<Vector3, Vector3> DrawnBox(GameObject& root) {
    // Inside out at first, so that the first corner sets both ends. With nothing drawn it is
    // returned that way, lo above hi.
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi = -lo;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) {
        const engine::Mesh* mesh = DrawnMesh(*r);
        if (!mesh) continue;
        // The bits of the number pick the side per axis: 5 is binary 101, so +x, -y, +z. All eight
        // are needed because a rotated box can have its world extremes at any corner.
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 local = mesh->bounds.center;
            for (int axis = 0; axis < 3; ++axis)
                local[axis] += (corner >> axis & 1 ? 1 : -1) * mesh->bounds.extents[axis];
            const Vector3 world = r->transform().TransformPoint(local);
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
    }
    return {lo, hi};
}

Vector3 Middle(GameObject& root) {
    Vector3 sum{0, 0, 0};
    int n = 0;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) {
        const engine::Mesh* m = DrawnMesh(*r);
        if (!m) continue;
        sum += Vector3(r->transform().localToWorldMatrix() * engine::Vector4(m->bounds.center, 1));
        ++n;
    }
    // Each mesh weighs the same whatever its size; without one, the object's own position stands
    // in.
    return n ? sum / static_cast<float>(n) : root.transform().position();
}

std::string Hides(engine::Scene& scene, Vector3 from, Vector3 to,
                  const std::vector<const GameObject*>& skip) {
    for (engine::Renderer* r : scene.FindObjectsOfType<engine::Renderer>()) {
        if (!r->enabled() || Under(r->gameObject(), skip)) continue;
        const engine::MaterialPtr material = r->sharedMaterial();
        if (material && (material->transparent || material->color.a < 1)) continue;
        const engine::Mesh* mesh = DrawnMesh(*r);
        if (!mesh) continue;
        // The last 2% of the way is left out, so that a box entered just short of the target does
        // not count as hiding it. The name is that of the first blocker in search order, not the
        // nearest.
        if (auto t = Enters(*r, *mesh, from, to); t && *t < 0.98f) return r->gameObject().name;
    }
    return {};
}

}  // namespace rudire::test
