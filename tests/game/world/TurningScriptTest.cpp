/*
 * Checks how a character is turned, either at a constant rate toward a target or direction, or by
 * easing toward a heading given in Euler angles, and when the component reports arrival or removes
 * itself. Tests add characters with Add, set their fields before the first frame and then step the
 * simulation. That first frame also runs Start, which fills in the animator and switches the
 * arrival test on.
 */
#include "game/world/TurningScript.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Animator.hpp"
#include "tests/game/world/EasingModel.hpp"
#include "tests/game/world/SoundBankScene.hpp"

namespace rudire::test {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = Sim::kFrame;

// atan2 keeps small angles exact, where acos of the dot product does not.
float DegreesBetween(const Vector3& a, const Vector3& b) {
    // Both terms scale with the lengths of a and b, so neither needs to be unit length; {1, 0, -1}
    // works as it stands.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

// A character at the origin facing +Z, in a scene with the hub, stepped at the frame time.
class TurningTest : public ::testing::Test {
protected:
    TurningScript& Add(bool withAnimator = true) {
        engine::GameObject& go = scene.sim.scene().CreateObject("Character");
        if (withAnimator) go.AddComponent<engine::Animator>();
        return go.AddComponent<TurningScript>();
    }

    engine::Transform& Marker(const Vector3& at) {
        engine::Transform& t = scene.sim.scene().CreateObject("Marker").transform();
        t.localPosition = at;
        return t;
    }

    void Frames(int n) { scene.sim.Step(n); }

    SoundBankScene scene;
};

TEST_F(TurningTest, StartTakesTheOwnAnimatorAndEnablesTheArrivalTest) {
    TurningScript& with = Add(true);
    TurningScript& without = Add(false);
    EXPECT_FALSE(with.MovingTurn);
    Frames(1);
    EXPECT_EQ(with.thisAC.get(), with.GetComponent<engine::Animator>());
    EXPECT_FALSE(without.thisAC);
    EXPECT_TRUE(with.MovingTurn);
    EXPECT_TRUE(without.MovingTurn);
}

// Chooses between lookAtTarget with a marker at where, and lookAtVector set to where. The
// character stands at the origin, so facing is the direction of where with its height dropped, at
// any length.
struct FacingCase {
    const char* name;
    bool byTarget;
    Vector3 where;
    Vector3 facing;
};

class TurningFacing : public TurningTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(TurningFacing, TurnsAtTurnSpeedRadiansOnTheLevelAndStaysThere) {
    const FacingCase& c = GetParam();
    TurningScript& turn = Add();
    if (c.byTarget) {
        turn.lookAtTarget = Marker(c.where);
    } else {
        turn.lookAtVector = c.where;
    }
    engine::Transform& t = turn.transform();
    Frames(3);
    // Three frames at the default 5.5 rad/s give 3 * 5.5 / 60 = 0.275 rad, about 15.76 degrees.
    EXPECT_NEAR(DegreesBetween(t.forward(), engine::vec3::forward), glm::degrees(3 * 5.5f * kFrame),
                0.01f);
    // With these, 63 frames allow about 331 degrees in all, far beyond the longest turn of 135, so
    // any overshoot would show.
    Frames(60);
    EXPECT_LT(DegreesBetween(t.forward(), c.facing), 0.01f);
    EXPECT_LT(DegreesBetween(t.up(), engine::vec3::up), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    TurningScript, TurningFacing,
    ::testing::Values(FacingCase{"TargetAboveToTheRight", true, {10, 5, 0}, {1, 0, 0}},
                      FacingCase{"VectorDownToTheLeft", false, {-2, -7, 0}, {-1, 0, 0}},
                      FacingCase{"TargetBehind", true, {3, 0, -3}, {1, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurningTest, HeadingEasesAtTurnSpeedAndArrivesWithinTenDegreesOfYaw) {
    TurningScript& turn = Add();
    turn.EulerLerpVector = {0, 120, 0};
    turn.turnSpeed = 2;
    Frames(5);
    // Easing covers a share of the remaining turn each frame, here 2/60, so the model is asked for
    // five frames of that share.
    const Quaternion expected = Eased(engine::kIdentity, engine::Euler(0, 120, 0), 2 * kFrame, 5);
    EXPECT_LT(engine::Angle(turn.transform().rotation(), expected), 0.01f);
    // NewRotation holds the full heading, not the eased step.
    EXPECT_LT(engine::Angle(turn.NewRotation, engine::Euler(0, 120, 0)), 1e-3f);
    EXPECT_FALSE(turn.AtTarget);
    ASSERT_TRUE(scene.sim.RunUntil([&] { return turn.AtTarget; }, 600));
    EXPECT_LT(std::abs(engine::DeltaAngle(turn.transform().eulerAngles().y, 120)), 10);
    // Arrived, but kept: removal is asked for separately.
    Frames(1);
    EXPECT_EQ(turn.gameObject().GetComponent<TurningScript>(), &turn);
}

struct ArrivalCase {
    const char* name;
    Vector3 heading;
    bool animator;
    bool arrived;
};

// The limit is strict and the yaw difference wraps: 355 against 0 is 5 degrees and arrives, while
// 10 either way does not.
TEST_F(TurningTest, ArrivalComparesYawOnlyAndOnlyWithAnAnimator) {
    const ArrivalCase cases[] = {
        {"exactly ten", {0, 10, 0}, true, false},
        {"just inside", {0, 9.99f, 0}, true, true},
        {"ten the other way", {0, -10, 0}, true, false},
        {"across north", {0, 355, 0}, true, true},
        {"pitch and roll ignored", {60, 5, 30}, true, true},
        {"no animator", {0, 1, 0}, false, false},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TurningScript& turn = Add(c.animator);
        // Held still at yaw 0, so only the test speaks.
        turn.turnSpeed = 0;
        turn.EulerLerpVector = c.heading;
        Frames(1);
        EXPECT_EQ(turn.AtTarget, c.arrived);
    }
}

TEST_F(TurningTest, RemoveWhenCompleteGoesAtTheEndOfTheArrivalFrame) {
    const engine::Ref<TurningScript> turn = Add();
    turn->EulerLerpVector = {0, 90, 0};
    turn->RemoveWhenComplete = true;
    // Taken while the component exists, because turn is empty once it removes itself; the
    // character and its transform remain.
    engine::Transform& t = turn->transform();
    ASSERT_TRUE(scene.sim.RunUntil([&] { return !turn; }, 600));
    // Gone in the frame it arrived: the frame before, it was still more than ten degrees off.
    const float off = std::abs(engine::DeltaAngle(t.eulerAngles().y, 90));
    EXPECT_LT(off, 10);
    // At least ten degrees were left a frame earlier and one step keeps 1 - 5.5/60 of that, about
    // 9.08; with 0.5 of slack the bound is about 8.58.
    EXPECT_GT(off, 10 * (1 - 5.5f * kFrame) - 0.5f);
}

TEST_F(TurningTest, PlayerAutoResetTurnsOnceMoreInTheFrameControlReturns) {
    const engine::Ref<TurningScript> turn = Add();
    turn->PlayerAutoReset = true;
    turn->EulerLerpVector = {0, 90, 0};
    scene.hub->PlayerControl = false;
    Frames(5);
    // Still there after five frames without control; asserted because the next line dereferences
    // it.
    ASSERT_TRUE(turn);
    engine::Transform& t = turn->transform();
    const Quaternion before = t.rotation();
    scene.hub->PlayerControl = true;
    Frames(1);
    EXPECT_FALSE(turn);
    EXPECT_LT(engine::Angle(t.rotation(), Eased(before, engine::Euler(0, 90, 0), 5.5f * kFrame, 1)),
              1e-3f);
}

TEST_F(TurningTest, ResetIdlesTheHeadingAndTargetButKeepsTheRest) {
    TurningScript& turn = Add();
    turn.lookAtTarget = Marker({5, 0, 0});
    turn.EulerLerpVector = {0, 200, 0};
    turn.lookAtVector = {1, 0, 1};
    turn.turnSpeed = 3;
    turn.ResetTurningValues();
    EXPECT_FALSE(turn.lookAtTarget);
    EXPECT_EQ(turn.EulerLerpVector, kUnsetMarker);
    EXPECT_EQ(turn.lookAtVector, Vector3(1, 0, 1));
    EXPECT_FLOAT_EQ(turn.turnSpeed, 3);
    // The reset leaves this direction set, and it would turn the character by itself, so it is
    // idled by hand before checking for stillness.
    turn.lookAtVector = kUnsetMarker;
    Frames(30);
    EXPECT_LT(engine::Angle(turn.transform().rotation(), engine::kIdentity), 1e-4f);
}

}  // namespace
}  // namespace rudire::test
