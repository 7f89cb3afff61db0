/*
 * Checks input scripts in two stages: text turned into events or a located error, then those
 * events played into an engine frame by frame. The parsing tests compare events, messages and the
 * formatter's round trip without an engine. The timing tests go through a fixture whose Play
 * parses a script and attaches it as an input source, after which each Step runs one frame and
 * exposes the keys, axes and pointer it produced. Play therefore has to come before the first
 * Step.
 */
#include "app/InputScript.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "tests/support/TempFolder.hpp"

namespace rudire::app {
namespace {

using engine::Axis;
using engine::KeyCode;

TEST(InputScript, ParsesEveryVerb) {
    // The odd spacing is deliberate input: blank and comment lines, a trailing comment, leading
    // and repeated spaces, a tab as separator and a carriage return before the newline must all
    // leave the events unchanged.
    const auto events = ParseInputScript(
        "# a night\n"
        "\n"
        "0 down LeftShift\n"
        "0.5 up LeftShift   # let go\n"
        "  1   tap   Escape  \n"
        "1 axis Vertical -0.75\n"
        "2.25 axis MouseX 3\n"
        "3 pointer 640 360\n"
        "3\tclick\r\n"
        "4 tap X\n"
        "4 down LeftControl\n"
        "4 down Mouse0\n"
        "5 axis Horizontal 1\n"
        "5 axis MouseY 0\n"
        "6 pointer 0 720\n",
        "night.txt");
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events[0].verb, InputVerb::Down);
    EXPECT_EQ(events[0].key, KeyCode::LeftShift);
    EXPECT_EQ(events[0].time, 0);
    EXPECT_EQ(events[1].verb, InputVerb::Up);
    EXPECT_EQ(events[1].time, 0.5);
    EXPECT_EQ(events[2].verb, InputVerb::Tap);
    EXPECT_EQ(events[2].key, KeyCode::Escape);
    EXPECT_EQ(events[3].verb, InputVerb::Axis);
    EXPECT_EQ(events[3].axis, Axis::Vertical);
    EXPECT_FLOAT_EQ(events[3].value, -0.75f);
    EXPECT_EQ(events[4].axis, Axis::MouseX);
    // 2.25 is exact in binary, as is 0.5 above, so the times can be compared for equality.
    EXPECT_EQ(events[4].time, 2.25);
    EXPECT_EQ(events[5].verb, InputVerb::Pointer);
    EXPECT_EQ(events[5].pointer, engine::Vector2(640, 360));
    EXPECT_EQ(events[6].verb, InputVerb::Click);
    EXPECT_EQ(events[7].key, KeyCode::X);
    EXPECT_EQ(events[8].key, KeyCode::LeftControl);
    EXPECT_EQ(events[9].key, KeyCode::Mouse0);
    EXPECT_EQ(events[10].axis, Axis::Horizontal);
    EXPECT_EQ(events[11].axis, Axis::MouseY);
    // The screen's far edge counts as on it: y 720 is accepted here, while x 1281 is refused among
    // the bad lines.
    EXPECT_EQ(events[12].pointer, engine::Vector2(0, 720));
}

TEST(InputScript, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    EXPECT_TRUE(ParseInputScript("", "s").empty());
    EXPECT_TRUE(ParseInputScript("# nothing\n   \n\t# still nothing", "s").empty());
}

// The message is looked for inside the exception's text, so it has to match in wording, source
// name and line number but need not be the whole of it.
struct BadLine {
    std::string text;
    std::string message;
};

TEST(InputScript, BadLinesNameTheirLine) {
    // Words are split at whitespace, which is why "Mouse X" is reported as an unknown axis
    // 'Mouse', and names are case-sensitive, so 'leftshift' is no key. Comment lines count towards
    // the line number: the event that goes back in time stands third, after a comment and one good
    // event, and is reported as s:3.
    const std::vector<BadLine> cases{
        {"1 jump", "s:1: unknown verb 'jump'"},
        {"1 tap Space", "s:1: unknown key 'Space'"},
        {"1 down leftshift", "s:1: unknown key 'leftshift'"},
        {"1 axis Mouse X 1", "s:1: unknown axis 'Mouse'"},
        {"1 axis Sideways 1", "s:1: unknown axis 'Sideways'"},
        {"soon tap X", "s:1: bad number 'soon' for seconds"},
        {"1s tap X", "s:1: bad number '1s' for seconds"},
        {"-1 tap X", "s:1: time must not be negative"},
        {"nan tap X", "s:1: bad number 'nan' for seconds"},
        {"1 axis Vertical fast", "s:1: bad number 'fast' for axis value"},
        {"1 axis Vertical", "s:1: missing axis value"},
        {"1 tap", "s:1: missing key"},
        {"1", "s:1: missing verb"},
        {"1 pointer 10", "s:1: missing y"},
        {"1 pointer 10 y", "s:1: bad number 'y' for y"},
        {"1 pointer 1281 10", "s:1: x 1281 is off the 1280x720 screen"},
        {"1 pointer 10 -1", "s:1: y -1 is off the 1280x720 screen"},
        {"1 tap X X", "s:1: unexpected 'X'"},
        {"1 click now", "s:1: unexpected 'now'"},
        {"# fine\n2 tap X\n1 tap X", "s:3: time 1 is before the previous event's 2"},
        // A camera turned by 1e300 is NaN for good; a walk at 1e30 passes through the walls.
        {"1 axis MouseX 1e300", "s:1: axis value 1e+300 is out of range: -1000 to 1000"},
        {"1 axis MouseY -1000.5", "s:1: axis value -1000.5 is out of range: -1000 to 1000"},
        {"1 axis Vertical 1e30", "s:1: axis value 1e+30 is out of range: -1 to 1"},
        {"1 axis Horizontal -1.01", "s:1: axis value -1.01 is out of range: -1 to 1"},
        // Past a rounding of the limit.
        {"1 axis Vertical 1.0001", "s:1: axis value 1.0001 is out of range: -1 to 1"},
        {"1 axis MouseX 1000.1", "s:1: axis value 1000.1 is out of range: -1000 to 1000"},
        {"1e300 tap X", "s:1: time 1e+300 is past the longest run, 1e+06 seconds"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseInputScript(c.text, "s");
            // Reached only when the parser threw nothing. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Times may repeat but not decrease. Were the two events swapped, the key would be released before
// it was pressed and then stay down.
TEST(InputScript, EqualTimesKeepFileOrder) {
    const auto events = ParseInputScript("1 down X\n1 up X\n", "s");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].verb, InputVerb::Down);
    EXPECT_EQ(events[1].verb, InputVerb::Up);
}

TEST(InputScript, LoadsAFileAndNamesItInErrors) {
    const test::TempFolder dir;
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded.
    std::ofstream(dir / "good.txt") << "0 tap X\n";
    std::ofstream(dir / "bad.txt") << "0 tap X\n1 hop\n";
    EXPECT_EQ(LoadInputScript(dir / "good.txt").size(), 1u);
    try {
        LoadInputScript(dir / "bad.txt");
        ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
        // Only the end of the path is matched, because the temporary folder's part in front of it
        // is not fixed.
        EXPECT_NE(std::string(e.what()).find("bad.txt:2: unknown verb 'hop'"), std::string::npos)
            << e.what();
    }
    // A file that cannot be opened gives the same exception type as a bad line, so a caller needs
    // one handler for both.
    EXPECT_THROW(LoadInputScript(dir / "missing.txt"), InputScriptError);
}

// Both ends of each range are inclusive, and so is the longest time of 1000000 seconds.
TEST(InputScript, TakesTheLimitsOfEachRange) {
    const auto events = ParseInputScript(
        "0 axis Vertical -1\n0 axis Horizontal 1\n0 axis MouseX -1000\n0 axis MouseY 1000\n"
        "1000000 tap X\n",
        "s");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].value, -1000.0f);
    EXPECT_EQ(events[4].time, 1e6);
}

