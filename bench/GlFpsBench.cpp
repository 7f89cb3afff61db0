// Frames per second of the real main scene at 1280x720 per quality level, seen in play from the
// foot of the hallway and from inside a lit guest room (each iteration draws one of the two and
// shows it in the window), and the window's start-up to the first title frame. Needs a display
// (CI: xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, Mesa's software renderer).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/StageMarks.hpp"

namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMainScene = 1;
// Where the title's play button sits in the pointer space of a 1280x720 screen.
constexpr engine::Vector2 kPlayButton{640, 382};
// Standing inside a guest room's entrance, looking in, in room space.
constexpr Vector3 kInsideTheDoor{-1.2f, 0, 1.2f};
constexpr int kRoom = 2;

struct Pose {
    Vector3 position;
    engine::Quaternion rotation;
};

// The main scene's night, its settings file in a folder of the benchmark's own.
class Night {
public:
    Night() {
        engine::Application::SetPersistentDataPath(
            (std::filesystem::temp_directory_path() / "rudire-fps-bench").string());
        engine::Debug::SetEchoToStderr(false);
        engine_.RegisterScene(kMainScene, rudire::content::BuildMainScene);
        engine_.input().AddSource(input_);
    }
    ~Night() { engine::Debug::SetEchoToStderr(true); }

    engine::Engine& engine() { return engine_; }

    // Through the title and the intro by the pointer, as the player does, to her first step.
    bool ReachPlay() {
        engine_.LoadSceneNow(kMainScene);
        if (!RunUntil([] { return Hub().DC->MainMenuOptions->activeInHierarchy(); })) return false;
        input_.Click(kPlayButton);
        for (int frame = 1; frame < 60 * 240; ++frame) {
            if (Hub().PlayerControl && !Hub().Cutscene) return true;
            if (frame % 45 == 0) input_.Tap(engine::KeyCode::Mouse0);
            engine_.Step(kFrame);
        }
        return false;
    }

    // The main camera's pose once she has stood there for the seconds given.
    Pose PoseAt(const Vector3& feet, float yaw, float pitch, float seconds) {
        rudire::ControllerMK& rudire = *Hub().ActiveController;
        engine::Transform& body = rudire.CC->transform();
        body.SetPosition(feet + Vector3{0, 1, 0});
        body.SetEulerAngles({0, yaw, 0});
        rudire.xValue = pitch;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            engine_.Step(kFrame);
        const engine::Transform& eye = engine::Camera::main()->transform();
        return {eye.position(), eye.rotation()};
    }

    // The hallway, then the guest room once its light has come on.
    std::array<Pose, 2> PlayViews() {
        const Pose hallway = PoseAt(rudire::house::kFootOfHallway, 0, 12, 1);
        const engine::Transform& room = Hub().RMS->AllRooms.at(kRoom)->transform();
        const Pose lit = PoseAt(room.TransformPoint(kInsideTheDoor), room.eulerAngles().y, 8, 2);
        return {hallway, lit};
    }

private:
    static rudire::MainControl& Hub() { return *rudire::MainControl::MCtrl; }

    template <typename Condition>
    bool RunUntil(Condition condition) {
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (condition()) return true;
            engine_.Step(kFrame);
        }
        return condition();
    }

    engine::Engine engine_;
    engine::ScriptedInput input_;
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<engine::Window> OpenWindow(benchmark::State& state) {
    try {
        return std::make_unique<engine::Window>(engine::WindowConfig{.vsync = false});
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// Only the drawing: the night stands still while the camera goes between the two views.
void GlFps(benchmark::State& state, int level) {
    const std::unique_ptr<engine::Window> window = OpenWindow(state);
    if (!window) return;
    engine::GlRenderer renderer;
    Night night;
    if (!night.ReachPlay()) {
        state.SkipWithError("the night did not reach play");
        return;
    }
    const std::array<Pose, 2> views = night.PlayViews();
    engine::Transform& eye = engine::Camera::main()->transform();
    engine::Scene& scene = night.engine().scene();
    size_t view = 0;
    double meshes = 0, cameras = 0;
    const double cpuBefore = ProcessSeconds();
    for (auto _ : state) {
        eye.SetPosition(views[view].position);
        eye.SetRotation(views[view].rotation);
        view = (view + 1) % views.size();
        renderer.Render(scene, kWidth, kHeight, level);
        window->SwapBuffers();
        glFinish();
        meshes += renderer.lastFrame().items;
        cameras += renderer.lastFrame().cameras;
    }
    // Per frame: the meshes drawn over all cameras, the cameras (the main one and mirrors), and
    // the processor time of all the process's threads, the software renderer's included, which
    // other work on the machine does not inflate as it does the frame rate.
    const auto frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["meshes"] = meshes / frames;
    state.counters["cameras"] = cameras / frames;
    state.counters["cpu_ms"] = (ProcessSeconds() - cpuBefore) * 1e3 / frames;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(night.engine().qualityNames().at(static_cast<size_t>(level)));
}

void BM_GlFps_Low(benchmark::State& state) {
    GlFps(state, 0);
}
void BM_GlFps_Medium(benchmark::State& state) {
    GlFps(state, 1);
}
void BM_GlFps_High(benchmark::State& state) {
    GlFps(state, 2);
}
BENCHMARK(BM_GlFps_Low)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GlFps_Medium)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GlFps_High)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the title's first frame shown: the window and its GL context, the renderer's
// shaders (Mesa's shader cache warm after the first run), the main scene and its first frame.
void BM_GlStartup(benchmark::State& state) {
    for (auto _ : state) {
        const std::unique_ptr<engine::Window> window = OpenWindow(state);
        if (!window) return;
        engine::GlRenderer renderer;
        Night night;
        night.engine().render = [&](engine::Scene& scene) {
            renderer.Render(scene, kWidth, kHeight, night.engine().qualityLevel());
        };
        night.engine().LoadSceneNow(kMainScene);
        night.engine().Step(kFrame);
        window->SwapBuffers();
        glFinish();
    }
    state.counters["ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
