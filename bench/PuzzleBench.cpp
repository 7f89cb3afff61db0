// The clue search, the one heavy computation of a night's start: one attempt, a whole search,
// and how many frames the search takes to accept a chain over many seeds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GuestRoom.hpp"
#include "content/MainScene.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/TimeScript.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"

namespace {

using engine::GameObject;
using rudire::RoomsMainScript;

constexpr int kRooms = 11;
constexpr float kRoomSpacing = 8;
constexpr float kFrame = 1.0f / 60;
// Far beyond any search seen; a search that long is a fault worth stopping on.
constexpr int kMaxFrames = 100000;

GameObject& Child(GameObject& parent, std::string name) {
    return parent.scene().CreateObject(std::move(name), &parent.transform());
}

engine::Text& TextTemplate(GameObject& parent, std::string name) {
    GameObject& go = Child(parent, std::move(name));
    go.SetActive(false);
    return go.AddComponent<engine::Text>();
}

// The gift box as its component looks into it: the bow is child 1, the note card child 3.
GameObject& GiftBox(engine::Scene& s, std::string name) {
    GameObject& gift = s.CreateObject(std::move(name));
    gift.SetActive(false);
    gift.AddComponent<engine::Animator>();
    for (const char* part : {"Wrapping", "Bow", "Lid", "NoteCard"})
        Child(gift, part);
    gift.transform().GetChild(1)->gameObject().AddComponent<engine::SkinnedMeshRenderer>();
    gift.AddComponent<rudire::GiftScript>();
    return gift;
}

// The main scene's core with the guest rooms, the puzzle component and what it copies.
void BuildPuzzleScene(engine::Scene& s) {
    rudire::content::BuildMainScene(s);
    auto& hub = *s.FindObjectOfType<rudire::MainControl>(true);
    auto& canvas = s.CreateObject("WorldSpaceCanvas").AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    hub.WSC = canvas;
    GameObject& templates = s.CreateObject("Templates");
    hub.DigitalClockTxtTemplate = TextTemplate(templates, "DigitalClockTxt");
    hub.DigitalClockTxtTemplate->gameObject().AddComponent<rudire::TimeScript>();
    hub.MicrowaveClockTxtTemplate = TextTemplate(templates, "MicrowaveClockTxt");
    hub.MicrowaveClockTxtTemplate->gameObject().AddComponent<rudire::TimeScript>();
    hub.NoteTxtTemplate = TextTemplate(templates, "NoteTxt");

    auto& rms = s.CreateObject("RoomsMain").AddComponent<RoomsMainScript>();
    rms.InitialClue = GiftBox(s, "InitialClue").GetComponent<rudire::GiftScript>();
    rms.PresentTemplate = GiftBox(s, "Present");
    rms.StaticTextures = rudire::content::MakeStaticTextures();
    for (int i = 0; i < kRooms; ++i)
        rms.AllRooms.emplace_back(&rudire::content::BuildGuestRoom(
            s, i, {kRoomSpacing * static_cast<float>(i), 0, 0}, 0));
}

bool Searching(engine::Engine& e, const RoomsMainScript& rms) {
    return e.scene().sequences().IsRunning(rms, "FailsafeThatProbablyDoesNotWork");
}

// A night whose first frame has run: the rooms are prepared and the first search is over.
class Night {
public:
    explicit Night(uint32_t seed) : engine_(engine::EngineConfig{.seed = seed}) {
        // The hub loads the settings file; the player's own stays untouched.
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                                   "rudire-puzzle-bench");
        engine::Debug::SetEchoToStderr(false);
        engine_.RegisterScene(1, BuildPuzzleScene);
        engine_.LoadSceneNow(1);
        rms_ = engine_.scene().FindObjectOfType<RoomsMainScript>();
        framesToAccept_ = StepWhileSearching();
    }

