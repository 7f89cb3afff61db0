/*
 * Checks the player controller from the outside: the tests feed keys, axes and mouse releases into
 * a small simulated scene, step it, and read back position, animator values, sounds, the screen
 * dot and the hub's control flag. A test first calls Build, which also runs one frame so that the
 * starts are done, and then StartPlay when it needs the player in control; without that call the
 * hub still withholds control. Movement and footsteps are counted in 0.02 s physics steps, the
 * rest in ordinary frames. Parameterised suites cover the tables of speeds, footstep rhythms, dot
 * rules, closet counts and height limits.
 */
#include "game/player/ControllerMK.hpp"
#include "game/world/StageMarks.hpp"

#include <gtest/gtest.h>

#include "engine/audio/Audio.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace rudire::test {
namespace {

using engine::KeyCode;
using engine::Vector3;

// Away from the target, so walks along +Z meet nothing.
constexpr Vector3 kOpenFloor{5, 0, 0};

// Holds the stepping and input helpers that the plain tests and the parameterised suites below
// share, so each suite has to derive from it and not from PlayerFixture directly.
class ControllerMKTest : public PlayerFixture {
protected:
    // One frame of exactly one physics step.
    void PhysicsSteps(int n) {
        // n calls make n frames and n physics steps, so step counts convert straight to time: 50
        // steps are 50 × 0.02 = 1 s.
        for (int i = 0; i < n; ++i)
            sim->engine.Step(kStep);
    }
    // The comparison is exact, so a dot of any other colour, not just white, counts as not red.
    bool DotIsRed() const { return dc().ScreenMiddleDot->color == engine::Color::Red(); }
    void Click() {
        // One release has to act once although two frames follow. If both frames took it, a door
        // would flip twice and look untouched to the test.
        sim->ReleaseMouse0();
        sim->Step(2);
    }
};

// The fixture fills in only HeldCandle. The audio source, particle system, blink script, head and
// camera checked here are references she has to obtain herself by the end of the first frame.
TEST_F(ControllerMKTest, StartRegistersAndSetsUp) {
    Build();
    EXPECT_EQ(hub().ActiveController.get(), &rudire());
    EXPECT_EQ(rudire().gameObject().layer, 6);
    EXPECT_FLOAT_EQ(rudire().RaycastLength, 3);
    EXPECT_FLOAT_EQ(rudire().gravityValue, -35);
    ASSERT_TRUE(rudire().AS);
    EXPECT_EQ(&rudire().AS->gameObject(), &rudire().gameObject());
    EXPECT_FLOAT_EQ(rudire().AS->maxDistance, 8);
    // The fixture leaves the candle switched on, so finding it inactive shows that her own set-up
    // put it out.
    EXPECT_FALSE(rudire().HeldCandle->activeSelf());
    ASSERT_TRUE(rudire().SleepZs);
    EXPECT_FALSE(rudire().SleepZs->isPlaying());
    EXPECT_EQ(rudire().Blink.get(), &blink());
    ASSERT_TRUE(rudire().Head);
    EXPECT_EQ(rudire().Head->gameObject().name, "head");
    EXPECT_EQ(rudire().PlayerCam.get(), &camera());
    // This point keeps its own height of 2.294, while the two points checked below take theirs
    // from the head, which the fixture puts at 2.2.
    EXPECT_EQ(rudire().DefaultCamPosition, Vector3(0, 2.294f, 0.2525f));
    // From the first frame on, both camera points sit at the head's height.
    const float headHeight = rudire().Head->position().y;
    EXPECT_FLOAT_EQ(rudire().ActiveCamPosition.y, headHeight);
    EXPECT_FLOAT_EQ(rudire().CrouchedCamPosition.y, headHeight);
    EXPECT_FLOAT_EQ(rudire().ActiveCamPosition.z, 0.2525f);
    EXPECT_FLOAT_EQ(rudire().CrouchedCamPosition.z, 0.22f);
}

// One row gives the keys held and the speed and running flag they must lead to; the name becomes
// the suffix of the test's name.
struct SpeedCase {
    const char* name;
    bool crouch;
    bool shift;
    float speed;
    bool running;
};

class ControllerMKSpeed : public ControllerMKTest,
                          public ::testing::WithParamInterface<SpeedCase> {};

// The body moves twice a step: by v·k, then by that again times k, with k = step × speed.
TEST_P(ControllerMKSpeed, CoversTheDoubleMovePerStep) {
    // Crouching is switched on before Shift goes down, so the row with both keys shows that
    // holding Shift neither ends the crouch nor raises the speed.
    const SpeedCase c = GetParam();
    Build(kOpenFloor);
    StartPlay();
    if (c.crouch) {
        sim->Tap(KeyCode::LeftControl);
        sim->Step();
        ASSERT_TRUE(rudire().Crouched);
    }
    if (c.shift) sim->Hold(KeyCode::LeftShift);
    sim->Axis("Vertical", 1);
    const Vector3 start = Position();
    // Fifty steps make the second, smaller move measurable. Walking has k = 0.02 × 3.5 = 0.07, so
    // a single move per step would give 3.5 and the double one gives 50 × 0.07 × 1.07 = 3.745, far
    // outside the tolerance of 0.001. Running covers 50 × 0.11 × 1.11 = 6.105, which still ends
    // well inside the floor's edge at 20.
    const int steps = 50;
    PhysicsSteps(steps);
    const float k = kStep * c.speed;
    EXPECT_NEAR(Position().z - start.z, steps * k * (1 + k), 1e-3f);
    EXPECT_NEAR(Position().x, start.x, 1e-4f);
    EXPECT_FLOAT_EQ(rudire().MoveSpeed, c.speed);
    EXPECT_EQ(rudire().Running, c.running);
    EXPECT_EQ(animator().GetBool("Crouched"), c.crouch);
    EXPECT_EQ(animator().GetInteger("Moving"), 1);
}

// Crouching halves the walking speed, 3.5 to 1.75, and the last row expects the same 1.75 with
// Shift held, so crouch takes priority over run.
INSTANTIATE_TEST_SUITE_P(ControllerMK, ControllerMKSpeed,
                         ::testing::Values(SpeedCase{"walk", false, false, 3.5f, false},
                                           SpeedCase{"run", false, true, 5.5f, true},
                                           SpeedCase{"crouch", true, false, 1.75f, false},
                                           SpeedCase{"crouchWinsOverRun", true, true, 1.75f,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerMKTest, StrafesAlongHerOwnRightAxis) {
    Build(kOpenFloor);
    StartPlay();
    // The turn comes before the axis is pressed, so every counted step uses the new heading.
    // Movement along the world's X axis would leave Z unchanged and fail the first check below.
    rudire().transform().SetEulerAngles({0, 90, 0});
    sim->Axis("Horizontal", 1);
    const Vector3 start = Position();
    // Ten walking steps give 10 × 0.07 × 1.07 = 0.749 sideways, the same double move as going
    // forward.
    PhysicsSteps(10);
    const float k = kStep * 3.5f;
    // Her right is -Z once she faces +X.
    EXPECT_NEAR(Position().z - start.z, -10 * k * (1 + k), 1e-3f);
    EXPECT_NEAR(Position().x, start.x, 1e-4f);
}

// StartPlay is left out on purpose: the axis is pressed while the hub still withholds control, and
// neither the body nor the walk animation may react.
TEST_F(ControllerMKTest, DoesNotMoveWithoutControl) {
    Build(kOpenFloor);
    sim->Axis("Vertical", 1);
    const Vector3 start = Position();
    PhysicsSteps(20);
    EXPECT_NEAR(glm::distance(Position(), start), 0, 1e-4f);
    EXPECT_EQ(animator().GetInteger("Moving"), 0);
}

TEST_F(ControllerMKTest, IgnoresTheAxesWhenAnotherControllerIsActive) {
    Build(kOpenFloor);
    StartPlay();
    // PlayerControl stays true here, so the registration with the hub is the only thing that
    // changes. Both conditions are needed before she reads the axes.
    hub().ActiveController = nullptr;
    sim->Axis("Vertical", 1);
    const Vector3 start = Position();
    PhysicsSteps(20);
    EXPECT_NEAR(Position().z, start.z, 1e-4f);
    EXPECT_EQ(animator().GetInteger("Moving"), 0);
}

// The field every is the number of moving physics steps up to a footstep, and factor is the share
// of the global volume at which it plays.
struct StepCase {
    const char* name;
    bool crouch;
    bool shift;
    int every;
    float factor;
};

class ControllerMKFootsteps : public ControllerMKTest,
                              public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerMKFootsteps, FirstStepOnTheNthPhysicsStepAndRestartAfterAStop) {
    const StepCase c = GetParam();
    Build(kOpenFloor);
    StartPlay();
    // A global volume other than 1 shows that it is multiplied in: walking gives 0.5 × 0.18 = 0.09
    // and crouching 0.5 × 0.14 = 0.07.
    hub().GlobalSoundVol = 0.5f;
    if (c.crouch) {
        sim->Tap(KeyCode::LeftControl);
        sim->Step();
    }
    if (c.shift) sim->Hold(KeyCode::LeftShift);
    // Cleared after the crouch key and before the axis, so StepsPlayed counts only what the walk
    // itself produces.
    engine::AudioLog::Clear();
    sim->Axis("Vertical", 1);
    // Stopping one step short pins the interval from both sides: silent after 39 walking steps,
    // one sound at the 40th.
    PhysicsSteps(c.every - 1);
    EXPECT_EQ(StepsPlayed(), 0);
    PhysicsSteps(1);
    ASSERT_EQ(StepsPlayed(), 1);
    const engine::AudioPlay& play = engine::AudioLog::plays().back();
    EXPECT_NEAR(play.volume, 0.5f * c.factor, 1e-6f);
    // The sound has to come from the source on her own object, not from the sound bank that holds
    // the clip.
    EXPECT_EQ(play.source, "Rudire");
    // One still step starts the count again.
    sim->Axis("Vertical", 0);
    PhysicsSteps(1);
    EXPECT_EQ(rudire().StepInt, 0);
    sim->Axis("Vertical", 1);
    // Again one short of the interval. Had the pause kept any part of the old count, the second
    // footstep would already have sounded here.
    PhysicsSteps(c.every - 1);
    EXPECT_EQ(StepsPlayed(), 1);
    PhysicsSteps(1);
    EXPECT_EQ(StepsPlayed(), 2);
}

// In time the intervals are 40 × 0.02 = 0.8 s walking, 28 × 0.02 = 0.56 s running and 48 × 0.02 =
// 0.96 s crouching.
INSTANTIATE_TEST_SUITE_P(ControllerMK, ControllerMKFootsteps,
                         ::testing::Values(StepCase{"walk", false, false, 40, 0.18f},
                                           StepCase{"run", false, true, 28, 0.18f},
                                           StepCase{"crouch", true, false, 48, 0.14f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerMKTest, StepMuteCountsButIsSilent) {
    Build(kOpenFloor);
    StartPlay();
    rudire().StepMute = true;
    engine::AudioLog::Clear();
    sim->Axis("Vertical", 1);
    // Eighty walking steps span two intervals of 40, so two footsteps would sound without the
    // mute. StepInt reads 80 and not 0, which means that the count runs on past a footstep and
    // goes back to zero only when she stands still.
    PhysicsSteps(80);
    EXPECT_EQ(rudire().StepInt, 80);
    EXPECT_EQ(StepsPlayed(), 0);
}

// Each row changes one condition against the first, which is the only one that turns the dot red.
struct DotCase {
    const char* name;
    bool control;
    int targetLayer;
    bool propInFront;
    bool red;
};

class ControllerMKDot : public ControllerMKTest, public ::testing::WithParamInterface<DotCase> {};

// The trigger volume on layer 9 always stands between the camera and the target.
TEST_P(ControllerMKDot, RedOnlyWithControlAndALayerSevenHit) {
    const DotCase c = GetParam();
    Build();
    StartPlay();
    hub().PlayerControl = c.control;
    target().layer = c.targetLayer;
    // The prop's front lies at z 1.475 and the target's at 1.9, so when the prop is active the ray
    // meets layer 8 before layer 7.
    prop().SetActive(c.propInFront);
    sim->Step();
    EXPECT_EQ(DotIsRed(), c.red);
    // The hub clears the report after every frame.
    EXPECT_FALSE(hub().OnInteractable);
}

// The first row also shows that the trigger volume does not stop the ray, because it stands in
// front of the target there as well.
INSTANTIATE_TEST_SUITE_P(ControllerMK, ControllerMKDot,
                         ::testing::Values(DotCase{"door", true, 7, false, true},
                                           DotCase{"noControl", false, 7, false, false},
                                           DotCase{"plainObject", true, 0, false, false},
                                           DotCase{"layerEightInFront", true, 7, true, false},
                                           DotCase{"ignoredLayerOne", true, 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerMKTest, DotTurnsRedWhenTheRayReachesAndWhiteWhenItDoesNot) {
    Build();
    StartPlay();
    // From the camera at z 0.2525 a ray of length 1 ends at about 1.25, short of the target's
    // front at 1.9. Length 3 reaches past it, and the length is read afresh each frame, so no
    // rebuild is needed between the two.
    rudire().RaycastLength = 1;
    sim->Step();
    EXPECT_FALSE(DotIsRed());
    rudire().RaycastLength = 3;
    sim->Step();
    EXPECT_TRUE(DotIsRed());
}

TEST_F(ControllerMKTest, ClickFlipsAnEnabledDoorAndCopiesItsSpeed) {
    Build();
    auto& door = target().AddComponent<DoorScript>();
    door.OpeningSpeed = 4.5f;
    StartPlay();
    Click();
    EXPECT_TRUE(door.DoorOpen);
    EXPECT_FLOAT_EQ(rudire().ActiveDoorSpeed, 4.5f);
    EXPECT_TRUE(hub().PlayerControl);
    // The second click has to close the door again, so the click toggles the state and does not
    // merely open.
    Click();
    EXPECT_FALSE(door.DoorOpen);
}

TEST_F(ControllerMKTest, DisabledDoorSpeedIsCopiedButItDoesNotFlip) {
    Build();
    auto& door = target().AddComponent<DoorScript>();
    door.OpeningSpeed = 1.25f;
    // A disabled door stands for one that cannot be used. Its speed is still copied, so
    // ActiveDoorSpeed alone does not tell that a door has moved.
    door.SetEnabled(false);
    StartPlay();
    Click();
    EXPECT_FALSE(door.DoorOpen);
    EXPECT_FLOAT_EQ(rudire().ActiveDoorSpeed, 1.25f);
}

TEST_F(ControllerMKTest, LayerEightBlocksTheDotButNotTheClick) {
    Build();
    auto& door = target().AddComponent<DoorScript>();
    // The prop covers the line to the door. It keeps the dot from turning red, yet the click still
    // gets through to the door behind it, so a change to the dot's layer rule must not be carried
    // over to the click.
    prop().SetActive(true);
    StartPlay();
    sim->ReleaseMouse0();
    sim->Step(2);
    EXPECT_FALSE(DotIsRed());
    EXPECT_TRUE(door.DoorOpen);
}

TEST_F(ControllerMKTest, ClickWithoutControlDoesNothing) {
    Build();
    auto& door = target().AddComponent<DoorScript>();
    Click();
    EXPECT_FALSE(door.DoorOpen);
}

TEST_F(ControllerMKTest, ClickOnAGiftTakesControlAndOpensIt) {
    Build();
    auto& gift = target().AddComponent<StandInGift>();
    gift.Name = "PresentOpenCoroutine";
    StartPlay();
    Click();
    // The counted sequence touches nothing but its counter, so the lost control checked next is
    // the controller's own doing and comes with the click.
    EXPECT_EQ(gift.Runs, 1);
    EXPECT_FALSE(hub().PlayerControl);
    // Control lost in the click's own frame drops the walk animation there.
    EXPECT_EQ(animator().GetInteger("Moving"), 0);
}

TEST_F(ControllerMKTest, ClickOnAnObjectWithNothingToUseDoesNothing) {
    Build();
    StartPlay();
    Click();
    EXPECT_TRUE(hub().PlayerControl);
    // Zero is the value from before the click: with no door on the object there is no speed to
    // copy, and control stays with the player.
    EXPECT_FLOAT_EQ(rudire().ActiveDoorSpeed, 0);
}

class ControllerMKCloset : public ControllerMKTest, public ::testing::WithParamInterface<int> {};

TEST_P(ControllerMKCloset, EndsTheNightOnlyAtElevenBoxes) {
    const int boxes = GetParam();
    Build();
    auto& closet = target().AddComponent<StandInCloset>();
    closet.Name = "ClosetLookNormal";
    // The count is set before the click because the controller reads it then to choose between the
    // director's ending and the closet's normal look.
    rooms().BoxesOpened = boxes;
    StartPlay();
    Click();
    EXPECT_FALSE(hub().PlayerControl);
    // The match is exact. At 10 and also at 12 the closet runs its own sequence, and only 11
    // starts the director's, while control is taken in all three cases.
    EXPECT_EQ(director().Runs, boxes == 11 ? 1 : 0);
    EXPECT_EQ(closet.Runs, boxes == 11 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(ControllerMK, ControllerMKCloset, ::testing::Values(10, 11, 12));

TEST_F(ControllerMKTest, CrouchTogglesOnlyWithControl) {
    Build(kOpenFloor);
    // A tap without control must be lost and not saved up, or it would cancel out the tap that
    // follows StartPlay.
    sim->Tap(KeyCode::LeftControl);
    sim->Step(2);
    EXPECT_FALSE(rudire().Crouched);
    StartPlay();
    sim->Tap(KeyCode::LeftControl);
    sim->Step(2);
    EXPECT_TRUE(rudire().Crouched);
    // CanCrouch blocks the key in both directions: she is crouched already and the tap fails to
    // stand her up.
    rudire().CanCrouch = false;
    sim->Tap(KeyCode::LeftControl);
    sim->Step(2);
    EXPECT_TRUE(rudire().Crouched);
}

TEST_F(ControllerMKTest, LosingControlToACutsceneClearsTheCrouch) {
    Build(kOpenFloor);
    StartPlay();
    sim->Tap(KeyCode::LeftControl);
    sim->Step(2);
    ASSERT_TRUE(animator().GetBool("Crouched"));
    // Without a cutscene the stance is kept.
    hub().PlayerControl = false;
    sim->Step();
    EXPECT_TRUE(rudire().Crouched);
    EXPECT_TRUE(animator().GetBool("Crouched"));
    // The cutscene flag is raised a frame after control was lost, so the crouch is cleared by the
    // state itself and not only in the frame where control goes.
    hub().Cutscene = true;
    sim->Step();
    EXPECT_FALSE(rudire().Crouched);
    EXPECT_FALSE(animator().GetBool("Crouched"));
}

TEST_F(ControllerMKTest, ScreenOutClearsTheCrouchAnimationOnly) {
    Build(kOpenFloor);
    StartPlay();
    sim->Tap(KeyCode::LeftControl);
    sim->Step(2);
    hub().PlayerControl = false;
    // Compared with the cutscene case only the animator is reset. Crouched stays true, so the two
    // may differ while the screen is out.
    dc().ScreenIsOut = true;
    sim->Step();
    EXPECT_TRUE(rudire().Crouched);
    EXPECT_FALSE(animator().GetBool("Crouched"));
}

TEST_F(ControllerMKTest, MovingDropsOnTheFirstFrameWithoutControl) {
    Build(kOpenFloor);
    StartPlay();
    sim->Axis("Vertical", 1);
    // Three frames of 1/60 s make 0.05 s, which is longer than one 0.02 s physics step, so the
    // walk is under way before control is taken.
    sim->Step(3);
    ASSERT_EQ(animator().GetInteger("Moving"), 1);
    hub().PlayerControl = false;
    sim->Step();
    EXPECT_EQ(animator().GetInteger("Moving"), 0);
    // PreviousControlState follows the hub's flag within the same frame, ready for the next change
    // of control.
    EXPECT_FALSE(rudire().PreviousControlState);
}

// A height to place her at, and whether it lies outside the band and so sends her home.
struct HeightCase {
    float y;
    bool recovers;
};

class ControllerMKBounds : public ControllerMKTest,
                           public ::testing::WithParamInterface<HeightCase> {};

TEST_P(ControllerMKBounds, LeavingTheHeightBandTeleportsHome) {
    const HeightCase c = GetParam();
    Build(kOpenFloor);
    // Past the floor's edge, so nothing touches her where she is put.
    const Vector3 placed{25, c.y, -2};
    rudire().transform().SetPosition(placed);
    sim->Step();
    if (c.recovers) {
        EXPECT_EQ(Position(), house::kRecoveryPoint);
        EXPECT_NEAR(rudire().transform().eulerAngles().y, 180, 1e-3f);
        // The teleport must leave the body component switched on, or she could not walk on from
        // the recovery point.
        EXPECT_TRUE(rudire().CC->enabled());
    } else {
        EXPECT_EQ(Position(), placed);
    }
}

// Both limits belong to the band: 2.1 and -3 leave her in place, while 0.01 beyond either one
// moves her.
INSTANTIATE_TEST_SUITE_P(ControllerMK, ControllerMKBounds,
                         ::testing::Values(HeightCase{2.1f, false}, HeightCase{-3, false},
                                           HeightCase{2.11f, true}, HeightCase{-3.01f, true},
                                           HeightCase{40, true}));

TEST_F(ControllerMKTest, AgentModeWalksToThePointAndHandsTheBodyBack) {
    Build(kOpenFloor);
    engine::AudioLog::Clear();
    const Vector3 goal{5, 0, 6};
    rudire().ActiveNMA = true;
    rudire().GoToPosition = goal;
    // NewPosition takes no argument, so the goal is put into GoToPosition before the call.
    rudire().NewPosition();
    sim->Step();
    EXPECT_TRUE(rudire().PlayerNMA->enabled());
    // Agent and character body swap places, so that only one of them moves her transform at a
    // time.
    EXPECT_FALSE(rudire().CC->enabled());
    EXPECT_EQ(animator().GetInteger("Moving"), 1);
    // The walk is six units long and gets at most 600 frames, 10 s. The animation falling back to
    // 0 is the sign of arrival, and only then is the distance checked.
    ASSERT_TRUE(sim->RunUntil([&] { return animator().GetInteger("Moving") == 0; }, 600));
    EXPECT_LT(glm::distance(Position(), goal), 0.15f);
    // Footsteps follow the animation, also under an agent.
    EXPECT_GT(StepsPlayed(), 0);
    rudire().ActiveNMA = false;
    sim->Step();
    EXPECT_TRUE(rudire().CC->enabled());
    EXPECT_FALSE(rudire().PlayerNMA->enabled());
}

TEST_F(ControllerMKTest, AgentModeAddsAMissingAgent) {
    Build(kOpenFloor);
    engine::Destroy(*rudire().PlayerNMA);
    sim->Step();
    // Without ActiveNMA the gap stays open for the frame. The agent is added on demand once the
    // flag is set, and PlayerNMA then points to the new component.
    ASSERT_FALSE(rudire().PlayerNMA);
    rudire().ActiveNMA = true;
    sim->Step();
    EXPECT_TRUE(rudire().PlayerNMA);
    EXPECT_EQ(rudire().GetComponent<engine::NavAgent>(), rudire().PlayerNMA.get());
}

TEST_F(ControllerMKTest, LookTargetFollowsTheCameraHeightUntilControlReturns) {
    engine::GameObject* look = nullptr;
    Build(kOpenFloor, [&](engine::Scene& s) { look = &s.CreateObject("LookTarget"); });
    // The reference turns false when the object is destroyed. The raw pointer cannot show that, so
    // it is used only before control returns.
    engine::Ref<engine::GameObject> lookRef = look;
    rudire().LookCamTarget = &look->transform();
    look->transform().localPosition = {1, 0, 2};
    sim->Step();
    // Only the height is overwritten; x and z keep the values set above.
    EXPECT_EQ(look->transform().localPosition, Vector3(1, rudire().Head->position().y, 2));
    StartPlay();
    sim->Step();
    EXPECT_FALSE(lookRef);
}

TEST_F(ControllerMKTest, CameraLatchIsTheStandingPointInWorldSpace) {
    Build(kOpenFloor);
    rudire().transform().SetEulerAngles({0, 90, 0});
    sim->Step();
    // A quarter turn to the right makes her forward +X, so the local offset of 0.2525 along Z has
    // to appear along the world's X.
    EXPECT_NEAR(glm::distance(rudire().CameraLatchPositional,
                              Position() + Vector3(0.2525f, rudire().Head->position().y, 0)),
                0, 1e-4f);
}

TEST_F(ControllerMKTest, CrouchSpamPreventionAllowsCrouchingAfterItsWait) {
    Build(kOpenFloor);
    // Set by hand because the sequence is started directly here, without a crouch key before it.
    rudire().CanCrouch = false;
    rudire().StartSequence("CrouchSpamPrevention");
    // The two checks bracket the wait: it is still running after 0.4 s and over by 0.5 s.
    sim->RunSeconds(0.4f);
    EXPECT_FALSE(rudire().CanCrouch);
    sim->RunSeconds(0.1f);
    EXPECT_TRUE(rudire().CanCrouch);
}

}  // namespace
}  // namespace rudire::test
