// Frames per second of the night's first picture (the title over the hallway) at 1280x720, per
// quality level: a whole frame, the game's step and the drawing, finished on the GL side. Needs
// a display (CI: xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, Mesa's software renderer).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/gl/GlRenderer.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The title has faded in over the hallway by then.
constexpr int kWarmUpFrames = 6 * 60;

void BM_FrameAt720p(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    try {
        window = std::make_unique<engine::Window>(engine::WindowConfig{.vsync = false});
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine::GlRenderer renderer;
    // The hub loads the settings file; the player's own stays untouched.
    engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                               "rudire-render-bench");
    engine::Debug::SetEchoToStderr(false);
    engine::Engine e;
    e.RegisterScene(1, rudire::content::BuildMainScene);
    e.LoadSceneNow(1);
    for (int i = 0; i < kWarmUpFrames; ++i)
        e.Step(kFrame);
    const int level = static_cast<int>(state.range(0));
    e.render = [&](engine::Scene& scene) { renderer.Render(scene, kWidth, kHeight, level); };
    for (auto _ : state) {
        e.Step(kFrame);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(e.qualityNames().at(static_cast<size_t>(level)));
    engine::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_FrameAt720p)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
