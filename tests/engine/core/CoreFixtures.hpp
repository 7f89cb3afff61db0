#pragma once
// Small components shared by the engine core tests: a probe that writes its lifecycle calls to a
// journal, and a scene system that does the same for its frame hooks.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {

using Journal = std::vector<std::string>;

// Entries read "tag:Hook"; the optional actions let a test do something inside a phase.
class Probe : public engine::Cloneable<Probe> {
public:
    using Action = std::function<void(Probe&)>;

    Probe(Journal* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}

    Journal* journal;
    std::string tag;
    Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Hook("Start", onStart); }
    void FixedUpdate() override { Hook("FixedUpdate", onFixedUpdate); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

    void Note(std::string_view what) {
        if (journal) journal->push_back(tag + ":" + std::string(what));
    }

private:
    void Hook(std::string_view what, const Action& action) {
        Note(what);
        if (action) action(*this);
    }
};

// Records the system hooks of the frame.
class ProbeSystem : public engine::SceneSystem {
public:
    explicit ProbeSystem(engine::Scene&) {}
    Journal* journal = nullptr;
    void PhysicsStep(float) override { Note("PhysicsStep"); }
    void AfterLateUpdate(float) override { Note("AfterLateUpdate"); }

private:
    void Note(std::string_view what) {
        if (journal) journal->push_back("system:" + std::string(what));
    }
};

// One physics step in every frame of the harness, so each frame's journal reads alike.
inline engine::EngineConfig OneStepPerFrame() {
    engine::EngineConfig config;
    config.fixedDeltaTime = Sim::kFrame;
    return config;
}

// Entries of the journal that start with the prefix, in order.
inline Journal Filtered(const Journal& journal, std::string_view prefix) {
    Journal out;
    for (const auto& e : journal)
        if (std::string_view(e).starts_with(prefix)) out.push_back(e);
    return out;
}

}  // namespace rudire::test
