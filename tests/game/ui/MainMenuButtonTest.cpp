/*
 * Checks what the menu buttons do, by index and by pointer. The MenuIndex table brings the scene
 * to a starting screen, calls OptionSelected on an extra button with the wanted index, and
 * compares visible objects, beeps and log lines. The MenuButtons tests instead click the scene's
 * own widgets through the fixture, covering play, exit, back and saving as a player meets them.
 * Both need the title or the pause to be reached first, since the same index can act differently
 * in each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/ui/MainMenuButton.hpp"
#include "tests/game/ui/MenuFixture.hpp"

namespace rudire::test {
namespace {

// TitleMenuHidden is the title with its options taken away, the state from which index 6 has
// something to bring back.
enum class From { Title, TitleMenuHidden, Pause };

// Objects named in neither list are not checked. beeps counts the "Menuing" clip alone, as a
// difference across the press.
struct IndexCase {
    std::string name;
    From from;
    int index;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    int beeps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::string> kTitle{"TitleOBJ", "MainMenuOptions", "Vornel"};
const std::vector<std::string> kSubScreens{"ControlsOBJ", "SettingsOBJ", "BackButton"};
const std::vector<std::string> kPauseButtons{"PausedControlsButton", "PausedSettingsButton",
                                             "PausedExitButton"};

// The first list is taken by value, so the shared constants stay unchanged when the second is
// appended.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MenuIndex : public MenuFixture, public ::testing::WithParamInterface<IndexCase> {
protected:
    void Arrive(From from) {
        if (from == From::Pause) {
            OpenPause();
            return;
        }
        RunTitle();
        if (from == From::TitleMenuHidden) {
            // These are the two objects index 0 hides. TitleOBJ stays active, as it does after
            // that button.
            Object("MainMenuOptions").SetActive(false);
            Object("Vornel").SetActive(false);
        }
    }

    // A button of that index beside the scene's own, pressed as its click would.
    void Press(int index) {
        // Calling OptionSelected directly skips the pointer and visibility, so indices without a
        // reachable widget, such as -1 or 12, can be tried too. No step runs between the press and
        // the checks, so the screens must change within the call.
        auto& button = sim.scene().CreateObject("Pressed").AddComponent<MainMenuButton>();
        button.ButtonIndexNumber = index;
        button.OptionSelected();
    }
};

TEST_P(MenuIndex, ChangesTheScreensAndBeeps) {
    const IndexCase& c = GetParam();
    Arrive(c.from);
    // Both baselines are taken after Arrive, because the way to the pause clicks the play button,
    // which logs and beeps itself.
    const int logged = sim.CountLogged("Is this thing on?");
    const int beeps = Plays("Menuing");
    Press(c.index);
    // One line is logged for each press, even for an index that changes nothing.
    EXPECT_EQ(sim.CountLogged("Is this thing on?"), logged + 1);
    EXPECT_EQ(Plays("Menuing") - beeps, c.beeps);
    for (const std::string& name : c.shown)
        EXPECT_TRUE(Shown(name)) << name;
    for (const std::string& name : c.hidden)
        EXPECT_FALSE(Shown(name)) << name;
    // This holds for index 4 as well: in the pause it opens the confirmation instead of quitting.
    EXPECT_FALSE(engine::Application::quitRequested());
}

// Indices 1, 8, 9, 12 and -1 leave the title as it was and make no sound. 2 and 3 open the sub
// screens from the title, 10 and 11 the same two from the pause. 7 goes back to whichever menu is
// underneath: the title objects in one case, the pause buttons in the other. Index 4 swaps the
// pause buttons for the confirmation silently. Exit from the title is left to its own test, since
// it requests a quit.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuIndex,
    ::testing::Values(
        IndexCase{"HideMainMenu", From::Title, 0, {"TitleOBJ"}, {"MainMenuOptions", "Vornel"}, 1},
        IndexCase{"One", From::Title, 1, kTitle, kSubScreens, 0},
        IndexCase{"ControlsFromTitle",
                  From::Title,
                  2,
                  {"ControlsOBJ", "BackButton", "Vornel"},
                  {"MainMenuOptions", "TitleOBJ", "SettingsOBJ"},
                  1},
        IndexCase{"SettingsFromTitle",
                  From::Title,
                  3,
                  {"SettingsOBJ", "BackButton", "Vornel"},
                  {"MainMenuOptions", "TitleOBJ", "ControlsOBJ"},
                  1},
        IndexCase{"PlayLeavesTheTitle", From::Title, 5, {}, Join(kTitle, kSubScreens), 1},
        IndexCase{"ShowMainMenu", From::TitleMenuHidden, 6, kTitle, kSubScreens, 1},
        IndexCase{"BackOnTheTitle", From::Title, 7, kTitle, kSubScreens, 1},
        IndexCase{"Eight", From::Title, 8, kTitle, kSubScreens, 0},
        IndexCase{"Nine", From::Title, 9, kTitle, kSubScreens, 0},
        IndexCase{"Twelve", From::Title, 12, kTitle, kSubScreens, 0},
        IndexCase{"Negative", From::Title, -1, kTitle, kSubScreens, 0},
        IndexCase{
            "ExitAsksFirstInThePause", From::Pause, 4, {"PausedExitConfirm"}, kPauseButtons, 0},
        IndexCase{"BackInThePause", From::Pause, 7, kPauseButtons,
                  Join(kSubScreens, {"PausedExitConfirm"}), 1},
        IndexCase{"ControlsFromPause",
                  From::Pause,
                  10,
                  {"ControlsOBJ", "BackButton"},
                  Join(kPauseButtons, {"SettingsOBJ"}),
                  1},
        IndexCase{"SettingsFromPause",
                  From::Pause,
                  11,
                  {"SettingsOBJ", "BackButton"},
                  Join(kPauseButtons, {"ControlsOBJ"}),
                  1}),
    [](const auto& info) { return info.param.name; });

class MenuButtons : public MenuFixture {};

TEST_F(MenuButtons, PlayHandsTheTitleOverToTheIntro) {
    RunTitle();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    Click("PlayButton");
    EXPECT_FALSE(hub().ShowTitle);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    // The list is cleared whenever the scene is built, so a count of 1 means the intro began once
    // in this scene, and not a second time through the click.
    EXPECT_EQ(std::count(started().begin(), started().end(), "IntroScene"), 1);
    // With the cursor locked the hidden menu takes no more presses.
    EXPECT_TRUE(engine::ShownClickables(sim.scene()).empty());
}

TEST_F(MenuButtons, ExitOnTheTitleQuitsAtOnce) {
    RunTitle();
    Click("ExitButton");
    EXPECT_TRUE(engine::Application::quitRequested());
    // The title exit skips the confirmation and leaves no "exit!" line in the log.
    EXPECT_FALSE(sim.Logged("exit!"));
}

TEST_F(MenuButtons, ExitInThePauseQuitsOnlyFromTheConfirmation) {
    OpenPause();
    Click("PausedExitButton");
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_TRUE(Shown("PausedExitConfirm"));
    // Staying has to restore the pause buttons, or the second click on the exit button would fail
    // inside Click.
    Click("ConfirmStayButton");
    EXPECT_FALSE(Shown("PausedExitConfirm"));
    EXPECT_TRUE(Shown("PausedExitButton"));
    Click("PausedExitButton");
    Click("ConfirmExitButton");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MenuButtons, BackReturnsToTheTitleFromEitherScreen) {
    RunTitle();
    // Both screens are visited in one scene, so the second pass also proves that the first return
    // left the title clickable.
    for (const char* screen : {"ControlsButton", "SettingsButton"}) {
        Click(screen);
        EXPECT_FALSE(Shown("TitleOBJ")) << screen;
        Click("BackButton");
        for (const std::string& name : kTitle)
            EXPECT_TRUE(Shown(name)) << screen << " " << name;
        for (const std::string& name : kSubScreens)
            EXPECT_FALSE(Shown(name)) << screen << " " << name;
    }
}

TEST_F(MenuButtons, BackSavesTheSettingsFile) {
    RunTitle();
    Click("SettingsButton");
    // The values are set on the hub rather than through widgets, which shows that Back writes the
    // hub's present state and not just what the screen edited.
    hub().GlobalSoundVol = 0.25f;
    hub().xGameComplete = true;
    const int saves = sim.CountLogged("Saving Data!");
    Click("BackButton");
    EXPECT_EQ(sim.CountLogged("Saving Data!"), saves + 1);
    // The next night starts from what was saved.
    Load();
    // hub() looks up the current instance on each call, so after Load these values come from the
    // new scene and can have arrived only through the file.
    EXPECT_FLOAT_EQ(hub().GlobalSoundVol, 0.25f);
    EXPECT_TRUE(hub().xGameComplete);
}

TEST_F(MenuButtons, OnlyButtonOneRecordsItsButtonAndText) {
    for (int index : {0, 1}) {
        // Both objects are built alike and differ in index alone, so index 0 shows that a widget
        // and a label being present is not enough.
        engine::GameObject& go = sim.scene().CreateObject("Button" + std::to_string(index));
        auto& widget = go.AddComponent<engine::Button>();
        engine::GameObject& label = sim.scene().CreateObject("Label", &go.transform());
        label.AddComponent<engine::Text>().color = {0.4f, 0.4f, 0.4f, 1};
        // Added after the widget and the label, so both exist by the time the step lets the button
        // look for them.
        auto& button = go.AddComponent<MainMenuButton>();
        button.ButtonIndexNumber = index;
        sim.Step();
        EXPECT_EQ(button.ThisButton.get(), index == 1 ? &widget : nullptr) << index;
        EXPECT_EQ(bool(button.ButtonText), index == 1) << index;
        if (index == 1) {
            // The label's own grey is what gets recorded as the disabled colour.
            EXPECT_EQ(button.DisabledTextColor, (engine::Color{0.4f, 0.4f, 0.4f, 1}));
        }
    }
}

}  // namespace
}  // namespace rudire::test
