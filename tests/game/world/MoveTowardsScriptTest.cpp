/*
 * Steps a mover through an empty scene, one physics step a frame, and checks that it covers ground
 * at constant speed in a straight line. Each test adds the mover at kStart, sets its fields before
 * the first frame, then reads its position after a stretch of simulated time.
 */
#include "game/world/MoveTowardsScript.hpp"

#include <gtest/gtest.h>

#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr Vector3 kStart{1, 0, -2};

class MoveTowardsTest : public ::testing::Test {
protected:
    MoveTowardsTest() {
        sim.Build([](engine::Scene&) {});
    }

    MoveTowardsScript& Add() {
        engine::GameObject& go = sim.scene().CreateObject("Arm");
        go.transform().localPosition = kStart;
        return go.AddComponent<MoveTowardsScript>();
    }

    // One physics step a frame.
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest count: 1.48 / 0.02 may come out a hair under 74, which
        // the cast alone would cut to 73.
        for (int i = 0; i < static_cast<int>(s / kStep + 0.5f); ++i)
            sim.engine.Step(kStep);
    }

    Sim sim;
};

TEST_F(MoveTowardsTest, StraightAtItsSpeedThenStopsExactlyOnTheTarget) {
    MoveTowardsScript& move = Add();
    // Five units away.
    const Vector3 target = kStart + Vector3{3, 0, 4};
    move.TargetPosition = target;
    move.MoveSpeed = 2;
    engine::Transform& t = move.transform();
    Seconds(1);
    EXPECT_NEAR(glm::distance(t.position(), kStart), 2, 1e-4f);
    EXPECT_NEAR(glm::distance(t.position(), target), 3, 1e-4f);
    // 50 + 74 steps of 2 × 0.02 cover 4.96 of the 5 units. The first of the next two steps closes
    // the gap and the second must not overshoot.
    Seconds(1.48f);
    EXPECT_NEAR(glm::distance(t.position(), target), 0.04f, 1e-4f);
    Seconds(0.04f);
    EXPECT_EQ(t.position(), target);
    Seconds(1);
    EXPECT_EQ(t.position(), target);
}

TEST_F(MoveTowardsTest, WithoutATargetItTravelsTowardTheMarker) {
    MoveTowardsScript& move = Add();
    Seconds(1);
    const Vector3 at = move.transform().position();
    EXPECT_NEAR(glm::distance(at, kStart), 2, 1e-3f);
    const Vector3 way = glm::normalize(kUnsetMarker - kStart);
    EXPECT_NEAR(glm::dot(glm::normalize(at - kStart), way), 1, 1e-5f);
}

}  // namespace
}  // namespace rudire::test
