/*
 * Tests how raw SDL events become the axes, keys and pointer that a game reads. Small builders
 * make the events, and the fixture hands them straight to the device layer with no real window or
 * SDL queue. Events alter the engine's input at the next sim step, so a test sends, steps and then
 * reads; what is sent between two steps belongs to one frame. The cursor lock state is shared with
 * the game and decides whether a finger drives the touch controls or acts as a pointer, so it has
 * to be set before the finger lands.
 */
#include "engine/platform/SdlInput.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Axis;
using engine::KeyCode;
using engine::Vector2;

// Only the scancode is filled in, which is the physical key position, so these tests don't depend
// on a keyboard layout. A nonzero repeat marks the event as the keyboard's auto-repeat.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

// x and y are the position in window coordinates, while xrel and yrel are the travel since the
// last motion. The two are independent here, so a test can move the pointer without turning the
// view.
SDL_Event MouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The values follow the field order of SDL's motion struct: type, timestamp, window, mouse,
    // button state, then position and travel.
    e.motion = {SDL_MOUSEMOTION, 0, 1, which, 0, x, y, xrel, yrel};
    return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0, int x = 0,
                      int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Stick values run from -32768 to 32767, with positive y pulled towards the player. The pad number
// tells several pads apart, and 3 is just the default that the axis, button and removal builders
// share.
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event PadRemoved(SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

// Finger positions are fractions of the window, 0 to 1 with y growing downwards, not pixels. The
// device matters because SDL marks touches it made from a mouse with a touch id of their own.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, Vector2 at, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x;
    e.tfinger.y = at.y;
    return e;
}

// A 640x360 window (in its own coordinates) with the devices feeding an engine.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        sim.Build([](engine::Scene&) {});
        devices.SetWindowSize(640, 360);
    }

    void Send(const SDL_Event& e) { devices.HandleEvent(e); }
    // Delivers the events in list order with no step between them, so they all fall in the same
    // frame gap.
    void Send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            Send(e);
    }
    engine::InputSystem& input() { return sim.engine.input(); }
    float GetAxis(Axis axis) { return input().GetAxis(axis); }
    // Down, held and up in one frame, as "DHU" with dashes for what is not.
    std::string KeyState(KeyCode key) {
        return std::string(input().GetKeyDown(key) ? "D" : "-") +
               (input().GetKey(key) ? "H" : "-") + (input().GetKeyUp(key) ? "U" : "-");
    }
    // Steps first and reads after, so the first entry shows what the events already sent did.
    // Every entry ends in a space, which is why the expected strings do too.
    std::string StepAndRecord(KeyCode key, int frames) {
        std::string states;
        for (int i = 0; i < frames; ++i) {
            sim.Step();
            states += KeyState(key) + " ";
        }
        return states;
    }
    // Looks the button up among the drawn shapes, so it works only while the controls are showing:
    // a touch must have come first and the cursor must be locked. Otherwise the test fails here
    // and gets the corner (0, 0).
    Vector2 ButtonCentre(engine::TouchRole role) {
        for (const engine::TouchShape& s : devices.touchControls().Shapes())
            if (s.role == role) return {s.rect.x + s.rect.width / 2, s.rect.y + s.rect.height / 2};
        ADD_FAILURE() << "no such button";
        return {};
    }

    // The devices hold on to this sim's input, so the sim must be declared first: members are
    // built in this order and destroyed in reverse.
    Sim sim;
    engine::SdlInput devices{sim.engine.input()};
};

// Opposite keys cancel to 0, and two keys for one way don't add up to 2. A diagonal on the keys is
// (1, 1), not shortened to length 1 as the stick's is.
TEST_F(SdlInputTest, MovementKeysDriveTheMovementAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        Vector2 axes;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_W}, {0, 1}},
        {{SDL_SCANCODE_UP}, {0, 1}},
        {{SDL_SCANCODE_S}, {0, -1}},
        {{SDL_SCANCODE_DOWN}, {0, -1}},
        {{SDL_SCANCODE_A}, {-1, 0}},
        {{SDL_SCANCODE_LEFT}, {-1, 0}},
        {{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {1, 0}},  // two keys for one way: still 1
        {{SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {1, 1}},
        {{SDL_SCANCODE_E}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode s : c.held)
            Send(Key(SDL_KEYDOWN, s));
        sim.Step();
        EXPECT_EQ(GetAxis(Axis::Horizontal), c.axes.x) << SDL_GetScancodeName(c.held[0]);
        EXPECT_EQ(GetAxis(Axis::Vertical), c.axes.y) << SDL_GetScancodeName(c.held[0]);
        // Each case lets go of its keys before the next one starts. The zero checks below would
        // catch a key that stayed stuck and spoiled the following case.
        for (SDL_Scancode s : c.held)
            Send(Key(SDL_KEYUP, s));
        sim.Step();
        EXPECT_EQ(GetAxis(Axis::Horizontal), 0);
        EXPECT_EQ(GetAxis(Axis::Vertical), 0);
    }
}

