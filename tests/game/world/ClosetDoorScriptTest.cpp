/*
 * Covers the closet door from two sides: the remark that a look at it brings up, and the swing
 * once its flag is set. The first fixture plays the remark by name in simulated time, waits out
 * its delays and presses to close the box, while beeps are counted in the shared audio log that
 * set-up clears. The second sets the flag directly, runs a number of physics steps and compares
 * the door's world rotation with the easing model.
 */
#include "game/world/ClosetDoorScript.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/ui/UiFixture.hpp"
#include "tests/game/world/EasingModel.hpp"
#include "tests/game/world/PlayLog.hpp"
#include "tests/game/world/SoundBankScene.hpp"

namespace rudire::test {
namespace {

using engine::AudioLog;
using engine::Quaternion;

constexpr const char* kLine = "It's a broom closet.";

int BeepsPlayed() {
    return static_cast<int>(PlaysOf("Menuing").size());
}

// The remark runs on the real dialogue box; a sound bank joins the box's scene.
class ClosetRemark : public UiFixture {
protected:
    // The base comes first, since the scene, hub and box used here are its own. The closing step
    // lets the added components start before a test touches them.
    void SetUp() override {
        UiFixture::SetUp();
        AudioLog::Clear();
        engine::Scene& s = sim.scene();
        auto& bank =
            s.CreateObject("SoundBank", &hub->transform()).AddComponent<TrackPlayerScript>();
        // A name is enough for this clip, because the plays are looked up in the log by clip name.
        auto beep = std::make_shared<engine::AudioClip>();
        beep->name = "Menuing";
        bank.Menuing = beep;
        closet = &s.CreateObject("Closet").AddComponent<ClosetDoorScript>();
        sim.Step();
    }

    // Shown and typed out, waiting for the click.
    void RemarkTyped() {
        closet->StartSequence("ClosetLookNormal");
        sim.RunSeconds(1);
        ASSERT_EQ(dc->nextLine, kLine);
        RunUntilTyped();
    }

