/*
 * Tests the navigation mesh through its public calls: bake boxes or triangles, snap points onto
 * the result, then compare positions, routes and polygon counts with values worked out from the
 * layout. Tests that pass {} for the settings rest on the defaults, among them an agent radius
 * that the expectations write as 0.3. A route or a surface move starts from a location that
 * FindNearest returned, and RouteLength wraps that sequence. The obstacle tests place boxes
 * through SetObstacles and look for the effect in version() or in the next query.
 */
#include "engine/nav/NavMesh.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/nav/NavTestScenes.hpp"

namespace {

using engine::NavBox;
using engine::NavBuildInput;
using engine::NavBuildSettings;
using engine::NavMesh;
using engine::Vector3;
using rudire::test::FloorBox;
using rudire::test::StandingBox;

// Reach on each side of the queried point, not the full width of the box: in
// SolidBoxHasNoFloorInside an extent of 2 has to find mesh at least 1.75 away.
const Vector3 kNear{0.5f, 0.5f, 0.5f};

// The first leg runs from start to the first corner, so a list that repeats the start adds nothing
// for it. An empty list gives 0.
float PathLength(const Vector3& start, const std::vector<Vector3>& corners) {
    float length = 0;
    Vector3 from = start;
    for (const Vector3& c : corners) {
        length += glm::distance(from, c);
        from = c;
    }
    return length;
}

// Returns -1 when either end has no mesh within kNear. In that case complete is not written, so
// the caller still sees whatever it held before the call.
float RouteLength(NavMesh& mesh, const Vector3& from, const Vector3& to, bool* complete = nullptr) {
    const auto start = mesh.FindNearest(from, kNear);
    const auto goal = mesh.FindNearest(to, kNear);
    if (!start || !goal) return -1;
    const engine::NavRoute route = mesh.FindRoute(*start, *goal);
    if (complete) *complete = route.complete;
    // Measured from the snapped start to route.end, not to the goal's position, so the length is
    // that of the route found, complete or not.
    return PathLength(start->position, mesh.Corners(start->position, route.end, route.polys));
}

TEST(NavMesh, FloorTopIsWalkableAtItsHeight) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake({{FloorBox(10, 10)}, {}, {}}, {}));
    EXPECT_GT(mesh.polyCount(), 0);
    const auto at = mesh.FindNearest({1, 0.3f, 2}, kNear);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->position.x, 1, 1e-4);
    EXPECT_NEAR(at->position.y, 0, 0.03);
    EXPECT_NEAR(at->position.z, 2, 1e-4);
}

TEST(NavMesh, NothingWalkableGivesNoMesh) {
    NavMesh mesh;
    EXPECT_FALSE(mesh.Bake({}, {}));
    EXPECT_TRUE(mesh.empty());
    EXPECT_FALSE(mesh.FindNearest({0, 0, 0}, kNear));
    // A box too small for an agent to stand on.
    EXPECT_FALSE(mesh.Bake({{StandingBox(0, 0, 0.3f, 0.3f)}, {}, {}}, {}));
    EXPECT_EQ(mesh.polyCount(), 0);
}

TEST(NavMesh, KeepsAgentRadiusFromWalls) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake({{FloorBox(10, 10)}, {}, {}}, {}));
    // The point is above the floor but only 0.05 from its edge at x = 5. The mesh should end near
    // 4.7, which is 0.25 away and so within the reach of kNear.
    const auto edge = mesh.FindNearest({4.95f, 0, 0}, kNear);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->position.x, 5 - 0.3f, 0.11);
}

TEST(NavMesh, SlopeLimitDecidesWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    };
    // The cases put the default slope limit somewhere between 40 and 50 degrees. A change of that
    // default beyond either value fails here.
    for (const Case c : {Case{20, true}, Case{40, true}, Case{50, false}, Case{70, false}}) {
        SCOPED_TRACE(c.degrees);
        // The slab is 4 x 4 but only 0.2 thick. At 70 degrees its end face lies just 20 degrees
        // from level, so it must stay narrower than the agent or the steep cases could find
        // something walkable.
        const NavBox ramp{{0, 0, 0}, {2, 0.1f, 2}, engine::Euler(c.degrees, 0, 0)};
        NavMesh mesh;
        EXPECT_EQ(mesh.Bake({{ramp}, {}, {}}, {}), c.walkable);
    }
}