// Holds complete press and release events, so the same two tests run unchanged for keyboard, mouse
// and pad. The name ends up in the test's name, where googletest wants unique names of letters,
// digits and underscores.
struct KeyCase {
    const char* name;
    SDL_Event down;
    SDL_Event up;
    KeyCode key;
};

class SdlInputKey : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

// Down and up each show for exactly one frame. Reading the string: pressed and held, still held,
// released, idle.
TEST_P(SdlInputKey, GoesDownIsHeldAndComesUp) {
    Send(GetParam().down);
    std::string states = StepAndRecord(GetParam().key, 2);
    Send(GetParam().up);
    states += StepAndRecord(GetParam().key, 2);
    EXPECT_EQ(states, "DH- -H- --U --- ");
}

// A quick tap must not vanish when both events arrive before the game looks. The press is seen in
// the first frame and the release is put off to the second, so the key never shows down and up
// together.
TEST_P(SdlInputKey, APressAndReleaseBetweenTwoFramesShowsDownThenUp) {
    Send({GetParam().down, GetParam().up});
    EXPECT_EQ(StepAndRecord(GetParam().key, 3), "DH- --U --- ");
}

KeyCase KeyboardKey(const char* name, SDL_Scancode scancode, KeyCode key) {
    return {name, Key(SDL_KEYDOWN, scancode), Key(SDL_KEYUP, scancode), key};
}

KeyCase PadKey(const char* name, SDL_GameControllerButton button, KeyCode key) {
    return {name, PadButton(SDL_CONTROLLERBUTTONDOWN, button),
            PadButton(SDL_CONTROLLERBUTTONUP, button), key};
}

// Several inputs share one game key: the mouse's left button and pad A both give Mouse0, and the
// left shoulder and a click of the left stick both give LeftShift.
INSTANTIATE_TEST_SUITE_P(
    SdlInput, SdlInputKey,
    ::testing::Values(KeyboardKey("Escape", SDL_SCANCODE_ESCAPE, KeyCode::Escape),
                      KeyboardKey("X", SDL_SCANCODE_X, KeyCode::X),
                      KeyboardKey("LeftControl", SDL_SCANCODE_LCTRL, KeyCode::LeftControl),
                      KeyboardKey("LeftShift", SDL_SCANCODE_LSHIFT, KeyCode::LeftShift),
                      KeyCase{"LeftButton", MouseButton(SDL_MOUSEBUTTONDOWN),
                              MouseButton(SDL_MOUSEBUTTONUP), KeyCode::Mouse0},
                      PadKey("PadA", SDL_CONTROLLER_BUTTON_A, KeyCode::Mouse0),
                      PadKey("PadB", SDL_CONTROLLER_BUTTON_B, KeyCode::LeftControl),
                      PadKey("PadLeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                             KeyCode::LeftShift),
                      PadKey("PadLeftStick", SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::LeftShift),
                      PadKey("PadStart", SDL_CONTROLLER_BUTTON_START, KeyCode::Escape),
                      PadKey("PadY", SDL_CONTROLLER_BUTTON_Y, KeyCode::X)),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputTest, RepeatsOtherKeysAndOtherButtonsPressNothing) {
    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT), Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP)});
    sim.Step();
    for (KeyCode k : {KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::Mouse0})
        EXPECT_EQ(KeyState(k), "---");
    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
    // The tap takes two frames to play out, down and then up. Both must pass before the repeat is
    // sent, or its frame would still show the tap.
    sim.Step(2);
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1));  // a repeat without a press is no press
    EXPECT_EQ(StepAndRecord(KeyCode::Escape, 1), "--- ");
}

