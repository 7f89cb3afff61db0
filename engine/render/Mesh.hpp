#pragma once
// Triangle meshes: an asset shared by the renderers that show it, like materials and textures.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// Axis-aligned box around a mesh in its own space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// How far one vertex moves at full weight.
struct BlendShapeDelta {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 0, 0};
};

// Per-vertex offsets at weight 100; a missing entry counts as no offset.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
};

// What a blend-shape function sees of one vertex.
struct MeshVertex {
    int index;
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

// Triangles wind so that cross(b - a, c - a) points out of the surface, which is clockwise seen
// from outside in the engine's left-handed view. The builders centre their shape on the origin
// with Y as the axis of round shapes; texture u runs left to right seen from outside.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    // Three vertex indices per triangle.
    std::vector<int> triangles;
    std::vector<BlendShape> blendShapes;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // -1 when there is none of that name.
    int GetBlendShapeIndex(std::string_view shapeName) const;
    void AddBlendShape(std::string shapeName,
                       const std::function<BlendShapeDelta(const MeshVertex&)>& delta);
    void RecalculateBounds();
    // The box that holds the mesh at any weights of its blend shapes, each 0..100.
    Bounds ReachBounds() const;

    static MeshPtr Box(const Vector3& size);
    // Lies in the XZ plane facing +Y, split into segments × segments quads.
    static MeshPtr Plane(const Vector2& size, int segments = 1);
    static MeshPtr Cylinder(float radius, float height, int segments = 24);
    // Height is end to end, caps included; below 2 × radius it is a sphere.
    static MeshPtr Capsule(float radius, float height, int segments = 24, int ringsPerCap = 8);
    static MeshPtr Sphere(float radius, int segments = 24, int rings = 16);
};

}  // namespace engine