// A direction's part worked out in floats may come out a bit over 1; a recording holds it so.
TEST(InputScript, TakesAxesARoundingPastTheirLimit) {
    // 1.0000001 reads as the very next float after 1, and 1000.0001 as two float steps past 1000.
    // Both are kept as read, not clamped to the limit, whereas 1.0001 and 1000.1 are refused among
    // the bad lines.
    const auto events = ParseInputScript(
        "0 axis Vertical 1.0000001\n0 axis Horizontal -1.0000001\n0 axis MouseX 1000.0001\n", "s");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].value, std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(events[1].value, -std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(events[2].value, 1000.0001f);
}

// A recording is read back as the events it was written from, to the bit of every float.
TEST(InputScript, FormattedEventsReadBackExactly) {
    // Sets only what every event has. The remaining fields keep their defaults, and the comparison
    // below covers them too, so a field that a verb does not write must come back at its default.
    const auto event = [](double time, InputVerb verb) {
        InputEvent e;
        e.time = time;
        e.verb = verb;
        return e;
    };
    // The times must not decrease, or the parser would refuse the text made from them.
    std::vector<InputEvent> events{event(0, InputVerb::Down),    event(0.016667, InputVerb::Up),
                                   event(1.5, InputVerb::Tap),   event(2, InputVerb::Axis),
                                   event(2, InputVerb::Axis),    event(3, InputVerb::Pointer),
                                   event(3.25, InputVerb::Click)};
    events[0].key = KeyCode::LeftShift;
    events[1].key = KeyCode::LeftShift;
    events[2].key = KeyCode::X;
    events[3].axis = Axis::MouseX;
    events[3].value = 0.1f * 3;  // 0.3 to the float's last bit, not the decimal's.
    events[4].axis = Axis::Vertical;
    // A third has no finite decimal form, so the formatter must write enough digits to pick out
    // this one float.
    events[4].value = -1.0f / 3;
    events[5].pointer = {1279.99f, 0.1f};
    std::string text;
    for (const InputEvent& e : events)
        text += FormatInputEvent(e) + "\n";
    const auto back = ParseInputScript(text, "recorded");
    ASSERT_EQ(back.size(), events.size()) << text;
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(FormatInputEvent(events[i]));
        // Times are doubles and are held only to a billionth of a second, unlike the values and
        // pointers, which must match exactly.
        EXPECT_NEAR(back[i].time, events[i].time, 1e-9);
        EXPECT_EQ(back[i].verb, events[i].verb);
        EXPECT_EQ(back[i].key, events[i].key);
        EXPECT_EQ(back[i].axis, events[i].axis);
        EXPECT_EQ(back[i].value, events[i].value);
        EXPECT_EQ(back[i].pointer, events[i].pointer);
    }
}