// A key is held as long as any device holds it. Letting go of the keyboard's Shift gives "-H-"
// because the shoulder button still holds it; the up edge comes only with the last release.
TEST_F(SdlInputTest, AKeyHeldOnTwoDevicesStaysHeldUntilBothLetGo) {
    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER)});
    std::string states = StepAndRecord(KeyCode::LeftShift, 1);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
    states += StepAndRecord(KeyCode::LeftShift, 1);
    Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    states += StepAndRecord(KeyCode::LeftShift, 1);
    EXPECT_EQ(states, "DH- -H- --U ");
}

// Travel from several motions in one frame is summed: 30 + 10 = 40 pixels across gives 4, and -20
// up the screen gives +2. With no new motion the next frame reads 0, or the view would go on
// turning.
TEST_F(SdlInputTest, MouseMotionTurnsTheLookAxesForItsFrameOnly) {
    Send({MouseMotion(10, 10, 30, -20), MouseMotion(20, 20, 10, 0)});
    sim.Step();
    EXPECT_FLOAT_EQ(GetAxis(Axis::MouseX), 4);  // ten pixels to a unit
    EXPECT_FLOAT_EQ(GetAxis(Axis::MouseY), 2);  // moving up is positive
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::MouseX), 0);
    EXPECT_EQ(GetAxis(Axis::MouseY), 0);
}

// The pointer is given in a 1280x720 space whatever the window's size. In the 640x360 window (320,
// 90) doubles to (640, 180); once the window is 1280x720 the same point stays (320, 90).
TEST_F(SdlInputTest, TheMousePositionIsThePointerOnTheReferenceScreen) {
    Send(MouseMotion(320, 90, 0, 0));
    sim.Step();
    EXPECT_EQ(input().pointer(), Vector2(640, 180));
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 1280;
    resized.window.data2 = 720;
    // The resize has to come before the motion, since the second motion is expected to be scaled
    // by the new size.
    Send({resized, MouseMotion(320, 90, 0, 0)});
    sim.Step();
    EXPECT_EQ(input().pointer(), Vector2(320, 90));
}

// SDL can report one touch both as a finger and as a mouse event. Taking both would count it
// twice, so each copy is dropped by its special id.
TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreLeftToTheFingers) {
    Send({MouseMotion(320, 90, 50, 50, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::MouseX), 0);
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "---");
    // The pointer still sits at the middle of the 1280x720 space. Had the motion counted, it would
    // be at (640, 180).
    EXPECT_EQ(input().pointer(), Vector2(640, 360));
    // And touches made from the mouse are left to the mouse.
    Send(Finger(SDL_FINGERDOWN, 1, {0.2f, 0.5f}, SDL_MOUSE_TOUCHID));
    EXPECT_FALSE(devices.touchControls().shown());
}

// The numbers fit a dead zone of 0.2 with the rest stretched back to 0..1: half way gives (0.5 -
// 0.2) / 0.8 = 0.375. The drift of 4000 both ways is about 0.17 long and so reads as 0. A full
// diagonal is cut to length 1, which is 0.7071 on each axis.
TEST_F(SdlInputTest, TheLeftStickMovesPastItsDeadZone) {
    struct Case {
        Sint16 x, y;
        Vector2 axes;
    };
    const Case cases[] = {
        {4000, -4000, {0, 0}},  // resting drift
        {32767, 0, {1, 0}},
        {0, -32768, {0, 1}},  // pushed away is forward
        {0, 32767, {0, -1}},
        {16384, 0, {0.375f, 0}},  // half way: rescaled past the dead zone
        {32767, -32768, {0.70710678f, 0.70710678f}},
    };
    for (const Case& c : cases) {
        Send({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y)});
        sim.Step();
        EXPECT_NEAR(GetAxis(Axis::Horizontal), c.axes.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(GetAxis(Axis::Vertical), c.axes.y, 1e-4f) << c.x << "," << c.y;
        // The left stick must leave the look axes alone.
        EXPECT_EQ(GetAxis(Axis::MouseX), 0);
    }
}

