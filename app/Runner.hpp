#pragma once
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "app/InputScript.hpp"
#include "app/Options.hpp"

namespace rudire::app {

// One run of the game from the command line: builds the engine and the scenes, plays the input
// script, writes the trace and steps frames until the limit or until the game quits.
class Runner {
public:
    explicit Runner(Options options) : options_(std::move(options)) {}

    // The process exit code: 0 after a clean run, 1 when the data folder or the trace cannot be
    // written, 2 for an unreadable input script.
    int Run();

private:
    std::optional<long> FrameLimit() const;
    bool ReadInput(std::vector<InputEvent>& events) const;
    bool OpenTrace(std::ofstream& file) const;
    // Returns the exit code.
    int Play(std::vector<InputEvent> events, std::ostream* traceOut) const;

    Options options_;
};

}  // namespace rudire::app
