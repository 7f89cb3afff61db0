/*
 * Checks that an obstacle component cuts the baked mesh while it is active and that a walking
 * agent reacts to it. The agent's scene is baked first; the plug is then added to the running
 * scene, and its changes reach the mesh and the agent as the simulation steps. The last test
 * checks the box an obstacle yields from its transform, without a mesh.
 */
#include "engine/nav/NavObstacle.hpp"

#include <gtest/gtest.h>

#include "tests/engine/nav/NavTestScenes.hpp"

namespace {

using engine::NavObstacle;
using engine::Vector3;
using rudire::test::AgentScene;

const Vector3 kWest{-4, 0, 0};
const Vector3 kEast{4, 0, 0};

// A plug filling the corridor of the two-room layout.
NavObstacle& AddPlug(engine::Scene& scene, bool enabled = true) {
    engine::GameObject& go = scene.CreateObject("Plug");
    go.transform().localPosition = {0, 1, 0};
    auto& obstacle = go.AddComponent<NavObstacle>();
    obstacle.size = {0.4f, 2, 1.4f};
    obstacle.SetEnabled(enabled);
    return obstacle;
}

TEST(NavObstacle, BlocksTheCorridorUntilDisabled) {
    AgentScene s(rudire::test::TwoRoomsAndCorridor(), kWest);
    NavObstacle& plug = AddPlug(s.sim.scene());
    s.sim.Step();
    // Accepted although the plug already closes the way: a goal that can be reached only in part
    // still gives a path.
    ASSERT_TRUE(s.agent->SetDestination(kEast));
    s.sim.RunSeconds(4);
    // It waits at the reachable point nearest the goal, on its own side of the plug.
    EXPECT_LT(s.position().x, -0.2f - 0.3f + 0.05f);
    // It has left the room for the corridor, which begins at x = -1, and not merely stayed at its
    // start.
    EXPECT_GT(s.position().x, -1.5f);
    // Measured to the end of the reachable path, not to the goal beyond the plug.
    EXPECT_LT(s.agent->remainingDistance(), 1e-3f);
    EXPECT_EQ(s.agent->velocity(), Vector3(0, 0, 0));

    // No new SetDestination follows: the agent keeps its goal and must go on by itself once the
    // way opens.
    plug.SetEnabled(false);
    s.sim.RunSeconds(4);
    EXPECT_LT(s.FlatDistanceTo(kEast), 0.01f);
}

TEST(NavObstacle, EnabledMidWalkStopsTheAgentShort) {
    AgentScene s(rudire::test::TwoRoomsAndCorridor(), kWest);
    NavObstacle& plug = AddPlug(s.sim.scene(), false);
    ASSERT_TRUE(s.agent->SetDestination(kEast));
    s.sim.Step(10);
    // The agent already follows a full path through the corridor, so it must notice the change on
    // the way.
    plug.SetEnabled(true);
    s.sim.RunSeconds(4);
    EXPECT_LT(s.position().x, -0.2f);
}

TEST(NavObstacle, OnAnInactiveObjectBlocksNothing) {
    AgentScene s(rudire::test::TwoRoomsAndCorridor(), kWest);
    NavObstacle& plug = AddPlug(s.sim.scene());
    // The component itself stays enabled; the inactive object alone must keep it from carving.
    plug.gameObject().SetActive(false);
    ASSERT_TRUE(s.agent->SetDestination(kEast));
    s.sim.RunSeconds(4);
    EXPECT_LT(s.FlatDistanceTo(kEast), 0.01f);
}

TEST(NavObstacle, CarvesWhereItStandsNow) {
    AgentScene s(rudire::test::TwoRoomsAndCorridor(), kWest);
    NavObstacle& plug = AddPlug(s.sim.scene());
    // This step lets the plug carve the corridor first, so the move must also give the old place
    // back.
    s.sim.Step();
    // Moved into the west room's corner, the corridor is free again.
    plug.transform().SetPosition({-5, 1, 2});
    ASSERT_TRUE(s.agent->SetDestination(kEast));
    s.sim.RunSeconds(4);
    EXPECT_LT(s.FlatDistanceTo(kEast), 0.01f);
}

TEST(NavObstacle, WorldBoxFollowsTheTransform) {
    rudire::test::Sim sim;
    NavObstacle* obstacle = nullptr;
    sim.Build([&](engine::Scene& scene) {
        engine::GameObject& go = scene.CreateObject("Door");
        go.transform().localPosition = {1, 0, 2};
        go.transform().localScale = {2, 1, 1};
        go.transform().SetEulerAngles({0, 90, 0});
        obstacle = &go.AddComponent<NavObstacle>();
        obstacle->center = {0.5f, 1, 0};
        obstacle->size = {1, 2, 0.1f};
    });
    // The centre is scaled to (1, 1, 0), turned to (0, 1, -1) and shifted to (1, 1, 1). The half
    // extents take the scale but stay in the box's own axes, so x remains the long side.
    const engine::NavBox box = obstacle->WorldBox();
    EXPECT_NEAR(box.center.x, 1, 1e-5);
    EXPECT_NEAR(box.center.y, 1, 1e-5);
    EXPECT_NEAR(box.center.z, 1, 1e-5);
    EXPECT_NEAR(box.halfExtents.x, 1, 1e-5);
    EXPECT_NEAR(box.halfExtents.y, 1, 1e-5);
    EXPECT_NEAR(box.halfExtents.z, 0.05f, 1e-5);
}

}  // namespace
