#include <gtest/gtest.h>

#include <cmath>

#include "app/BotLegs.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/world/DoorScript.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::app {
namespace {

using engine::Vector3;

engine::GameObject& Box(engine::Scene& s, const char* name, Vector3 centre, Vector3 size) {
    engine::GameObject& go = s.CreateObject(name);
    go.transform().SetPosition(centre);
    go.AddComponent<engine::BoxCollider>().size = size;
    return go;
}

// A 12 m square floor cut in two by a wall along z = 0, open only at its east end.
void WallWithAGap(engine::Scene& s) {
    Box(s, "Floor", {0, -0.1f, 0}, {12, 0.2f, 12});
    Box(s, "Wall", {-1, 1.4f, 0}, {10, 2.8f, 0.2f});
}

// Moves a pose the way the controls would move a body: yaw by Mouse X times the sensitivity,
// a step along its own axes.
void Follow(Pose& pose, const Controls& c, float sensitivity) {
    pose.yaw += c.mouseX * sensitivity;
    const float yaw = glm::radians(pose.yaw);
    const Vector3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0, -std::sin(yaw)};
    const float speed = c.run ? 5.5f : 3.5f;
    pose.position += (right * c.horizontal + forward * c.vertical) * speed / 60.0f;
    pose.eye = pose.position + Vector3{0, 1.5f, 0};
    pose.gaze = forward;
}

TEST(BotLegs, WalksAroundAWallToThePoint) {
    test::Sim sim;
    sim.Build(WallWithAGap);
    BotLegs legs(sim.scene());
    Pose pose;
    pose.position = {-3, 0, -3};
    const Vector3 goal{-3, 0, 3};
    ASSERT_TRUE(legs.Plan(pose.position, goal));
    EXPECT_GT(legs.Remaining(pose.position), 10.0f);
    int frames = 0;
    for (; frames < 1200 && !legs.arrived(); ++frames) {
        const Vector3 before = pose.position;
        Follow(pose, legs.Walk(pose, 2), 2);
        // Never through the wall: it crosses z = 0 only past the wall's east end.
        if ((before.z < 0) != (pose.position.z < 0)) {
            EXPECT_GT(pose.position.x, 4.0f);
        }
    }
    EXPECT_TRUE(legs.arrived());
    EXPECT_LT(glm::length(pose.position - goal), 0.3f);
    // It ran most of the way: a walk of about 17 m in well under 6 s.
    EXPECT_LT(frames, 300);
}

// A leaf across the gap: carved out of the bake as a swinging door is, so the way leads
// through it. Only a door's leaf counts as a door in the way.
TEST(BotLegs, SeesADoorLeafInTheWayOnlyCloseUp) {
    for (const bool door : {true, false}) {
        SCOPED_TRACE(door ? "door" : "plain leaf");
        test::Sim sim;
        sim.Build([door](engine::Scene& s) {
            WallWithAGap(s);
            engine::GameObject& leaf = Box(s, "Leaf", {5, 1.35f, 0}, {2, 2.7f, 0.05f});
            leaf.AddComponent<engine::NavObstacle>().size = {2, 2.7f, 0.05f};
            if (door) leaf.AddComponent<DoorScript>();
        });
        BotLegs legs(sim.scene());
        Pose pose;
        pose.position = {5, 0, -1};
        ASSERT_TRUE(legs.Plan(pose.position, {5, 0, 3}));
        const auto ahead = legs.DoorAhead(pose);
        EXPECT_EQ(ahead.has_value(), door);
        if (ahead) {
            EXPECT_NEAR(ahead->z, 0, 0.05f);
        }
        // Far from the leaf it is not yet in the way.
        pose.position = {5, 0, -4};
        ASSERT_TRUE(legs.Plan(pose.position, {5, 0, 3}));
        EXPECT_FALSE(legs.DoorAhead(pose));
    }
}

}  // namespace
}  // namespace rudire::app
