/*
 * Builds the primitive meshes and checks them against counts, extents and volumes worked out
 * independently of the builders. Each row of the shape table pairs a build function with its
 * expected values, and the parameterised tests run once per row, building a fresh mesh each time,
 * so no test depends on another. The helpers at the top read the flat index list as triangles,
 * weld vertices by position to judge topology, and integrate volume from the winding. Separate
 * tests after the table cover the plane's rim, extreme arguments to the round shapes, blend shapes
 * and bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace rudire::test {
namespace {

using engine::Mesh;
using engine::MeshPtr;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

// The index list is flat, three entries per triangle, so corner 1 of triangle 2 is entry 7.
// Nothing is range-checked here; callers keep triangle below TriangleCount and corner within 0 to
// 2.
Vector3 Corner(const Mesh& m, int triangle, int corner) {
    return m.vertices[m.triangles[triangle * 3 + corner]];
}

// Integer division drops an incomplete last triangle, which is why the count test checks the
// remainder separately.
int TriangleCount(const Mesh& m) {
    return static_cast<int>(m.triangles.size()) / 3;
}

// Not normalised: the length is twice the triangle's area, so a zero length marks a degenerate
// triangle. The direction depends on the winding order of the corners.
Vector3 FaceNormal(const Mesh& m, int t) {
    const Vector3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
    return glm::cross(b - a, c - a);
}

// Positions rounded, so that seam and hard-edge copies of a vertex count as one point.
using Point = std::tuple<long, long, long>;
// The grid step is 0.0001, so 0.5 becomes 5000, and a seam vertex at -0.00000009 lands on 0
// together with its twin at exactly 0.
Point Weld(const Vector3& v) {
    return {std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4)};
}

// Directed edges between welded points, counted.
std::map<std::pair<Point, Point>, int> DirectedEdges(const Mesh& m) {
    // The key keeps the direction, so a triangle adds 0→1, 1→2 and, through the modulo, 2→0. A
    // neighbour with the same winding crosses the shared edge the other way and lands under a
    // different key.
    std::map<std::pair<Point, Point>, int> edges;
    for (int t = 0; t < TriangleCount(m); ++t)
        for (int k = 0; k < 3; ++k)
            ++edges[{Weld(Corner(m, t, k)), Weld(Corner(m, t, (k + 1) % 3))}];
    return edges;
}

// Closed and consistently wound: every edge once each way, so no hole and no flipped triangle.
bool ClosedAndConsistent(const Mesh& m) {
    // A count above one means two triangles run along an edge in the same direction, so one is
    // flipped or duplicated; a missing reverse means a hole. A mesh without triangles has no edges
    // and passes.
    const auto edges = DirectedEdges(m);
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// By the divergence theorem; positive when the triangles face outward.
float SignedVolume(const Mesh& m) {
    // Each triangle spans a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // The parts outside the solid cancel only if the surface is closed, so the result means
    // nothing for an open mesh.
    float volume = 0;
    for (int t = 0; t < TriangleCount(m); ++t)
        volume += glm::dot(Corner(m, t, 0), glm::cross(Corner(m, t, 1), Corner(m, t, 2))) / 6;
    return volume;
}

// The build member is a plain function pointer, so the lambdas in the table cannot capture
// anything.
struct ShapeCase {
    std::string name;
    MeshPtr (*build)();
    int vertices;
    int triangles;
    Vector3 size;
    bool closed;
    // 0 for an open shape.
    float volume;
    // Facets cut a round shape's volume by up to this fraction.
    float volumeShortfall;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// A polygon of n sides inscribed in a unit circle has area n sin(2π / n) / 2.
float PolygonArea(int n) {
    // For n = 16 this gives about 3.061 against π for the full circle.
    return n * std::sin(2 * kPi / n) / 2;
}

// Round shapes repeat their first column at the texture seam, so 16 segments take 17 columns. The
// sphere has 17 rows of 25 vertices, and 24 * (2 * 16 - 2) triangles because the rows at the poles
// have one triangle per segment instead of two. The capsule's volume is a cylinder of length 3 - 2
// * 0.5 = 2 plus one whole sphere of radius 0.5.
const ShapeCase kShapes[] = {
    {"Box",
     [] {
         // Faces do not share vertices, since a corner needs a different normal on each: 6 * 4
         // vertices and 6 * 2 triangles.
         return Mesh::Box({2, 3, 4});
     },
     24,
     12,
     {2, 3, 4},
     true,
     24,
     1e-4f},
    {"Plane",
     [] {
         // Three segments a side make 4 * 4 grid points and 3 * 3 * 2 triangles. The second size
         // component runs along z, leaving no extent in y.
         return Mesh::Plane({4, 2}, 3);
     },
     16,
     18,
     {4, 0, 2},
     false,
     0,
     0},
    {"Cylinder",
     [] { return Mesh::Cylinder(0.5f, 2, 16); },
     6 * 17,
     4 * 16,
     {1, 2, 1},
     true,
     PolygonArea(16) * 0.25f * 2,
     1e-3f},
    {"Sphere",
     [] { return Mesh::Sphere(1, 24, 16); },
     17 * 25,
     24 * 30,
     {2, 2, 2},
     true,
     4.0f / 3 * kPi,
     0.15f},
    {"Capsule",
     [] { return Mesh::Capsule(0.5f, 3, 16, 6); },
     2 * 7 * 17,
     4 * 6 * 16,
     {1, 3, 1},
     true,
     kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f,
     0.06f},
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, CountsAgreeAndEveryIndexIsAVertex) {
    const ShapeCase& c = GetParam();
    const MeshPtr m = c.build();
    EXPECT_EQ(m->vertexCount(), c.vertices);
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    // Fatal, because the triangle count below would hide a remainder.
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    EXPECT_EQ(TriangleCount(*m), c.triangles);
    for (int i : m->triangles) {
        EXPECT_GE(i, 0);
        EXPECT_LT(i, m->vertexCount());
    }
}

TEST_P(MeshShapes, NormalsAreUnitAndPointOutward) {
    const MeshPtr m = GetParam().build();
    for (int i = 0; i < m->vertexCount(); ++i) {
        EXPECT_NEAR(glm::length(m->normals[i]), 1, 1e-5f) << i;
        // The plane's centre lies in it; every other shape is convex around the origin.
        const Vector3 outward = GetParam().closed ? m->vertices[i] : Vector3(0, 1, 0);
        EXPECT_GT(glm::dot(m->normals[i], outward), 0) << i;
    }
}

TEST_P(MeshShapes, TrianglesWindTowardTheirVertexNormals) {
    const MeshPtr m = GetParam().build();
    for (int t = 0; t < TriangleCount(*m); ++t) {
        const Vector3 face = FaceNormal(*m, t);
        EXPECT_GT(glm::length(face), 0) << "degenerate triangle " << t;
        // Tested against all three corners, so a vertex shared across a hard edge with a normal
        // facing away from one of its triangles fails here.
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(face, m->normals[m->triangles[t * 3 + k]]), 0) << t;
    }
}

TEST_P(MeshShapes, OnlyClosedShapesHaveNoHoleAndTheyEncloseTheirVolume) {
    const ShapeCase& c = GetParam();
    const MeshPtr m = c.build();
    // Compared with the flag rather than just expected true, so the plane must also be recognised
    // as open.
    EXPECT_EQ(ClosedAndConsistent(*m), c.closed);
    if (!c.closed) return;
    const float volume = SignedVolume(*m);
    // Facets lie inside the ideal surface, so the volume may fall short but exceed it only by
    // rounding. The unit sphere must land between about 3.56 and 4.19.
    EXPECT_LE(volume, c.volume * (1 + 1e-5f));
    EXPECT_GE(volume, c.volume * (1 - c.volumeShortfall));
}

TEST_P(MeshShapes, BoundsFitTheShapeAroundTheOrigin) {
    const ShapeCase& c = GetParam();
    const MeshPtr m = c.build();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m->bounds.center[k], 0, 1e-5f);
        EXPECT_NEAR(m->bounds.size()[k], c.size[k], 1e-5f);
    }
}

// Seen from outside, u runs to the right and v up: the texture is not mirrored.
TEST_P(MeshShapes, TexturesReadUnmirroredFromOutside) {
    const MeshPtr m = GetParam().build();
    for (int t = 0; t < TriangleCount(*m); ++t) {
        const int i0 = m->triangles[t * 3], i1 = m->triangles[t * 3 + 1],
                  i2 = m->triangles[t * 3 + 2];
        const Vector3 e1 = m->vertices[i1] - m->vertices[i0],
                      e2 = m->vertices[i2] - m->vertices[i0];
        const Vector2 d1 = m->uv[i1] - m->uv[i0], d2 = m->uv[i2] - m->uv[i0];
        // Each edge is a mix of the two texture directions: e1 = d1.x * uDir + d1.y * vDir, and
        // likewise for e2. Solving that pair by Cramer's rule gives the directions in space along
        // which u and v grow. With d1 = (1, 0) and d2 = (0, 1), det is 1 and they are simply e1
        // and e2.
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A zero determinant means the triangle has no area in the texture, and the divisions
        // below would be by zero.
        ASSERT_NE(det, 0) << t;
        const Vector3 uDir = (e1 * d2.y - e2 * d1.y) / det;
        const Vector3 vDir = (e2 * d1.x - e1 * d2.x) / det;
        // In the left-handed view, right × up points into the surface.
        EXPECT_LT(glm::dot(glm::cross(uDir, vDir), FaceNormal(*m, t)), 0) << t;
    }
}

TEST_P(MeshShapes, TextureCoordinatesStayInTheUnitSquare) {
    const MeshPtr m = GetParam().build();
    for (const Vector2& uv : m->uv) {
        EXPECT_GE(uv.x, -1e-6f);
        EXPECT_LE(uv.x, 1 + 1e-6f);
        EXPECT_GE(uv.y, -1e-6f);
        EXPECT_LE(uv.y, 1 + 1e-6f);
    }
}

// Compared exactly, without a tolerance, so the builders must be deterministic down to the last
// bit.
TEST_P(MeshShapes, BuildingTwiceGivesTheSameMesh) {
    const MeshPtr a = GetParam().build(), b = GetParam().build();
    EXPECT_EQ(a->vertices, b->vertices);
    EXPECT_EQ(a->normals, b->normals);
    EXPECT_EQ(a->uv, b->uv);
    EXPECT_EQ(a->triangles, b->triangles);
}

INSTANTIATE_TEST_SUITE_P(Mesh, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });

// An inner edge is used once each way by its two triangles, while a rim edge has no reverse: four
// sides of four segments leave 16.
TEST(MeshPlane, IsOpenOnlyAlongItsRim) {
    const MeshPtr m = Mesh::Plane({1, 1}, 4);
    int rim = 0;
    const auto edges = DirectedEdges(*m);
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        if (!edges.count({edge.second, edge.first})) ++rim;
    }
    EXPECT_EQ(rim, 4 * 4);
}

// A height of 0.4 is less than the two radii together, so the result grows to the full diameter of
// 1. It has 352 triangles, 32 fewer than the table's capsule with the same segments.
TEST(MeshCapsule, ShorterThanItsWidthIsASphere) {
    const MeshPtr m = Mesh::Capsule(0.5f, 0.4f, 16, 6);
    EXPECT_NEAR(m->bounds.size().y, 1, 1e-5f);
    EXPECT_TRUE(ClosedAndConsistent(*m));
    // The two halves meet without a band between them.
    EXPECT_EQ(TriangleCount(*m), 2 * (16 + 2 * 16 * 5));
}

// Only closedness is checked, so the builders are free to choose which counts they raise such
// arguments to.
TEST(MeshRoundShapes, TooFewSegmentsStillMakeAClosedSolid) {
    EXPECT_TRUE(ClosedAndConsistent(*Mesh::Cylinder(1, 1, 1)));
    EXPECT_TRUE(ClosedAndConsistent(*Mesh::Sphere(1, 0, 0)));
    EXPECT_TRUE(ClosedAndConsistent(*Mesh::Capsule(1, 3, 2, 0)));
}

TEST(MeshBlendShapes, AddBlendShapeStoresTheFunctionsDeltasPerVertex) {
    MeshPtr m = Mesh::Plane({2, 2}, 1);
    // Records the order of the calls: the function must run once per vertex, in index order.
    std::vector<int> seen;
    m->AddBlendShape("Lift", [&](const engine::MeshVertex& v) -> engine::BlendShapeDelta {
        seen.push_back(v.index);
        EXPECT_EQ(v.position, m->vertices[v.index]);
        EXPECT_EQ(v.normal, m->normals[v.index]);
        EXPECT_EQ(v.uv, m->uv[v.index]);
        // Built from the texture coordinates so that the deltas differ between vertices and a
        // mix-up of vertices or of the position and normal parts shows.
        return {Vector3(0, v.uv.x, 0), Vector3(v.uv.y, 0, 0)};
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(m->blendShapeCount(), 1);
    const engine::BlendShape& shape = m->blendShapes[0];
    EXPECT_EQ(shape.name, "Lift");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shape.deltaVertices[i], Vector3(0, m->uv[i].x, 0));
        EXPECT_EQ(shape.deltaNormals[i], Vector3(m->uv[i].y, 0, 0));
    }
}

TEST(MeshBlendShapes, IndexByName) {
    MeshPtr m = Mesh::Box({1, 1, 1});
    m->AddBlendShape("Closed", [](const engine::MeshVertex&) { return engine::BlendShapeDelta{}; });
    m->AddBlendShape("Asleep", [](const engine::MeshVertex&) { return engine::BlendShapeDelta{}; });
    // Indices follow the order of adding, and an unknown name gives -1.
    EXPECT_EQ(m->GetBlendShapeIndex("Closed"), 0);
    EXPECT_EQ(m->GetBlendShapeIndex("Asleep"), 1);
    EXPECT_EQ(m->GetBlendShapeIndex("Awake"), -1);
}

TEST(MeshBounds, FollowTheVerticesAndAreEmptyWithoutThem) {
    Mesh m;
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds.size(), Vector3(0));
    // Assigning vertices directly needs another RecalculateBounds before the bounds are read. Each
    // axis is taken on its own: the minimum has y from the second vertex and z from the first.
    m.vertices = {{1, 2, 3}, {-1, 0, 5}};
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds.min(), Vector3(-1, 0, 3));
    EXPECT_EQ(m.bounds.max(), Vector3(1, 2, 5));
}

// Each shape at any weight, alone or with the others: a lift of the top and a push of one side
// to the left add up at their extremes.
TEST(MeshBounds, ReachHoldsTheMeshAtAnyBlendShapeWeights) {
    // The box spans -1 to 1. Lift takes the top from 1 to 4 and Push takes the left side from -1
    // to -3, while the unmoved sides keep the other limits, as weight zero must fit too.
    MeshPtr m = Mesh::Box({2, 2, 2});
    EXPECT_EQ(m->ReachBounds().min(), m->bounds.min()) << "no shapes";
    m->AddBlendShape("Lift", [](const engine::MeshVertex& v) {
        return engine::BlendShapeDelta{{0, v.position.y > 0 ? 3.0f : 0.0f, 0}, {}};
    });
    m->AddBlendShape("Push", [](const engine::MeshVertex& v) {
        return engine::BlendShapeDelta{{v.position.x < 0 ? -2.0f : 0.0f, 0, 0}, {}};
    });
    EXPECT_EQ(m->ReachBounds().min(), Vector3(-3, -1, -1));
    EXPECT_EQ(m->ReachBounds().max(), Vector3(1, 4, 1));
}

}  // namespace
}  // namespace rudire::test
