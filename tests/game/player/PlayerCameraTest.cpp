/*
 * Each test builds the fixture's scene, sets mouse, key or hub flags, steps whole frames, and then
 * compares Rudire's stored pitch, her yaw and the camera's transform with values worked out by
 * hand. Yaw turns the body and pitch turns only the camera, so both are read separately. Build has
 * to come first, because the accessors point into the scene it makes. StartPlay follows where the
 * player should steer; the tests that begin inside a cutscene skip it and raise the hub's flag
 * instead.
 */
#include <gtest/gtest.h>

#include "game/player/ControllerMK.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// Five units to the side, clear of the target, prop and trigger boxes that the fixture lines up
// along the Z axis.
constexpr Vector3 kOpenFloor{5, 0, 0};

class PlayerCameraTest : public PlayerFixture {
protected:
    float Yaw() const { return rudire().transform().eulerAngles().y; }
    engine::Transform& cam() const { return camera().transform(); }
    // Compares whole world rotations by the angle between them, so it doesn't matter which Euler
    // triple the engine would report for the same pose.
    void ExpectCameraLooks(float pitch, float yaw) const {
        EXPECT_LT(engine::Angle(cam().rotation(), engine::Euler(pitch, yaw, 0)), 1e-2f);
    }
};

struct ClampCase {
    const char* name;
    float mouseY;
    float pitch;
};

class PlayerCameraClamp : public PlayerCameraTest,
                          public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PlayerCameraClamp, PitchStaysWithinItsLimits) {
    const ClampCase c = GetParam();
    Build(kOpenFloor);
    StartPlay();
    sim->Axis("Mouse Y", c.mouseY);
    // The axis keeps its value between steps, so the mouse pushes against the limit for five
    // frames. Checking inside the loop catches a pitch that overshoots and is pulled back later.
    for (int frame = 0; frame < 5; ++frame) {
        sim->Step();
        EXPECT_GE(rudire().xValue, -35);
        EXPECT_LE(rudire().xValue, 68);
    }
    EXPECT_FLOAT_EQ(rudire().xValue, c.pitch);
    EXPECT_FLOAT_EQ(rudire().xValueCutsceneValue, c.pitch);
    ExpectCameraLooks(c.pitch, Yaw());
}

