#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/platform/TouchButton.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "game/world/TurningScript.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {
namespace {

class IntroSkip : public NightFixture {
protected:
    // X in the frame after the condition holds.
    void SkipWhen(const std::function<bool()>& condition) {
        PressPlay();
        ASSERT_TRUE(ClickUntil(condition));
        sim.Tap(engine::KeyCode::X);
        // The skip must start within three frames of the key, and it is recognised by its recorded
        // sequence start.
        ASSERT_TRUE(RunUntil([this] { return !Starts("IntroSkip").empty(); }, 3));
        skipped_ = Frame() - 1;
    }
    long skipped_ = 0;
};

// Whether the touch screen would draw its skip button now.
bool TouchSkipShown(const engine::Scene& scene) {
    engine::TouchControls touch;
    touch.FingerDown(1, {0.7f, 0.3f});
    touch.FingerUp(1);
    engine::TouchButton::OfferAll(scene, touch);
    const auto shapes = touch.Shapes();
    return std::any_of(shapes.begin(), shapes.end(), [](const engine::TouchShape& s) {
        return s.role == engine::TouchRole::Skip;
    });
}

// The touch screen's skip shows with the prompt to skip, and goes when either does.
TEST_F(IntroSkip, TheTouchSkipShowsWithThePromptAndGoesWithTheSkip) {
    PressPlay();
    EXPECT_FALSE(TouchSkipShown(sim.engine.scene()));
    ASSERT_TRUE(RunUntil([this] { return Director().CanSkip; }, 60 * 60));
    RunSeconds(1);
    EXPECT_TRUE(TouchSkipShown(sim.engine.scene()));
    // The prompt fades after its three seconds, and the button with it.
    RunSeconds(3);
    EXPECT_TRUE(Director().CanSkip);
    EXPECT_FALSE(TouchSkipShown(sim.engine.scene()));
}

TEST_F(IntroSkip, TheTouchSkipGoesOnceTaken) {
    SkipWhen([this] { return Director().ShowSkipPrompt && DC().xToSkipTxt->color.a > 0.9f; });
    EXPECT_FALSE(TouchSkipShown(sim.engine.scene()));
}

TEST_F(IntroSkip, HandsBackOnceThePictureHasClearedBesideTheOpenedGift) {
    SkipWhen([this] { return !Plays(Bank().IntroNoises3).empty(); });
    EXPECT_FALSE(Director().CanSkip);
    EXPECT_FALSE(Director().ShowSkipPrompt);
    EXPECT_FALSE(Director().skipp->activeSelf());
    EXPECT_TRUE(DC().FadeOut);

    ASSERT_TRUE(RunUntil([] { return DC().ScreenIsOut; }, 60 * 3));
    const long black = Frame() - 1;
    ASSERT_TRUE(RunUntil([this] { return !Starts("PresentOpenCoroutine").empty(); }, 5));
    // The fade is looked at, and the two steps after it end, at the end of a frame.
    EXPECT_EQ(Starts("PresentOpenCoroutine").at(0) - black, 2);

    long cutsceneOff = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (!Hub().Cutscene && cutsceneOff < 0) cutsceneOff = Frame() - 1;
        return Hub().PlayerControl;
    }));
    const long control = Frame() - 1;
    EXPECT_LE(DC().FadeValue, 0.1f);
    EXPECT_GE(control - cutsceneOff, 30);
    EXPECT_FALSE(Hub().Cutscene);

    // No step of the intro ran after the skip.
    EXPECT_EQ(Plays(Bank().IntroNoises2).size(), 0u);
    EXPECT_EQ(Plays(Bank().IntroGiftPlace).size(), 0u);
    EXPECT_EQ(Starts("PresentOpenCoroutine").size(), 1u);
    EXPECT_TRUE(FirstGift().gameObject().activeInHierarchy());
    EXPECT_TRUE(FirstGift().NoteTxt->gameObject().activeInHierarchy());
    EXPECT_FALSE(FirstGift().InitialTag);
    EXPECT_FALSE(Director().EntityArm);

    ControllerMK& rudire = Rudire();
    EXPECT_LT(glm::distance(rudire.transform().position(), house::kFootOfHallway), 0.05f);
    EXPECT_NEAR(rudire.transform().eulerAngles().y, 180, 0.5f);
    EXPECT_FALSE(rudire.ActiveNMA);
    EXPECT_TRUE(rudire.CC->enabled());
    EXPECT_FALSE(rudire.SleepZs->gameObject().activeSelf());
    EXPECT_FALSE(rudire.GetComponent<TurningScript>());
    EXPECT_LT(glm::distance(Hub().MainCam->transform().position(), rudire.CameraLatchPositional),
              0.05f);

    // The clock counts from the hand-back.
    RunSeconds(6.1f);
    EXPECT_EQ(Hub().Minute, 1);
}

