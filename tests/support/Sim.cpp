/*
 * Runs an engine frame by frame for tests, feeding it scripted input and copying its log messages
 * into logs. The constructor hooks both up, and Build loads the scene that later steps run.
 */
#include "tests/support/Sim.hpp"

#include <algorithm>
#include <cmath>

namespace rudire::test {

Sim::Sim(engine::EngineConfig config) : engine(std::move(config)) {
    engine.input().AddSource(input);
    engine::Debug::SetEchoToStderr(false);
    listener_ = engine::Debug::AddListener(
        [this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
}

Sim::~Sim() {
    // The listener captures this, so it has to go before logs is destroyed.
    engine::Debug::RemoveListener(listener_);
    engine::Debug::SetEchoToStderr(true);
}

void Sim::Build(std::function<void(engine::Scene&)> builder) {
    engine.RegisterScene(0, std::move(builder));
    engine.LoadSceneNow(0);
}

void Sim::Axis(std::string_view name, float value) {
    if (auto axis = engine::AxisFromName(name)) input.SetAxis(*axis, value);
}

void Sim::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

// Rounded, since dividing by an inexact 1/60 may fall just short of a whole count.
void Sim::RunSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

bool Sim::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before stepping, so a condition that already holds costs no frame.
        if (condition()) return true;
        Step();
    }
    return condition();
}

bool Sim::Logged(std::string_view message) const { return CountLogged(message) > 0; }

int Sim::CountLogged(std::string_view message) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), message));
}

}  // namespace rudire::test
