/*
 * Checks how a door swings, restores its speed and sounds. A test adds a door at a known rest
 * pose, sets its fields before the first frame, because the door reads its defaults when it
 * starts, and then runs frames. Poses are compared with the reference easing, sounds through the
 * log that the sound bank's plays end up in.
 */
#include "game/world/DoorScript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/world/EasingModel.hpp"
#include "tests/game/world/PlayLog.hpp"
#include "tests/game/world/SoundBankScene.hpp"

namespace rudire::test {
namespace {

using engine::AudioPlay;
using engine::Quaternion;
using engine::Vector3;

// The turn from rest to open is 90 degrees. Under a frame yawed by 90 the world yaws become 120
// and 210, so a mix-up of local and world rotation can't pass.
constexpr Vector3 kRest{0, 30, 0};
constexpr Vector3 kOpen{0, 120, 0};
constexpr float kParentYaw = 90;

// Doors in the sound bank's scene, stepped at the harness's frame time, which is not the
// physics step.
class DoorScriptTest : public ::testing::Test {
protected:
    // A leaf at rest at kRest that opens to kOpen, alone or under a turned frame.
    DoorScript& AddDoor(bool parented = false) {
        engine::Scene& s = scene.sim.scene();
        engine::Transform* frame = nullptr;
        if (parented) {
            frame = &s.CreateObject("DoorFrame").transform();
            frame->SetEulerAngles({0, kParentYaw, 0});
        }
        engine::GameObject& leaf = s.CreateObject("Door", frame);
        // The pose is set before the component is added, because the door takes its resting
        // rotation from it. OpenEulerAngle may follow below, as long as no frame has run yet.
        leaf.transform().localRotation = engine::Euler(kRest);
        auto& door = leaf.AddComponent<DoorScript>();
        door.OpenEulerAngle = kOpen;
        return door;
    }

    void Frames(int n) { scene.sim.Step(n); }

    SoundBankScene scene;
};

TEST_F(DoorScriptTest, StartTakesTheRestAndOpenRotationsAndAddsA3DSource) {
    for (bool parented : {false, true}) {
        SCOPED_TRACE(parented ? "under a frame" : "alone");
        DoorScript& door = AddDoor(parented);
        // Set before the first frame, so that it is the speed the door remembers as its default.
        door.OpeningSpeed = 3.5f;
        Frames(1);
        EXPECT_EQ(door.gameObject().layer, 7);
        // Under a frame the rest rotation is the local one, not the world one.
        EXPECT_LT(engine::Angle(door.DefaultRotation, engine::Euler(kRest)), 1e-3f);
        EXPECT_LT(engine::Angle(door.OpenRotation, engine::Euler(kOpen)), 1e-3f);
        EXPECT_FLOAT_EQ(door.DefaultSpeed, 3.5f);
        ASSERT_TRUE(door.thisAS);
        // The source must be on the door's own object and not one borrowed from elsewhere.
        EXPECT_EQ(door.thisAS.get(), door.GetComponent<engine::AudioSource>());
        EXPECT_FLOAT_EQ(door.thisAS->spatialBlend, 1);
        EXPECT_FLOAT_EQ(door.thisAS->minDistance, 2.5f);
        EXPECT_FLOAT_EQ(door.thisAS->maxDistance, 200);
    }
}

struct SwingCase {
    const char* name;
    bool parented;
    float speed;
    int frames;
};

// The values come from the instantiation below, so one test body covers a door alone, a quick one
// and one under a turned frame.
class DoorSwing : public DoorScriptTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(DoorSwing, EasesByFrameTimeTimesSpeedAndReversesFromWhereItIs) {
    const SwingCase& c = GetParam();
    DoorScript& door = AddDoor(c.parented);
    door.OpeningSpeed = c.speed;
    door.DoorOpen = true;
    // The share of the remaining turn taken in one frame. After n frames about (1 - factor)^n of
    // the turn is left.
    const float factor = Sim::kFrame * c.speed;
    Frames(c.frames);
    const Quaternion opened = Eased(engine::Euler(kRest), engine::Euler(kOpen), factor, c.frames);
    engine::Transform& t = door.transform();
    EXPECT_LT(engine::Angle(t.localRotation, opened), 0.01f);
    if (c.parented) {
        // The open rotation is the local one: the frame's turn comes on top of it.
        EXPECT_LT(engine::Angle(t.rotation(), engine::Euler(0, kParentYaw, 0) * opened), 0.01f);
    }