TEST(NavMesh, StepsUpToTheClimbHeight) {
    struct Case {
        float step;
        bool reachable;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.step);
        NavMesh mesh;
        // The raised box covers x from 1 to 5 and the floor's full depth, z from -2 to 2. There is
        // no way round it, so the route is complete only if the step itself can be climbed.
        ASSERT_TRUE(mesh.Bake({{FloorBox(10, 4), StandingBox(3, 0, 4, 4, c.step)}, {}, {}}, {}));
        bool complete = false;
        RouteLength(mesh, {-3, 0, 0}, {3, c.step, 0}, &complete);
        EXPECT_EQ(complete, c.reachable);
    }
}

TEST(NavMesh, SolidBoxHasNoFloorInside) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake({{FloorBox(10, 10), StandingBox(0, 0, 3, 3)}, {}, {}}, {}));
    // The wide x and z reach gets past the box to the floor around it, while 0.5 in y keeps its
    // top at 2.5 out of the search.
    const auto near = mesh.FindNearest({0, 0, 0}, {2, 0.5f, 2});
    ASSERT_TRUE(near);
    // The larger of the two offsets tells whether the point is outside a square: half the box is
    // 1.5, and the agent radius of 0.3 is allowed 0.05 of rounding, giving 1.75.
    EXPECT_GE(std::max(std::abs(near->position.x), std::abs(near->position.z)), 1.5f + 0.25f);
}

TEST(NavMesh, RouteGoesAroundAWall) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(rudire::test::WallWithGap(), {}));
    bool complete = false;
    // The ends are 4 m apart in a straight line through the wall. By way of x = 3 each half is
    // hypot(6, 2), about 6.32, so a real detour is over 12 m.
    const float length = RouteLength(mesh, {-3, 0, -2}, {-3, 0, 2}, &complete);
    EXPECT_TRUE(complete);
    // Out to the gap past x = 3 and back.
    EXPECT_GT(length, 2 * std::hypot(6.0f, 2.0f) - 0.5f);
}

TEST(NavMesh, ObstacleCutsTheCorridorUntilRemoved) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(rudire::test::TwoRoomsAndCorridor(), {}));
    bool complete = false;
    RouteLength(mesh, {-4, 0, 0}, {4, 0, 0}, &complete);
    EXPECT_TRUE(complete);

    const int version = mesh.version();
    // At 1.4 deep the box overlaps both walls of the 1.2 m corridor, which leaves no strip to
    // squeeze through.
    mesh.SetObstacles({StandingBox(0, 0, 0.4f, 1.4f, 2)});
    EXPECT_NE(mesh.version(), version);
    RouteLength(mesh, {-4, 0, 0}, {4, 0, 0}, &complete);
    EXPECT_FALSE(complete);

    // SetObstacles takes the whole set rather than an addition, so an empty list brings the
    // corridor back.
    mesh.SetObstacles({});
    RouteLength(mesh, {-4, 0, 0}, {4, 0, 0}, &complete);
    EXPECT_TRUE(complete);
}

