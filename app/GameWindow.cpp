#include "app/GameWindow.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "app/Screenshot.hpp"
#include "engine/core/Application.hpp"
#include "engine/platform/TouchButton.hpp"

namespace rudire::app {

namespace {
// A stall (a dragged window, a debugger) counts as this much time, not as a leap.
constexpr float kLongestFrame = 0.1f;
// A scripted run that cannot keep pace even undrawn still shows a picture this often.
constexpr double kLongestUndrawn = 0.5;
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options) {
    engine::WindowConfig config;
    // A screenshot run steps at the fixed frame time as fast as it can.
    config.vsync = options.screenshot.empty();
    // A window nobody can see is good for a screenshot only.
    if (options.screenshot.empty() && !engine::Window::DisplayAvailable()) {
        std::cerr << "rudire: no window (no display to show it on)\n";
        return nullptr;
    }
    try {
        return std::make_unique<GameWindow>(options, config);
    } catch (const std::runtime_error& e) {
        std::cerr << "rudire: no window (" << e.what() << ")\n";
        return nullptr;
    }
}

GameWindow::GameWindow(const Options& options, const engine::WindowConfig& config)
    : options_(options),
      window_(config),
      scripted_(options.screenshot.empty() && (options.autoplay || !options.input.empty())) {
    if (options.screenshot.empty()) speakers_.emplace();
    // The first frame whose start is at or after the time, as input script events act.
    if (options.screenshotAt) {
        screenshotFrame_ =
            static_cast<long>(std::ceil(*options.screenshotAt / options.frameTime - 1e-9));
    }
}

void GameWindow::Attach(engine::Engine& engine) {
    engine.render = [this, &engine](engine::Scene& scene) {
        // Only the frame shot is drawn: the pictures before it leave nothing behind that it
        // shows, and a night's minute then takes seconds, not minutes.
        if (screenshotFrame_ && engine.frameCount() != *screenshotFrame_) return;
        if (!drawThisFrame_) return;
        renderer_.Render(
            scene, window_.drawableWidth(), window_.drawableHeight(), engine.qualityLevel(),
            devices_ ? devices_->touchControls().Shapes() : std::vector<engine::TouchShape>{});
    };
    if (speakers_) {
        engine::AudioLog::SetBackend(&*speakers_);
        engine.afterFrame.push_back([this, &engine] { speakers_->Update(engine.scene()); });
    }
    // A screenshot shows what the input script did, whatever the desk's mouse does meanwhile.
    if (screenshotFrame_) return;
    devices_ = std::make_unique<engine::SdlInput>(engine.input());
    devices_->OpenGamepads();
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.handle(), &width, &height);
    devices_->SetWindowSize(width, height);
    window_.onEvent = [this](const SDL_Event& event) { devices_->HandleEvent(event); };
}

float GameWindow::BeginFrame(engine::Engine& engine) {
    window_.PumpEvents();
    if (window_.closeRequested()) engine::Application::Quit();
    if (devices_) engine::TouchButton::OfferAll(engine.scene(), devices_->touchControls());
    window_.Apply(engine.fullScreen, engine.input().lockState);
    const auto fixed = static_cast<float>(options_.frameTime);
    if (screenshotFrame_) return fixed;
    if (!scripted_) return WallClockFrameTime();
    WaitForFrameStart();
    return fixed;
}

float GameWindow::WallClockFrameTime() {
    const Clock::time_point now = Clock::now();
    const auto fixed = static_cast<float>(options_.frameTime);
    const float elapsed =
        lastFrame_ ? std::chrono::duration<float>(now - *lastFrame_).count() : fixed;
    lastFrame_ = now;
    return std::clamp(elapsed, 0.0f, kLongestFrame);
}

// Frame n starts n frame times after the first, so that the night is heard and seen at its
// own pace. A frame that starts late is not drawn (drawing is what costs), so the frames catch
// up; one is still drawn now and then, however late.
void GameWindow::WaitForFrameStart() {
    const Clock::time_point now = Clock::now();
    if (!firstFrame_) firstFrame_ = now;
    const std::chrono::duration<double> since(options_.frameTime *
                                              static_cast<double>(framesBegun_++));
    const Clock::time_point start =
        *firstFrame_ + std::chrono::duration_cast<Clock::duration>(since);
    const bool late = now > start + std::chrono::duration<double>(options_.frameTime);
    drawThisFrame_ =
        !late || !lastDrawn_ || now - *lastDrawn_ > std::chrono::duration<double>(kLongestUndrawn);
    if (drawThisFrame_) lastDrawn_ = now;
    std::this_thread::sleep_until(start);
}

bool GameWindow::EndFrame(long frame) {
    if (screenshotFrame_ && frame == *screenshotFrame_) {
        TakeScreenshot();
        return false;
    }
    if (drawThisFrame_) window_.SwapBuffers();
    return true;
}

int GameWindow::Finish() const {
    if (!screenshotFrame_ || taken_) return 0;
    if (!failed_) std::cerr << "rudire: the run ended before the screenshot was due\n";
    return 1;
}

void GameWindow::TakeScreenshot() {
    std::string error;
    if (!SaveScreenshot(options_.screenshot, renderer_.ReadPixels(), renderer_.frameWidth(),
                        renderer_.frameHeight(), error)) {
        std::cerr << "rudire: cannot write the screenshot " << options_.screenshot << ": " << error
                  << '\n';
        failed_ = true;
        return;
    }
    taken_ = true;
}

}  // namespace rudire::app
