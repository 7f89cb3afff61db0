/*
 * Plays the main scene from small timed input scripts and checks what the trace says about the
 * widgets on screen. Each test hands a script and a length in seconds to the fixture, which steps
 * a fresh engine at 60 frames a second, captures the trace in memory and returns just its "ui"
 * lines. The tests then look up widgets by name in those lines, and read two flags the fixture
 * copied from the game before the engine went away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputScript.hpp"
#include "app/Trace.hpp"
#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "game/core/MainControl.hpp"
#include "tests/app/JsonShape.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire {
namespace {

namespace fs = std::filesystem;
using test::Json;

// The main scene played from an input script, as the runner plays it, with its trace.
class TraceUi : public testing::Test {
protected:
    TraceUi() {
        // Quit and echo are process-wide settings, so they are set before each test; the
        // destructor turns the echo back on for whatever runs next.
        engine::Application::ResetQuit();
        engine::Debug::SetEchoToStderr(false);
    }
    ~TraceUi() override { engine::Debug::SetEchoToStderr(true); }

    // Plays the script for that long and returns the trace's "ui" lines.
    std::vector<Json> Play(std::string_view script, float seconds) {
        // Declared before the engine so that it is destroyed after it, as the engine is given it
        // as a source.
        app::InputScript input(app::ParseInputScript(script, "test"));
        engine::Engine engine;
        engine.input().AddSource(input);
        std::ostringstream out;
        {
            // The inner scope ends the trace before its text is read below, while the engine it
            // watches still exists.
            app::Trace trace(engine, out);
            engine.RegisterScene(1, content::BuildMainScene);
            engine.LoadSceneNow(1);
            for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
                engine.Step(1.0f / 60);
            // Copied after the last step, since the tests look at them once the engine is gone.
            showTitle_ = MainControl::MCtrl->ShowTitle;
            paused_ = MainControl::MCtrl->GamePaused;
        }
        std::vector<Json> ui;
        for (const Json& line : test::ParseJsonLines(out.str()))
            if (line["type"].string == "ui") ui.push_back(line);
        return ui;
    }

    // The result points into the given line, so that line must outlive it; null means no widget
    // has that name.
    static const Json* Widget(const Json& ui, const std::string& name) {
        for (const Json& w : ui["widgets"].array)
            if (w["name"].string == name) return &w;
        return nullptr;
    }

    test::TestDataFolder data_;
    bool showTitle_ = true;
    bool paused_ = false;
};

TEST_F(TraceUi, ListsTheMainMenuOnceItShows) {
    const auto ui = Play("", 9);
    ASSERT_EQ(ui.size(), 1u);
    ASSERT_EQ(ui[0]["widgets"].array.size(), 4u);
    const Json* play = Widget(ui[0], "PlayButton");
    ASSERT_TRUE(play);
    EXPECT_EQ((*play)["text"].string, "Play");
    EXPECT_EQ((*play)["kind"].string, "button");
    EXPECT_EQ((*play)["index"].number, 5);
    const auto& rect = (*play)["rect"].array;
    ASSERT_EQ(rect.size(), 4u);
    // Left, top, width and height: the centre is 540 + 200 / 2 = 640 and 360 + 44 / 2 = 382, where
    // the Play test clicks.
    EXPECT_EQ(rect[0].number, 540);
    EXPECT_EQ(rect[1].number, 360);
    EXPECT_EQ(rect[2].number, 200);
    EXPECT_EQ(rect[3].number, 44);
    EXPECT_TRUE(showTitle_);
}

TEST_F(TraceUi, ScriptedClickOpensTheSettingsScreen) {
    const auto ui = Play("9 pointer 640 502\n9 click\n", 10);
    ASSERT_EQ(ui.size(), 2u);
    const Json& settings = ui[1];
    ASSERT_TRUE(Widget(settings, "MouseSensitivitySlider"));
    EXPECT_EQ((*Widget(settings, "MouseSensitivitySlider"))["kind"].string, "slider");
    EXPECT_EQ((*Widget(settings, "MouseSensitivitySlider"))["text"].string, "Look speed");
    EXPECT_FALSE(Widget(settings, "MouseSensitivitySlider")->Has("index"));
    ASSERT_TRUE(Widget(settings, "FullscreenToggle"));
    EXPECT_EQ((*Widget(settings, "FullscreenToggle"))["kind"].string, "toggle");
    EXPECT_EQ((*Widget(settings, "QualityButton0"))["text"].string, "Low");
    EXPECT_EQ((*Widget(settings, "BackButton"))["index"].number, 7);
    EXPECT_FALSE(Widget(settings, "PlayButton"));
}

TEST_F(TraceUi, ScriptedClickOnPlayLeavesTheTitle) {
    const auto ui = Play("9 pointer 640 382\n9 click\n", 10);
    ASSERT_EQ(ui.size(), 2u);
    // Leaving the menu shows up as a second line with an empty widget list.
    EXPECT_TRUE(ui[1]["widgets"].array.empty());
    EXPECT_FALSE(showTitle_);
}

// Escape on either of the title's screens leaves them as they are, and Back still returns
// to the main menu.
TEST_F(TraceUi, EscapeOnTheTitlesScreensOpensNoPause) {
    for (const char* button : {"442", "502"}) {
        SCOPED_TRACE(button);
        const std::string script = std::string("9 pointer 640 ") + button +
                                   "\n9 click\n10 tap Escape\n11 tap Escape\n"
                                   "11.5 pointer 640 642\n11.5 click\n";
        const auto ui = Play(script, 12);
        // Main menu, opened screen, main menu again: a line added by either Escape would make it
        // more than three.
        ASSERT_EQ(ui.size(), 3u);
        EXPECT_TRUE(Widget(ui[1], "BackButton"));
        EXPECT_TRUE(Widget(ui[2], "PlayButton"));
        EXPECT_FALSE(paused_);
        EXPECT_TRUE(showTitle_);
    }
}

}  // namespace
}  // namespace rudire
