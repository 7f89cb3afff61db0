/*
 * Puts the HUD's inputs in a chosen state through the hub, the dialog control and the director,
 * lets the simulation take a step and checks the outcome: the dialog box's place among its
 * siblings, the middle dot, the completion star and the easing of the skip prompt. The quality and
 * fullscreen tests work on the dialog control directly and need no step. Tables drive the cases
 * where several flags combine, and their name fields become the test names.
 */
#include <string>

#include "tests/game/ui/UiFixture.hpp"

namespace rudire::test {
namespace {

class HudTest : public UiFixture {};

// The flags are the inputs to one layering decision. startIndex mostly differs from expectedIndex,
// so that a box that was not moved fails the case.
struct LayerCase {
    std::string name;
    bool paused;
    bool screenOut;
    bool dialogActive;
    bool playerControl;
    int startIndex;
    // -1 stands for the last place among the siblings.
    int expectedIndex;
};

class HudLayering : public UiFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(HudLayering, PlacesTheBoxAmongItsSiblings) {
    const LayerCase& c = GetParam();
    // The rows that expect index 1 mean this recorded place, so the table holds only while it is
    // 1.
    ASSERT_EQ(dc->DefaultDialogBoxIndexNo, 1);
    hub->GamePaused = c.paused;
    hub->PlayerControl = c.playerControl;
    // Speed 0 keeps the physics step from moving the fade. The value must also agree with
    // ScreenIsOut, since that flag is recomputed from it: 1 is above the 0.997 that sets it, and 0
    // is below the 0.1 that clears it.
    dc->FadeSpeed = 0;
    dc->FadeValue = c.screenOut ? 1.0f : 0.0f;
    dc->ScreenIsOut = c.screenOut;
    dc->DialogActive = c.dialogActive;
    Box().SetSiblingIndex(c.startIndex);
    sim.Step();
    EXPECT_EQ(Box().GetSiblingIndex(), c.expectedIndex < 0 ? LastIndex() : c.expectedIndex);
}

// A line over a black screen puts the box last, even when paused. Otherwise a pause sends it to 0,
// and play with control returns it to 1. With neither pause nor control it stays where it was, so
// 3 remains 3.
INSTANTIATE_TEST_SUITE_P(
    Hud, HudLayering,
    ::testing::Values(LayerCase{"PlayReturnsToRecordedPlace", false, false, false, true, 4, 1},
                      LayerCase{"LineOverBlackScreen", false, true, true, true, 1, -1},
                      LayerCase{"BlackScreenWithoutLineDuringPlay", false, true, false, true, 4, 1},
                      LayerCase{"LineOnClearScreenDuringPlay", false, false, true, true, 4, 1},
                      LayerCase{"NoControlStaysPut", false, true, false, false, 3, 3},
                      LayerCase{"PausedGoesUnderThePauseMenu", true, false, false, false, 3, 0},
                      LayerCase{"PausedLineOverBlackScreen", true, true, true, false, 3, -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(HudTest, DotIsEnabledExactlyWhilePlayerHasControl) {
    // The sequence repeats values as well as flipping them, so the dot is checked both when
    // control changes and when it holds.
    for (bool control : {true, false, true, true, false, false, true}) {
        hub->PlayerControl = control;
        sim.Step();
        EXPECT_EQ(dc->ScreenMiddleDot->enabled(), control);
    }
}

struct StarCase {
    std::string name;
    bool menuShown;
    bool complete;
};

class HudStar : public UiFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(HudStar, ShownOnlyOnTheMainMenuOfACompletedGame) {
    const StarCase& c = GetParam();
    dc->MainMenuOptions->SetActive(c.menuShown);
    hub->xGameComplete = c.complete;
    sim.Step();
    EXPECT_EQ(dc->CompleteStar->activeSelf(), c.menuShown && c.complete);
}

INSTANTIATE_TEST_SUITE_P(Hud, HudStar,
                         ::testing::Values(StarCase{"MenuAndComplete", true, true},
                                           StarCase{"MenuNotComplete", true, false},
                                           StarCase{"NoMenuComplete", false, true},
                                           StarCase{"Neither", false, false}),
                         [](const auto& info) { return info.param.name; });

// Unlike the table above, this follows one star through changes: it must go out again after having
// been lit, first through the menu and then through the flag. The menu is put back before the flag
// is cleared, so the second check rests on the flag alone.
TEST_F(HudTest, StarGoesWithTheMenuOrTheFlag) {
    hub->xGameComplete = true;
    sim.Step();
    ASSERT_TRUE(dc->CompleteStar->activeSelf());
    dc->MainMenuOptions->SetActive(false);
    sim.Step();
    EXPECT_FALSE(dc->CompleteStar->activeSelf());
    dc->MainMenuOptions->SetActive(true);
    hub->xGameComplete = false;
    sim.Step();
    EXPECT_FALSE(dc->CompleteStar->activeSelf());
}

// targetAlpha is where the prompt's alpha is heading, and rate is the speed of the easing per
// second.
struct SkipPromptCase {
    std::string name;
    bool director;
    bool show;
    float targetAlpha;
    float rate;
};

class HudSkipPrompt : public UiFixture, public ::testing::WithParamInterface<SkipPromptCase> {};

TEST_P(HudSkipPrompt, EasesTowardWhiteByTheConfiguredPhysicsStep) {
    const SkipPromptCase& c = GetParam();
    // Only the hub's link is cut. The director object still exists and has ShowSkipPrompt set in
    // the NoDirector case, which shows that without the link the prompt fades out whatever the
    // flag says.
    if (!c.director) hub->SC = nullptr;
    director->ShowSkipPrompt = c.show;
    // No channel starts at its target and no two are equal, so a channel that is skipped or mixed
    // up with another shows.
    const engine::Color start{0.2f, 0.4f, 0.6f, 0.5f};
    dc->xToSkipTxt->color = start;
    sim.Step();
    // With rate 2 the factor is 0.04: red goes from 0.2 to 0.232 and alpha from 0.5 to 0.52. With
    // rate 5 it is 0.1, and alpha falls from 0.5 to 0.45.
    const float f = c.rate * 0.02f;
    const engine::Color& now = dc->xToSkipTxt->color;
    EXPECT_NEAR(now.r, start.r + (1 - start.r) * f, 1e-6f);
    EXPECT_NEAR(now.g, start.g + (1 - start.g) * f, 1e-6f);
    EXPECT_NEAR(now.b, start.b + (1 - start.b) * f, 1e-6f);
    EXPECT_NEAR(now.a, start.a + (c.targetAlpha - start.a) * f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Hud, HudSkipPrompt,
                         ::testing::Values(SkipPromptCase{"Shown", true, true, 1, 2},
                                           SkipPromptCase{"Hidden", true, false, 0, 5},
                                           SkipPromptCase{"NoDirector", false, true, 0, 5}),
                         [](const auto& info) { return info.param.name; });

class HudQuality : public UiFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HudQuality, RepaintMarksExactlyTheCurrentLevel) {
    const int level = GetParam();
    engine::QualitySettings::SetQualityLevel(level);
    dc->QBRepaint();
    const auto& names = engine::QualitySettings::names();
    // The loop indexes QSButtons by the level names, so a differing count has to stop the test
    // here.
    ASSERT_EQ(dc->QSButtons.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        engine::Button& button = *dc->QSButtons[i];
        EXPECT_EQ(button.GetComponentInChildren<engine::Text>(true)->text, names[i]);
        EXPECT_EQ(button.GetComponent<engine::Image>()->color,
                  static_cast<int>(i) == level ? dc->ActiveGreen : dc->DefaultOptionColor);
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, HudQuality, ::testing::Values(0, 1, 2));

// Nothing is repainted by the test itself: labels and colours must already be right after the
// fixture's start-up, although the settings object is inactive.
TEST_F(HudTest, StartPaintsTheQualityButtonsWhileSettingsAreHidden) {
    ASSERT_FALSE(settings->activeSelf());
    const auto& names = engine::QualitySettings::names();
    const int level = engine::QualitySettings::GetQualityLevel();
    for (size_t i = 0; i < names.size(); ++i) {
        engine::Button& button = *dc->QSButtons[i];
        EXPECT_EQ(button.GetComponentInChildren<engine::Text>(true)->text, names[i]);
        EXPECT_EQ(button.GetComponent<engine::Image>()->color == dc->ActiveGreen,
                  static_cast<int>(i) == level);
    }
}

TEST_F(HudTest, FullscreenToggleActsOnlyOnTheShownSettingsScreen) {
    int fired = 0;
    fullscreenToggle->onValueChanged.AddListener([&fired](bool) { ++fired; });
    // Starting from windowed mode makes the first call's lack of effect visible, as a working
    // toggle would turn fullscreen on.
    engine::Screen::SetFullScreen(false);

    dc->ToggleFullscreen();
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_FALSE(hub->FullscreenOn);
    EXPECT_FALSE(fullscreenToggle->isOn());

    settings->SetActive(true);
    dc->ToggleFullscreen();
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(hub->FullscreenOn);
    EXPECT_TRUE(fullscreenToggle->isOn());
    dc->ToggleFullscreen();
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_FALSE(hub->FullscreenOn);
    EXPECT_FALSE(fullscreenToggle->isOn());
    // The toggle widget followed the screen state twice without telling its listeners. A
    // notification could call ToggleFullscreen again and undo the change.
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace rudire::test
