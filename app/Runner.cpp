#include "app/Runner.hpp"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/InputScript.hpp"
#include "app/Trace.hpp"
#include "content/BootScene.hpp"
#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"

namespace rudire::app {

namespace {

constexpr int kBootScene = 0;
constexpr int kMainScene = 1;

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kBootScene, content::BuildBootScene);
    engine.RegisterScene(kMainScene, content::BuildMainScene);
}

bool PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "rudire: cannot create the data folder " << folder << ": " << ec.message()
                  << '\n';
        return false;
    }
    engine::Application::SetPersistentDataPath(folder);
    engine::Application::ResetQuit();
    return true;
}

}  // namespace

std::optional<long> Runner::FrameLimit() const {
    if (options_.seconds) return std::lround(*options_.seconds / options_.frameTime);
    return options_.frames;
}

bool Runner::ReadInput(std::vector<InputEvent>& events) const {
    if (options_.input.empty()) return true;
    try {
        events = LoadInputScript(options_.input);
        return true;
    } catch (const InputScriptError& e) {
        std::cerr << "rudire: " << e.what() << '\n';
        return false;
    }
}

bool Runner::OpenTrace(std::ofstream& file) const {
    if (options_.trace.empty()) return true;
    file.open(options_.trace, std::ios::out | std::ios::trunc);
    if (!file) std::cerr << "rudire: cannot write the trace " << options_.trace << '\n';
    return file.is_open();
}

void Runner::Play(std::vector<InputEvent> events, std::ostream* traceOut) const {
    InputScript script(std::move(events));
    engine::EngineConfig config;
    if (options_.seed) config.seed = *options_.seed;
    engine::Engine engine(config);
    engine.input().AddSource(script);
    // Made before the first load, so the trace sees the load's log lines and sequences.
    std::optional<Trace> trace;
    if (traceOut) trace.emplace(engine, *traceOut, options_.traceEvery);
    RegisterScenes(engine);
    engine.LoadSceneNow(kBootScene);
    const std::optional<long> limit = FrameLimit();
    const auto frameTime = static_cast<float>(options_.frameTime);
    for (long n = 0; (!limit || n < *limit) && !engine::Application::quitRequested(); ++n) {
        engine.Step(frameTime);
    }
}

int Runner::Run() {
    if (!options_.headless) {
        std::cerr << "rudire: this build has no window yet; running headless\n";
    }
    std::vector<InputEvent> events;
    if (!ReadInput(events)) return 2;
    const auto folder = options_.dataDir.value_or(engine::Application::DefaultDataPath());
    if (!PrepareDataFolder(folder)) return 1;
    std::ofstream traceFile;
    if (!OpenTrace(traceFile)) return 1;
    engine::Debug::SetFile(folder / "rudire.log");
    Play(std::move(events), traceFile.is_open() ? &traceFile : nullptr);
    engine::Debug::SetFile({});
    return 0;
}

}  // namespace rudire::app
