/*
 * Checks the bot's small decisions without building a scene: reading a hint into an oddity,
 * turning the view toward a point, judging a run and naming its outcome. Hint text passes through
 * two helpers, QuotedHint to cut out the quoted words and OddityOfHint to map them, and each is
 * tested alone. The aiming tests feed AimAt hand-made poses and read back the mouse input it
 * proposes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Autoplay.hpp"
#include "app/BotEyes.hpp"
#include "app/BotLegs.hpp"
#include "engine/core/Engine.hpp"

namespace rudire::app {
namespace {

TEST(BotEyes, ReadsEveryRiddleAsItsOddity) {
    const std::pair<const char*, Oddity> riddles[] = {
        {"I remain unmade...", Oddity::UnmadeBed},
        {"It's dark outside...", Oddity::OpenBlinds},
        {"Eight missing legs...", Oddity::MissingChairs},
        {"Burn it at both ends...", Oddity::LitCandle},
        {"Losing track of time...", Oddity::FlashingClocks},
        {"Seven years of bad luck...", Oddity::BrokenMirror},
        {"Lost Signal...", Oddity::TvStatic},
        {"Unheated food...", Oddity::MissingMicrowave},
        {"A second box...", Oddity::SecondBox},
        {"Vitamin C...", Oddity::Oranges},
        {"The best thing since...", Oddity::Bread},
    };
    // The trace puts the riddle's text into a failure, since the loop shares one assertion.
    for (const auto& [riddle, oddity] : riddles) {
        SCOPED_TRACE(riddle);
        EXPECT_EQ(OddityOfHint(riddle), oddity);
    }
    // Other texts must give no oddity rather than a nearest guess.
    EXPECT_EQ(OddityOfHint("Open the closet."), std::nullopt);
    EXPECT_EQ(OddityOfHint("Wrong one!!"), std::nullopt);
}

TEST(BotEyes, TakesTheHintBetweenTheQuoteMarks) {
    EXPECT_EQ(QuotedHint("Find the clue, then open your gift!\n\n<color=ClueColor>\"Vitamin "
                         "C...\"</color>"),
              "Vitamin C...");
    EXPECT_EQ(QuotedHint("But hurry...\n\n<color=ClueColor>\"Lost Signal...\"</color>"),
              "Lost Signal...");
    // A closed but empty pair is still a hint, the empty string; a missing or unclosed pair gives
    // nullopt.
    EXPECT_EQ(QuotedHint("\"\""), "");
    EXPECT_EQ(QuotedHint("Wrong one!!"), std::nullopt);
    EXPECT_EQ(QuotedHint("an \"open quote"), std::nullopt);
}

// Eyes at 1.5 m looking along +Z, level, with the given sensitivity.
Pose Level() {
    Pose pose;
    pose.eye = {0, 1.5f, 0};
    pose.gaze = {0, 0, 1};
    return pose;
}

TEST(BotLegs, AimTurnsTheViewTowardThePointAndStopsOnIt) {
    struct Case {
        engine::Vector3 target;
        float wantX, wantY;
    };
    // Right and down are positive yaw and pitch; Mouse Y is the opposite of the pitch.
    const Case cases[] = {
        {{5, 1.5f, 0.01f}, 5, 0},
        {{-5, 1.5f, 0.01f}, -5, 0},
        {{0, 0, 1.5f}, 0, -5},
        {{0, 3, 1.5f}, 0, 5},
    };
    // The turns wanted are about 90 degrees of yaw and 45 of pitch, yet both expect 5, so one
    // frame's input is limited whatever the angle left.
    for (const Case& c : cases) {
        const Aim aim = AimAt(Level(), c.target, 2);
        EXPECT_FALSE(aim.onTarget);
        EXPECT_FLOAT_EQ(aim.controls.mouseX, c.wantX);
        EXPECT_FLOAT_EQ(aim.controls.mouseY, c.wantY);
    }
    // 0.01 across at 4 ahead is about 0.14 degrees off, close enough to count as on target, and
    // the mouse must then rest at exactly zero.
    const Aim on = AimAt(Level(), {0.01f, 1.5f, 4}, 2);
    EXPECT_TRUE(on.onTarget);
    EXPECT_EQ(on.controls.mouseX, 0);
    EXPECT_EQ(on.controls.mouseY, 0);
}

TEST(BotLegs, AimFinishesASmallTurnInOneFrame) {
    Pose pose = Level();
    const engine::Vector3 target{0.2f, 1.5f, 4};
    // The target lies about 2.9 degrees to the right, which at sensitivity 0.5 takes roughly 5.7
    // of Mouse X.
    const Aim aim = AimAt(pose, target, 0.5f);
    // Yaw changes by Mouse X times the sensitivity.
    const float yaw = glm::radians(aim.controls.mouseX * 0.5f);
    // Only gaze gets the new facing; yaw keeps its default, so the second AimAt has to see the
    // turn through gaze.
    pose.gaze = {std::sin(yaw), 0, std::cos(yaw)};
    EXPECT_TRUE(AimAt(pose, target, 0.5f).onTarget);
}

TEST(Autoplay, VerdictIsZeroOnlyForTheNightAskedFor) {
    engine::Engine engine;
    std::ostringstream out;
    Autoplay bot(engine, {}, out);
    std::ostringstream verdict;
    // The bot never ran a frame, so it has no outcome to match; the frame count and seconds are
    // simply passed in for the report.
    EXPECT_EQ(AutoplayVerdict(bot, Outcome::Ending, 10, 0.5, verdict), 3);
    EXPECT_NE(verdict.str().find("outcome none"), std::string::npos) << verdict.str();
    EXPECT_NE(verdict.str().find("10 frames"), std::string::npos) << verdict.str();
    EXPECT_NE(verdict.str().find("the night did not end in time"), std::string::npos);
}

TEST(BotOutcome, NamesRoundTrip) {
    // The list is written by hand, so a new outcome is covered only once added here.
    for (Outcome o : {Outcome::Ending, Outcome::Caught, Outcome::TimeOver})
        EXPECT_EQ(OutcomeFromName(OutcomeName(o)), o);
    EXPECT_EQ(OutcomeFromName("win"), std::nullopt);
}

}  // namespace
}  // namespace rudire::app
