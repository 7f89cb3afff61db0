/*
 * Runs the real SceneControl through the title, the menu, the skip key and the front door, with
 * only its intro and skip sequences replaced by counters. Build makes the hub, switches off the
 * director that came with it and adds the counting one, with or without a puzzle. The title waits
 * for the puzzle's InitialClue, so a test either sets it at once through BuildReady or later by
 * itself. After that each test steps the sim and reads the outcome from the hub, the dialogue
 * control, the director and the shared record of ad requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Ads.hpp"
#include "game/core/MainControl.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {
namespace {

// The puzzle's registration without the puzzle: the first clue is chosen when the test says.
class StandInPuzzle : public engine::Cloneable<StandInPuzzle, RoomsMainScript> {
public:
    // The base Start is not called, so InitialClue stays unset until a test assigns it.
    void Start() override { MainControl::MCtrl->RMS = this; }
};

// The director with a stand-in intro that makes the skip live for a while and counts its steps.
class DirectorWithIntro : public engine::Cloneable<DirectorWithIntro, SceneControl> {
public:
    // Far enough in that the case at 30 frames is still skippable, while the case that steps this
    // many frames is not.
    static constexpr int kSkippableSteps = 120;
    int IntroSteps = 0;
    int SkipRuns = 0;

protected:
    // Sequences are made by name; any other name, such as ShowSkipTimer, still gets the real one.
    engine::Sequence MakeSequence(std::string_view name) override {
        if (name == "IntroScene") return Intro();
        if (name == "IntroSkip") return Skip();
        return SceneControl::MakeSequence(name);
    }

private:
    engine::Sequence Intro() {
        CanSkip = true;
        StartSequence("ShowSkipTimer");
        // Never returns, so the count stands still only if something stops the sequence, which is
        // how a test sees that a skip ended it.
        while (true) {
            ++IntroSteps;
            if (IntroSteps == kSkippableSteps) CanSkip = false;
            co_await engine::NextFrame{};
        }
    }
    engine::Sequence Skip() {
        ++SkipRuns;
        // Nothing is awaited here, so this is what makes the function a coroutine.
        co_return;
    }
};

// The shipped hub with its director replaced by the stand-in, and optionally a puzzle.
class SceneControlTest : public ::testing::Test {
protected:
    // The request record is static and outlives a test; exact counts such as one rewarded video
    // need it emptied first.
    void SetUp() override { engine::Advertisement::ResetRequests(); }
    void TearDown() override { engine::Advertisement::ResetRequests(); }

    void Build(bool withPuzzle) {
        sim.Build([this, withPuzzle](engine::Scene& s) {
            content::BuildHub(s);
            // Kept from its start, so only the stand-in runs the title.
            s.Find("SceneControl")->GetComponent<SceneControl>()->SetEnabled(false);
            engine::GameObject& go = s.CreateObject("Director");
            director = &go.AddComponent<DirectorWithIntro>();
            // The added director has none of the scene's links, so the objects it works on are
            // made and linked by hand.
            director->skipp = &s.CreateObject("skipp");
            director->FrontDoor = &s.CreateObject("FrontDoor").transform();
            // Deliberately not linked to the director: its start has to find the closet, and a
            // test checks that it did.
            closet = &s.CreateObject("Closet", &go.transform()).AddComponent<ClosetDoorScript>();
            closet->SetEnabled(false);
            if (!withPuzzle) return;
            puzzle = &s.CreateObject("Rooms").AddComponent<StandInPuzzle>();
            gift = &s.CreateObject("FirstGift").AddComponent<GiftScript>();
            gift->SetEnabled(false);
        });
    }

    // Builds with the puzzle and chooses its first clue at once.
    void BuildReady() {
        // The clue is set after the build but before the first step, so the title never sees the
        // puzzle without one.
        Build(true);
        puzzle->InitialClue = gift;
    }

    bool TitleShown() const { return dc().TitleOBJ->activeSelf(); }
    bool MenuShown() const { return dc().MainMenuOptions->activeSelf(); }

    void StartIntro() {
        // The menu marks the end of the title, so the two sequences do not overlap. A failed
        // assertion here leaves only this helper, not the test.
        ASSERT_TRUE(sim.RunUntil([this] { return MenuShown(); }, 2000));
        director->StartSequence("IntroScene");
    }
    void TapX() {
        sim.Tap(engine::KeyCode::X);
        sim.Step();
    }

    MainControl& hub() const { return *MainControl::MCtrl; }
    DialogControl& dc() const { return *hub().DC; }

    // Declared before the sim, so the folder exists before the sim is made and is removed after
    // it.
    TestDataFolder data_;
    Sim sim;
    // These point into the scene and are filled by Build; puzzle and gift stay null when it is
    // called without a puzzle.
    DirectorWithIntro* director = nullptr;
    StandInPuzzle* puzzle = nullptr;
    GiftScript* gift = nullptr;
    ClosetDoorScript* closet = nullptr;
};

TEST_F(SceneControlTest, StartRegistersAndFindsTheCloset) {
    BuildReady();
    sim.Step();
    EXPECT_EQ(hub().SC.get(), director);
    EXPECT_EQ(director->TheCloset.get(), closet);
    EXPECT_GE(engine::Advertisement::requests().initializations, 1);
}

TEST_F(SceneControlTest, TitleWaitsBlackForThePuzzlesFirstClue) {
    Build(true);
    // Three times the two seconds the title takes once a clue is chosen, so only the missing clue
    // can still be holding it back.
    sim.RunSeconds(6);
    EXPECT_FALSE(TitleShown());
    EXPECT_TRUE(hub().Cutscene);
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_TRUE(hub().ShowTitle);
    EXPECT_TRUE(dc().ScreenIsOut);
    EXPECT_EQ(hub().TrackPlayer->AmbianceIndexNo, -1);
    puzzle->InitialClue = gift;
    const float chosenAt = engine::Time::time();
    ASSERT_TRUE(sim.RunUntil([this] { return TitleShown(); }, 400));
    EXPECT_NEAR(engine::Time::time() - chosenAt, 2, 0.05);
    EXPECT_EQ(hub().TrackPlayer->AmbianceIndexNo, 0);
    EXPECT_FLOAT_EQ(dc().FadeSpeed, 0.07f);
    EXPECT_FALSE(dc().FadeOut);
    EXPECT_FALSE(MenuShown());
}

TEST_F(SceneControlTest, MenuShowsOnlyOnceTheFadeIsAtOrBelowATenth) {
    BuildReady();
    ASSERT_TRUE(sim.RunUntil([this] { return TitleShown(); }, 400));
    const float titleAt = engine::Time::time();
    float previous = dc().FadeValue;
    // Keeps the fade of the frame before, so the checks below can show that the menu came on the
    // very frame the value crossed 0.1: above it before, at or below it now.
    while (!MenuShown()) {
        ASSERT_NE(engine::Cursor::lockState(), engine::CursorLockMode::None);
        previous = dc().FadeValue;
        sim.Step();
        // Bounds the loop in game time, so a menu that never comes fails the test instead of
        // hanging it.
        ASSERT_LT(engine::Time::time() - titleAt, 10) << "the menu never showed";
    }
    EXPECT_LE(dc().FadeValue, 0.1f);
    EXPECT_GT(previous, 0.1f);
    EXPECT_FALSE(dc().ScreenIsOut);
    EXPECT_FLOAT_EQ(dc().FadeSpeed, 1);
    EXPECT_GT(engine::Time::time() - titleAt, 2.4f);
    EXPECT_TRUE(dc().Vornel->activeSelf());
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
}

TEST_F(SceneControlTest, SceneWithoutThePuzzleShowsTheTitleAllTheSame) {
    Build(false);
    EXPECT_TRUE(sim.RunUntil([this] { return MenuShown(); }, 1200));
}

struct SkipCase {
    std::string name;
    bool introRunning;
    bool paused;
    int framesIntoIntro;
    bool skips;
};

// GoogleTest finds this by its name and the argument's namespace, and prints the case's name
// instead of its raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class SkipKey : public SceneControlTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipKey, SkipsOnlyWhileTheIntroAllowsIt) {
    const SkipCase& c = GetParam();
    BuildReady();
    StartIntro();
    if (!c.introRunning) director->StopSequence("IntroScene");
    // Stopping the intro does not undo a CanSkip it had set, so the flag is cleared by hand for
    // the case without an intro; otherwise it keeps its value.
    director->CanSkip = c.introRunning && director->CanSkip;
    sim.Step(c.framesIntoIntro);
    // Paused only after the intro has run its frames, so in WhilePaused the skip is live and the
    // pause alone blocks it.
    hub().GamePaused = c.paused;
    TapX();
    EXPECT_EQ(director->SkipRuns, c.skips ? 1 : 0);
    EXPECT_EQ(director->skipp->activeSelf(), !c.skips);
    EXPECT_EQ(engine::Advertisement::requests().rewardedVideos, c.skips ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Director, SkipKey,
                         ::testing::Values(SkipCase{"BeforeTheIntro", false, false, 1, false},
                                           SkipCase{"WhilePaused", true, true, 1, false},
                                           SkipCase{"AfterTheIntroDisablesIt", true, false,
                                                    DirectorWithIntro::kSkippableSteps, false},
                                           SkipCase{"DuringTheIntro", true, false, 30, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneControlTest, SkipEndsTheIntroAndFadesThePromptOut) {
    BuildReady();
    StartIntro();
    // Half of kSkippableSteps, so the skip is still live when X is pressed.
    sim.Step(60);
    EXPECT_TRUE(director->ShowSkipPrompt);
    EXPECT_GT(dc().xToSkipTxt->color.a, 0.5f);
    TapX();
    // Taken after the key press; the same number 30 frames later shows that the intro was stopped.
    const int steps = director->IntroSteps;
    EXPECT_FALSE(director->CanSkip);
    EXPECT_FALSE(director->ShowSkipPrompt);
    sim.Step(30);
    EXPECT_EQ(director->IntroSteps, steps);
    EXPECT_LT(dc().xToSkipTxt->color.a, 0.1f);
    // The video is reported as not completed, yet the skip has run: skipping does not depend on
    // the outcome.
    EXPECT_TRUE(sim.Logged("Closed rewarded from: Local -> Completed False"));
    // Taken once, it cannot be taken again.
    director->CanSkip = false;
    TapX();
    EXPECT_EQ(director->SkipRuns, 1);
}

TEST_F(SceneControlTest, SkipPromptShowsForThreeSeconds) {
    BuildReady();
    sim.Step();
    director->StartSequence("ShowSkipTimer");
    EXPECT_TRUE(director->ShowSkipPrompt);
    // The two waits bracket the three seconds: still shown at 2.9, gone by 3.1.
    sim.RunSeconds(2.9f);
    EXPECT_TRUE(director->ShowSkipPrompt);
    sim.RunSeconds(0.2f);
    EXPECT_FALSE(director->ShowSkipPrompt);
}

TEST_F(SceneControlTest, CompleteMethodOnlyReportsTheOutcome) {
    BuildReady();
    sim.Step();
    director->CompleteMethod(false, "Somebody");
    // Even a completed video must not start a skip by itself.
    director->CompleteMethod(true, "Somebody");
    EXPECT_TRUE(sim.Logged("Closed rewarded from: Somebody -> Completed False"));
    EXPECT_TRUE(sim.Logged("Closed rewarded from: Somebody -> Completed True"));
    EXPECT_FALSE(director->CanSkip);
    EXPECT_EQ(director->SkipRuns, 0);
}

TEST_F(SceneControlTest, FrontDoorSwingsOpenOnlyOnceTold) {
    BuildReady();
    engine::Transform& door = *director->FrontDoor;
    sim.RunSeconds(1);
    EXPECT_NEAR(door.eulerAngles().y, 0, 1e-4);
    director->DoorOpen = true;
    const engine::Quaternion open = engine::Euler({0, house::kFrontDoorOpenYaw, 0});
    // The expected turn after one physics step of 0.02 seconds: 0.8 * 0.02 = 0.016 of the way to
    // open. It is worked out before the door moves, from where it stands.
    const engine::Quaternion first = engine::Nlerp(door.rotation(), open, 0.8f * 0.02f);
    // Frames and physics steps differ in length: wait for the first step.
    ASSERT_TRUE(
        sim.RunUntil([&] { return engine::Angle(door.rotation(), engine::kIdentity) > 0; }, 3));
    EXPECT_LT(engine::Angle(door.rotation(), first), 1e-3f);
    sim.RunSeconds(20);
    EXPECT_NEAR(door.eulerAngles().y, house::kFrontDoorOpenYaw, 0.5f);
}

}  // namespace
}  // namespace rudire::test
