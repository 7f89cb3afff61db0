/*
 * Runs the main scene one simulated frame at a time, plays the player's part with clicks, and
 * keeps records for the tests to question. Frames go through Step, which turns the dialogue box's
 * typing flag into finished lines in said_, while the observer set in SetUp fills started_. The
 * waiting helpers test a condition between frames, and the longer scenarios build on one another:
 * ReachLightsOut runs OpenTheSeventhGift, which runs PlayIntro, which runs PressPlay.
 */
#include "tests/game/scenes/NightFixture.hpp"

#include <algorithm>

#include "content/MainScene.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire::test {

namespace {

// Where the title's play button sits in the pointer space of a 1280x720 screen.
constexpr engine::Vector2 kPlayButton{640, 382};

}  // namespace

void NightFixture::SetUp() {
    engine::AudioLog::Clear();
    sim.engine.sequenceObserver = [this](const engine::Component&, std::string_view name, bool on) {
        if (on) started_.push_back({std::string(name), Frame()});
    };
    sim.engine.sceneLoaded.push_back([this](int) { ++loads_; });
    // The callbacks are in place before the build, so a sequence started while the scene comes up
    // is recorded. loads_ is zeroed afterwards, so a load reported by the build is not counted.
    sim.Build(content::BuildMainScene);
    loads_ = 0;
}

void NightFixture::TearDown() {
    // The observer writes to started_, which is declared after sim and so destroyed before it; an
    // event during sim's destruction would reach a dead vector.
    sim.engine.sequenceObserver = nullptr;
    engine::AudioLog::Clear();
}

MainControl& NightFixture::Hub() {
    return *MainControl::MCtrl;
}
DialogControl& NightFixture::DC() {
    return *Hub().DC;
}
SceneControl& NightFixture::Director() {
    return *Hub().SC;
}
ControllerMK& NightFixture::Rudire() {
    return *Hub().ActiveController;
}
RoomsMainScript& NightFixture::Puzzle() {
    return *Hub().RMS;
}
TrackPlayerScript& NightFixture::Bank() {
    return *Hub().TrackPlayer;
}
GiftScript& NightFixture::FirstGift() {
    return *Puzzle().InitialClue;
}
long NightFixture::Frame() {
    return engine::Time::frameCount();
}

void NightFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        sim.Step();
        const DialogControl& dc = DC();
        // A rise of the flag since the last frame marks a start, a fall stores the line. Typing
        // first seen in frame 100 and gone in 110 gives startFrame 100 and doneFrame 110; the
        // counter has moved on once sim.Step returns, hence the minus one.
        if (dc.Typing && !typing_) lineStart_ = Frame() - 1;
        if (!dc.Typing && typing_)
            said_.push_back({dc.NameTxt->text, ShownLine(),
                             dc.ActiveText->fontStyle == engine::FontStyle::Italic,
                             dc.PortraitIcon->sprite, dc.ActiveText == dc.PortraitDialogTxt,
                             lineStart_, Frame() - 1});
        typing_ = dc.Typing;
        if (afterFrame_) afterFrame_();
    }
}

bool NightFixture::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds costs no frame; the test after
        // the loop still catches a change in the last frame.
        if (condition()) return true;
        Step();
    }
    return condition();
}

void NightFixture::PressPlay() {
    ASSERT_TRUE(RunUntil([] { return DC().MainMenuOptions->activeInHierarchy(); }, 60 * 30));
    sim.input.Click(kPlayButton);
    ASSERT_TRUE(RunUntil([this] { return !Starts("IntroScene").empty(); }, 10));
}

void NightFixture::PlayIntro() {
    PressPlay();
    ASSERT_TRUE(ClickUntil([] { return Hub().PlayerControl && !Hub().Cutscene; }));
}

void NightFixture::Open(GiftScript& gift) {
    Hub().PlayerControl = false;
    gift.StartSequence("PresentOpenCoroutine");
}

void NightFixture::OpenTheSeventhGift() {
    PlayIntro();
    Puzzle().BoxesOpened = 6;
    // The index counts from zero, so 6 is the seventh gift, in step with the six already counted.
    Open(*Puzzle().GiftsInOrder.at(6));
    ASSERT_TRUE(RunUntil([this] { return !Starts("LightsOut").empty(); }, 60 * 5));
}

void NightFixture::ClickTheCloset(int boxesOpened) {
    PlayIntro();
    Puzzle().BoxesOpened = boxesOpened;
    ControllerMK& rudire = Rudire();
    rudire.CC->SetEnabled(false);
    rudire.transform().SetPosition({8.8f, 0, -32.4f});
    rudire.transform().SetEulerAngles({0, 90, 0});
    rudire.CC->SetEnabled(true);
    rudire.xValue = 0;
    Step(3);
    sim.ReleaseMouse0();
    Step(2);
}

void NightFixture::ReachLightsOut() {
    OpenTheSeventhGift();
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl; }, 60 * 5));
}

bool NightFixture::ClickUntil(const std::function<bool()>& condition, int every, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) return true;
        // With every at 45, releases come at frames 44, 89 and 134 of this call. The condition is
        // tested first, so no click follows once it holds.
        if (frame % every == every - 1) sim.ReleaseMouse0();
        Step();
    }
    return condition();
}

bool NightFixture::ClickUntilLine(std::string_view text) {
    // The box can be closed while its text is still there, so the text alone would not show that
    // the line is up.
    return ClickUntil([this, text] { return DC().DialogActive && ShownLine() == text; });
}

std::string NightFixture::ShownLine() const {
    return DC().ActiveText ? DC().ActiveText->text : std::string();
}

std::vector<engine::AudioPlay> NightFixture::Plays(const engine::AudioClipPtr& clip) const {
    return Plays(clip->name);
}

std::vector<engine::AudioPlay> NightFixture::Plays(std::string_view clip) const {
    std::vector<engine::AudioPlay> plays;
    for (const engine::AudioPlay& play : engine::AudioLog::plays())
        if (play.clip == clip) plays.push_back(play);
    return plays;
}

bool NightFixture::BeepedAt(long frame) const {
    const auto beeps = Plays("Menuing");
    return std::any_of(beeps.begin(), beeps.end(), [&](const auto& b) { return b.frame == frame; });
}

void NightFixture::ExpectNarration(const std::vector<std::string>& lines,
                                   const std::vector<size_t>& unbeeped) const {
    // said_ gathers from SetUp on, so lines of an earlier scene count here unless the test clears
    // them. Stopping on a wrong size also keeps the indexing below in range.
    ASSERT_EQ(said_.size(), lines.size());
    for (size_t i = 0; i < said_.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(said_[i].line, lines[i]);
        EXPECT_TRUE(said_[i].italic);
        EXPECT_EQ(said_[i].name, "");
        EXPECT_FALSE(said_[i].portrait);
        EXPECT_FALSE(said_[i].besidePortrait);
        const bool opens = std::find(unbeeped.begin(), unbeeped.end(), i) != unbeeped.end();
        EXPECT_EQ(BeepedAt(said_[i].startFrame), !opens);
    }
}

std::vector<long> NightFixture::Starts(std::string_view name) const {
    std::vector<long> frames;
    for (const Started& s : started_)
        if (s.name == name) frames.push_back(s.frame);
    return frames;
}

}  // namespace rudire::test
