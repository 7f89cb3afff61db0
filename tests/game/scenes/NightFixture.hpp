#pragma once
// The real main scene for the cutscene tests: its settings file in a folder of this test and
// process, the clips it plays, the sequences it starts and the scene loads it asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire {
class ControllerMK;
class DialogControl;
class GiftScript;
class MainControl;
class RoomsMainScript;
class SceneControl;
class TrackPlayerScript;
}  // namespace rudire

namespace rudire::test {

class NightFixture : public testing::Test {
protected:
    struct Started {
        std::string name;
        long frame;
    };
    // A line as the player saw it once it stood complete.
    struct Said {
        std::string name;
        std::string line;
        bool italic;
        engine::SpritePtr portrait;
        // Typed into the panel beside the portrait rather than the one without.
        bool besidePortrait;
        long startFrame;
        long doneFrame;
    };

    void SetUp() override;
    void TearDown() override;

    static MainControl& Hub();
    static DialogControl& DC();
    static SceneControl& Director();
    static ControllerMK& Rudire();
    static RoomsMainScript& Puzzle();
    static TrackPlayerScript& Bank();
    static GiftScript& FirstGift();
    static long Frame();

    // Frames of the night, watching the dialogue box.
    void Step(int frames = 1);
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60);

    // Waits for the title's main menu and presses its play button with the pointer.
    void PressPlay();
    // Plays through the intro, clicking the lines along, until the player has control.
    void PlayIntro();
    // Opens the gift as the player's click does: control taken, the gift's opening started.
    static void Open(GiftScript& gift);
    // After the intro, the puzzle set at six right room gifts, the seventh opened: waits for the
    // house to go dark.
    void OpenTheSeventhGift();
    // ... and for control to come back with the candle.
    void ReachLightsOut();
    // After the intro, with the puzzle counter set: Rudire steps up to the closet door, looks
    // at it and clicks.
    void ClickTheCloset(int boxesOpened);
    // A release of the primary button every `every` frames until the condition holds.
    bool ClickUntil(const std::function<bool()>& condition, int every = 45,
                    int maxFrames = 60 * 240);
    // Clicks with the screen clear of lines until a line with this text is shown.
    bool ClickUntilLine(std::string_view text);
    std::string ShownLine() const;

    // Every play of the clip since the scene was built.
    std::vector<engine::AudioPlay> Plays(const engine::AudioClipPtr& clip) const;
    std::vector<engine::AudioPlay> Plays(std::string_view clip) const;
    // Whether the menu beep sounded in that frame.
    bool BeepedAt(long frame) const;
    // The narration as the player saw it: these lines in order, in italics in the panel without
    // a portrait and without a name, each after a beep except those that open the box.
    void ExpectNarration(const std::vector<std::string>& lines,
                         const std::vector<size_t>& unbeeped) const;
    // Frames at which a sequence of that name was started by name.
    std::vector<long> Starts(std::string_view name) const;

    // Called after every frame that Step runs, when set.
    std::function<void()> afterFrame_;
    TestDataFolder data_;
    engine::AudioRecording sounds_;
    Sim sim;
    std::vector<Started> started_;
    std::vector<Said> said_;
    bool typing_ = false;
    long lineStart_ = 0;
    int loads_ = 0;
};

}  // namespace rudire::test