// A door easing through the last of its swing moves its leaf a hair each frame; that must not
// re-bake its tiles every frame, yet small moves that add up must be carved in the end.
TEST(NavMesh, ObstacleRebakesOnlyForMovesThatCount) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(rudire::test::TwoRoomsAndCorridor(), {}));
    NavBox leaf = StandingBox(0, 0, 0.4f, 1.4f, 2);
    mesh.SetObstacles({leaf});
    int version = mesh.version();
    // These two calls bring the leaf to 0.8 cm and 0.4 degrees from where it was last accepted,
    // still under both limits.
    for (int i = 0; i < 2; ++i) {
        leaf.center.x += 0.004f;
        leaf.rotation = engine::Euler(0, 0.2f * (i + 1), 0);
        mesh.SetObstacles({leaf});
        EXPECT_EQ(mesh.version(), version) << "move " << i;
    }
    // Each call moves the leaf just 0.4 cm. The version changes here only because the offset is
    // measured from the last accepted place, not from the previous call.
    leaf.center.x += 0.004f;
    mesh.SetObstacles({leaf});
    EXPECT_NE(mesh.version(), version) << "1.2 cm in all";
    version = mesh.version();
    // The leaf was accepted at 0.4 degrees, so this is a turn of 1.1 with no shift, which tests
    // the angle limit alone.
    leaf.rotation = engine::Euler(0, 1.5f, 0);
    mesh.SetObstacles({leaf});
    EXPECT_NE(mesh.version(), version) << "turned past half a degree";
}

TEST(NavMesh, RotatedObstacleCarvesItsFootprint) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake({{FloorBox(10, 10)}, {}, {}}, {}));
    const NavBox turned{{0, 1, 0}, {2, 1, 0.1f}, engine::Euler(0, 45, 0)};
    mesh.SetObstacles({turned});
    // The mesh now keeps the bar's half width and the agent's radius away from the bar's line;
    // a point beside the bar is still on the mesh.
    const Vector3 onBar{0.7f, 0, -0.7f};
    const auto nearBar = mesh.FindNearest(onBar, kNear);
    ASSERT_TRUE(nearBar);
    const Vector3 across = glm::normalize(Vector3{1, 0, 1});
    // Only the offset at right angles to the bar counts, since the nearest point may also slide
    // along it. The bound is 0.1 half width plus 0.3 radius, less 0.05 for rounding.
    EXPECT_GT(std::abs(glm::dot(nearBar->position - onBar, across)), 0.1f + 0.3f - 0.05f);
    // This point is about 0.99 from the bar's line. Carving the bar's axis-aligned bounds, which
    // reach about 1.48 in x and z, would swallow it.
    const auto beside = mesh.FindNearest({0.7f, 0, 0.7f}, kNear);
    ASSERT_TRUE(beside);
    EXPECT_NEAR(beside->position.x, 0.7f, 1e-4);
}

TEST(NavMesh, TrianglesAreWalkableEitherWinding) {
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        NavBuildInput input;
        input.vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
        // Swapping the last two indices of each triangle turns its normal over, so one case faces
        // up and the other down.
        input.indices =
            flipped ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake(input, {}));
        EXPECT_TRUE(mesh.FindNearest({0, 0, 0}, kNear));
    }
}

TEST(NavMesh, MovesAlongTheSurfaceWithoutLeavingIt) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake({{FloorBox(4, 4)}, {}, {}}, {}));
    const auto start = mesh.FindNearest({0, 0, 0}, kNear);
    ASSERT_TRUE(start);
    // The target is far beyond the floor's edge at x = 2, so the move has to stop where the mesh
    // ends, near 1.7.
    const engine::NavLocation moved = mesh.MoveAlongSurface(*start, {10, 0, 0});
    EXPECT_NEAR(moved.position.x, 2 - 0.3f, 0.11);
    EXPECT_NEAR(moved.position.y, 0, 0.03);
}

TEST(NavMesh, BakesTheSameEveryTime) {
    NavBuildInput input = rudire::test::WallWithGap();
    input.boxes.push_back({{2, 0.5f, 3}, {0.7f, 0.5f, 0.4f}, engine::Euler(0, 30, 0)});
    NavMesh a, b;
    ASSERT_TRUE(a.Bake(input, {}));
    ASSERT_TRUE(b.Bake(input, {}));
    EXPECT_EQ(a.polyCount(), b.polyCount());
    // Compared without a tolerance on purpose: two bakes of one input must agree exactly, even
    // with the turned box in it.
    EXPECT_EQ(RouteLength(a, {-3, 0, -2}, {-3, 0, 2}), RouteLength(b, {-3, 0, -2}, {-3, 0, 2}));
}

