#pragma once
// The run's trace: JSON lines, each with "f" (frame count), "t" (unscaled seconds at the start of
// frame f) and a "type": state, log, seq, sound, scene, ui and puzzle.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "app/JsonLine.hpp"

namespace engine {
class Engine;
class Component;
}  // namespace engine

namespace rudire::app {

class Trace {
public:
    // Hooks into the engine, the log and the audio play log until destroyed. A state line is
    // written after every `every`th frame.
    Trace(engine::Engine& engine, std::ostream& out, int every = 1);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    JsonLine Begin(std::string_view type) const;
    void Emit(const JsonLine& line);
    void AfterFrame();
    void SequenceChanged(const engine::Component& owner, std::string_view name, bool started);
    void PuzzleAccepted();
    void WidgetsMayHaveChanged();

    engine::Engine& engine_;
    std::ostream& out_;
    int every_;
    double frameStart_;
    // The shown widgets as last reported; none at first.
    std::string widgets_;
    int logListener_;
    int soundListener_;
    // The engine's hook lists cannot drop an entry; ours stop acting once this is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rudire::app
