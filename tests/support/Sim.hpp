#pragma once
// Test harness: an engine at a fixed frame time with scripted input and a captured log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"

namespace rudire::test {

class Sim {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Sim(engine::EngineConfig config = {});
    ~Sim();
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // Registers the builder as scene 0 and loads it.
    void Build(std::function<void(engine::Scene&)> builder);
    engine::Scene& scene() { return engine.scene(); }

    void Hold(engine::KeyCode key) { input.Hold(key); }
    void Release(engine::KeyCode key) { input.Release(key); }
    void Tap(engine::KeyCode key) { input.Tap(key); }
    // Press now, release in the next frame: GetMouseButtonUp(0) holds in that next frame.
    void ReleaseMouse0() { input.Tap(engine::KeyCode::Mouse0); }
    void Axis(std::string_view name, float value);

    void Step(int frames = 1);
    void RunSeconds(float seconds);
    // Steps until the condition holds; false if it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    bool Logged(std::string_view message) const;
    int CountLogged(std::string_view message) const;

    engine::Engine engine;
    engine::ScriptedInput input;
    std::vector<std::string> logs;

private:
    int listener_;
};

}  // namespace rudire::test