// Obstacles are carved when the mesh is next read, each tile from the obstacles as they stood
// when it changed: the same mesh as one baked around the obstacle's last place.
TEST(NavMesh, CarvesLateWhatItWouldHaveCarvedAtOnce) {
    NavBuildSettings settings;
    settings.tileSize = 32;
    const NavBuildInput input = rudire::test::TwoRoomsAndCorridor();
    NavBox leaf = StandingBox(0, 0, 0.4f, 1.4f, 2);
    NavMesh carved, baked;
    ASSERT_TRUE(carved.Bake(input, settings));
    // Nothing reads the mesh between these calls, so the moves pile up. The leaf ends at x = 2,
    // beyond the corridor's mouth at x = 1.
    for (int i = 0; i < 5; ++i) {
        leaf.center.x += 0.4f;
        carved.SetObstacles({leaf});
    }
    // Set before Bake, so this mesh is built with the leaf already in its final place and serves
    // as the reference.
    baked.SetObstacles({leaf});
    ASSERT_TRUE(baked.Bake(input, settings));
    EXPECT_EQ(carved.polyCount(), baked.polyCount());
    for (const float z : {-0.5f, 0.0f, 0.5f}) {
        EXPECT_EQ(RouteLength(carved, {-4, 0, z}, {4, 0, -z}),
                  RouteLength(baked, {-4, 0, z}, {4, 0, -z}));
    }
}

// A nearest-point query carves only the tiles under its box; far from the obstacle and right on
// it, and once more after the rest is carved, its answers are those of a fully carved mesh.
TEST(NavMesh, ANearestPointQueryCarvesWhatItReads) {
    NavBuildSettings settings;
    settings.tileSize = 32;
    const NavBuildInput input{{FloorBox(20, 8)}, {}, {}};
    const NavBox crate = StandingBox(7, 0, 1.5f, 1.5f);
    NavMesh lazy, full;
    ASSERT_TRUE(lazy.Bake(input, settings));
    ASSERT_TRUE(full.Bake(input, settings));
    lazy.SetObstacles({crate});
    full.SetObstacles({crate});
    full.Carve();
    const Vector3 extents{2, 2, 2};
    // The first point leaves the crate's tiles unread, the second forces them to be carved, and
    // the third repeats the first to show that its answer has not shifted.
    for (const Vector3& at : {Vector3{-8, 0, 0}, Vector3{7, 0, 0}, Vector3{-8, 0, 0}}) {
        const auto got = lazy.FindNearest(at, extents);
        const auto expected = full.FindNearest(at, extents);
        ASSERT_EQ(got.has_value(), expected.has_value());
        if (got) {
            EXPECT_EQ(got->position, expected->position);
        }
    }
    // On the crate, the nearest point is off it.
    const auto off = lazy.FindNearest({7, 0, 0}, extents);
    ASSERT_TRUE(off);
    EXPECT_GT(std::max(std::abs(off->position.x - 7), std::abs(off->position.z)), 0.75f);
    EXPECT_EQ(lazy.polyCount(), full.polyCount());
}

TEST(NavMesh, SpreadsOverSeveralTiles) {
    NavMesh mesh;
    NavBuildSettings settings;
    settings.tileSize = 32;
    ASSERT_TRUE(mesh.Bake({{FloorBox(20, 8)}, {}, {}}, settings));
    EXPECT_EQ(mesh.tileCount(), 7 * 3);
    bool complete = false;
    const float length = RouteLength(mesh, {-9, 0, -3}, {9, 0, 3}, &complete);
    EXPECT_TRUE(complete);
    // The straight line is about 18.97 m. A missing link or a kink where the route crosses from
    // tile to tile would make it longer or leave it incomplete.
    EXPECT_NEAR(length, std::hypot(18.0f, 6.0f), 0.05);
}

}  // namespace
