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
// A fixed-step run this far behind the wall clock has stalled rather than drawn slowly.
constexpr std::chrono::duration<float> kLongestCatchUp(0.5f);
// A fixed-step run that cannot keep pace even undrawn still shows a picture this often.
constexpr std::chrono::duration<float> kLongestUndrawn(0.5f);
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options) {
    engine::WindowConfig config;
    // A screenshot run steps at the fixed frame time as fast as it can.
    config.vsync = options.screenshot.empty();
    // A window nobody can see is good for a screenshot only.
    config.needsDisplay = options.screenshot.empty();
    try {
        return std::make_unique<GameWindow>(options, config);
    } catch (const std::runtime_error& e) {
        std::cerr << "rudire: no window (" << e.what() << ")\n";
        return nullptr;
    }
}

GameWindow::GameWindow(const Options& options, const engine::WindowConfig& config)
    : options_(options), window_(config) {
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
    // A screenshot or a replay shows what the script or the bot did, whatever the desk's mouse
    // does meanwhile.
    if (!options_.screenshot.empty() || Scripted(options_)) return;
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
    if (FixedStep(options_)) {
        // A screenshot is due as soon as the frames can get there.
        if (options_.screenshot.empty()) KeepPace(fixed);
        return fixed;
    }
    const Clock::time_point now = Clock::now();
    const float elapsed =
        lastFrame_ ? std::chrono::duration<float>(now - *lastFrame_).count() : fixed;
    lastFrame_ = now;
    return std::clamp(elapsed, 0.0f, kLongestFrame);
}

// A fixed-step run that someone watches or plays keeps to the wall clock, whatever the display's
// rate: each frame waits for its time. A late frame is stepped but not drawn (drawing is what
// costs), so that on a slow machine the night keeps its pace and its sound stays in time with
// it; one is still drawn now and then, however late. A run that stalled starts afresh rather
// than rushing to catch up.
void GameWindow::KeepPace(float frameTime) {
    const Clock::time_point now = Clock::now();
    if (!due_ || now - *due_ > kLongestCatchUp) due_ = now;
    const bool late = now - *due_ > std::chrono::duration<float>(frameTime);
    drawThisFrame_ = !late || !lastDrawn_ || now - *lastDrawn_ > kLongestUndrawn;
    if (drawThisFrame_) lastDrawn_ = now;
    std::this_thread::sleep_until(*due_);
    *due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(frameTime));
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
