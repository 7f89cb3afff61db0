#include "app/InputRecorder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputScript.hpp"
#include "engine/core/Engine.hpp"

namespace rudire::app {
namespace {

using engine::Axis;

struct AxisCase {
    Axis axis;
    float given;
    float recorded;
};

// Records one frame of each given axis value and reads the recording back.
std::vector<InputEvent> RecordAndRead(const std::vector<AxisCase>& cases) {
    engine::Engine engine;
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneNow(0);
    engine::ScriptedInput device;
    std::ostringstream out;
    InputRecorder recorder(out, "# test\n");
    engine.input().AddSource(device);
    engine.input().AddSource(recorder);
    for (const AxisCase& c : cases) {
        device.ClearAxes();
        device.SetAxis(c.axis, c.given);
        engine.Step(0.25f);
    }
    // The recorder writes a frame's input when the next frame polls.
    engine.Step(0.25f);
    return ParseInputScript(out.str(), "recorded");
}

// A walk's direction worked out in floats comes out a rounding past a full stick, and the game
// moves by what it read: the recording keeps that. What no script may hold is written at its
// bound, so the recording still loads.
TEST(InputRecorder, KeepsAxesARoundingPastTheirLimitAndBoundsTheRest) {
    const float overOne = std::nextafter(1.0f, 2.0f);
    const float underThousand = std::nextafter(-1000.0f, -2000.0f);
    const std::vector<AxisCase> cases{
        {Axis::Vertical, overOne, overOne},
        {Axis::Horizontal, -overOne, -overOne},
        {Axis::MouseX, underThousand, underThousand},
        {Axis::Vertical, 1e30f, AxisBound(Axis::Vertical)},
        {Axis::MouseY, -1e9f, -AxisBound(Axis::MouseY)},
    };
    const std::vector<InputEvent> events = RecordAndRead(cases);
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.given));
        bool found = false;
        for (const InputEvent& e : events)
            found |= e.verb == InputVerb::Axis && e.axis == c.axis && e.value == c.recorded;
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace rudire::app