    // Frames stepped until no attempt is pending.
    int StepWhileSearching() {
        int frames = 0;
        do {
            engine_.Step(kFrame);
            ++frames;
        } while (Searching(engine_, *rms_) && frames < kMaxFrames);
        return frames;
    }

    engine::Engine& engine() { return engine_; }
    RoomsMainScript& rms() const { return *rms_; }
    int framesToAccept() const { return framesToAccept_; }

private:
    engine::Engine engine_;
    RoomsMainScript* rms_ = nullptr;
    int framesToAccept_ = 0;
};

// Attempts back to back as the search runs them between two frame ends, with the removal of
// the first gift's notes that the frame's end does; reported per attempt.
void BM_ClueAttempt(benchmark::State& state) {
    Night night(1);
    RoomsMainScript& rms = night.rms();
    engine::Scene& scene = night.engine().scene();
    int64_t attempts = 0;
    for (auto _ : state) {
        rms.CalculationsAttempts = 0;
        rms.StartSequence("SetClueOrder");
        // The waiting failsafe would go on searching; a batch ends here.
        const bool accepted = !Searching(night.engine(), rms);
        attempts += rms.CalculationsAttempts + (accepted ? 1 : 0);
        rms.StopSequence("FailsafeThatProbablyDoesNotWork");
        rms.StopSequence("SetClueOrder");
        // An accepted batch leaves its first note; the next search would remove it too, and
        // left alone they would pile up on the canvas over the run.
        if (rms.InitialClue->NoteTxt) engine::Destroy(rms.InitialClue->NoteTxt->gameObject());
        scene.RemoveDestroyed();
        scene.sequences().Compact();
    }
    state.counters["attempts"] = benchmark::Counter(static_cast<double>(attempts));
    state.counters["objects"] = static_cast<double>(scene.objects().size());
    state.counters["components"] = static_cast<double>(scene.componentCount());
    state.counters["per_attempt"] = benchmark::Counter(
        static_cast<double>(attempts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClueAttempt)->Unit(benchmark::kMicrosecond);

// A whole search from its start until a chain is accepted, frames included.
void BM_ClueSearch(benchmark::State& state) {
    Night night(2);
    RoomsMainScript& rms = night.rms();
    int64_t frames = 0, attempts = 0;
    for (auto _ : state) {
        rms.CalculationsAttempts = 0;
        rms.StartSequence("SetClueOrder");
        frames += night.StepWhileSearching();
        attempts += rms.CalculationsAttempts + 1;
    }
    const auto perSearch = benchmark::Counter::kAvgIterations;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), perSearch);
    state.counters["attempts"] = benchmark::Counter(static_cast<double>(attempts), perSearch);
}
BENCHMARK(BM_ClueSearch)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<int> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// Frames stepped from a search's start until it accepts a chain, the first included, over many
// seeds. The generator is reseeded on one night rather than a night built per seed: the search's
// draws alone decide the count, and building the house a thousand times would take minutes.
void BM_FramesToAcceptance(benchmark::State& state) {
    const int seeds = static_cast<int>(state.range(0));
    Night night(1);
    RoomsMainScript& rms = night.rms();
    std::vector<int> frames, attempts;
    for (auto _ : state) {
        frames.clear();
        attempts.clear();
        for (int seed = 1; seed <= seeds; ++seed) {
            night.engine().random().Seed(static_cast<uint32_t>(seed));
            rms.CalculationsAttempts = 0;
            rms.StartSequence("SetClueOrder");
            frames.push_back(night.StepWhileSearching());
            attempts.push_back(rms.CalculationsAttempts);
        }
    }
    state.counters["frames_median"] = Percentile(frames, 0.5);
    state.counters["frames_p99"] = Percentile(frames, 0.99);
    state.counters["frames_max"] = Percentile(frames, 1);
    state.counters["attempts_median"] = Percentile(attempts, 0.5);
    state.counters["attempts_p99"] = Percentile(attempts, 0.99);
}
BENCHMARK(BM_FramesToAcceptance)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