// A held stick is a speed, not a travel, so it adds the same amount every frame: 60 units a second
// over 1/60 second is 1. Half way gives the same 0.375 as on the left stick.
TEST_F(SdlInputTest, TheRightStickTurnsAtARateWhileHeld) {
    struct Case {
        Sint16 x, y;
        Vector2 look;
    };
    // Sixty units a second, at one sixtieth of a second a frame.
    const Case cases[] = {
        {32767, 0, {1, 0}},
        {0, -32768, {0, 1}},  // pushed away looks up
        {-16384, 0, {-0.375f, 0}},
        {3000, 3000, {0, 0}},
    };
    for (const Case& c : cases) {
        Send({PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.x), PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.y)});
        // Two frames with no new event show that the turn goes on, unlike the mouse's, which lasts
        // one frame.
        for (int frame = 0; frame < 2; ++frame) {
            sim.Step();
            EXPECT_NEAR(GetAxis(Axis::MouseX), c.look.x, 1e-4f) << c.x << "," << c.y;
            EXPECT_NEAR(GetAxis(Axis::MouseY), c.look.y, 1e-4f) << c.x << "," << c.y;
            EXPECT_EQ(GetAxis(Axis::Horizontal), 0);
        }
    }
}

// Sticks are kept per pad and summed: 1 from pad 3 and -0.375 from pad 4 make 0.625. An unplugged
// pad sends no release of its own, so its removal must clear its stick and bring its buttons up,
// while the other pad keeps its share.
TEST_F(SdlInputTest, TwoPadsAddUpAndAnUnpluggedPadLetsGoOfEverything) {
    Send({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767, 3),
          PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -16384, 4),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 3)});
    sim.Step();
    EXPECT_NEAR(GetAxis(Axis::Horizontal), 1 - 0.375f, 1e-4f);
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "DH-");
    Send(PadRemoved(3));
    sim.Step();
    EXPECT_NEAR(GetAxis(Axis::Horizontal), -0.375f, 1e-4f);
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "--U");
    Send(PadRemoved(4));
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::Horizontal), 0);
}

// Each finger has its own job from where it lands, and landing alone neither moves nor turns
// anything. Only the drag from the landing point counts.
TEST_F(SdlInputTest, OneFingerMovesOnTheLeftWhileAnotherLooksOnTheRight) {
    input().lockState = engine::CursorLockMode::Locked;
    Send({Finger(SDL_FINGERDOWN, 1, {0.2f, 0.6f}), Finger(SDL_FINGERDOWN, 2, {0.7f, 0.4f})});
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::Vertical), 0);
    EXPECT_EQ(GetAxis(Axis::MouseX), 0);
    Send({Finger(SDL_FINGERMOTION, 1, {0.2f, 0.3f}), Finger(SDL_FINGERMOTION, 2, {0.8f, 0.35f})});
    sim.Step();
    EXPECT_NEAR(GetAxis(Axis::Vertical), 1, 1e-5f);  // dragged up past the rim
    EXPECT_EQ(GetAxis(Axis::Horizontal), 0);
    // A drag over a tenth of the screen turns as far as 128 pixels of the mouse.
    EXPECT_NEAR(GetAxis(Axis::MouseX), 12.8f, 1e-4f);
    // Finger 2 rises from 0.4 to 0.35, which is 0.05 of 720 or 36 pixels. At ten pixels to a unit
    // that is 3.6, positive because it moved up.
    EXPECT_NEAR(GetAxis(Axis::MouseY), 3.6f, 1e-4f);
    sim.Step();
    EXPECT_NEAR(GetAxis(Axis::Vertical), 1, 1e-5f);  // the stick holds, the look does not
    EXPECT_EQ(GetAxis(Axis::MouseX), 0);
    Send({Finger(SDL_FINGERUP, 1, {0.2f, 0.3f}), Finger(SDL_FINGERUP, 2, {0.8f, 0.35f})});
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::Vertical), 0);
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "---");
}

