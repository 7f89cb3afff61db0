/*
 * Checks what game code reads from Input after a test scripts keys, axes and the pointer. Scripted
 * changes are queued on the Sim and show up in Input at the next Step, so the tests follow the
 * pattern of script, step, read. Down and up are edges that last one frame, while held keys, axis
 * values and the pointer position persist until changed. The last tests cover name lookup and the
 * cursor lock.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Input;
using engine::KeyCode;

// What a key looked like in one frame: down, held, up.
std::string KeyState(KeyCode key) {
    // Gives three characters, so a row of frames can be compared as one string: "DH-" is the frame
    // of the press, "-H-" a later held frame, "--U" the release.
    return std::string(Input::GetKeyDown(key) ? "D" : "-") + (Input::GetKey(key) ? "H" : "-") +
           (Input::GetKeyUp(key) ? "U" : "-");
}

class CoreInputTap : public ::testing::TestWithParam<KeyCode> {};

// The tap is scripted once but spans two frames: down and held in the first, up in the second. The
// third frame shows that the up edge does not repeat.
TEST_P(CoreInputTap, DownThisFrameUpTheNext) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    sim.Step();
    sim.Tap(GetParam());
    std::string frames;
    for (int i = 0; i < 3; ++i) {
        sim.Step();
        frames += KeyState(GetParam()) + " ";
    }
    EXPECT_EQ(frames, "DH- --U --- ");
}

INSTANTIATE_TEST_SUITE_P(CoreInput, CoreInputTap,
                         ::testing::Values(KeyCode::Escape, KeyCode::X, KeyCode::LeftControl,
                                           KeyCode::LeftShift, KeyCode::Mouse0));

TEST(CoreInput, HoldLastsUntilReleased) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    sim.Hold(KeyCode::LeftShift);
    std::string frames;
    for (int i = 0; i < 3; ++i) {
        sim.Step();
        frames += KeyState(KeyCode::LeftShift) + " ";
    }
    // The release shows as one up frame in which the key no longer counts as held.
    sim.Release(KeyCode::LeftShift);
    for (int i = 0; i < 2; ++i) {
        sim.Step();
        frames += KeyState(KeyCode::LeftShift) + " ";
    }
    EXPECT_EQ(frames, "DH- -H- -H- --U --- ");
}

struct ButtonCase {
    const char* name;
    bool down;
};

class CoreInputButton : public ::testing::TestWithParam<ButtonCase> {};

// Only the full "KeyCode." prefix followed by a known key name matches. A bare key name, an empty
// one or an unknown one reads as false and raises no error.
TEST_P(CoreInputButton, NamedButtonsAreKeyCodes) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    sim.Tap(KeyCode::Mouse0);
    sim.Step();
    EXPECT_EQ(Input::GetButtonDown(GetParam().name), GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(CoreInput, CoreInputButton,
                         ::testing::Values(ButtonCase{"KeyCode.Mouse0", true},
                                           ButtonCase{"KeyCode.Escape", false},
                                           ButtonCase{"Mouse0", false},
                                           ButtonCase{"KeyCode.", false},
                                           ButtonCase{"KeyCode.Mouse9", false}));

TEST(CoreInput, MouseButtonZeroIsMouse0) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    // Despite its name, this call is expected to produce a whole click: down in the next frame and
    // up in the one after.
    sim.ReleaseMouse0();
    sim.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    sim.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST(CoreInput, AxesHoldUntilChanged) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    sim.Axis("Vertical", 1);
    sim.Axis("Mouse X", -0.5f);
    for (int i = 0; i < 5; ++i) {
        sim.Step();
        EXPECT_EQ(Input::GetAxis("Vertical"), 1);
        EXPECT_EQ(Input::GetAxis("Mouse X"), -0.5f);
        // The name without the space reads the same axis.
        EXPECT_EQ(Input::GetAxis("MouseX"), -0.5f);
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    }
    sim.Axis("Vertical", 0.25f);
    sim.Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.25f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), -0.5f);
    // Clearing also reaches the game only with the next Step, and every axis then reads 0.
    sim.input.ClearAxes();
    sim.Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
}

TEST(CoreInput, AxesOfSeveralSourcesAdd) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    // A local declared after sim is destroyed before it, so the source has to be removed from the
    // engine before the test ends.
    engine::ScriptedInput pad;
    sim.engine.input().AddSource(pad);
    pad.SetAxis(engine::Axis::Horizontal, 0.25f);
    sim.Axis("Horizontal", 0.5f);
    sim.Step();
    // Exact comparison works because 0.25, 0.5 and 0.75 have exact float values.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.75f);
    sim.engine.input().RemoveSource(pad);
    sim.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
}

TEST(CoreInput, ClickMovesThePointerAndTapsMouse0) {
    Sim sim;
    sim.Build([](engine::Scene&) {});
    // The pointer has a position before any input arrives.
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(640, 360));
    sim.input.Click({100, 200});
    sim.Step();
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    sim.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(100, 200));
}

TEST(CoreInput, KeyAndAxisNames) {
    // Walks every value below Count, so a key added to the enum without a name that maps back to
    // it fails here.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key);
    }
    EXPECT_EQ(engine::KeyFromName("Space"), std::nullopt);
    EXPECT_EQ(engine::AxisFromName("Mouse Y"), engine::Axis::MouseY);
    EXPECT_EQ(engine::AxisFromName("MouseY"), engine::Axis::MouseY);
    // Axis names are case sensitive, and an unknown name gives nullopt.
    EXPECT_EQ(engine::AxisFromName("mouse y"), std::nullopt);
}

TEST(CoreInput, CursorLockState) {
    Sim sim;
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    sim.Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
}

}  // namespace
}  // namespace rudire::test
