#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "game/world/TurningScript.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {
namespace {

using IntroScene = NightFixture;

TEST_F(IntroScene, PlaysFromThePlayButtonToControlBesideTheOpenedGift) {
    PlayIntro();
    const IntroLines& say = Director().Lines->Intro;
    const std::vector<std::string> expected{
        say.WhoIsThere, say.ThrowOut, say.SpoiledNap, say.Wait,    say.NoGuests,
        say.Listen,     say.ToBed,    say.StayOrGo,   say.Trouble, say.NobodysFool,
        say.WontOpen,   say.Silence,  say.Shoot};
    ASSERT_EQ(said_.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(said_[i].line, expected[i]) << i;
        EXPECT_EQ(said_[i].name, "Rudire") << i;
        EXPECT_EQ(said_[i].portrait, DC().RudirePortrait) << i;
        EXPECT_FALSE(said_[i].italic) << i;
        EXPECT_TRUE(said_[i].besidePortrait) << i;
    }
    EXPECT_TRUE(Starts("IntroSkip").empty());
    EXPECT_EQ(Starts("PresentOpenCoroutine").size(), 1u);
    // The first gift is always right and is not counted.
    EXPECT_EQ(Puzzle().BoxesOpened, 0);
    EXPECT_TRUE(FirstGift().gameObject().activeInHierarchy());
    EXPECT_TRUE(FirstGift().NoteTxt->gameObject().activeInHierarchy());
    EXPECT_FALSE(Director().CanSkip);
    EXPECT_FALSE(Director().EntityArm);

    const engine::Vector3 at = Rudire().transform().position();
    EXPECT_LT(glm::distance(at, house::kFootOfHallway), 0.8f);
    EXPECT_NEAR(Rudire().transform().eulerAngles().y, 180, 15);
    // The gift's tag went off in the arm's hand, and the arm is gone with it.
    EXPECT_FALSE(FirstGift().InitialTag);

    // The next frame belongs to the player: the turn removes itself, the clock counts.
    Step();
    EXPECT_FALSE(Rudire().GetComponent<TurningScript>());
    const int minute = Hub().Minute;
    RunSeconds(6.1f);
    EXPECT_EQ(Hub().Minute, minute + 1);
}

// The sounds that wake her and the gift set down behind her, in their order and at their levels.
TEST_F(IntroScene, NoisesDropAndGiftSoundsAtTheirVolumes) {
    PlayIntro();
    const TrackPlayerScript& bank = Bank();
    const float v = Hub().GlobalSoundVol;
    const auto noises3 = Plays(bank.IntroNoises3);
    const auto noises2 = Plays(bank.IntroNoises2);
    const auto noises1 = Plays(bank.IntroNoises1);
    const auto drop = Plays(bank.Drop);
    const auto gift = Plays(bank.IntroGiftPlace);
    ASSERT_EQ(noises3.size(), 1u);
    ASSERT_EQ(noises2.size(), 2u);
    ASSERT_EQ(noises1.size(), 1u);
    ASSERT_EQ(drop.size(), 2u);
    ASSERT_EQ(gift.size(), 1u);
    EXPECT_FLOAT_EQ(noises3[0].volume, v);
    EXPECT_FLOAT_EQ(noises2[0].volume, v * 0.7f);
    EXPECT_NEAR(noises2[0].frame - noises3[0].frame, 120, 1);
    EXPECT_NEAR(noises1[0].frame - noises2[0].frame, 120, 1);
    EXPECT_EQ(noises2[1].frame, noises1[0].frame);
    EXPECT_FLOAT_EQ(noises2[1].volume, v * 0.1f);
    EXPECT_NEAR(drop[0].frame - noises1[0].frame, 60 * 2.45f, 2);
    EXPECT_FLOAT_EQ(drop[0].volume, v);
    EXPECT_EQ(drop[1].frame, gift[0].frame);
    EXPECT_FLOAT_EQ(gift[0].volume, v * 0.3f);
    EXPECT_FLOAT_EQ(drop[1].volume, v * 0.4f);
}

// Every line but the first of each opening of the box follows a click and its menu beep, in the
// frame the line starts; each close beeps too.
TEST_F(IntroScene, MenuBeepPrecedesEachClickedLineAndEachClose) {
    PlayIntro();
    // The play button's own beep aside.
    std::vector<engine::AudioPlay> beeps = Plays(Bank().Menuing);
    std::erase_if(beeps, [this](const auto& b) { return b.frame <= Starts("IntroScene").at(0); });
    const std::vector<bool> clicked{false, true, true,  true, true,  false, true,
                                    true,  true, false, true, false, true};
    ASSERT_EQ(said_.size(), clicked.size());
    for (size_t i = 0; i < said_.size(); ++i)
        EXPECT_EQ(BeepedAt(said_[i].startFrame), clicked[i]) << said_[i].line;
    const auto lineBeeps = static_cast<size_t>(std::count(clicked.begin(), clicked.end(), true));
    EXPECT_EQ(beeps.size(), lineBeeps + 4);  // four closes
    for (const auto& b : beeps)
        EXPECT_FLOAT_EQ(b.volume, Hub().GlobalSoundVol * Hub().MasterMenuBeepVol);
}

TEST_F(IntroScene, ClickDuringTypingOrTheFirstQuarterSecondDoesNotAdvance) {
    PressPlay();
    const IntroLines& say = Director().Lines->Intro;
    ASSERT_TRUE(ClickUntilLine(say.SpoiledNap));
    ASSERT_TRUE(RunUntil([&] { return !said_.empty() && said_.back().line == say.SpoiledNap; }));
    // Advance to "... Wait." and press while it types: the press completes it.
    sim.ReleaseMouse0();
    ASSERT_TRUE(RunUntil([this] { return DC().Typing; }, 10));
    const long start = Frame() - 1;
    sim.input.Hold(engine::KeyCode::Mouse0);
    Step();
    EXPECT_EQ(ShownLine(), say.Wait);
    // The release of that press, and a whole click inside the first quarter second, are ignored.
    sim.input.Release(engine::KeyCode::Mouse0);
    ASSERT_TRUE(RunUntil([this] { return !DC().Typing; }, 12));
    sim.ReleaseMouse0();
    Step(2);
    ASSERT_LT(Frame() - 1 - start, 15);
    Step(15);
    EXPECT_EQ(ShownLine(), say.Wait);
    const size_t beepsBefore = Plays(Bank().Menuing).size();
    // The first release after the line stands complete advances, with the beep.
    sim.ReleaseMouse0();
    Step(2);
    EXPECT_TRUE(DC().Typing);
    EXPECT_EQ(Plays(Bank().Menuing).size(), beepsBefore + 1);
    RunUntil([this] { return !DC().Typing; });
    EXPECT_EQ(ShownLine(), say.NoGuests);
}

// The last line of a conversation stands until the player clicks; the click closes the box, with
// the beep, in its frame.
TEST_F(IntroScene, TheLastLineStaysUntilAClickClosesTheBox) {
    PressPlay();
    const IntroLines& say = Director().Lines->Intro;
    ASSERT_TRUE(ClickUntilLine(say.NoGuests));
    const size_t closes = Starts("DialogOver").size();
    RunSeconds(3);
    EXPECT_TRUE(DC().DialogActive);
    EXPECT_EQ(ShownLine(), say.NoGuests);
    EXPECT_EQ(Starts("DialogOver").size(), closes);
    sim.ReleaseMouse0();
    Step(2);
    ASSERT_EQ(Starts("DialogOver").size(), closes + 1);
    EXPECT_FALSE(DC().DialogActive);
    EXPECT_TRUE(BeepedAt(Starts("DialogOver").back()));
}

// While paused the box holds its text whatever happens, so the click is judged after the pause:
// the line has not moved on and no beep sounded.
TEST_F(IntroScene, ClickWhilePausedIsIgnored) {
    PressPlay();
    const IntroLines& say = Director().Lines->Intro;
    ASSERT_TRUE(ClickUntilLine(say.WhoIsThere));
    ASSERT_TRUE(RunUntil([this] { return !DC().Typing; }));
    RunSeconds(0.5f);
    sim.Tap(engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Hub().GamePaused);
    const size_t beeps = Plays(Bank().Menuing).size();
    // Clear of the pause menu's buttons, whose clicks beep on their own.
    sim.input.SetPointer({20, 20});
    sim.input.Hold(engine::KeyCode::Mouse0);
    Step();
    sim.input.Release(engine::KeyCode::Mouse0);
    Step(5);
    sim.Tap(engine::KeyCode::Escape);
    Step(2);
    ASSERT_FALSE(Hub().GamePaused);
    RunSeconds(1);
    EXPECT_EQ(ShownLine(), say.WhoIsThere);
    EXPECT_FALSE(DC().Typing);
    EXPECT_EQ(Plays(Bank().Menuing).size(), beeps);
}

// Hidden at the first camera move, shown again when it is set down behind her.
TEST_F(IntroScene, GiftHiddenFromTheFirstCameraMoveUntilItIsSetDown) {
    PressPlay();
    GiftScript& gift = FirstGift();
    EXPECT_TRUE(gift.gameObject().activeSelf());
    long hidden = -1;
    long shown = -1;
    ClickUntil([&] {
        const bool active = gift.gameObject().activeSelf();
        EXPECT_EQ(active, gift.NoteTxt->gameObject().activeSelf());
        if (!active && hidden < 0) hidden = Frame() - 1;
        if (active && hidden >= 0 && shown < 0) shown = Frame() - 1;
        return shown >= 0;
    });
    ASSERT_GE(hidden, 0);
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(Hub().CutsceneCameraTarget);
    // The first noise comes 6.25 s after the gift is hidden; the gift comes back with its sound.
    EXPECT_NEAR(Plays(Bank().IntroNoises3).at(0).frame - hidden, 375, 1);
    EXPECT_EQ(Plays(Bank().IntroGiftPlace).at(0).frame, shown);
}

TEST_F(IntroScene, HandsBackTwoFrameEndsAfterAgentModeEnds) {
    PressPlay();
    ASSERT_TRUE(ClickUntil([this] { return Rudire().ActiveNMA; }));
    ASSERT_TRUE(ClickUntil([this] { return !Rudire().ActiveNMA; }));
    const long agentOff = Frame() - 1;
    EXPECT_FALSE(Hub().PlayerControl);
    EXPECT_TRUE(Rudire().CC->enabled());
    ASSERT_TRUE(RunUntil([this] { return Hub().PlayerControl; }, 10));
    EXPECT_EQ(Frame() - 1, agentOff + 1);
    EXPECT_FALSE(Hub().Cutscene);
    EXPECT_FALSE(Rudire().PlayerNMA->enabled());
    EXPECT_TRUE(Rudire().CC->enabled());
}

// Out of her room on the real navigation mesh, well within the walk's frame budget.
TEST_F(IntroScene, WalkFromTheDoorwayArrivesBeforeTheFailsafe) {
    PressPlay();
    ASSERT_TRUE(ClickUntil([] { return Director().RudireDoor->DoorOpen; }));
    EXPECT_TRUE(RunUntil(
        [] {
            return glm::distance(Rudire().transform().position(), Rudire().GoToPosition) <= 0.75f;
        },
        30 + 400));
}

// A walk that cannot end is given 500 frames; then she turns and speaks all the same.
TEST_F(IntroScene, BlockedWalkGoesOnAfterFiveHundredFrames) {
    PressPlay();
    ASSERT_TRUE(ClickUntil([] { return Director().RudireDoor->DoorOpen; }));
    const long walk = Frame() - 1;
    Rudire().PlayerNMA->isStopped = true;
    const std::string listen = Director().Lines->Intro.Listen;
    ASSERT_TRUE(RunUntil([&] { return DC().Typing && DC().nextLine == listen; }, 700));
    EXPECT_NEAR(Frame() - 1 - walk, 30 + 499 + 45, 1);
    EXPECT_GT(glm::distance(Rudire().transform().position(), Rudire().GoToPosition), 0.75f);
}

// The skip window opens 0.6 s after she falls asleep and closes as the arm unties the gift.
TEST_F(IntroScene, SkipKeyOutsideTheWindowDoesNothing) {
    PressPlay();
    EXPECT_FALSE(Director().CanSkip);
    sim.Tap(engine::KeyCode::X);
    Step(2);
    ASSERT_TRUE(RunUntil([this] { return Director().CanSkip; }, 60));
    EXPECT_TRUE(Director().ShowSkipPrompt);
    ASSERT_TRUE(ClickUntil([this] { return !Director().CanSkip; }));
    // The arm unties the gift a tenth of a second after the window closes.
    EXPECT_TRUE(Starts("PresentOpenCoroutine").empty());
    ASSERT_TRUE(RunUntil([this] { return !Starts("PresentOpenCoroutine").empty(); }, 10));
    sim.Tap(engine::KeyCode::X);
    Step(2);
    ASSERT_TRUE(ClickUntil([] { return Hub().PlayerControl; }));
    EXPECT_TRUE(Starts("IntroSkip").empty());
    EXPECT_EQ(Starts("IntroScene").size(), 1u);
}

}  // namespace
}  // namespace rudire::test
