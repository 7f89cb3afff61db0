/*
 * Checks a mover that closes a fraction of the remaining distance or angle on each physics step,
 * in its world, rotational and local modes. Each test adds a mover at kStart, picks the mode
 * through its fields, runs a fixed number of steps and compares the result with Eased or a Slerp
 * loop given the same fraction and count. The modes differ in what they do about a parent, an
 * unset target and LerpSpeed, so most tests pin one such difference.
 */
#include "game/world/PositionalLerpScript.hpp"

#include <gtest/gtest.h>

#include "tests/game/world/EasingModel.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr Vector3 kStart{1, 2, 3};
constexpr Vector3 kTarget{-4, 2, 8};
constexpr Vector3 kTurn{0, 90, 0};

float Off(const Vector3& a, const Vector3& b) {
    return glm::distance(a, b);
}

// An empty scene and one mover, stepped one physics step a frame as a cutscene adds it.
class PositionalLerpTest : public ::testing::Test {
protected:
    PositionalLerpTest() {
        sim.Build([](engine::Scene&) {});
    }

    PositionalLerpScript& Add(engine::Transform* parent = nullptr) {
        engine::GameObject& go = sim.scene().CreateObject("Mover", parent);
        go.transform().localPosition = kStart;
        return go.AddComponent<PositionalLerpScript>();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            sim.engine.Step(kStep);
    }

    Sim sim;
};

TEST_F(PositionalLerpTest, WorldPositionEasesAtItsSpeedAndHoldsThere) {
    for (float speed : {2.0f, 5.0f}) {
        SCOPED_TRACE(speed);
        // The mover of the first pass stays in the scene and keeps running beside the second; each
        // assertion reads only the mover of its own pass.
        PositionalLerpScript& lerp = Add();
        lerp.TargetPosition = kTarget;
        lerp.LerpSpeed = speed;
        lerp.RotationEuler = kTurn;
        Steps(25);
        engine::Transform& t = lerp.transform();
        // The fraction per step is the step time times the speed: 0.04 at speed 2 and 0.1 at speed
        // 5.
        EXPECT_LT(Off(t.position(), Eased(kStart, kTarget, kStep * speed, 25)), 1e-4f);
        // Turning is asked for separately.
        EXPECT_LT(engine::Angle(t.rotation(), engine::kIdentity), 1e-4f);
        Steps(1000);
        EXPECT_LT(Off(t.position(), kTarget), 1e-4f);
    }
}

TEST_F(PositionalLerpTest, UnsetTargetLeavesTheWorldPositionAlone) {
    PositionalLerpScript& lerp = Add();
    lerp.RotationalLerp = true;
    Steps(50);
    // Exact equality, since no easing toward the marker may touch the position, not even by a
    // rounding error.
    EXPECT_EQ(lerp.transform().position(), kStart);
}

TEST_F(PositionalLerpTest, RotationalLerpTurnsAtTwiceTheStepWhateverTheSpeed) {
    PositionalLerpScript& lerp = Add();
    lerp.RotationalLerp = true;
    lerp.RotationEuler = kTurn;
    // If the speed counted, the fraction per step would be 7 × 0.02 = 0.14 instead of the expected
    // 0.04.
    lerp.LerpSpeed = 7;
    Steps(20);
    const Quaternion expected = Eased(engine::kIdentity, engine::Euler(kTurn), 2 * kStep, 20);
    EXPECT_LT(engine::Angle(lerp.transform().rotation(), expected), 0.01f);
}

TEST_F(PositionalLerpTest, RotationalLerpDoesNothingUnderAParent) {
    engine::Transform& holder = sim.scene().CreateObject("Holder").transform();
    holder.SetEulerAngles({0, 45, 0});
    PositionalLerpScript& lerp = Add(&holder);
    lerp.RotationalLerp = true;
    lerp.RotationEuler = kTurn;
    Steps(50);
    // Compared locally because the world rotation includes the holder's 45 degrees even when the
    // mover itself never turns.
    EXPECT_LT(engine::Angle(lerp.transform().localRotation, engine::kIdentity), 1e-4f);
}

TEST_F(PositionalLerpTest, LocalMoveWorksInTheParentsSpaceTurningSpherically) {
    engine::Transform& holder = sim.scene().CreateObject("Holder").transform();
    // The holder is both shifted and turned, so a move made in world space by mistake would end
    // somewhere else.
    holder.localPosition = {10, 0, 0};
    holder.SetEulerAngles({0, 90, 0});
    PositionalLerpScript& lerp = Add(&holder);
    lerp.LocalMove = true;
    lerp.LerpSpeed = 2;
    lerp.TargetPosition = kTarget;
    lerp.RotationEuler = kTurn;
    Steps(10);
    engine::Transform& t = lerp.transform();
    EXPECT_LT(Off(t.localPosition, Eased(kStart, kTarget, kStep * 2, 10)), 1e-4f);
    Quaternion expected = engine::kIdentity;
    // Each pass starts from the rotation reached so far, so the turn slows as it nears the goal.
    // At 0.12 per step, 0.88^10 ≈ 0.28 of the 90 degrees is still left after ten.
    for (int i = 0; i < 10; ++i)
        expected = engine::Slerp(expected, engine::Euler(kTurn), 2 * 3 * kStep);
    EXPECT_LT(engine::Angle(t.localRotation, expected), 0.01f);
    Steps(1000);
    EXPECT_LT(Off(t.position(), holder.TransformPoint(kTarget)), 1e-3f);
}

// Unlike the world mode, the local mode has no exception for an unset target. The expected
// fraction also relies on a default LerpSpeed of 2.
TEST_F(PositionalLerpTest, LocalMoveWithoutATargetHeadsForTheMarker) {
    PositionalLerpScript& lerp = Add();
    lerp.LocalMove = true;
    Steps(10);
    EXPECT_LT(Off(lerp.transform().localPosition, Eased(kStart, kUnsetMarker, kStep * 2, 10)),
              1e-2f);
}

}  // namespace
}  // namespace rudire::test
