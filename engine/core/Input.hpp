#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

enum class KeyCode { Escape, X, LeftControl, LeftShift, Mouse0, Count };
enum class Axis { Horizontal, Vertical, MouseX, MouseY, Count };
enum class CursorLockMode { None, Locked, Confined };

// Reference space of the pointer: a 1280x720 screen, origin top left.
inline constexpr float kPointerWidth = 1280;
inline constexpr float kPointerHeight = 720;

// The pointer's and the screen canvases' space on a screen of that many pixels: the 1280x720
// reference scaled by one factor to fit, and widened or heightened to the screen's shape (a
// 2400x1080 screen is 1600x720 of it). Its units are the same size across and down.
Vector2 PointerSpace(Vector2 screenPixels);

std::optional<KeyCode> KeyFromName(std::string_view name);
std::optional<Axis> AxisFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

class InputSystem;

// A device or script that feeds the input state once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called at the start of every frame: report key presses and releases in order, and add
    // this source's axis values.
    virtual void Poll(InputSystem& input) = 0;
};

// The input state of one frame, sampled from all sources at the frame's start.
class InputSystem {
public:
    void AddSource(InputSource& source);
    void RemoveSource(InputSource& source);

    // Phase 1 of the frame.
    void BeginFrame();

    // Used by sources while polled.
    void Press(KeyCode key);
    void Release(KeyCode key);
    void AddAxis(Axis axis, float value);
    void SetPointer(Vector2 pointer);
    // The pointer space of the screen the pointer moves on.
    void SetPointerSpace(Vector2 space) { pointerSpace_ = space; }

    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    float GetAxis(Axis axis) const { return axes_[static_cast<size_t>(axis)]; }
    Vector2 pointer() const { return pointer_; }
    Vector2 pointerSpace() const { return pointerSpace_; }

    CursorLockMode lockState = CursorLockMode::None;

private:
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

    std::vector<InputSource*> sources_;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<float, static_cast<size_t>(Axis::Count)> axes_{};
    Vector2 pointer_{kPointerWidth / 2, kPointerHeight / 2};
    Vector2 pointerSpace_{kPointerWidth, kPointerHeight};
};

// A source that tests and the bot drive: what it is told holds until told otherwise.
class ScriptedInput final : public InputSource {
public:
    void Hold(KeyCode key);
    void Release(KeyCode key);
    // Down now, up in the following frame.
    void Tap(KeyCode key);
    void SetAxis(Axis axis, float value);
    void SetPointer(Vector2 pointer);
    // A tap of the primary button at the pointer.
    void Click(Vector2 pointer);
    void ClearAxes();

    void Poll(InputSystem& input) override;

private:
    struct KeyEvent {
        KeyCode key;
        bool down;
        bool tap = false;
    };
    std::vector<KeyEvent> pending_;
    std::vector<KeyCode> releaseNextFrame_;
    std::array<float, static_cast<size_t>(Axis::Count)> axes_{};
    std::optional<Vector2> pointer_;
};

// Static access for game code, as the engine's input package presents it.
class Input {
public:
    static float GetAxis(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Named buttons of the form "KeyCode.Mouse0".
    static bool GetButtonDown(std::string_view name);
    static Vector2 mousePosition();
    // The size of the space mousePosition() is in.
    static Vector2 pointerSpace();
};

class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
};

}  // namespace engine
