#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kTwoPi = 6.28318530717958647692f;

// One ring of a shape turned around the Y axis. A ring of radius 0 is a pole.
struct Ring {
    float radius;
    float y;
    // Outward and upward parts of the surface normal.
    Vector2 normal;
    // Flat ends take their texture coordinates from above or below, not from around.
    bool cap;
};

// Quad corners in the face's own terms: a lower left, b lower right, c upper right, d upper left.
void AddQuad(std::vector<int>& triangles, int a, int b, int c, int d) {
    triangles.insert(triangles.end(), {a, c, b, a, d, c});
}

// A grid of quads on a flat face; right = cross(normal, up) is the face's right seen from outside.
void AddFace(Mesh& mesh, const Vector3& centre, const Vector3& normal, const Vector3& up,
             const Vector3& size, int segments) {
    const Vector3 right = glm::cross(normal, up);
    const float width = glm::dot(glm::abs(right), size);
    const float height = glm::dot(glm::abs(up), size);
    const int first = mesh.vertexCount();
    for (int j = 0; j <= segments; ++j) {
        for (int i = 0; i <= segments; ++i) {
            const Vector2 uv(static_cast<float>(i) / segments, static_cast<float>(j) / segments);
            mesh.vertices.push_back(centre + right * ((uv.x - 0.5f) * width) +
                                    up * ((uv.y - 0.5f) * height));
            mesh.normals.push_back(normal);
            mesh.uv.push_back(uv);
        }
    }
    const int columns = segments + 1;
    for (int j = 0; j < segments; ++j) {
        for (int i = 0; i < segments; ++i) {
            const int a = first + j * columns + i;
            AddQuad(mesh.triangles, a, a + 1, a + columns + 1, a + columns);
        }
    }
}

Vector3 Around(int column, int segments) {
    // The seam's last column reuses angle 0 exactly, so the two edges meet without a gap.
    const float angle = kTwoPi * static_cast<float>(column % segments) / segments;
    return {-std::sin(angle), 0, std::cos(angle)};
}

Vector2 RingUv(const Ring& ring, const Vector3& position, int column, int segments, float bottom,
               float top, float widest) {
    if (!ring.cap)
        return {static_cast<float>(column) / segments, (ring.y - bottom) / (top - bottom)};
    // Seen from below the x axis points left.
    const float facing = ring.normal.y < 0 ? -1.0f : 1.0f;
    return {0.5f + facing * position.x / (2 * widest), 0.5f + position.z / (2 * widest)};
}

void AddBand(std::vector<int>& triangles, const Ring& lower, const Ring& upper, int first,
             int segments) {
    // Two rings in the same place only split the normals at a hard edge.
    if (lower.radius == upper.radius && lower.y == upper.y) return;
    const int columns = segments + 1;
    for (int k = 0; k < segments; ++k) {
        const int a = first + k, b = a + 1, c = a + columns + 1, d = a + columns;
        if (lower.radius == 0) {
            triangles.insert(triangles.end(), {a, d, c});
        } else if (upper.radius == 0) {
            triangles.insert(triangles.end(), {a, c, b});
        } else {
            AddQuad(triangles, a, b, c, d);
        }
    }
}

