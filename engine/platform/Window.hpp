#pragma once
// The game's window on SDL2: an OpenGL 3.3 core context, the full-screen state and the cursor
// lock the engine asks for, and the event pump that feeds the input devices.
#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "engine/core/Input.hpp"

namespace engine {

struct WindowConfig {
    std::string title = "Rudire";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullScreen = false;
    // Refuse to open where SDL falls back to a driver that draws nowhere visible (fine for a
    // screenshot, not for playing): checked before the GL driver loads.
    bool needsDisplay = false;
};

// How SDL holds the mouse for a lock state: locked hides it and reports relative motion,
// confined keeps it inside the window. An unfocused window holds nothing.
struct CursorGrab {
    bool relative = false;
    bool confined = false;
    friend bool operator==(const CursorGrab&, const CursorGrab&) = default;
};
CursorGrab GrabFor(CursorLockMode mode, bool focused);

class Window {
public:
    // Throws std::runtime_error when there is no display (that the config needs), or no GL 3.3
    // core context.
    explicit Window(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every event of the frame goes to the handler (the input devices) after the window has
    // seen it. A close request from the desktop is reported by closeRequested().
    using EventHandler = std::function<void(const SDL_Event&)>;
    EventHandler onEvent;
    void PumpEvents();
    bool closeRequested() const { return closeRequested_; }

    // Follows the engine's full-screen flag and cursor lock state; cheap when nothing changed.
    void Apply(bool fullScreen, CursorLockMode lockState);

    // Size of the picture in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    bool focused() const { return focused_; }
    bool fullScreen() const { return fullScreen_; }
    SDL_Window* handle() const { return window_; }

    void SwapBuffers();

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void ApplyGrab();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool fullScreen_ = false;
    CursorLockMode lockState_ = CursorLockMode::None;
    CursorGrab grab_;
};

}  // namespace engine
