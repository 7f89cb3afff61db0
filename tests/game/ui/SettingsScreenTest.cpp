/*
 * Checks the settings screen from the widgets through to the hub and the saved file. Sliders,
 * quality buttons and the fullscreen toggle are pressed through the pointer after the title or the
 * pause has opened the screen. A slider reads its setting when the screen opens and writes changes
 * to the hub immediately, while the file changes when Back is pressed. The quality and fullscreen
 * tests compare engine state, hub and widgets, which do not all follow each other in every
 * direction.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/ui/MouseSensitivitySlider.hpp"
#include "game/ui/QualityButton.hpp"
#include "tests/game/ui/MenuFixture.hpp"

namespace rudire::test {
namespace {

using engine::Vector2;

// Compared as raw bytes, so the tests need not know the format. A file that cannot be opened gives
// an empty vector.
std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsScreen : public MenuFixture {
protected:
    engine::Slider& SliderNamed(std::string_view name) {
        return *Object(name).GetComponent<engine::Slider>();
    }

    // Presses the slider's track at `along` (0..1) of its length.
    void PressSlider(std::string_view name, float along) {
        // The rectangle is read at press time, and the press lands halfway up the track, so
        // `along` alone decides the value.
        const engine::Rect r = Object(name).GetComponent<engine::Graphic>()->rect;
        sim.input.Click({r.x + along * r.width, r.y + r.height / 2});
        sim.Step(2);
    }

    int GreenButtons() const {
        int green = 0;
        // Each comparison adds 0 or 1.
        for (const auto& button : dc().QSButtons)
            green += button->GetComponent<engine::Image>()->color == dc().ActiveGreen;
        return green;
    }
};

struct SliderCase {
    std::string name;
    std::string slider;
    // A pointer to member lets one test body read and write whichever setting the case names.
    float MainControl::*setting;
    float start;
    float along;
    float expected;
};

void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsSlider : public SettingsScreen, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SettingsSlider, StartsAtTheSettingAndWritesItBack) {
    const SliderCase& c = GetParam();
    RunTitle();
    // Set before the screen opens, because that is when the slider takes its value. Opening must
    // not write back a different one.
    hub().*c.setting = c.start;
    Click("SettingsButton");
    EXPECT_FLOAT_EQ(SliderNamed(c.slider).value(), c.start);
    EXPECT_FALSE(Object(c.slider).GetComponent<MouseSensitivitySlider>()->StartingWait);
    PressSlider(c.slider, c.along);
    EXPECT_NEAR(hub().*c.setting, c.expected, 1e-4);
}

// The volume tracks run from 0 to 1, so the position is the value. The sensitivity track ends at 6
// and its middle is 3.1, which puts its start at 0.2.
INSTANTIATE_TEST_SUITE_P(
    Menus, SettingsSlider,
    ::testing::Values(SliderCase{"Sensitivity", "MouseSensitivitySlider",
                                 &MainControl::GlobalMouseSensitivity, 3.5f, 0.5f, 3.1f},
                      SliderCase{"SoundVolume", "SoundVolumeSlider", &MainControl::GlobalSoundVol,
                                 0.3f, 0.75f, 0.75f},
                      SliderCase{"AmbianceVolume", "AmbianceVolumeSlider",
                                 &MainControl::GlobalAmbientVol, 0.9f, 0.25f, 0.25f}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsScreen, SliderWithAnotherIdKeepsItsValueAndBindsNothing) {
    RunTitle();
    engine::GameObject& go =
        sim.scene().CreateObject("Unbound", &Object("SettingsOBJ").transform());
    // Inactive until the ID and the value are in place, so the binding first wakes at the later
    // SetActive, with ID 3 already set.
    go.SetActive(false);
    auto& slider = go.AddComponent<engine::Slider>();
    slider.SetValueWithoutNotify(0.4f);
    auto& binding = go.AddComponent<MouseSensitivitySlider>();
    binding.SliderID = 3;
    const float settings[] = {hub().GlobalMouseSensitivity, hub().GlobalSoundVol,
                              hub().GlobalAmbientVol};
    Click("SettingsButton");
    go.SetActive(true);
    EXPECT_EQ(binding.thisSilder.get(), &slider);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    // The value is changed with notification and EditMS is then called by hand, so neither route
    // may reach a setting. The comparisons are exact because nothing should have been written.
    slider.SetValue(0.9f);
    binding.EditMS();
    EXPECT_FALSE(binding.StartingWait);
    EXPECT_EQ(hub().GlobalMouseSensitivity, settings[0]);
    EXPECT_EQ(hub().GlobalSoundVol, settings[1]);
    EXPECT_EQ(hub().GlobalAmbientVol, settings[2]);
}

TEST_F(SettingsScreen, SliderReachesTheFileOnlyThroughBack) {
    OpenPause();
    // Read after the pause is open, so a write on the way there cannot be mistaken for one by the
    // slider.
    const auto saved = Bytes(dataFile());
    Click("PausedSettingsButton");
    PressSlider("SoundVolumeSlider", 0.2f);
    EXPECT_NEAR(hub().GlobalSoundVol, 0.2f, 1e-4);
    EXPECT_EQ(Bytes(dataFile()), saved);
    Click("BackButton");
    EXPECT_NE(Bytes(dataFile()), saved);
}

TEST_F(SettingsScreen, EscapeKeepsTheNewValueWithoutSaving) {
    OpenPause();
    const auto saved = Bytes(dataFile());
    Click("PausedSettingsButton");
    // The far end of the track gives the maximum, 6.
    PressSlider("MouseSensitivitySlider", 1);
    // Escape leaves the settings and the pause together. The hub keeps the new value for this
    // session, but the file does not get it.
    sim.Tap(engine::KeyCode::Escape);
    sim.Step();
    EXPECT_FALSE(hub().GamePaused);
    EXPECT_FALSE(Shown("SettingsOBJ"));
    EXPECT_FLOAT_EQ(hub().GlobalMouseSensitivity, 6);
    EXPECT_EQ(Bytes(dataFile()), saved);
}

TEST_F(SettingsScreen, QualityButtonsSelectTheirLevelAndRepaint) {
    RunTitle();
    Click("SettingsButton");
    const auto& names = engine::QualitySettings::names();
    ASSERT_EQ(dc().QSButtons.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(dc().QSButtons[i]->GetComponentInChildren<engine::Text>()->text, names[i]);
    EXPECT_EQ(GreenButtons(), 1);
    // Level 0 comes again at the end, so a level is also chosen after a higher one. One green
    // button in total and green on the chosen one together mean that the previous one was
    // repainted.
    for (int level : {0, 1, 2, 0}) {
        const int beeps = Plays("Menuing2");
        Click("QualityButton" + std::to_string(level));
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), level);
        EXPECT_EQ(Plays("Menuing2"), beeps + 1);
        EXPECT_EQ(GreenButtons(), 1);
        EXPECT_EQ(dc().QSButtons[level]->GetComponent<engine::Image>()->color, dc().ActiveGreen);
    }
}

TEST_F(SettingsScreen, QualityLabelMatchingNoLevelLeavesItAlone) {
    RunTitle();
    Click("SettingsButton");
    engine::GameObject& button = dc().QSButtons[0]->gameObject();
    // The level is looked up from the label's text at the time of the press. This is the button
    // for level 0, so picking by position would change the level from 2 and be caught.
    button.GetComponentInChildren<engine::Text>()->text = "Ultra";
    button.GetComponent<QualityButton>()->QualitySwitch();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(button.GetComponent<QualityButton>()->ButtonName, "Ultra");
}

TEST_F(SettingsScreen, OpeningShowsTheFullScreenStateWithoutToggling) {
    RunTitle();
    // Changed on the engine directly, behind the hub's back. Opening copies this to the toggle
    // without a notification, so the hub's own flag stays false until a click turns fullscreen on.
    engine::Screen::SetFullScreen(true);
    Click("SettingsButton");
    EXPECT_TRUE(dc().FullscreenToggle->isOn());
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_FALSE(hub().FullscreenOn);
    Click("FullscreenToggle");
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_FALSE(dc().FullscreenToggle->isOn());
    EXPECT_FALSE(hub().FullscreenOn);
    Click("FullscreenToggle");
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(hub().FullscreenOn);
}

TEST_F(SettingsScreen, ToggleDoesNothingWhileTheScreenIsHidden) {
    RunTitle();
    dc().ToggleFullscreen();
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_FALSE(hub().FullscreenOn);
}

TEST_F(SettingsScreen, StarShowsOnTheTitleOnceTheGameWasCompleted) {
    RunTitle();
    EXPECT_FALSE(Shown("CompleteStar"));
    hub().xGameComplete = true;
    // Saved directly, then the scene is rebuilt, so the star depends on the completed flag having
    // survived in the file.
    hub().SDS->DataSave();
    Load();
    sim.Step();
    EXPECT_FALSE(Shown("CompleteStar"));  // not before the menu shows
    RunTitle();
    // The star is updated during a step, so one more is run after the menu appears, and again
    // after it is hidden.
    sim.Step();
    EXPECT_TRUE(Shown("CompleteStar"));
    Click("ControlsButton");
    sim.Step();
    EXPECT_FALSE(Shown("CompleteStar"));
}

}  // namespace
}  // namespace rudire::test