// Three fingers work at once: one on the stick, one holding Run and one tapping Interact. The tap
// must neither lift Run nor stop the stick.
TEST_F(SdlInputTest, TouchButtonsHoldTheirKeysAlongsideTheStick) {
    input().lockState = engine::CursorLockMode::Locked;
    Send(Finger(SDL_FINGERDOWN, 1, {0.2f, 0.6f}));
    // The stick finger also brings the controls onto the screen, which ButtonCentre needs before
    // it can find Run.
    sim.Step();
    Send({Finger(SDL_FINGERMOTION, 1, {0.2f, 0.4f}),
          Finger(SDL_FINGERDOWN, 2, ButtonCentre(engine::TouchRole::Run))});
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::LeftShift), "DH-");
    EXPECT_GT(GetAxis(Axis::Vertical), 0.9f);
    Send({Finger(SDL_FINGERDOWN, 3, ButtonCentre(engine::TouchRole::Interact)),
          Finger(SDL_FINGERUP, 3, ButtonCentre(engine::TouchRole::Interact))});
    EXPECT_EQ(StepAndRecord(KeyCode::Mouse0, 2), "DH- --U ");
    EXPECT_EQ(KeyState(KeyCode::LeftShift), "-H-");
    // The finger lifts far away from the Run button and still releases Run, since its role was
    // fixed when it landed.
    Send(Finger(SDL_FINGERUP, 2, {0.1f, 0.1f}));
    EXPECT_EQ(StepAndRecord(KeyCode::LeftShift, 1), "--U ");
}

// With a free cursor the first finger is the mouse: it places the pointer and holds Mouse0. A
// touch at (0.5, 0.25) is (640, 180) in the 1280x720 space, and no look motion comes of it.
TEST_F(SdlInputTest, OnTheMenusATapIsAPointerClick) {
    input().lockState = engine::CursorLockMode::None;
    Send(Finger(SDL_FINGERDOWN, 1, {0.5f, 0.25f}));
    sim.Step();
    EXPECT_EQ(input().pointer(), Vector2(640, 180));
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "DH-");
    EXPECT_EQ(GetAxis(Axis::MouseX), 0);
    // The second finger lands while the first is still pointing, so it gets no part: it must not
    // pull the pointer to its corner. Lifting it later gives no second release either.
    Send({Finger(SDL_FINGERDOWN, 2, {0.1f, 0.1f}), Finger(SDL_FINGERMOTION, 1, {0.25f, 0.5f})});
    sim.Step();
    EXPECT_EQ(input().pointer(), Vector2(320, 360));  // a slider follows the first finger
    EXPECT_TRUE(devices.touchControls().Shapes().empty());
    Send(Finger(SDL_FINGERUP, 1, {0.25f, 0.5f}));
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "--U");
    Send(Finger(SDL_FINGERUP, 2, {0.1f, 0.1f}));
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "---");
}

// Goes the whole way from SDL event to button listener, through the event system in a scene with a
// real canvas.
TEST_F(SdlInputTest, MenuButtonsClickUnderATapOrTheMouseOnlyWhileTheCursorIsFree) {
    int clicks = 0;
    sim.Build([&](engine::Scene& s) {
        engine::GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& play = s.CreateObject("Play", &canvas.transform());
        play.AddComponent<engine::Image>().rect = {100, 100, 200, 50};
        play.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
        s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    });
    struct Case {
        const char* name;
        engine::CursorLockMode lock;
        std::vector<SDL_Event> press;
        int clicks;
    };
    // The middle of the button's rect, (100 + 200 / 2, 100 + 50 / 2) = (200, 125), turned into the
    // fractions that finger events use. The mouse case below uses window pixels instead: (100, 62)
    // doubles to (200, 124), also inside the button.
    const Vector2 onButton{200.0f / 1280, 125.0f / 720};
    const Case cases[] = {
        {"tap",
         engine::CursorLockMode::None,
         {Finger(SDL_FINGERDOWN, 1, onButton), Finger(SDL_FINGERUP, 1, onButton)},
         1},
        {"tap while locked",
         engine::CursorLockMode::Locked,
         {Finger(SDL_FINGERDOWN, 1, onButton), Finger(SDL_FINGERUP, 1, onButton)},
         0},
        {"tap beside",
         engine::CursorLockMode::None,
         {Finger(SDL_FINGERDOWN, 1, {0.5f, 0.5f}), Finger(SDL_FINGERUP, 1, {0.5f, 0.5f})},
         0},
        {"mouse",
         engine::CursorLockMode::Confined,
         {MouseMotion(100, 62, 0, 0), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 62),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 100, 62)},
         1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // The lock state goes in before the press because a finger's role is chosen as it lands.
        // While locked, the same tap falls in the left half and becomes the stick, so there is no
        // click.
        input().lockState = c.lock;
        for (const SDL_Event& e : c.press)
            Send(e);
        // A tap needs one frame for the press and one for the release. The third leaves the input
        // idle before the next case.
        sim.Step(3);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// A key pressed by a touch button must come up even if the mode changes while the finger is down.
// If the finger turned into a pointer instead, Escape would stay held and its release could click
// something in the menu.
TEST_F(SdlInputTest, AFingerKeepsItsRoleWhenTheMenuOpensUnderIt) {
    input().lockState = engine::CursorLockMode::Locked;
    // A tap in the look area makes the controls appear, so that ButtonCentre can find the pause
    // button.
    Send({Finger(SDL_FINGERDOWN, 9, {0.7f, 0.3f}), Finger(SDL_FINGERUP, 9, {0.7f, 0.3f})});
    Send(Finger(SDL_FINGERDOWN, 1, ButtonCentre(engine::TouchRole::Pause)));
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::Escape), "DH-");
    input().lockState = engine::CursorLockMode::None;  // the pause menu frees the cursor
    // The button's place is worked out before this event is delivered, and the pause button must
    // still be among the drawn shapes then, or ButtonCentre fails the test.
    Send(Finger(SDL_FINGERUP, 1, ButtonCentre(engine::TouchRole::Pause)));
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::Escape), "--U");
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "---");
}

