/*
 * Plays whole nights through NightRun and checks how they end: with all the gifts opened, with a
 * wrong gift, or with the time run out. What can only be seen during the night is collected by a
 * callback after each frame, while the final checks read the bot, the audio log and the scene that
 * follows. Each test prints the bot's milestones when the night does not finish or ends in another
 * way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "tests/e2e/NightRun.hpp"

namespace rudire {
namespace {

using app::Outcome;
using test::NightRun;

// Dereferences without a check, so call it only while a MainControl exists; StarShown tests the
// pointer for itself.
MainControl& Hub() {
    return *MainControl::MCtrl;
}

DialogControl& DC() {
    return *Hub().DC;
}

// Counts from the start of the night, because NightRun clears the log when it is constructed.
int Played(std::string_view clip) {
    const auto& plays = engine::AudioLog::plays();
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
}

bool Shows(const engine::Scene& scene, std::string_view text) {
    for (const engine::Text* t : scene.FindObjectsOfType<engine::Text>())
        if (t->text == text) return true;
    return false;
}

bool StarShown() {
    // Polled while the title may still be coming up, so each pointer is tested before it is used,
    // MCtrl ahead of DC().
    return MainControl::MCtrl && DC().CompleteStar && DC().CompleteStar->activeInHierarchy() &&
           DC().MainMenuOptions->activeInHierarchy();
}

// The parameter is the engine's seed; the same ending must be reached with each one.
class EndingNight : public testing::TestWithParam<uint32_t> {};

TEST_P(EndingNight, OpensElevenGiftsAndTheClosetAndTheNextTitleShowsTheStar) {
    NightRun night({.outcome = Outcome::Ending}, GetParam());
    ASSERT_TRUE(night.Play()) << night.milestones.str();
    EXPECT_EQ(night.bot.outcome(), Outcome::Ending) << night.milestones.str();
    EXPECT_EQ(night.bot.giftsOpened(), 11);
    // The first gift and the eleven of the rooms; none of them wrong.
    EXPECT_GE(Played("BoxOpen"), 11);
    EXPECT_EQ(Played("WrongAnswer"), 0);
    // Has to be checked while night is alive, since its destructor removes the folder.
    EXPECT_TRUE(std::filesystem::exists(night.data / "GameData.dat"));
    // The next night starts on the title, which shows the completion star.
    EXPECT_EQ(night.sim.engine.scene().buildIndex(), 1);
    EXPECT_TRUE(night.RunUntil(StarShown, 1200));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndingNight, testing::Values(1u, 2u, 3u));

// Watches the candle that Rudire drops when she is caught holding one.
struct FallingCandle {
    bool seen = false;
    // The two extremes start reversed, so the first reading replaces both.
    float highest = std::numeric_limits<float>::lowest();
    float lowest = std::numeric_limits<float>::max();

    void Watch(const engine::Scene& scene) {
        // Every Rigidbody counts as the candle. That works only while the scene has no other body,
        // which the case before lights out confirms by expecting none.
        for (const engine::Rigidbody* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
            const float y = body->transform().position().y;
            seen = true;
            highest = std::max(highest, y);
            lowest = std::min(lowest, y);
        }
    }
};

struct CaughtCase {
    // Counted from 1: with 3, two gifts are opened correctly before the wrong one.
    int wrongGift;
    bool afterLightsOut;
};

class CaughtNight : public testing::TestWithParam<CaughtCase> {};

TEST_P(CaughtNight, AWrongGiftSaysSoAndTheIntruderCatchesHer) {
    const CaughtCase c = GetParam();
    NightRun night({.outcome = Outcome::Caught, .wrongGift = c.wrongGift});
    FallingCandle candle;
    bool wrongNoteShown = false;
    bool lightsOutAtTheEnd = false;
    ASSERT_TRUE(night.Play([&] {
        // The callback also runs on the frame that ends the night, which is left out of the
        // readings.
        if (night.bot.done()) return;
        candle.Watch(night.sim.scene());
        if (Played("WrongAnswer") > 0 && !wrongNoteShown) {
            // Looked up on each frame after the sound until the note is found. LightsOut is read
            // along with it, so the value kept belongs to the first frame that shows the note.
            wrongNoteShown = Shows(night.sim.scene(), "Wrong one!!");
            lightsOutAtTheEnd = Hub().LightsOut;
        }
    })) << night.milestones.str();
    EXPECT_EQ(night.bot.outcome(), Outcome::Caught) << night.milestones.str();
    EXPECT_EQ(night.bot.giftsOpened(), c.wrongGift - 1);
    EXPECT_TRUE(wrongNoteShown);
    EXPECT_EQ(Played("WrongAnswer"), 1);
    EXPECT_EQ(lightsOutAtTheEnd, c.afterLightsOut);
    // Only a candle in her hand falls.
    EXPECT_EQ(candle.seen, c.afterLightsOut);
    if (c.afterLightsOut) {
        EXPECT_GT(candle.highest - candle.lowest, 0.3f);
    }
    EXPECT_EQ(night.sim.engine.scene().buildIndex(), 1);
}

// Gift 3 comes while the lights are still on and gift 9 after they go out, so the expected counts
// of opened gifts are 2 and 8.
INSTANTIATE_TEST_SUITE_P(BeforeAndAfterLightsOut, CaughtNight,
                         testing::Values(CaughtCase{3, false}, CaughtCase{9, true}));

TEST(TimeOverNight, SixMinutesOfPlayEndInTheNarrationOnABlackScreen) {
    NightRun night({.outcome = Outcome::TimeOver, .giftsBeforeWaiting = 1});
    int playFrames = 0;
    bool italicOnBlack = false;
    ASSERT_TRUE(night.Play([&] {
        if (night.bot.done()) return;
        const MainControl& hub = Hub();
        // Cutscenes and pauses are left out of the count. Sixty game minutes of six seconds make
        // 360 seconds, or 21600 frames, and the check below allows one second either way.
        if (hub.PlayerControl && !hub.Cutscene && !hub.GamePaused) ++playFrames;
        const DialogControl& dc = DC();
        // Kept once seen, because the narration is gone again by the time the night is over; a
        // fade of 0.997 already counts as black.
        if (dc.Italicized && dc.DialogActive && dc.FadeValue >= 0.997f) italicOnBlack = true;
    })) << night.milestones.str();
    EXPECT_EQ(night.bot.outcome(), Outcome::TimeOver) << night.milestones.str();
    EXPECT_EQ(night.bot.giftsOpened(), 1);
    // A game minute every six seconds of play, from 11:00 PM to midnight.
    EXPECT_NEAR(playFrames, 360 * 60, 60);
    EXPECT_TRUE(italicOnBlack);
    EXPECT_EQ(Played("WrongAnswer"), 0);
    EXPECT_EQ(night.sim.engine.scene().buildIndex(), 1);
}

}  // namespace
}  // namespace rudire
