/*
 * Times Engine::Step on three scenes: a thousand components that do nothing, a thousand that count
 * their updates deep in a hierarchy, and a hundred running sequences. Each benchmark registers and
 * loads its scene before the timed loop, so an iteration is one frame with a time step of a
 * sixtieth of a second.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"

namespace {

class Idle final : public engine::Cloneable<Idle> {};

class Counter final : public engine::Cloneable<Counter> {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Waiter final : public engine::Cloneable<Waiter> {
protected:
    // The name is ignored, so whatever StartSequence is given leads to Loop.
    engine::Sequence MakeSequence(std::string_view) override { return Loop(); }

private:
    engine::Sequence Loop() {
        // The loop has no exit, so the sequences keep running however many frames are timed.
        for (;;)
            co_await engine::NextFrame{};
    }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene(0, [](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i)
            s.CreateObject("idle").AddComponent<Idle>();
    });
    e.LoadSceneNow(0);
    for (auto _ : state)
        e.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithIdleComponents);

// The same number with an Update each, on objects three deep under a shared root.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene(0, [](engine::Scene& s) {
        auto& root = s.CreateObject("root");
        // 100 groups of 10 make 1000 counters, to match the idle scene.
        for (int i = 0; i < 100; ++i) {
            auto& group = s.CreateObject("group", &root.transform());
            for (int j = 0; j < 10; ++j)
                s.CreateObject("counter", &group.transform()).AddComponent<Counter>();
        }
    });
    e.LoadSceneNow(0);
    for (auto _ : state)
        e.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithUpdatingComponents);

void BM_FrameWithRunningSequences(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene(0, [](engine::Scene& s) {
        for (int i = 0; i < 100; ++i)
            s.CreateObject("waiter").AddComponent<Waiter>();
    });
    e.LoadSceneNow(0);
    for (auto* w : e.scene().FindObjectsOfType<Waiter>())
        w->StartSequence("Loop");
    for (auto _ : state)
        e.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithRunningSequences);

}  // namespace