    // Closing starts from the pose reached so far, not from the open rotation. With half the turn
    // left after opening, the same number of frames back would leave the door about a quarter
    // open.
    door.DoorOpen = false;
    Frames(c.frames);
    EXPECT_LT(engine::Angle(t.localRotation, Eased(opened, engine::Euler(kRest), factor, c.frames)),
              0.01f);
}

// The last argument names each instance after its case, so the names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DoorScript, DoorSwing,
                         ::testing::Values(SwingCase{"Alone", false, 2, 30},
                                           SwingCase{"Quick", false, 4.5f, 10},
                                           SwingCase{"UnderATurnedFrame", true, 2, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorScriptTest, SlowsNearTheOpenRotationAndNeverPassesIt) {
    DoorScript& door = AddDoor();
    door.DoorOpen = true;
    const Quaternion open = engine::Euler(kOpen);
    float left = engine::Angle(door.transform().rotation(), open);
    // Larger than any possible turn, so the first frame can't fail the comparison with the one
    // before it.
    float lastTurn = 1e9f;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        // Two conditions per frame: the angle left never grows, which it would after passing the
        // open rotation, and no frame turns the door further than the frame before did.
        const float now = engine::Angle(door.transform().rotation(), open);
        // Float noise aside, at a ten-thousandth of a degree.
        ASSERT_LE(now, left + 1e-4f) << "frame " << i;
        ASSERT_LE(left - now, lastTurn + 1e-4f) << "frame " << i;
        lastTurn = left - now;
        left = now;
    }
    // Absolute: 120 degrees, not 30 + 120.
    EXPECT_NEAR(door.transform().eulerAngles().y, 120, 0.01f);
}

TEST_F(DoorScriptTest, DisabledOrWithoutSpeedItStaysPut) {
    DoorScript& still = AddDoor();
    // A speed of 0 makes the easing factor 0, so the door wants to open but never moves.
    still.OpeningSpeed = 0;
    still.DoorOpen = true;
    DoorScript& disabled = AddDoor();
    disabled.SetEnabled(false);
    disabled.DoorOpen = true;
    // With control given to the player the door would go back to its default speed, and here that
    // default is 0 too.
    scene.hub->PlayerControl = true;
    Frames(60);
    for (DoorScript* door : {&still, &disabled})
        EXPECT_LT(engine::Angle(door->transform().rotation(), engine::Euler(kRest)), 1e-3f);
    // Nothing to restore a speed of 0 to.
    EXPECT_FLOAT_EQ(still.OpeningSpeed, 0);
    // The speedless door still sounds; the disabled one does not.
    EXPECT_EQ(PlaysOf("DoorOpen").size(), 1u);
}

struct SpeedCase {
    const char* name;
    float sceneSpeed;
    float cutsceneSpeed;
    bool playerControl;
    float expected;
};

// The door remembers the speed of its first frame. A speed written later holds while the player
// has no control and is replaced once he has it, unless the remembered one is 0: 2 then 6 gives 2
// with control and 6 without, while 0 then 3 stays 3.
TEST_F(DoorScriptTest, CutsceneSpeedLastsUntilThePlayerHasControl) {
    const SpeedCase cases[] = {
        {"restored in play", 2, 6, true, 2},
        {"kept in a cutscene", 2, 6, false, 6},
        {"nothing to restore", 0, 3, true, 3},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        DoorScript& door = AddDoor();
        door.OpeningSpeed = c.sceneSpeed;
        // This frame fixes DefaultSpeed. Writing the cutscene speed any earlier would make that
        // the default.
        Frames(1);
        scene.hub->PlayerControl = c.playerControl;
        door.OpeningSpeed = c.cutsceneSpeed;
        Frames(1);
        EXPECT_FLOAT_EQ(door.OpeningSpeed, c.expected);
        // Whatever was written later, the remembered speed is still the one from the first frame.
        EXPECT_FLOAT_EQ(door.DefaultSpeed, c.sceneSpeed);
    }
}

// One run of a door: its state and mute flag before the first frame, the changes made between
// frames, and the number of opening and closing sounds expected at the end.
struct SoundCase {
    const char* name;
    bool openInScene;
    bool mute;
    // Per frame, the values DoorOpen is set to before that frame, in order.
    std::vector<std::vector<bool>> frames;
    int opens;
    int closes;
};

class DoorSound : public DoorScriptTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(DoorSound, OncePerChangeOfTheWantedStateUnlessMuted) {
    const SoundCase& c = GetParam();
    scene.hub->GlobalSoundVol = 0.5f;
    DoorScript& door = AddDoor();
    door.DoorOpen = c.openInScene;
    door.SoundMute = c.mute;
    for (const std::vector<bool>& sets : c.frames) {
        // Several values may be written before one frame, but the door sees only the last. An
        // empty list is a frame in which nothing is changed.
        for (bool open : sets)
            door.DoorOpen = open;
        Frames(1);
    }
    const std::vector<AudioPlay> opens = PlaysOf("DoorOpen");
    const std::vector<AudioPlay> closes = PlaysOf("DoorClose");
    EXPECT_EQ(opens.size(), static_cast<size_t>(c.opens));
    EXPECT_EQ(closes.size(), static_cast<size_t>(c.closes));
    for (const AudioPlay& p : opens) {
        // Opening plays at 0.5 * 0.8 = 0.4 and closing at 0.5 * 0.78 = 0.39, close enough that
        // swapped factors would be hard to hear but still fail here.
        EXPECT_FLOAT_EQ(p.volume, 0.5f * 0.8f);
        EXPECT_EQ(p.source, "TrackPlayer");
    }
    for (const AudioPlay& p : closes) {
        EXPECT_FLOAT_EQ(p.volume, 0.5f * 0.78f);
        EXPECT_EQ(p.source, "TrackPlayer");
    }
    // Muting is the cutscene's to undo.
    EXPECT_EQ(door.SoundMute, c.mute);
}

// A sound follows a change between one frame and the next, with shut as the state before the
// first. True, false, true gives two openings and one closing; true then false within one frame
// gives none. A door already open in the scene counts as one opening.
INSTANTIATE_TEST_SUITE_P(
    DoorScript, DoorSound,
    ::testing::Values(SoundCase{"OpenThenClose", false, false, {{true}, {}, {false}, {}}, 1, 1},
                      SoundCase{"HeldOpen", false, false, {{true}, {true}, {}, {true}}, 1, 0},
                      SoundCase{
                          "FlippedTwiceInOneFrame", false, false, {{}, {true, false}, {}}, 0, 0},
                      SoundCase{"ReversedMidSwing", false, false, {{true}, {false}, {true}}, 2, 1},
                      SoundCase{"OpenInTheScene", true, false, {{}}, 1, 0},
                      SoundCase{"OpenInTheSceneMuted", true, true, {{}, {false}}, 0, 0},
                      SoundCase{"Muted", false, true, {{true}, {}, {false}, {true}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorScriptTest, SceneOpenDoorSoundsInItsFirstFrame) {
    DoorScript& door = AddDoor();
    door.DoorOpen = true;
    // Read before the step, so it is the number of the frame about to run. A sound that came a
    // frame late would carry a higher one.
    const long first = scene.sim.engine.frameCount();
    Frames(1);
    const std::vector<AudioPlay> opens = PlaysOf("DoorOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].frame, first);
    // Nothing plays on the door's own source.
    EXPECT_FALSE(door.thisAS->isPlaying());
}

}  // namespace
}  // namespace rudire::test
