#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/scenes/NightFixture.hpp"
#include "tests/support/SightLines.hpp"

namespace rudire::test {
namespace {

using TimeOverGameOver = NightFixture;

// A whole hour of standing still after the intro: the clock ends the night, the intruder peeks
// in at the front door, the narration is read on black and the night starts over.
TEST_F(TimeOverGameOver, MidnightAfterSixMinutesOfPlayEndsTheNight) {
    PlayIntro();
    const long control = Frame() - 1;
    ASSERT_TRUE(RunUntil([this] { return !Starts("TimeOverGameOver").empty(); }, 60 * 370));
    const long midnight = Starts("TimeOverGameOver").at(0);
    EXPECT_NEAR(midnight - control, 360 * 60, 60);
    EXPECT_EQ(Hub().TimeString, "12:00 PM");
    EXPECT_FALSE(Hub().PlayerControl);
    EXPECT_EQ(Bank().AmbianceIndexNo, -1);
    EXPECT_EQ(DC().FadeSpeed, 7);

    CutsceneCharacter& guy = *Director().TheGuy;
    ASSERT_TRUE(RunUntil([] { return DC().ScreenIsOut; }));
    const long black = Frame() - 1;
    EXPECT_FALSE(Hub().Cutscene);
    Step();
    EXPECT_TRUE(guy.gameObject().activeSelf());
    EXPECT_EQ(DC().FadeValue, 1) << "held fully black";
    ASSERT_TRUE(RunUntil([] { return Hub().Cutscene; }, 5));
    const long cameraCut = Frame() - 1;
    // The fade is looked at, and the three steps after it end, at the end of a frame.
    EXPECT_EQ(cameraCut - black, 3);
    EXPECT_FALSE(guy.NMA);
    EXPECT_TRUE(Hub().MainLights.at(2)->enabled());

    ASSERT_TRUE(RunUntil([] { return !DC().FadeOut; }, 70));
    const long fadeIn = Frame() - 1;
    EXPECT_NEAR(fadeIn - cameraCut, 60, 1);
    // At speed 4 the picture is clear after 28 physics steps.
    ASSERT_TRUE(RunUntil([] { return !DC().ScreenIsOut; }, 60));
    EXPECT_NEAR(Frame() - 1 - fadeIn, 34, 1);
    EXPECT_FALSE(Rudire().gameObject().activeSelf());
    // The camera left her before she was hidden, so the shot goes on.
    EXPECT_TRUE(Hub().MainCam->gameObject().activeInHierarchy());

    const TimeOverLines say = Director().Lines->TimeOver;
    const float v = Hub().GlobalSoundVol;
    said_.clear();
    long blackFrom = -1;
    ASSERT_TRUE(ClickUntil([&] {
        if (!Plays(Bank().CaughtSound).empty() && DC().FadeValue >= 0.997f && blackFrom < 0)
            blackFrom = Frame() - 1;
        if (blackFrom >= 0) {
            EXPECT_GE(DC().FadeValue, 0.997f);
        }
        return loads_ > 0;
    }));

    // The box opens twice: the lines that open it come without a beep.
    ExpectNarration({say.Midnight, say.DoorOpens, say.Searches, say.Thud, say.Dots, say.Hospital,
                     say.CarriedOn, say.Cane, say.Doctor, say.Christmas},
                    {0, 2});
    ASSERT_EQ(said_.size(), 10u);
    std::vector<engine::AudioPlay> beeps = Plays("Menuing");
    std::erase_if(beeps, [&](const auto& b) { return b.frame < cameraCut; });
    // Eight clicked lines and two closes.
    EXPECT_EQ(beeps.size(), 10u);
    EXPECT_NEAR(said_[0].startFrame - cameraCut, 225, 1);

    const auto door = Plays("DoorOpen");
    ASSERT_FALSE(door.empty());
    EXPECT_EQ(door.back().frame, said_[1].startFrame);
    EXPECT_FLOAT_EQ(door.back().volume, v * 0.8f);
    const auto caught = Plays("CaughtSound");
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_FLOAT_EQ(caught[0].volume, v * 0.9f);
    EXPECT_NEAR(blackFrom - caught[0].frame, 186, 2);
    EXPECT_LT(blackFrom, said_[2].startFrame);
    const auto cane = Plays("CaneHit");
    ASSERT_EQ(cane.size(), 1u);
    EXPECT_NEAR(cane[0].frame - said_[3].startFrame, 15, 1);
    EXPECT_FLOAT_EQ(cane[0].volume, v * 0.6f);

    const auto closes = Starts("DialogOver");
    EXPECT_NEAR(Frame() - 1 - closes.back(), 60, 1);
    Step();
    EXPECT_TRUE(Hub().ShowTitle);
    EXPECT_EQ(Hub().TimeString, "11:00 PM");
}

// Until the front door opens he waits outside it: from the fade-in on, nothing of him shows
// through the shut leaf.
TEST_F(TimeOverGameOver, TheIntruderWaitsWhollyBehindTheShutFrontDoor) {
    PlayIntro();
    Hub().Minute = 59;
    ASSERT_TRUE(RunUntil([this] { return !Starts("TimeOverGameOver").empty(); }, 60 * 10));
    engine::GameObject& guy = Director().TheGuy->gameObject();
    engine::GameObject& leaf = Director().FrontDoor->GetChild(0)->gameObject();
    int looked = 0;
    ASSERT_TRUE(ClickUntil([&] {
        if (Director().DoorOpen) return true;
        if (DC().FadeValue >= 0.99f) return false;
        ++looked;
        EXPECT_GT(DrawnBox(guy).first.z, DrawnBox(leaf).second.z) << "frame " << Frame();
        return false;
    }));
    EXPECT_GT(looked, 60 * 3);
}

// The clock stands still while the game is paused, so midnight waits for play.
TEST_F(TimeOverGameOver, NeverStartsWhilePaused) {
    PlayIntro();
    Hub().Minute = 59;
    sim.Tap(engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Hub().GamePaused);
    Step(60 * 10);
    EXPECT_TRUE(Starts("TimeOverGameOver").empty());
    sim.Tap(engine::KeyCode::Escape);
    Step(2);
    ASSERT_FALSE(Hub().GamePaused);
    EXPECT_TRUE(RunUntil([this] { return !Starts("TimeOverGameOver").empty(); }, 60 * 7));
}

}  // namespace
}  // namespace rudire::test
