#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/TimeScript.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {
namespace {

// Frames of 1/60 s.
constexpr int kSecond = 60;

class NightClock : public HubFixture {
protected:
    // Steps until the minute changes; the number of frames stepped, or -1.
    int FramesToNextMinute(int limit = 100 * kSecond) {
        const int minute = hub().Minute;
        for (int frames = 1; frames <= limit; ++frames) {
            sim->Step();
            if (hub().Minute != minute) return frames;
        }
        return -1;
    }
    std::string DigitalText() const { return digitalClock_->DisplayTxt->text; }
    std::string MicrowaveText() const { return microwaveClock_->DisplayTxt->text; }
};

TEST_F(NightClock, FirstMinuteAfterSixSecondsOfPlay) {
    Build();
    sim->RunSeconds(10);  // the title: no control yet
    EXPECT_EQ(hub().Minute, 0);
    EXPECT_EQ(DigitalText(), "11:00 PM");
    EXPECT_EQ(MicrowaveText(), "11:00");

    StartPlay();
    sim->Step();  // the clock sees control and starts counting from this frame
    sim->Step(6 * kSecond - 1);
    EXPECT_EQ(hub().Minute, 0);
    EXPECT_EQ(hub().TimeString, "11:00 PM");
    EXPECT_EQ(DigitalText(), "11:00 PM");
    EXPECT_EQ(MicrowaveText(), "11:00");

    sim->Step();
    EXPECT_EQ(hub().Hour, 11);
    EXPECT_EQ(hub().Minute, 1);
    EXPECT_EQ(hub().TimeString, "11:01 PM");
    EXPECT_EQ(hub().TimeStringNoEnding, "11:01");
    sim->Step();  // the displays copy the texts in their next update
    EXPECT_EQ(DigitalText(), "11:01 PM");
    EXPECT_EQ(MicrowaveText(), "11:01");
    EXPECT_EQ(FramesToNextMinute(), 6 * kSecond - 1);
}

struct IdleCase {
    const char* name;
    bool playerControl;
    bool cutscene;
    bool gamePaused;
};

class NightClockIdle : public NightClock, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(NightClockIdle, CountsNothingOutsideActivePlay) {
    Build();
    StartPlay();
    hub().PlayerControl = GetParam().playerControl;
    hub().Cutscene = GetParam().cutscene;
    hub().GamePaused = GetParam().gamePaused;
    sim->RunSeconds(20);
    EXPECT_EQ(hub().Minute, 0);
    EXPECT_EQ(hub().TimeString, "11:00 PM");
}

INSTANTIATE_TEST_SUITE_P(NightClock, NightClockIdle,
                         ::testing::Values(IdleCase{"NoControl", false, false, false},
                                           IdleCase{"Cutscene", true, true, false},
                                           IdleCase{"Paused", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NightClock, PauseInACountedSecondNeitherLosesNorRepeatsIt) {
    Build();
    StartPlay();
    sim->Step();  // the first second starts
    sim->Step(30);
    TapEscape();  // this frame still counts; then time stands still
    ASSERT_TRUE(hub().GamePaused);
    sim->Step(100);
    dc().FadeValue = 0;
    TapEscape();  // a frame of no time, then play resumes
    ASSERT_FALSE(hub().GamePaused);
    // 31 frames before the pause and 329 after make the 360 of a minute.
    EXPECT_EQ(FramesToNextMinute(), 6 * kSecond - 31);
}

TEST_F(NightClock, CutsceneInACountedSecondCountsItOnce) {
    Build();
    StartPlay();
    sim->Step();  // the first second starts
    sim->Step(30);
    hub().PlayerControl = false;
    hub().Cutscene = true;
    sim->Step(100);  // the second runs out during the cutscene
    hub().Cutscene = false;
    hub().PlayerControl = true;
    // The interrupted second counts; the first frame back starts the five still to go.
    EXPECT_EQ(FramesToNextMinute(), 5 * kSecond + 1);
}

TEST_F(NightClock, MinuteDueInACutscenePassesWhenPlayResumes) {
    Build();
    StartPlay();
    sim->Step();  // the first second starts
    sim->Step(5 * kSecond + 30);
    hub().PlayerControl = false;
    hub().Cutscene = true;
    sim->Step(100);  // the sixth second runs out during the cutscene
    EXPECT_EQ(hub().Minute, 0);
    hub().Cutscene = false;
    hub().PlayerControl = true;
    sim->Step();
    EXPECT_EQ(hub().Minute, 1);
}

TEST_F(NightClock, MidnightEndsTheNightOnce) {
    Build();
    hub().Minute = 59;
    StartPlay();
    ASSERT_TRUE(sim->RunUntil([&] { return hub().Hour == 12; }, 7 * kSecond));
    // In the very frame the hour strikes.
    EXPECT_EQ(hub().Minute, 0);
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_EQ(director_->TimeOverRuns, 1);
    EXPECT_EQ(hub().TimeString, "12:00 PM");
    EXPECT_EQ(hub().TimeStringNoEnding, "12:00");
    EXPECT_FALSE(sim->scene().sequences().IsRunning(hub(), "TimeKeeper"));

    hub().PlayerControl = true;
    sim->RunSeconds(30);
    EXPECT_EQ(hub().Hour, 12);
    EXPECT_EQ(hub().Minute, 0);
    EXPECT_EQ(hub().TimeString, "12:00 PM");
    EXPECT_EQ(director_->TimeOverRuns, 1);
}

TEST_F(NightClock, StoppedByNameCountsNoMore) {
    Build();
    StartPlay();
    sim->RunSeconds(3);
    hub().StopSequence("TimeKeeper");
    sim->RunSeconds(30);
    EXPECT_EQ(hub().Minute, 0);
    EXPECT_EQ(hub().TimeString, "11:00 PM");
}

struct TextCase {
    const char* name;
    int hour;
    int minute;  // before the minute passes
    bool am;
    const char* timeString;
    const char* noEnding;
};

class NightClockText : public NightClock, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NightClockText, HourWithoutAndMinuteWithLeadingZero) {
    const TextCase& c = GetParam();
    Build();
    hub().Hour = c.hour;
    hub().Minute = c.minute;
    hub().AM = c.am;
    StartPlay();
    ASSERT_NE(FramesToNextMinute(), -1);
    EXPECT_EQ(hub().TimeString, c.timeString);
    EXPECT_EQ(hub().TimeStringNoEnding, c.noEnding);
}

INSTANTIATE_TEST_SUITE_P(NightClock, NightClockText,
                         ::testing::Values(TextCase{"SevenPast", 11, 6, false, "11:07 PM", "11:07"},
                                           TextCase{"TenPast", 11, 9, false, "11:10 PM", "11:10"},
                                           TextCase{"OneDigitHour", 9, 4, false, "9:05 PM", "9:05"},
                                           TextCase{"HourTurns", 10, 59, false, "11:00 PM",
                                                    "11:00"},
                                           TextCase{"Morning", 11, 6, true, "11:07 AM", "11:07"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rudire::test