// Steps an engine with an empty scene, fed by one script.
class InputScriptTiming : public testing::Test {
protected:
    // Meant to be called once per test. The script is attached before any frame has run, so events
    // at time 0 land in the first Step.
    void Play(const std::string& script, float frameTime) {
        frameTime_ = frameTime;
        source_.emplace(ParseInputScript(script, "timing"));
        engine_.RegisterScene(0, [](engine::Scene&) {});
        engine_.LoadSceneNow(0);
        engine_.input().AddSource(*source_);
    }
    // Returns the engine's live input, not a snapshot: a reference kept from one Step shows the
    // next frame's state after another Step, so each frame is checked before moving on.
    const engine::InputSystem& Step() {
        engine_.Step(frameTime_);
        return engine_.input();
    }

    // Optional because the script's text is known only in Play. It is declared before the engine
    // so that it is destroyed after it and outlives the input system that refers to it.
    std::optional<InputScript> source_;
    engine::Engine engine_;
    float frameTime_ = 0;
};

TEST_F(InputScriptTiming, EventActsInTheFirstFrameStartingAtOrAfterIt) {
    // Quarter-second frames start at 0, 0.25, 0.5...: exact in binary.
    Play("0 down X\n0.5 down Escape\n0.6 down LeftShift\n", 0.25f);
    EXPECT_TRUE(Step().GetKeyDown(KeyCode::X));    // frame at 0
    EXPECT_FALSE(Step().GetKey(KeyCode::Escape));  // frame at 0.25
    const auto& at05 = Step();                     // frame at 0.5: starts exactly at the event
    EXPECT_TRUE(at05.GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(at05.GetKey(KeyCode::LeftShift));
    // The event at 0.6 falls between the frames at 0.5 and 0.75, so it waits for the later one.
    EXPECT_TRUE(Step().GetKeyDown(KeyCode::LeftShift));  // frame at 0.75
}

// A sixtieth is not exact in binary, so rounding could put frame 60 a hair before 1 s and deliver
// the tap one frame late. Frames 0 to 59 start at 59/60 s at the latest and must not see it.
TEST_F(InputScriptTiming, SixtiethFramesDoNotDriftPastWholeSeconds) {
    Play("1 tap X\n", 1.0f / 60);
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_FALSE(Step().GetKey(KeyCode::X)) << frame;
    EXPECT_TRUE(Step().GetKeyDown(KeyCode::X));  // frame 60 starts at 1 s
}

TEST_F(InputScriptTiming, TapReleasesInTheNextFrame) {
    Play("0.25 tap Mouse0\n", 0.25f);
    // The frame at 0 comes before the tap and is stepped past unchecked.
    Step();
    const auto& down = Step();
    EXPECT_TRUE(down.GetKeyDown(KeyCode::Mouse0));
    EXPECT_TRUE(down.GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(down.GetKeyUp(KeyCode::Mouse0));
    const auto& up = Step();
    EXPECT_TRUE(up.GetKeyUp(KeyCode::Mouse0));
    EXPECT_FALSE(up.GetKey(KeyCode::Mouse0));
    // The release edge lasts a single frame, just as the press edge does.
    EXPECT_FALSE(Step().GetKeyUp(KeyCode::Mouse0));
}

// The press edge shows in the frame at 0, the frame at 0.25 sees the key held without an edge, and
// the release comes at 0.5.
TEST_F(InputScriptTiming, DownHoldsUntilUp) {
    Play("0 down LeftControl\n0.5 up LeftControl\n", 0.25f);
    EXPECT_TRUE(Step().GetKeyDown(KeyCode::LeftControl));
    const auto& held = Step();
    EXPECT_TRUE(held.GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(held.GetKeyDown(KeyCode::LeftControl));
    EXPECT_TRUE(Step().GetKeyUp(KeyCode::LeftControl));
}

TEST_F(InputScriptTiming, AxisHoldsUntilTheNextEventForThatAxis) {
    Play("0 axis Vertical 1\n0 axis MouseX 0.5\n0.5 axis Vertical -0.25\n1 axis Vertical 0\n",
         0.25f);
    // One entry per frame from 0 to 1.25 s: the changes at 0.5 and 1 land on frames 2 and 4.
    // MouseX is set once and must stay at 0.5 throughout, untouched by the events for Vertical.
    const std::vector<float> vertical{1, 1, -0.25f, -0.25f, 0, 0};
    for (size_t frame = 0; frame < vertical.size(); ++frame) {
        const auto& input = Step();
        EXPECT_FLOAT_EQ(input.GetAxis(Axis::Vertical), vertical[frame]) << frame;
        EXPECT_FLOAT_EQ(input.GetAxis(Axis::MouseX), 0.5f) << frame;
    }
}

TEST_F(InputScriptTiming, ClickTapsTheButtonAtThePointer) {
    Play("0 pointer 100 200\n0.25 click\n", 0.25f);
    EXPECT_EQ(Step().pointer(), engine::Vector2(100, 200));
    const auto& click = Step();
    EXPECT_TRUE(click.GetKeyDown(KeyCode::Mouse0));
    // The click carries no position of its own, so the pointer set a frame earlier must still
    // hold.
    EXPECT_EQ(click.pointer(), engine::Vector2(100, 200));
    EXPECT_TRUE(Step().GetKeyUp(KeyCode::Mouse0));
}

TEST_F(InputScriptTiming, TimeIsUnscaledSoAPauseDoesNotShiftEvents) {
    Play("0.5 tap Escape\n", 0.25f);
    // With game time stopped, the third frame still starts at 0.5 s of script time. If events
    // followed scaled time, a script could never press Escape to end a pause.
    engine_.SetTimeScale(0);
    Step();
    Step();
    EXPECT_TRUE(Step().GetKeyDown(KeyCode::Escape));
}

TEST_F(InputScriptTiming, SeveralEventsOfOneFrameActTogether) {
    // The events at 0.1 and 0.2 both fall after the frame at 0 and by the one at 0.25, so that
    // second frame takes them together.
    Play("0.1 tap X\n0.2 down LeftShift\n0.3 axis Horizontal 1\n", 0.25f);
    Step();
    const auto& input = Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::X));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::LeftShift));
    EXPECT_FLOAT_EQ(input.GetAxis(Axis::Horizontal), 0);  // 0.3 is after this frame's start
    EXPECT_FLOAT_EQ(Step().GetAxis(Axis::Horizontal), 1);
}

}  // namespace
}  // namespace rudire::app
