/*
 * Checks what the two clocks of the hub scene display under each mix of their Active flag and the
 * hub's LightsOut flag. HubFixture builds the scene; a test then sets the hub's two time strings
 * and the flags, steps frames and compares the text on the clock's own object.
 */
#include "game/core/TimeScript.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {
namespace {

class TimeScriptDisplay : public HubFixture {};

TEST_F(TimeScriptDisplay, TakesTheTextOnItsOwnObject) {
    Build();
    EXPECT_EQ(digitalClock_->DisplayTxt.get(), digitalClock_->GetComponent<engine::Text>());
    EXPECT_EQ(microwaveClock_->DisplayTxt.get(), microwaveClock_->GetComponent<engine::Text>());
}

// The layer only picks which clock the test looks at; it is not written to the object.
struct DisplayCase {
    const char* name;
    int layer;
    bool active;
    bool lightsOut;
    const char* shown;
};

class TimeScriptShows : public TimeScriptDisplay,
                        public ::testing::WithParamInterface<DisplayCase> {};

// A room effect writes "88:88" before every frame; the display shows what it should after it.
TEST_P(TimeScriptShows, ClockTextOwnTextOrNothing) {
    const DisplayCase& c = GetParam();
    Build();
    hub().TimeString = "11:42 PM";
    hub().TimeStringNoEnding = "11:42";
    hub().LightsOut = c.lightsOut;
    TimeScript& display = c.layer == 1 ? *microwaveClock_ : *digitalClock_;
    display.Active = c.active;
    for (int frame = 0; frame < 3; ++frame) {
        // Writing the text anew each frame proves that the display sets it every frame. Where
        // "88:88" is expected, the clock must leave it alone.
        display.DisplayTxt->text = "88:88";
        sim->Step();
        EXPECT_EQ(display.DisplayTxt->text, c.shown) << "frame " << frame;
    }
}

// The digital clock ignores LightsOut. The microwave goes blank with it even when not Active.
INSTANTIATE_TEST_SUITE_P(
    TimeScript, TimeScriptShows,
    ::testing::Values(DisplayCase{"Digital", 0, true, false, "11:42 PM"},
                      DisplayCase{"Microwave", 1, true, false, "11:42"},
                      DisplayCase{"DigitalLightsOut", 0, true, true, "11:42 PM"},
                      DisplayCase{"MicrowaveLightsOut", 1, true, true, ""},
                      DisplayCase{"DigitalOwnText", 0, false, false, "88:88"},
                      DisplayCase{"DigitalOwnTextLightsOut", 0, false, true, "88:88"},
                      DisplayCase{"MicrowaveOwnText", 1, false, false, "88:88"},
                      DisplayCase{"MicrowaveOwnTextLightsOut", 1, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rudire::test
