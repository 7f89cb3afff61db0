#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"

namespace {

class Idle final : public engine::Cloneable<Idle> {};

class Waiter final : public engine::Cloneable<Waiter> {
protected:
    engine::Sequence MakeSequence(std::string_view) override { return Loop(); }

private:
    engine::Sequence Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene(0, [](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) s.CreateObject("idle").AddComponent<Idle>();
    });
    e.LoadSceneNow(0);
    for (auto _ : state) e.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithIdleComponents);

void BM_FrameWithRunningSequences(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene(0, [](engine::Scene& s) {
        for (int i = 0; i < 100; ++i) s.CreateObject("waiter").AddComponent<Waiter>();
    });
    e.LoadSceneNow(0);
    for (auto* w : e.scene().FindObjectsOfType<Waiter>()) w->StartSequence("Loop");
    for (auto _ : state) e.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithRunningSequences);

}  // namespace
