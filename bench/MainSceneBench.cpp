// The real main scene in free play: whole frames while Rudire walks, and the physics queries
// her controller makes, in the house as it stands once the intro has been skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/InputScript.hpp"
#include "content/BootScene.hpp"
#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
// Play, skip the intro, turn to the hallway and walk up it, open the first east room's door, walk
// in, run, turn and crouch back out.
constexpr const char* kWalk = R"(
7.0 pointer 640 382
7.0 click
9.0 tap X
12.6 axis MouseX 1
14.1 axis MouseX 0
14.2 axis Vertical 1
16.25 axis Vertical 0
16.3 axis MouseX 1
17.05 axis MouseX 0
17.2 axis Vertical 1
18.0 tap Mouse0
19.0 down LeftShift
21.5 up LeftShift
21.5 axis Vertical 0
22.0 axis MouseX 1
23.5 axis MouseX 0
23.5 down LeftControl
23.5 axis Vertical 1
29.0 up LeftControl
29.0 axis Vertical 0
)";
// Free play starts once the skipped intro has handed over control.
constexpr double kFreePlayFrom = 12.6;
constexpr double kFreePlayTo = 27;
// The hover ray's mask and length.
constexpr int kHoverMask = -579;
constexpr float kReach = 3;

// A night of the real game, its input the walk above.
class Walk {
public:
    Walk() : script_(rudire::app::ParseInputScript(kWalk, "walk")) {
        // The hub loads the settings file; the player's own stays untouched.
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                                   "rudire-main-scene-bench");
        engine::Debug::SetEchoToStderr(false);
        engine_.input().AddSource(script_);
        engine_.RegisterScene(0, rudire::content::BuildBootScene);
        engine_.RegisterScene(1, rudire::content::BuildMainScene);
        engine_.LoadSceneNow(0);
    }
    ~Walk() { engine::Debug::SetEchoToStderr(true); }

    void StepUntil(double seconds) {
        while (engine_.unscaledTime() < seconds)
            engine_.Step(kFrame);
    }
    engine::Engine& engine() { return engine_; }

private:
    engine::Engine engine_;
    rudire::app::InputScript script_;
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// Every frame of the walk's free play, timed one by one.
void BM_FreePlayFrame(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        Walk walk;
        walk.StepUntil(kFreePlayFrom);
        state.ResumeTiming();
        double total = 0;
        while (walk.engine().unscaledTime() < kFreePlayTo) {
            const auto start = std::chrono::steady_clock::now();
            walk.engine().Step(kFrame);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            frames.push_back(us);
            total += us;
        }
        state.SetIterationTime(total / 1e6);
    }
    double sum = 0;
    for (double us : frames)
        sum += us;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["mean_us"] = sum / static_cast<double>(frames.size());
    // On a busy machine a few frames that lost the processor move the mean, not the median.
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
}
BENCHMARK(BM_FreePlayFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Rudire in the hallway, walking, a few seconds into free play.
struct InTheHallway {
    InTheHallway() { walk.StepUntil(15); }
    engine::CharacterBody& body() { return *rudire::MainControl::MCtrl->ActiveController->CC; }
    engine::Transform& eye() { return engine::Camera::main()->transform(); }
    Walk walk;
};

void BM_MainSceneHoverRay(benchmark::State& state) {
    InTheHallway house;
    const engine::Vector3 origin = house.eye().position();
    const engine::Vector3 direction = house.eye().forward();
    engine::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::Physics::Raycast(origin, direction, kReach, kHoverMask, hit));
}
BENCHMARK(BM_MainSceneHoverRay);

void BM_MainScenePhysicsStep(benchmark::State& state) {
    InTheHallway house;
    auto& world = house.walk.engine().scene().System<engine::PhysicsWorld>();
    for (auto _ : state)
        world.PhysicsStep(0.02f);
}
BENCHMARK(BM_MainScenePhysicsStep);

// A walking step with the downward push, put back after each move.
void BM_MainSceneCharacterMove(benchmark::State& state) {
    InTheHallway house;
    engine::CharacterBody& body = house.body();
    const engine::Vector3 start = body.transform().localPosition;
    for (auto _ : state) {
        body.Move({0.05f, -0.2f, 0.05f});
        body.transform().localPosition = start;
    }
}
BENCHMARK(BM_MainSceneCharacterMove);

}  // namespace
