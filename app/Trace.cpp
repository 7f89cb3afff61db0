/*
 * Turns engine events into JSON lines on one stream as they happen, with state and ui lines added
 * after a frame. The constructor installs hooks for the log, sounds, sequences, scene loads and
 * frame ends; they lead to Begin, which stamps frame and time, and Emit, which writes the line.
 * The engine and the stream are held by reference, so both must outlive the trace.
 */
#include "app/Trace.hpp"

#include "app/TraceState.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "game/core/MainControl.hpp"
#include "game/puzzle/RoomsMainScript.hpp"

namespace rudire::app {

namespace {
// The clue search writes this once, when it accepts a chain; the chain is final from then on.
constexpr std::string_view kChainAccepted = "TOTAL CALCULATIONS: ";
}  // namespace

Trace::Trace(engine::Engine& engine, std::ostream& out, int every)
    : engine_(engine), out_(out), every_(every), frameStart_(engine.unscaledTime()) {
    logListener_ = engine::Debug::AddListener([this](engine::LogLevel, std::string_view message) {
        Emit(Begin("log").String("msg", message));
        if (message.starts_with(kChainAccepted)) PuzzleAccepted();
    });
    soundListener_ = engine::AudioLog::AddListener([this](const engine::AudioPlay& play) {
        Emit(Begin("sound")
                 .String("clip", play.clip)
                 .Number("volume", play.volume)
                 .String("source", play.source));
    });
    // Unlike the listener lists this is a single slot, so an engine reports its sequences to one
    // trace at a time.
    engine.sequenceObserver = [this](const engine::Component& c, std::string_view name, bool on) {
        SequenceChanged(c, name, on);
    };
    // The hooks hold a weak pointer, so they do not keep the flag alive themselves; once the trace
    // is destroyed it expires and they return before touching this.
    std::weak_ptr<bool> alive = alive_;
    engine.sceneLoaded.push_back([this, alive](int index) {
        if (!alive.expired()) Emit(Begin("scene").Int("index", index));
    });
    engine.afterFrame.push_back([this, alive] {
        if (!alive.expired()) AfterFrame();
    });
}

Trace::~Trace() {
    engine::Debug::RemoveListener(logListener_);
    engine::AudioLog::RemoveListener(soundListener_);
    engine_.sequenceObserver = nullptr;
    out_.flush();
}

JsonLine Trace::Begin(std::string_view type) const {
    JsonLine line;
    line.Int("f", engine_.frameCount()).Seconds("t", frameStart_).String("type", type);
    return line;
}

void Trace::Emit(const JsonLine& line) {
    out_ << line.str() << '\n';
}

void Trace::AfterFrame() {
    // Moved on first, so the lines below and those of events up to the next call carry the new
    // time.
    frameStart_ = engine_.unscaledTime();
    if (engine_.frameCount() % every_ == 0) {
        JsonLine line = Begin("state");
        AddStateFields(line, engine_);
        Emit(line);
    }
    WidgetsMayHaveChanged();
    // Flushed every frame so a run that dies still leaves its trace.
    out_.flush();
}

void Trace::WidgetsMayHaveChanged() {
    const std::vector<JsonLine> widgets = ShownWidgets(engine_);
    std::string shown;
    for (const JsonLine& widget : widgets)
        shown += widget.str();
    // The stored text starts empty, so a screen without widgets writes nothing at first, but once
    // some were shown, their disappearance writes an empty list.
    if (shown == widgets_) return;
    widgets_ = std::move(shown);
    Emit(Begin("ui").Objects("widgets", widgets));
}

void Trace::PuzzleAccepted() {
    const MainControl* hub = MainControl::MCtrl.get();
    if (!hub || !hub->RMS) return;
    JsonLine line = Begin("puzzle");
    AddPuzzleFields(line, *hub->RMS);
    Emit(line);
}

void Trace::SequenceChanged(const engine::Component& owner, std::string_view name, bool started) {
    Emit(Begin("seq")
             .String("obj", owner.gameObject().name)
             .String("comp", owner.ClassName())
             .String("name", name)
             .String("op", started ? "start" : "stop"));
}

}  // namespace rudire::app
