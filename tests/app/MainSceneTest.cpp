/*
 * Drives the main scene in a real engine at a fixed frame time and checks how its hub and dialog
 * box are wired, how its screens are laid out, what state the trace reports and what the soak
 * watch concludes. The fixture gives a test its own data folder and an engine that knows the scene
 * as number 1. A test must load that scene before it touches the hub, which is reached through a
 * static pointer. The trace tests attach a trace for one frame and read its JSON back, so looking
 * at the state also moves the game on by a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/SoakWatch.hpp"
#include "app/Trace.hpp"
#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/core/SavedData.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/app/JsonShape.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire {
namespace {

namespace fs = std::filesystem;
using test::Json;

// Stands in for the player controller's hover ray.
class AimsAtSomething final : public engine::Cloneable<AimsAtSomething> {
public:
    // The flag is set again on every frame, so the aim lasts as long as the object does. It writes
    // through the static hub, so such an object belongs only in a scene where the hub is already
    // up.
    void Update() override { MainControl::MCtrl->OnInteractable = true; }
};

// The minimal main scene with its settings file in a folder of its own.
class MainSceneFixture : public testing::Test {
protected:
    // Only registers the scene. Loading is left to the test, because the soak test has to set up
    // its watch before the load.
    MainSceneFixture() {
        engine::Debug::SetEchoToStderr(false);
        engine_.RegisterScene(1, content::BuildMainScene);
    }
    // The echo switch is static and outlives the fixture, so it is turned back on for whatever
    // test runs next in this process.
    ~MainSceneFixture() override { engine::Debug::SetEchoToStderr(true); }

    // Game time moves by exactly 1/60 s a frame whatever the real clock does, so 30 frames are
    // half a second of play on any machine.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_.Step(1.0f / 60);
    }
    // Dereferences without a check: call it only once scene 1 is loaded.
    MainControl& Hub() { return *MainControl::MCtrl; }

    // Declared before the engine, so the folder is made first and removed last, and is there for
    // as long as the engine lives.
    test::TestDataFolder data_;
    engine::Engine engine_;
};

using RunnerMainScene = MainSceneFixture;

TEST_F(RunnerMainScene, HubFindsItsPartsAndTheMainCamera) {
    engine_.LoadSceneNow(1);
    ASSERT_TRUE(MainControl::MCtrl);
    EXPECT_TRUE(Hub().DC);
    EXPECT_TRUE(Hub().TrackPlayer);
    EXPECT_TRUE(Hub().SDS);
    ASSERT_TRUE(Hub().MainCam);
    // Any camera would pass the check above; this one wants the very object the engine treats as
    // its main camera.
    EXPECT_EQ(Hub().MainCam.get(), engine::Camera::main());
    // No frame has been stepped yet, so the settings file has to come from loading the scene
    // alone.
    EXPECT_TRUE(fs::exists(data_ / "GameData.dat"));
}

TEST_F(RunnerMainScene, DialogBoxHasEveryWidgetTheSceneSupplies) {
    engine_.LoadSceneNow(1);
    const DialogControl& dc = *Hub().DC;
    // Each widget is paired with its name so that a failure says which one is missing. QSButtons
    // is a list, and it needs one button for each quality level the engine names, so adding a
    // level calls for a button in the scene too.
    const std::vector<std::pair<const char*, bool>> refs{
        {"DialogBoxMainAC", bool(dc.DialogBoxMainAC)},
        {"RudirePortrait", bool(dc.RudirePortrait)},
        {"GuyPortraitDark", bool(dc.GuyPortraitDark)},
        {"GuyPortraitNormal", bool(dc.GuyPortraitNormal)},
        {"PortraitDialogTxt", bool(dc.PortraitDialogTxt)},
        {"PortraitIcon", bool(dc.PortraitIcon)},
        {"NameTxt", bool(dc.NameTxt)},
        {"NoIconDialogTxt", bool(dc.NoIconDialogTxt)},
        {"DialogOption1", bool(dc.DialogOption1)},
        {"DialogOption2", bool(dc.DialogOption2)},
        {"DialogOption3", bool(dc.DialogOption3)},
        {"ScreenFadeImage", bool(dc.ScreenFadeImage)},
        {"ScreenMiddleDot", bool(dc.ScreenMiddleDot)},
        {"QSButtons", dc.QSButtons.size() == engine::QualitySettings::names().size()},
        {"DialogAdvancePrompt", bool(dc.DialogAdvancePrompt)},
        {"FullscreenToggle", bool(dc.FullscreenToggle)},
        {"xToSkipTxt", bool(dc.xToSkipTxt)},
        {"TitleOBJ", bool(dc.TitleOBJ)},
        {"MainMenuOptions", bool(dc.MainMenuOptions)},
        {"Vornel", bool(dc.Vornel)},
        {"ControlsOBJ", bool(dc.ControlsOBJ)},
        {"SettingsOBJ", bool(dc.SettingsOBJ)},
        {"BackButton", bool(dc.BackButton)},
        {"PausedOptionsMain", bool(dc.PausedOptionsMain)},
        {"PausedControlsButton", bool(dc.PausedControlsButton)},
        {"PausedSettingsButton", bool(dc.PausedSettingsButton)},
        {"PausedExitButton", bool(dc.PausedExitButton)},
        {"PausedExitConfirm", bool(dc.PausedExitConfirm)},
        {"CompleteStar", bool(dc.CompleteStar)},
    };
    // EXPECT lets the loop go on after a failure, so one run lists every missing widget.
    for (const auto& [name, set] : refs)
        EXPECT_TRUE(set) << name;
    // The screens wait for the title sequence and the menus to show them.
    for (const auto& screen : {dc.TitleOBJ, dc.MainMenuOptions, dc.Vornel, dc.ControlsOBJ,
                               dc.SettingsOBJ, dc.BackButton, dc.PausedOptionsMain}) {
        EXPECT_FALSE(screen->activeInHierarchy()) << screen->name;
    }
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one from x 0 to 10
// and one starting at x 10 fail on 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Shared edges count as inside here, so a text may fill its panel exactly.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The argument true brings in inactive objects as well. The tests need that, since the screens
// they measure are still hidden after the load.
std::vector<engine::Graphic*> Graphics(const engine::GameObject& screen) {
    return screen.GetComponentsInChildren<engine::Graphic>(true);
}

// What stays up while a sub-screen shows must leave its lines, buttons and sliders
// uncovered: Rudire's portrait from the title's menu to its controls and settings screens, and
// the pause's title over the pause's.
TEST_F(RunnerMainScene, WhatStaysUpCoversNothingOfTheScreensShownWithIt) {
    engine_.LoadSceneNow(1);
    const DialogControl& dc = *Hub().DC;
    // As the menus leave them on a sub-screen.
    dc.Vornel->SetActive(true);
    dc.PausedOptionsMain->SetActive(true);
    // With these buttons off, the active part of the pause menu is what stays up beside a
    // sub-screen. They take no part in the comparison below, which looks only at active graphics.
    for (const auto& button : {dc.PausedControlsButton, dc.PausedSettingsButton,
                               dc.PausedExitButton, dc.PausedExitConfirm})
        button->SetActive(false);
    // Each case names one thing that stays and the screens it is shown with. The pointers are
    // borrowed from the scene, so it must stay loaded while the cases are in use.
    const struct {
        engine::GameObject* stays;
        std::vector<engine::GameObject*> with;
    } cases[] = {
        {dc.Vornel.get(),
         {dc.TitleOBJ.get(), dc.MainMenuOptions.get(), dc.CompleteStar.get(), dc.ControlsOBJ.get(),
          dc.SettingsOBJ.get(), dc.BackButton.get()}},
        {dc.PausedOptionsMain.get(),
         {dc.ControlsOBJ.get(), dc.SettingsOBJ.get(), dc.BackButton.get()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stays->name);
        // Without the argument true, only active graphics are returned, unlike in Graphics.
        const auto shown = c.stays->GetComponentsInChildren<engine::Graphic>();
        // An empty list would let the loops below pass without comparing anything.
        ASSERT_FALSE(shown.empty());
        for (const engine::Graphic* up : shown) {
            for (const engine::GameObject* screen : c.with) {
                for (const engine::Graphic* g : Graphics(*screen))
                    EXPECT_FALSE(Overlap(g->rect, up->rect))
                        << up->gameObject().name << " over " << g->gameObject().name;
            }
        }
    }
}

// The sub-screens' texts would sit on the bright hallway: each reads on a dark panel drawn
// under it.
TEST_F(RunnerMainScene, TheControlsAndSettingsTextsSitOnAPanel) {
    engine_.LoadSceneNow(1);
    const DialogControl& dc = *Hub().DC;
    for (const auto& screen : {dc.ControlsOBJ, dc.SettingsOBJ}) {
        const std::vector<engine::Graphic*> graphics = Graphics(*screen);
        ASSERT_FALSE(graphics.empty());
        // The first graphic found is taken to be the panel. A graphic placed ahead of it in the
        // screen would be measured in its stead, so the panel has to stay first.
        const engine::Graphic& panel = *graphics.front();
        // The three channels are summed: 0.1 each gives 0.3 and passes, while a middle grey of 0.5
        // each gives 1.5 and fails.
        EXPECT_LT(panel.color.r + panel.color.g + panel.color.b, 0.5f) << screen->name;
        EXPECT_GE(panel.color.a, 0.7f) << screen->name;
        for (const engine::Graphic* g : graphics) {
            // Only texts are held to the panel; other graphics may reach past its edge.
            if (dynamic_cast<const engine::Text*>(g)) {
                EXPECT_TRUE(Inside(g->rect, panel.rect)) << g->gameObject().name;
            }
        }
    }
}

// A state line written by the trace after one more frame.
class TraceState : public MainSceneFixture {
protected:
    // Steps the game one frame under a fresh trace, so what a test sets beforehand has had one
    // frame to take effect. Each call costs a frame of game time.
    Json StateAfterFrame() {
        std::ostringstream out;
        app::Trace trace(engine_, out);
        Step(1);
        const auto lines = test::ParseJsonLines(out.str());
        // Searched from the end, so the newest state line wins if the trace wrote more than one.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if ((*it)["type"].string == "state") return *it;
        // An ASSERT cannot be used in a function that returns a value. The empty Json returned
        // next has no keys, so the caller's first lookup throws from map::at and ends the test.
        ADD_FAILURE() << "no state line";
        return {};
    }
};

TEST_F(TraceState, StartsBlackWithTheTitleAhead) {
    engine_.LoadSceneNow(1);
    Step(5);
    const Json state = StateAfterFrame();
    EXPECT_EQ(state["scene"].number, 1);
    EXPECT_TRUE(state["ShowTitle"].boolean);
    EXPECT_FALSE(state["PlayerControl"].boolean);
    EXPECT_FALSE(state["GamePaused"].boolean);
    EXPECT_EQ(state["TimeString"].string, "11:00 PM");
    EXPECT_EQ(state["BoxesOpened"].number, 0);
    // The title starts under a full fade, which is a value near 1; the bound leaves room for
    // rounding.
    EXPECT_GT(state["FadeValue"].number, 0.99);
    EXPECT_TRUE(state["ScreenIsOut"].boolean);
    EXPECT_FALSE(state["menu"].boolean);
    EXPECT_FALSE(state["star"].boolean);
    EXPECT_EQ(state["dot"].string, "hidden");
    EXPECT_EQ(state["AmbianceIndexNo"].number, -1);
    EXPECT_EQ(state["cam"].array.size(), 3u);
}

TEST_F(TraceState, CountsTheGiftsOpened) {
    engine_.LoadSceneNow(1);
    // The puzzle script joins the hub only in the second frame, so RMS is not to be counted on
    // before that.
    Step(2);
    ASSERT_TRUE(Hub().RMS);
    Hub().RMS->BoxesOpened = 7;
    EXPECT_EQ(StateAfterFrame()["BoxesOpened"].number, 7);
}

TEST_F(TraceState, ShowsTheSpeakerAndTheTypedLine) {
    engine_.LoadSceneNow(1);
    Step(2);
    DialogControl& dc = *Hub().DC;
    dc.DialogActive = true;
    dc.NameTxt->text = "Rudire";
    dc.Italicized = true;
    dc.nextLine = "Who is there?";
    dc.StartNextLine();
    // Thirty frames are half a second, which has to be enough to type all 13 characters: the
    // checks below want the whole line and the italics already cleared.
    Step(30);
    const Json state = StateAfterFrame();
    EXPECT_TRUE(state["DialogActive"].boolean);
    EXPECT_EQ(state["Name"].string, "Rudire");
    EXPECT_EQ(state["Line"].string, "Who is there?");
    EXPECT_FALSE(state["Italic"].boolean);  // cleared once the line is typed
}

TEST_F(TraceState, DotIsRedOnlyWhileAimingWithControl) {
    engine_.LoadSceneNow(1);
    // Play as the intro hands it over, once the title has taken control away.
    Step(1);
    Hub().ShowTitle = false;
    Hub().Cutscene = false;
    Hub().PlayerControl = true;
    EXPECT_EQ(StateAfterFrame()["dot"].string, "white");
    engine_.scene().CreateObject("Aim").AddComponent<AimsAtSomething>();
    // Gives the new object a frame of its own before the frame that is traced.
    Step(1);
    EXPECT_EQ(StateAfterFrame()["dot"].string, "red");
    // The aiming object is still in the scene, so it is the loss of control alone that hides the
    // dot.
    Hub().PlayerControl = false;
    EXPECT_EQ(StateAfterFrame()["dot"].string, "hidden");
}

// The soak's watch on the real main scene: a clean stretch holds, and each planted break is
// named with its frame.
struct PlantedBreak {
    std::string name;
    // Done after two frames, and (when set) again a frame later.
    std::function<void(MainControl&)> first, then;
    // Searched for anywhere in the verdict, so it need only be the part that identifies the break.
    std::string says;
};

using SoakWatchOnTheNight = MainSceneFixture;

TEST_F(SoakWatchOnTheNight, NamesWhatBroke) {
    const float nan = std::nanf("");
    // A fall needs two steps: the watch must see 5 boxes in one frame before 4 in a later one
    // counts as a drop, and the clock works the same way. The spoilt settings come last because
    // the cases share one data folder, and a case after it would load with that file in place.
    const std::vector<PlantedBreak> cases{
        {"Nothing", [](MainControl&) {}, nullptr, "soak: everything held"},
        {"PausedWhileTimeRuns", [](MainControl& hub) { hub.GamePaused = true; }, nullptr,
         "paused with time scale 1"},
        {"BoxesBeyondTheLast", [](MainControl& hub) { hub.RMS->BoxesOpened = 12; }, nullptr,
         "BoxesOpened 12"},
        {"BoxesFalling", [](MainControl& hub) { hub.RMS->BoxesOpened = 5; },
         [](MainControl& hub) { hub.RMS->BoxesOpened = 4; }, "BoxesOpened fell from 5 to 4"},
        {"ClockGoingBack", [](MainControl& hub) { hub.Minute = 30; },
         [](MainControl& hub) { hub.Minute = 10; }, "the clock went back"},
        {"CameraLost",
         [nan](MainControl& hub) {
             // One coordinate that is not a number is enough to make the whole position count as
             // lost.
             hub.MainCam->transform().SetPosition({nan, 0, 0});
         },
         nullptr, "the camera's position is not finite"},
        {"SettingsSpoilt", [](MainControl&) { std::ofstream(SavedDataPath()) << "not a record"; },
         nullptr, "the settings file"},
    };
    for (const PlantedBreak& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new watch, so no break carries over to the next. It is made before the
        // load, and the verdict is expected to count one night.
        app::SoakWatch watch(engine_, 1);
        engine_.LoadSceneNow(1);
        Step(2);
        c.first(Hub());
        Step(1);
        if (c.then) c.then(Hub());
        Step(1);
        std::ostringstream out;
        // The verdict doubles as an exit code: 0 when everything held, 3 for a break of any kind.
        // It is given the path of the settings file, which the last case has overwritten by then.
        EXPECT_EQ(watch.Verdict(SavedDataPath(), out), c.name == "Nothing" ? 0 : 3);
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
        // Two frames, one after the first break and one after the second make 4. The last frame
        // runs even when there is no second break, so the count is the same in every case.
        EXPECT_NE(out.str().find("soak: 4 frames, 1 nights"), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace rudire
