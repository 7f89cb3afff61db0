/*
 * Runs a NavAgent through scenes built by AgentScene from a mesh input, a start point and an
 * optional setup step for the agent. A typical test sets a destination, advances the simulation by
 * frames or seconds, and compares position, velocity, path and remaining distance with what the
 * agent's settings predict. The rest cover being off the mesh, outside moves of the transform, and
 * an agent that is disabled, destroyed or copied.
 */
#include "engine/nav/NavAgent.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/nav/NavTestScenes.hpp"

namespace {

using engine::NavAgent;
using engine::NavBuildInput;
using engine::Vector3;
using rudire::test::AgentScene;
using rudire::test::FloorBox;

NavBuildInput Floor(float width = 10, float depth = 10) {
    return {{FloorBox(width, depth)}, {}, {}};
}

float Yaw(const NavAgent& agent) {
    return agent.transform().eulerAngles().y;
}

TEST(NavAgent, WalksToThePointAndStopsAtTheStoppingDistance) {
    AgentScene s(Floor(), {-3, 0, 0}, [](NavAgent& a) { a.stoppingDistance = 0.5f; });
    ASSERT_TRUE(s.agent->isOnNavMesh());
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    // The path is ready as soon as SetDestination returns, with no step in between.
    EXPECT_FALSE(s.agent->pathPending());
    EXPECT_TRUE(s.agent->hasPath());
    s.sim.RunSeconds(4);
    EXPECT_NEAR(s.FlatDistanceTo({3, 0, 0}), 0.5f, 0.02f);
    EXPECT_NEAR(s.position().z, 0, 1e-3);
    EXPECT_EQ(s.agent->velocity(), Vector3(0, 0, 0));
    EXPECT_LE(s.agent->remainingDistance(), 0.5f + 1e-3f);
}

TEST(NavAgent, RemainingDistanceFallsToZero) {
    AgentScene s(Floor(), {-3, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    EXPECT_NEAR(s.agent->remainingDistance(), 6, 0.02);
    float last = s.agent->remainingDistance();
    for (int frame = 0; frame < 240; ++frame) {
        s.sim.Step();
        // The small allowance absorbs rounding; beyond that the distance may not grow in any
        // frame.
        EXPECT_LE(s.agent->remainingDistance(), last + 1e-5f) << "frame " << frame;
        last = s.agent->remainingDistance();
    }
    EXPECT_LT(last, 1e-3f);
    EXPECT_LT(s.FlatDistanceTo({3, 0, 0}), 2e-3f);
}

TEST(NavAgent, WalksAroundAWallToTheFarSide) {
    const Vector3 start{-3, 0, -2}, goal{-3, 0, 2};
    AgentScene s(rudire::test::WallWithGap(), start);
    ASSERT_TRUE(s.agent->SetDestination(goal));
    // The straight line is 4 long and the way round the wall's end at x = 3 is about 2 * sqrt(36 +
    // 4) = 12.6, so a length above 8 shows a detour.
    EXPECT_GT(s.agent->remainingDistance(), 2 * glm::distance(start, goal));
    bool crossedTheWall = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const float zBefore = s.position().z;
        s.sim.Step();
        // The wall spans x from -5 to 3 at z = 0; crossing it is only possible past its end.
        if ((zBefore < 0) != (s.position().z < 0) && s.position().x < 3.2f) crossedTheWall = true;
    }
    EXPECT_FALSE(crossedTheWall);
    EXPECT_LT(s.FlatDistanceTo(goal), 0.01f);
}

TEST(NavAgent, CoversItsSpeedEachSecond) {
    for (const float speed : {1.0f, 2.0f, 3.5f}) {
        SCOPED_TRACE(speed);
        AgentScene s(Floor(30, 4), {-14, 0, 0}, [&](NavAgent& a) {
            a.speed = speed;
            a.acceleration = 100;
        });
        ASSERT_TRUE(s.agent->SetDestination({14, 0, 0}));
        // At an acceleration of 100 even 3.5 is reached within 0.035 seconds, so the first second
        // takes in the start and the next two run at full speed. At most 10.5 of the 28 units are
        // covered, which keeps braking at the goal out of the measurement.
        s.sim.RunSeconds(1);
        const float x0 = s.position().x;
        s.sim.RunSeconds(2);
        EXPECT_NEAR((s.position().x - x0) / 2, speed, 0.01f);
        EXPECT_NEAR(glm::length(s.agent->velocity()), speed, 0.01f);
    }
}

TEST(NavAgent, AcceleratesAtItsRate) {
    AgentScene s(Floor(30, 4), {-14, 0, 0}, [](NavAgent& a) {
        a.speed = 4;
        a.acceleration = 2;
    });
    ASSERT_TRUE(s.agent->SetDestination({14, 0, 0}));
    // Half a second at 2 gives a speed of 1. The top speed of 4 is due after 2 seconds, so it must
    // be holding at 3.
    s.sim.RunSeconds(0.5f);
    EXPECT_NEAR(glm::length(s.agent->velocity()), 1.0f, 0.05f);
    s.sim.RunSeconds(2.5f);
    EXPECT_NEAR(glm::length(s.agent->velocity()), 4.0f, 0.01f);
}

TEST(NavAgent, TurnsTowardTravelAtItsAngularSpeed) {
    AgentScene s(Floor(), {-3, 0, 0}, [](NavAgent& a) {
        a.angularSpeed = 90;
        a.speed = 1;
    });
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    s.sim.RunSeconds(0.5f);
    // Facing starts at yaw 0 and travel along +x is yaw 90, so at 90 degrees a second the turn is
    // half done after 0.5 seconds. It ends after 1 second and must not run on past 90.
    EXPECT_NEAR(Yaw(*s.agent), 45, 2);
    s.sim.RunSeconds(1);
    EXPECT_NEAR(Yaw(*s.agent), 90, 0.01);
}

TEST(NavAgent, KeepsItsFacingWithoutUpdateRotation) {
    AgentScene s(Floor(), {-3, 0, 0}, [](NavAgent& a) { a.updateRotation = false; });
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    s.sim.RunSeconds(1);
    // Getting past x = -2 proves that the agent walked, so the unchanged rotation is not just that
    // of an agent standing still.
    EXPECT_GT(s.position().x, -2);
    EXPECT_NEAR(engine::Angle(s.agent->transform().rotation(), engine::kIdentity), 0, 1e-3);
}

TEST(NavAgent, WarpMovesItAndDropsThePath) {
    AgentScene s(Floor(), {-3, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    ASSERT_TRUE(s.agent->Warp({2, 0, 2}));
    EXPECT_FALSE(s.agent->hasPath());
    EXPECT_NEAR(s.position().x, 2, 1e-4);
    EXPECT_NEAR(s.position().z, 2, 1e-4);
    s.sim.RunSeconds(1);
    EXPECT_NEAR(s.position().x, 2, 1e-4);

    // A warp with no mesh near its target fails and leaves the agent where it was.
    EXPECT_FALSE(s.agent->Warp({100, 0, 100}));
    EXPECT_NEAR(s.position().x, 2, 1e-4);
    EXPECT_TRUE(s.agent->isOnNavMesh());
}

TEST(NavAgent, StandsOnTheMeshSurface) {
    AgentScene s(Floor(), {1, 0.6f, 1});
    EXPECT_TRUE(s.agent->isOnNavMesh());
    // Started 0.6 above the floor, the agent is put down on it before the test runs a step.
    EXPECT_NEAR(s.position().y, 0, 0.03);
}

TEST(NavAgent, OffTheMeshWhenThereIsNone) {
    AgentScene s({}, {1, 0, 1});
    EXPECT_FALSE(s.agent->isOnNavMesh());
    EXPECT_FALSE(s.agent->SetDestination({3, 0, 0}));
    EXPECT_FALSE(s.agent->Warp({2, 0, 2}));
    s.sim.RunSeconds(1);
    EXPECT_EQ(s.position(), Vector3(1, 0, 1));
    EXPECT_EQ(s.agent->remainingDistance(), 0);
}

TEST(NavAgent, OffTheMeshWhenFarFromIt) {
    AgentScene s(Floor(), {50, 0, 50});
    EXPECT_FALSE(s.agent->isOnNavMesh());
    EXPECT_FALSE(s.agent->SetDestination({3, 0, 0}));
    s.sim.RunSeconds(1);
    EXPECT_EQ(s.position(), Vector3(50, 0, 50));
    // Put back over the floor, it is on the mesh again.
    s.agent->transform().SetPosition({0, 0, 0});
    // The test runs no step after the move, so SetDestination has to work from the new position at
    // once.
    EXPECT_TRUE(s.agent->SetDestination({3, 0, 0}));
    EXPECT_TRUE(s.agent->isOnNavMesh());
}

TEST(NavAgent, RefusesATargetFarFromTheMesh) {
    AgentScene s(Floor(), {0, 0, 0});
    EXPECT_FALSE(s.agent->SetDestination({30, 0, 0}));
    EXPECT_FALSE(s.agent->hasPath());
}

TEST(NavAgent, DisabledAgentLeavesItsTransformAlone) {
    AgentScene s(Floor(), {-3, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    s.sim.Step(10);
    s.agent->SetEnabled(false);
    const Vector3 at = s.position();
    s.sim.RunSeconds(1);
    EXPECT_EQ(s.position(), at);
    // Disabling takes the agent off the mesh, so a destination is refused even with the floor
    // beneath it.
    EXPECT_FALSE(s.agent->isOnNavMesh());
    EXPECT_FALSE(s.agent->SetDestination({3, 0, 0}));

    // Enabled again, it starts from where it stands without its old path.
    s.agent->SetEnabled(true);
    EXPECT_TRUE(s.agent->isOnNavMesh());
    EXPECT_FALSE(s.agent->hasPath());
    s.sim.RunSeconds(1);
    EXPECT_EQ(s.position(), at);
}

TEST(NavAgent, StoppedFlagBrakesAndHolds) {
    AgentScene s(Floor(30, 4), {-14, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({14, 0, 0}));
    s.sim.RunSeconds(1);
    // Unlike ResetPath, the flag keeps the path: the agent brakes within the next second and later
    // walks on without a new SetDestination.
    s.agent->isStopped = true;
    s.sim.RunSeconds(1);
    const Vector3 held = s.position();
    EXPECT_EQ(s.agent->velocity(), Vector3(0, 0, 0));
    s.sim.RunSeconds(1);
    EXPECT_EQ(s.position(), held);
    EXPECT_TRUE(s.agent->hasPath());

    s.agent->isStopped = false;
    s.sim.RunSeconds(10);
    EXPECT_LT(s.FlatDistanceTo({14, 0, 0}), 2e-3f);
}

TEST(NavAgent, NoMoveWhenAlreadyWithinStoppingDistance) {
    AgentScene s(Floor(), {0, 0, 0}, [](NavAgent& a) { a.stoppingDistance = 2; });
    // The goal is 1.5 away, inside the stopping distance of 2, so the call succeeds but there is
    // nothing to walk.
    ASSERT_TRUE(s.agent->SetDestination({1.5f, 0, 0}));
    s.sim.RunSeconds(1);
    EXPECT_NEAR(s.position().x, 0, 1e-5);
}

TEST(NavAgent, PlansAgainWhenPlacedElsewhere) {
    AgentScene s(rudire::test::WallWithGap(), {-3, 0, -2});
    ASSERT_TRUE(s.agent->SetDestination({-3, 0, 2}));
    s.sim.Step(5);
    // Put on the far side of the wall, it walks straight to the goal.
    s.agent->transform().SetPosition({-3, 0, 4});
    // One step is enough for the agent to take in the outside move. Its path then runs from the
    // new place, 4 - 2 = 2 units from the goal, instead of the old way round the wall.
    s.sim.Step();
    EXPECT_NEAR(s.agent->remainingDistance(), 2, 0.1);
    s.sim.RunSeconds(3);
    EXPECT_LT(s.FlatDistanceTo({-3, 0, 2}), 0.01f);
}

TEST(NavAgent, ResetPathStopsIt) {
    AgentScene s(Floor(), {-3, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    s.sim.Step(20);
    s.agent->ResetPath();
    // The position is read straight after ResetPath, so the agent must halt on the spot with no
    // braking distance.
    const Vector3 at = s.position();
    s.sim.RunSeconds(1);
    EXPECT_EQ(s.position(), at);
    EXPECT_FALSE(s.agent->hasPath());
    EXPECT_EQ(s.agent->remainingDistance(), 0);
}

TEST(NavAgent, DestroyedMidWalkLeavesTheObjectWhereItIs) {
    AgentScene s(Floor(), {-3, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    s.sim.Step(10);
    // The transform is fetched first because the agent cannot be used once it is destroyed, while
    // its object lives on.
    engine::Transform& body = s.agent->transform();
    engine::Destroy(*s.agent);
    s.sim.Step();
    const Vector3 at = body.position();
    EXPECT_FALSE(body.gameObject().GetComponent<NavAgent>());
    s.sim.RunSeconds(1);
    EXPECT_EQ(body.position(), at);
}

TEST(NavAgent, CopyStartsFreshWhereItIsPlaced) {
    AgentScene s(Floor(), {-3, 0, 0});
    ASSERT_TRUE(s.agent->SetDestination({3, 0, 0}));
    s.sim.Step(10);
    NavAgent& copy = engine::Instantiate(*s.agent);
    // The copy gets a place on the mesh but not the original's path, and the original must still
    // reach its own goal.
    EXPECT_TRUE(copy.isOnNavMesh());
    EXPECT_FALSE(copy.hasPath());
    ASSERT_TRUE(copy.Warp({0, 0, 3}));
    ASSERT_TRUE(copy.SetDestination({0, 0, -3}));
    s.sim.RunSeconds(4);
    EXPECT_LT(glm::distance(copy.transform().position(), Vector3(0, 0, -3)), 0.03f);
    EXPECT_LT(s.FlatDistanceTo({3, 0, 0}), 2e-3f);
}

TEST(NavAgent, SameInputGivesTheSamePositions) {
    auto run = [] {
        AgentScene s(rudire::test::WallWithGap(), {-3, 0, -2}, [](NavAgent& a) {
            a.speed = 2.5f;
            a.acceleration = 3;
        });
        s.agent->SetDestination({-3, 0, 2});
        std::vector<Vector3> trail;
        for (int i = 0; i < 300; ++i) {
            s.sim.Step();
            trail.push_back(s.position());
        }
        return trail;
    };
    // Each run builds a scene of its own and the 300 positions must match exactly, so the walk may
    // not depend on real time or on anything left by an earlier run.
    EXPECT_EQ(run(), run());
}

}  // namespace
