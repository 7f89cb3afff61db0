#pragma once
// The windowed run: the engine drawn into a window and heard from the speakers at the wall
// clock's pace, stepped by the time each frame took, or by the fixed frame time for a
// screenshot, a replay, the bot or a recording, so that each is the same every time.
#include <chrono>
#include <memory>
#include <optional>

#include "app/Options.hpp"
#include "engine/audio/OpenAlBackend.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/SdlInput.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/gl/GlRenderer.hpp"

namespace rudire::app {

class GameWindow {
public:
    // Nothing, after saying why on stderr, when there is no display to open a window on.
    static std::unique_ptr<GameWindow> Open(const Options& options);

    GameWindow(const Options& options, const engine::WindowConfig& config);

    // Phase 7 of the engine's frame draws into this window, the sound follows every frame, and
    // the keyboard, mouse, pads and touch screen join the engine's input. The engine must
    // outlive this window.
    void Attach(engine::Engine& engine);

    // Before a frame: the desktop's events, the engine's full-screen flag and cursor lock.
    // Returns the frame's time.
    float BeginFrame(engine::Engine& engine);
    // After frame number frame (0 first): the screenshot when due, then the picture shown.
    // False when the run should stop here.
    bool EndFrame(long frame);

    // The run's exit code as far as the window goes: 1 when a screenshot was asked for and not
    // written (the game quit before it was due, or the file could not be written).
    int Finish() const;
    engine::Window& window() { return window_; }

private:
    using Clock = std::chrono::steady_clock;
    void KeepPace(float frameTime);
    void TakeScreenshot();

    Options options_;
    engine::Window window_;
    engine::GlRenderer renderer_;
    std::unique_ptr<engine::SdlInput> devices_;
    // None for a screenshot: it runs faster than anyone could listen.
    std::optional<engine::OpenAlBackend> speakers_;
    std::optional<long> screenshotFrame_;
    std::optional<Clock::time_point> lastFrame_;
    // When the next fixed-step frame is due, and when one was last drawn.
    std::optional<Clock::time_point> due_;
    std::optional<Clock::time_point> lastDrawn_;
    bool drawThisFrame_ = true;
    bool taken_ = false;
    bool failed_ = false;
};

}  // namespace rudire::app