// Moving the mouse up looks up (negative pitch).
INSTANTIATE_TEST_SUITE_P(PlayerCamera, PlayerCameraClamp,
                         ::testing::Values(ClampCase{"up", 500, -35}, ClampCase{"down", -500, 68}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCameraTest, LookTurnsRudireAndPitchesTheCameraBySensitivity) {
    Build(kOpenFloor);
    StartPlay();
    // With sensitivity 2, a mouse X of 10 gives a yaw of 20, and a mouse Y of -5 gives a pitch of
    // +10, the sign being flipped.
    hub().GlobalMouseSensitivity = 2;
    sim->Axis("Mouse X", 10);
    sim->Axis("Mouse Y", -5);
    sim->Step();
    EXPECT_NEAR(Yaw(), 20, 1e-3f);
    EXPECT_NEAR(rudire().xValue, 10, 1e-4f);
    ExpectCameraLooks(10, 20);
    EXPECT_EQ(camera().transform().parent(), &rudire().transform());
}

TEST_F(PlayerCameraTest, ZeroSensitivityFreezesTheLook) {
    Build(kOpenFloor);
    StartPlay();
    hub().GlobalMouseSensitivity = 0;
    sim->Axis("Mouse X", 50);
    sim->Axis("Mouse Y", 50);
    sim->Step(10);
    EXPECT_NEAR(engine::DeltaAngle(0, Yaw()), 0, 1e-4f);
    EXPECT_FLOAT_EQ(rudire().xValue, 0);
}

TEST_F(PlayerCameraTest, WithoutControlThePitchEasesToTheCutsceneValueGradually) {
    Build(kOpenFloor);
    StartPlay();
    sim->Axis("Mouse Y", -40);
    sim->Step();
    // The axis would otherwise stay at -40, so it is cleared before control goes away.
    sim->Axis("Mouse Y", 0);
    ASSERT_FLOAT_EQ(rudire().xValue, 68);
    hub().PlayerControl = false;
    // While the player steers, this value follows the pitch, as the clamp test shows, so a
    // different goal has to be set once control is off.
    rudire().xValueCutsceneValue = 0;
    sim->Step();
    // Physics step × 3 per rendered frame.
    EXPECT_NEAR(rudire().xValue, 68 * (1 - 0.06f), 1e-3f);
    ExpectCameraLooks(rudire().xValue, Yaw());
    // The first step leaves 63.92 of the 68. Another 180 frames, each keeping 0.94 of the rest,
    // bring it to about 0.001.
    sim->RunSeconds(3);
    EXPECT_NEAR(rudire().xValue, 0, 0.01f);
}

class PlayerCameraCrouch : public PlayerCameraTest, public ::testing::WithParamInterface<int> {};

// Factor frame time × 30: half the way at 60 frames a second, all of it at 30.
TEST_P(PlayerCameraCrouch, CameraMovesToTheCrouchedPoint) {
    const int fps = GetParam();
    Build(kOpenFloor);
    StartPlay();
    sim->Tap(engine::KeyCode::LeftControl);
    sim->Step();
    ASSERT_TRUE(rudire().Crouched);
    const Vector3 from = cam().localPosition;
    const Vector3 to = rudire().CrouchedCamPosition;
    // If the two points coincided, the check below would pass without any movement.
    ASSERT_GT(glm::distance(from, to), 0.01f);
    // Steps the engine directly to choose the frame time. The factor is 0.5 at 60 frames a second
    // and 1 at 30; at 20 it would be 1.5, and the cap keeps the camera from passing the point.
    sim->engine.Step(1.0f / static_cast<float>(fps));
    const float t = std::min(30.0f / static_cast<float>(fps), 1.0f);
    EXPECT_NEAR(glm::distance(cam().localPosition, from + (to - from) * t), 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(PlayerCamera, PlayerCameraCrouch, ::testing::Values(60, 30, 20));

TEST_F(PlayerCameraTest, FirstCutsceneLateStepResetsTheAnimationOnce) {
    Build(kOpenFloor);
    StartPlay();
    // The key stays held through the cutscene, so a Moving of 0 can't come from a release.
    sim->Axis("Vertical", 1);
    sim->Step();
    ASSERT_TRUE(rudire().CanCutsceneReset);
    hub().Cutscene = true;
    sim->Step();
    EXPECT_FALSE(rudire().CanCutsceneReset);
    EXPECT_EQ(animator().GetInteger("Moving"), 0);
    EXPECT_FALSE(animator().GetBool("Crouched"));
    hub().Cutscene = false;
    sim->Step();
    EXPECT_TRUE(rudire().CanCutsceneReset);
}

TEST_F(PlayerCameraTest, ReturnCameraEasesBackToTheStandingPointDuringACutscene) {
    Build(kOpenFloor);
    hub().Cutscene = true;
    hub().ReturnCamera = true;
    cam().SetParent(nullptr);
    cam().SetPosition({0, 3, 0});
    cam().SetEulerAngles({20, 40, 0});
    const Vector3 world = cam().position();
    sim->Step();
    EXPECT_EQ(cam().parent(), &rudire().transform());
    // Reattaching must not move the camera in the world, so the easing starts from the old world
    // position expressed in Rudire's space. One frame covers 3/60, or 5%, of the way.
    const Vector3 kept = rudire().transform().InverseTransformPoint(world);
    const Vector3 expected = kept + (rudire().ActiveCamPosition - kept) * (3.0f / 60);
    EXPECT_NEAR(glm::distance(cam().localPosition, expected), 0, 1e-4f);
    sim->RunSeconds(4);
    EXPECT_NEAR(glm::distance(cam().localPosition, rudire().ActiveCamPosition), 0, 1e-3f);
    EXPECT_LT(engine::Angle(cam().localRotation, engine::kIdentity), 0.1f);
}

TEST_F(PlayerCameraTest, WithoutReturnCameraACutsceneLeavesTheCameraAlone) {
    Build(kOpenFloor);
    hub().Cutscene = true;
    cam().SetParent(nullptr);
    cam().SetPosition({0, 3, 0});
    sim->Step(5);
    EXPECT_EQ(cam().parent(), nullptr);
    // Compared exactly, since nothing may write to the position at all.
    EXPECT_EQ(cam().position(), Vector3(0, 3, 0));
}

TEST_F(PlayerCameraTest, CameraIsReattachedAfterACutsceneKeepingItsWorldPose) {
    Build(kOpenFloor);
    hub().Cutscene = true;
    cam().SetParent(nullptr);
    cam().SetPosition({1, 2.5f, 3});
    sim->Step();
    hub().Cutscene = false;
    const Vector3 kept = rudire().transform().InverseTransformPoint(cam().position());
    sim->Step();
    EXPECT_EQ(cam().parent(), &rudire().transform());
    const Vector3 point = rudire().ActiveCamPosition;
    EXPECT_NEAR(glm::distance(cam().localPosition, kept + (point - kept) * 0.5f), 0, 1e-4f);
}

TEST_F(PlayerCameraTest, AnotherActiveControllerLeavesThisCameraAlone) {
    Build(kOpenFloor);
    StartPlay();
    hub().ActiveController = nullptr;
    sim->Axis("Mouse X", 10);
    sim->Step();
    EXPECT_NEAR(engine::DeltaAngle(0, Yaw()), 0, 1e-4f);
}

}  // namespace
}  // namespace rudire::test