// The controls belong to whichever device was used last. A new tap shows them again in each round,
// so every other device is tried on its own, and hiding takes effect at once, without a step.
TEST_F(SdlInputTest, TouchControlsShowOnTouchAndHideOnMouseOrKeyboard) {
    input().lockState = engine::CursorLockMode::Locked;
    EXPECT_TRUE(devices.touchControls().Shapes().empty());
    const SDL_Event others[] = {Key(SDL_KEYDOWN, SDL_SCANCODE_W), MouseMotion(5, 5, 1, 0),
                                MouseButton(SDL_MOUSEBUTTONDOWN)};
    for (const SDL_Event& other : others) {
        Send({Finger(SDL_FINGERDOWN, 1, {0.7f, 0.3f}), Finger(SDL_FINGERUP, 1, {0.7f, 0.3f})});
        sim.Step();
        EXPECT_FALSE(devices.touchControls().Shapes().empty());
        Send(other);
        EXPECT_FALSE(devices.touchControls().shown()) << other.type;
    }
}

// Once focus is gone the releases may go to another window, so everything held is let go of right
// away. Otherwise the player would come back to a character still walking or turning.
TEST_F(SdlInputTest, LosingFocusLetsGoOfEveryKeyStickAndFinger) {
    input().lockState = engine::CursorLockMode::Locked;
    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), Key(SDL_KEYDOWN, SDL_SCANCODE_W),
          PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), Finger(SDL_FINGERDOWN, 1, {0.2f, 0.6f}),
          Finger(SDL_FINGERMOTION, 1, {0.4f, 0.6f})});
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::Horizontal), 1);
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // A press not yet seen by the game still shows, then comes up.
    Send({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), focusLost});
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::LeftShift), "--U");
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "DH-");
    for (Axis axis : {Axis::Horizontal, Axis::Vertical, Axis::MouseX, Axis::MouseY})
        EXPECT_EQ(GetAxis(axis), 0);
    sim.Step();
    EXPECT_EQ(KeyState(KeyCode::Mouse0), "--U");
    // The lifted finger's late motion and release change nothing.
    Send({Finger(SDL_FINGERMOTION, 1, {0.1f, 0.6f}), Finger(SDL_FINGERUP, 1, {0.1f, 0.6f})});
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::Horizontal), 0);
}

// Plugging in and removing a pad that isn't there must do no harm. In SDL2 the number in an added
// event is a device index, while in a removed event it is an instance id; 99 is meant to match
// neither.
TEST_F(SdlInputTest, GamepadsStartWithNoPadPluggedInAndAMissingPadIsIgnored) {
    devices.OpenGamepads();
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 99;
    Send({added, PadRemoved(99)});
    sim.Step();
    EXPECT_EQ(GetAxis(Axis::Horizontal), 0);
}

}  // namespace
}  // namespace rudire::test
