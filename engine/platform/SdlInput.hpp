#pragma once
// The input devices on SDL2: keyboard and mouse, game controllers and the on-screen touch
// controls, all feeding the same keys and axes. The window hands every event to HandleEvent;
// the engine polls the result at the start of each frame.
#include <SDL2/SDL.h>

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/platform/TouchControls.hpp"

namespace engine {

class SdlInput final : public InputSource {
public:
    // Joins the input system's sources until destroyed.
    explicit SdlInput(InputSystem& input);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game controller subsystem; every pad, also one already plugged in, then
    // arrives as a device-added event and is opened there.
    void OpenGamepads();
    // In the window's own coordinates, which mouse positions use.
    void SetWindowSize(int width, int height);

    void HandleEvent(const SDL_Event& event);
    void Poll(InputSystem& input) override;

    const TouchControls& touchControls() const { return touch_; }
    TouchControls& touchControls() { return touch_; }

private:
    // Whatever holds a key down: a keyboard key, a mouse button, a pad's button, a finger. A key
    // stays held while anything holds it.
    struct Holder {
        enum class Device { Keyboard, Mouse, Pad, Finger };
        Device device;
        int64_t id;
        auto operator<=>(const Holder&) const = default;
    };
    struct KeyEvent {
        KeyCode key;
        Holder holder;
        bool down;
    };
    struct Pad {
        SDL_GameController* handle = nullptr;
        Vector2 move{0, 0};
        Vector2 look{0, 0};
    };

    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleMouseMotion(const SDL_MouseMotionEvent& event);
    void HandleMouseButton(const SDL_MouseButtonEvent& event);
    void HandleWindow(const SDL_WindowEvent& event);
    void PadAdded(int deviceIndex);
    void PadRemoved(SDL_JoystickID id);
    void HandlePadAxis(const SDL_ControllerAxisEvent& event);
    void HandlePadButton(const SDL_ControllerButtonEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void LetGoOfEverything();

    void Queue(std::optional<KeyCode> key, Holder holder, bool down);
    void PointAt(Vector2 normalised);
    void ApplyKeys(InputSystem& input);
    Vector2 Movement() const;
    Vector2 Look(float frameTime);
    float FrameTime();

    InputSystem& input_;
    std::vector<KeyEvent> pending_;
    std::array<std::set<Holder>, static_cast<size_t>(KeyCode::Count)> holders_;
    std::set<SDL_Scancode> movementKeys_;
    Vector2 mouseLook_{0, 0};
    std::map<SDL_JoystickID, Pad> pads_;
    TouchControls touch_;
    std::optional<Vector2> pointer_;
    Vector2 windowSize_{kPointerWidth, kPointerHeight};
    bool padsStarted_ = false;
    double lastPoll_ = 0;
};

}  // namespace engine
