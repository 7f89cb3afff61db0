#include "app/Runner.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/Autoplay.hpp"
#include "app/GameWindow.hpp"
#include "app/InputRecorder.hpp"
#include "app/InputScript.hpp"
#include "app/Monkey.hpp"
#include "app/SoakWatch.hpp"
#include "app/Trace.hpp"
#include "content/BootScene.hpp"
#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "game/core/SavedData.hpp"

namespace rudire::app {

namespace {

constexpr int kBootScene = 0;
constexpr int kMainScene = 1;
// A bot that has not ended its night within an hour of game time is stuck.
constexpr double kAutoplaySeconds = 3600;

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
    engine::Application::SetUnsaved({});
    return true;
}

bool OpenOutput(const std::filesystem::path& path, std::string_view what, std::ofstream& file) {
    if (path.empty()) return true;
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file) std::cerr << "rudire: cannot write the " << what << " " << path << '\n';
    return file.is_open();
}

// A write that failed on the way (a full disk) shows only in the stream's state.
bool Written(const std::filesystem::path& path, std::string_view what, std::ofstream& file) {
    if (!file.is_open()) return true;
    file.flush();
    if (file) return true;
    std::cerr << "rudire: the " << what << " " << path
              << " could not be written in full (is the disk full?)\n";
    return false;
}

}  // namespace

// Seconds win over frames: 2 seconds at a frame time of 0.02 give a limit of 100 steps. The bot's
// cap applies only when neither is given, 216000 steps at 1/60. An empty result means no limit.
std::optional<long> Runner::FrameLimit() const {
    if (options_.seconds) return std::lround(*options_.seconds / options_.frameTime);
    if (options_.autoplay && !options_.frames)
        return std::lround(kAutoplaySeconds / options_.frameTime);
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

// The command line that replays a recording: the same seed and, to the last bit, the same frame
// time; the frame count comes at the end of the file.
std::string Runner::RecordHeader() const {
    std::string replay = "rudire --input FILE --seed " +
                         std::to_string(options_.seed.value_or(engine::EngineConfig{}.seed));
    if (options_.frameTime != Options{}.frameTime) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, options_.frameTime).ptr;
        replay += " --frame-time " + std::string(text, end);
    }
    const std::string version = VersionText();
    return "# " + version.substr(0, version.find('\n')) + ": the input of a night, recorded\n" +
           "# replay: " + replay + " --frames N, N as on the last line\n";
}

int Runner::Play(std::vector<InputEvent> events, Outputs& outputs) const {
    InputScript script(std::move(events));
    engine::EngineConfig config;
    if (options_.seed) config.seed = *options_.seed;
    engine::Engine engine(config);
    engine.input().AddSource(script);
    std::optional<Autoplay> bot;
    if (options_.autoplay) {
        bot.emplace(engine,
                    AutoplayPlan{.outcome = options_.outcome, .skipIntro = options_.skipIntro},
                    std::cout);
        engine.input().AddSource(*bot);
    }
    std::optional<Monkey> monkey;
    std::optional<SoakWatch> watch;
    if (options_.monkey) {
        monkey.emplace(engine, options_.seed.value_or(config.seed));
        engine.input().AddSource(*monkey);
        watch.emplace(engine, kMainScene);
    }
    // Made before the first load, so the trace sees the load's log lines and sequences.
    std::optional<Trace> trace;
    if (outputs.trace.is_open()) trace.emplace(engine, outputs.trace, options_.traceEvery);
    RegisterScenes(engine);
    // Made after the engine, so that its input devices leave the engine before it goes.
    std::unique_ptr<GameWindow> window;
    if (!options_.headless) {
        window = GameWindow::Open(options_);
        // A screenshot without a picture is a failed run; a game without one still plays.
        if (!window && !options_.screenshot.empty()) return 1;
        if (!window && !Bounded(options_)) {
            std::cerr << "rudire: nobody can play here; give --autoplay to watch the bot play a "
                         "night, or --input, --frames or --seconds\n";
            return 2;
        }
        if (!window) std::cerr << "rudire: running headless\n";
    }
    if (window) window->Attach(engine);
    // Last, so that it sees what every device and script gave the frame.
    std::optional<InputRecorder> recorder;
    if (outputs.record.is_open()) {
        recorder.emplace(outputs.record, RecordHeader());
        engine.input().AddSource(*recorder);
    }
    engine.LoadSceneNow(kBootScene);
    const std::optional<long> limit = FrameLimit();
    const auto frameTime = static_cast<float>(options_.frameTime);
    const auto wallStart = std::chrono::steady_clock::now();
    long n = 0;
    for (; (!limit || n < *limit) && !engine::Application::quitRequested() &&
           !(bot && bot->done()) && outputs.good();
         ++n) {
        engine.Step(window ? window->BeginFrame(engine) : frameTime);
        if (window && !window->EndFrame(n)) break;
    }
    if (recorder) outputs.record << "# " << engine.frameCount() << " frames\n";
    // A screenshot ends the run at its frame, wherever the bot has got to.
    if (window && !options_.screenshot.empty()) return window->Finish();
    if (bot) {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        return AutoplayVerdict(*bot, options_.outcome, n, wall.count(), std::cout);
    }
    if (watch) return watch->Verdict(SavedDataPath(), std::cout);
    return window ? window->Finish() : 0;
}

int Runner::Run() {
    std::vector<InputEvent> events;
    if (!ReadInput(events)) return 2;
    const auto folder =
        options_.dataDir ? options_.dataDir : engine::Application::DefaultDataPath();
    if (!folder) {
        std::cerr << "rudire: no data folder: neither XDG_DATA_HOME nor HOME is an absolute "
                     "path; set one of them or give --data-dir\n";
        return 1;
    }
    if (!PrepareDataFolder(*folder)) return 1;
    Outputs outputs;
    if (!OpenOutput(options_.trace, "trace", outputs.trace)) return 1;
    if (!OpenOutput(options_.record, "recording", outputs.record)) return 1;
    engine::Debug::SetFile(*folder / "rudire.log");
    int code = Play(std::move(events), outputs);
    engine::Debug::SetFile({});
    const bool written = Written(options_.trace, "trace", outputs.trace) &
                         Written(options_.record, "recording", outputs.record);
    const std::string& unsaved = engine::Application::unsaved();
    if (!unsaved.empty()) std::cerr << "rudire: the settings are not saved: " << unsaved << '\n';
    if (code == 0 && (!written || !unsaved.empty())) code = 1;
    return code;
}

}  // namespace rudire::app