    engine::AudioRecording sounds;
    ClosetDoorScript* closet = nullptr;
};

TEST_F(ClosetRemark, StartPutsTheClosetOnTheInteractableLayer) {
    EXPECT_EQ(closet->gameObject().layer, 7);
}

TEST_F(ClosetRemark, OpensTheBoxThenSaysTheLineAndGivesControlBackAfterTheClick) {
    // Two different factors, so the expected 0.8 × 0.5 = 0.4 shows that both were applied.
    hub->GlobalSoundVol = 0.8f;
    hub->MasterMenuBeepVol = 0.5f;
    closet->StartSequence("ClosetLookNormal");
    EXPECT_TRUE(dc->DialogActive);
    EXPECT_EQ(dc->NameTxt->text, "Rudire");
    EXPECT_EQ(dc->PortraitIcon->sprite, rudire);
    // The two waits bracket the delay before the line: nothing yet after 0.7 s, typing by 0.8 s.
    sim.RunSeconds(0.7f);
    EXPECT_TRUE(dc->nextLine.empty());
    sim.RunSeconds(0.1f);
    EXPECT_EQ(dc->nextLine, kLine);
    EXPECT_TRUE(dc->Typing);
    RunUntilTyped();
    EXPECT_EQ(dc->ActiveText->text, kLine);
    EXPECT_EQ(BeepsPlayed(), 0);

    Press();
    EXPECT_FALSE(dc->DialogActive);
    ASSERT_EQ(BeepsPlayed(), 1);
    EXPECT_FLOAT_EQ(AudioLog::plays().back().volume, 0.8f * 0.5f);
    Release();
    // The same bracket on the way out: the box is gone at the press, but control comes back only
    // between these two checks.
    sim.RunSeconds(0.7f);
    EXPECT_FALSE(hub->PlayerControl);
    sim.RunSeconds(0.1f);
    EXPECT_TRUE(hub->PlayerControl);
}

TEST_F(ClosetRemark, APressWhileTypingOnlyFinishesTheLine) {
    closet->StartSequence("ClosetLookNormal");
    sim.RunSeconds(1);
    ASSERT_TRUE(dc->Typing);
    // Held on past the end of the typing: it went down while typing, so it does not count.
    Press();
    sim.RunSeconds(0.5f);
    ASSERT_FALSE(dc->Typing);
    EXPECT_EQ(dc->ActiveText->text, kLine);
    EXPECT_TRUE(dc->DialogActive);
    Release();
    // Neither the old press nor its release may close the box later; that takes a fresh press once
    // the line is complete.
    sim.RunSeconds(0.5f);
    EXPECT_TRUE(dc->DialogActive);
    EXPECT_EQ(BeepsPlayed(), 0);
    Press();
    EXPECT_FALSE(dc->DialogActive);
    EXPECT_EQ(BeepsPlayed(), 1);
}

TEST_F(ClosetRemark, PauseHoldsTheRemarkOpen) {
    RemarkTyped();
    hub->GamePaused = true;
    // The whole click falls inside the pause, so nothing is held when it ends. The half second
    // afterwards shows that the click was not kept for later.
    Press();
    Release();
    EXPECT_TRUE(dc->DialogActive);
    hub->GamePaused = false;
    sim.RunSeconds(0.5f);
    EXPECT_TRUE(dc->DialogActive);
    Press();
    EXPECT_FALSE(dc->DialogActive);
    EXPECT_EQ(BeepsPlayed(), 1);
}

TEST_F(ClosetRemark, RunsAgainEveryTimeTheClosetIsClickedEarly) {
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // Taken away each round, so that finding it back at the end is this round's doing and not
        // left over from the last one. The beeps are a running total, one per round.
        hub->PlayerControl = false;
        RemarkTyped();
        Press();
        Release();
        sim.RunSeconds(1);
        EXPECT_TRUE(hub->PlayerControl);
        EXPECT_EQ(BeepsPlayed(), i);
    }
}

// The swing runs per physics step, one per frame here.
class ClosetSwing : public ::testing::Test {
protected:
    ClosetDoorScript& AddCloset(engine::Transform* parent = nullptr) {
        engine::GameObject& door = scene.sim.scene().CreateObject("Closet", parent);
        return door.AddComponent<ClosetDoorScript>();
    }

    SoundBankScene scene;
};

TEST_F(ClosetSwing, ShutUntilOpenThenEasesToItsWorldOpenRotation) {
    engine::Transform& wall = scene.sim.scene().CreateObject("Wall").transform();
    // A turned wall sets the door's world rotation apart from its local one, so easing the wrong
    // one would miss the expected pose.
    wall.SetEulerAngles({0, 90, 0});
    ClosetDoorScript& closet = AddCloset(&wall);
    const Quaternion shut = closet.transform().rotation();
    scene.PhysicsSteps(50);
    EXPECT_LT(engine::Angle(closet.transform().rotation(), shut), 1e-3f);

    closet.Open = true;
    scene.PhysicsSteps(50);
    const Quaternion open = engine::Euler(0, 40.2f, 0);
    // Each step covers 0.02 × 0.7 = 0.014 of the remaining turn. After 50 steps about half is left
    // (0.986^50 ≈ 0.49), so the door is caught in mid-swing; the 1500 steps below leave next to
    // nothing.
    const Quaternion expected = Eased(shut, open, 0.02f * 0.7f, 50);
    EXPECT_LT(engine::Angle(closet.transform().rotation(), expected), 0.01f);
    scene.PhysicsSteps(1500);
    // World yaw 40.2 whatever the wall it sits in.
    EXPECT_LT(engine::Angle(closet.transform().rotation(), open), 0.01f);
}

TEST_F(ClosetSwing, NeverSwingsBackWhenTheFlagClears) {
    ClosetDoorScript& closet = AddCloset();
    closet.Open = true;
    // Twenty steps cover about a quarter of the turn, so moving on and moving back would both
    // show.
    scene.PhysicsSteps(20);
    const Quaternion halfway = closet.transform().rotation();
    closet.Open = false;
    scene.PhysicsSteps(50);
    EXPECT_LT(engine::Angle(closet.transform().rotation(), halfway), 1e-3f);
}

}  // namespace
}  // namespace rudire::test