TEST_F(IntroSkip, SkipWhileALineTypesClosesTheBoxAtOnceAndClearsItASecondLater) {
    SkipWhen([] { return DC().Typing && DC().nextLine == Director().Lines->Intro.ThrowOut; });
    // The box closes first and keeps its name for the moment; 1.05 seconds, or 63 frames, then
    // leave a small margin over the second after which the texts are empty.
    EXPECT_FALSE(DC().DialogActive);
    EXPECT_FALSE(DC().NameTxt->text.empty());
    RunSeconds(1.05f);
    EXPECT_TRUE(DC().NameTxt->text.empty());
    EXPECT_TRUE(ShownLine().empty());
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl; }));
    // A single recorded line for the whole run shows that the conversation did not go on behind
    // the fade.
    EXPECT_EQ(said_.size(), 1u);
}

// After the walk the turning component is on her, and the skip removes it.
TEST_F(IntroSkip, SkipAfterTheWalkRemovesHerTurn) {
    SkipWhen([this] { return Rudire().GetComponent<TurningScript>() != nullptr; });
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl; }));
    EXPECT_FALSE(Rudire().GetComponent<TurningScript>());
    EXPECT_NEAR(Rudire().transform().eulerAngles().y, 180, 0.5f);
}

// Black or fading until the hand-back, and neither in a cutscene nor in play after it.
TEST_F(IntroSkip, PauseCannotOpenDuringTheSkip) {
    SkipWhen([this] { return !Plays(Bank().IntroNoises3).empty(); });
    int frame = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Escape comes on every fifth frame, so the key is tried throughout the fades and the
        // black, while the pause flag is checked between all frames.
        if (++frame % 5 == 0) sim.Tap(engine::KeyCode::Escape);
        EXPECT_FALSE(Hub().GamePaused) << frame;
        return Hub().PlayerControl;
    }));
}

// Skipped while the arm reaches for the gift: the night goes on without it, as after the intro.
TEST_F(IntroSkip, SkipWhileTheArmReachesLeavesNoArmBehind) {
    engine::GameObject* arm = nullptr;
    SkipWhen([&] {
        // The object is remembered while the director still points to it, because EntityArm is
        // empty after the skip and could no longer lead to it.
        if (Director().EntityArm) arm = &Director().EntityArm->gameObject();
        return arm && arm->activeSelf();
    });
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl; }));
    EXPECT_FALSE(Director().EntityArm);
    EXPECT_FALSE(arm->activeInHierarchy());
}

TEST_F(IntroSkip, SkipWhilePausedDoesNothing) {
    PressPlay();
    ASSERT_TRUE(RunUntil([this] { return Director().CanSkip; }));
    sim.Tap(engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Hub().GamePaused);
    sim.Tap(engine::KeyCode::X);
    // The same three frames in which SkipWhen expects a skip to have begun. CanSkip is still true
    // afterwards, so it was the pause that held the key back and not a closed window.
    Step(3);
    EXPECT_TRUE(Starts("IntroSkip").empty());
    EXPECT_TRUE(Director().CanSkip);
}

}  // namespace
}  // namespace rudire::test