// Turns the rings, listed bottom to top, around the Y axis.
MeshPtr Lathe(std::string name, const std::vector<Ring>& rings, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    const float bottom = rings.front().y;
    const float top = rings.back().y;
    const float widest =
        std::max_element(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) {
            return a.radius < b.radius;
        })->radius;
    for (const Ring& ring : rings) {
        for (int k = 0; k <= segments; ++k) {
            const Vector3 out = Around(k, segments);
            const Vector3 position = out * ring.radius + Vector3(0, ring.y, 0);
            mesh->vertices.push_back(position);
            mesh->normals.push_back(
                glm::normalize(out * ring.normal.x + Vector3(0, ring.normal.y, 0)));
            mesh->uv.push_back(RingUv(ring, position, k, segments, bottom, top, widest));
        }
    }
    for (size_t j = 0; j + 1 < rings.size(); ++j) {
        AddBand(mesh->triangles, rings[j], rings[j + 1], static_cast<int>(j) * (segments + 1),
                segments);
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Rings along a circle of the given radius around (0, centreY), from angle `from` to angle `to`
// (radians above the equator), both included.
void AddArc(std::vector<Ring>& rings, float radius, float centreY, float from, float to,
            int steps) {
    for (int j = 0; j <= steps; ++j) {
        const float angle = j == steps ? to : from + (to - from) * j / steps;
        // Exactly on the axis, so the band next to it closes as a fan.
        const bool pole = std::abs(angle) == kHalfPi;
        const Vector2 normal =
            pole ? Vector2(0, angle > 0 ? 1 : -1) : Vector2(std::cos(angle), std::sin(angle));
        rings.push_back({radius * normal.x, centreY + radius * normal.y, normal, false});
    }
}

}  // namespace

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (int i = 0; i < blendShapeCount(); ++i)
        if (blendShapes[i].name == shapeName) return i;
    return -1;
}

void Mesh::AddBlendShape(std::string shapeName,
                         const std::function<BlendShapeDelta(const MeshVertex&)>& delta) {
    BlendShape shape{std::move(shapeName), {}, {}};
    for (int i = 0; i < vertexCount(); ++i) {
        const MeshVertex vertex{i, vertices[i],
                                i < static_cast<int>(normals.size()) ? normals[i] : Vector3(0),
                                i < static_cast<int>(uv.size()) ? uv[i] : Vector2(0)};
        const BlendShapeDelta d = delta(vertex);
        shape.deltaVertices.push_back(d.position);
        shape.deltaNormals.push_back(d.normal);
    }
    blendShapes.push_back(std::move(shape));
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Mesh::ReachBounds() const {
    if (blendShapes.empty() || vertices.empty()) return bounds;
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector3 least = vertices[i], most = vertices[i];
        for (const BlendShape& shape : blendShapes) {
            least += glm::min(shape.deltaVertices[i], Vector3(0));
            most += glm::max(shape.deltaVertices[i], Vector3(0));
        }
        lo = glm::min(lo, least);
        hi = glm::max(hi, most);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

MeshPtr Mesh::Box(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    const Vector3 half = size * 0.5f;
    const std::pair<Vector3, Vector3> faces[] = {
        {vec3::right, vec3::up},    {-vec3::right, vec3::up},  {vec3::up, vec3::forward},
        {-vec3::up, vec3::forward}, {vec3::forward, vec3::up}, {-vec3::forward, vec3::up},
    };
    for (const auto& [normal, up] : faces)
        AddFace(*mesh, normal * half, normal, up, size, 1);
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr Mesh::Plane(const Vector2& size, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    AddFace(*mesh, vec3::zero, vec3::up, vec3::forward, Vector3(size.x, 0, size.y),
            std::max(segments, 1));
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    const Vector2 down(0, -1), out(1, 0), up(0, 1);
    const std::vector<Ring> rings = {
        {0, -h, down, true},     {radius, -h, down, true}, {radius, -h, out, false},
        {radius, h, out, false}, {radius, h, up, true},    {0, h, up, true},
    };
    return Lathe("Cylinder", rings, std::max(segments, 3));
}

MeshPtr Mesh::Capsule(float radius, float height, int segments, int ringsPerCap) {
    const float middle = std::max(height * 0.5f - radius, 0.0f);
    const int steps = std::max(ringsPerCap, 1);
    std::vector<Ring> rings;
    AddArc(rings, radius, -middle, -kHalfPi, 0, steps);
    AddArc(rings, radius, middle, 0, kHalfPi, steps);
    return Lathe("Capsule", rings, std::max(segments, 3));
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    std::vector<Ring> profile;
    AddArc(profile, radius, 0, -kHalfPi, kHalfPi, std::max(rings, 2));
    return Lathe("Sphere", profile, std::max(segments, 3));
}

}  // namespace engine
