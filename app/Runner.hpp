#pragma once
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/InputScript.hpp"
#include "app/Options.hpp"

namespace rudire::app {

// One run of the game from the command line: builds the engine and the scenes, plays the input
// script, writes the trace and steps frames until the limit or until the game quits.
class Runner {
public:
    explicit Runner(Options options) : options_(std::move(options)) {}

    // The process exit code: 0 after a clean run, 1 when the data folder, the settings, the
    // trace or the recording cannot be written, 2 for an unreadable input script or a run that
    // nobody could end, 3 when the bot's night did not end as asked or the monkey found something
    // broken.
    int Run();

private:
    // The run's files; the run stops once one of them cannot be written.
    struct Outputs {
        std::ofstream trace;
        std::ofstream record;
        bool good() const { return !trace.fail() && !record.fail(); }
    };

    std::optional<long> FrameLimit() const;
    bool ReadInput(std::vector<InputEvent>& events) const;
    std::string RecordHeader() const;
    // Returns the exit code.
    int Play(std::vector<InputEvent> events, Outputs& outputs) const;

    Options options_;
};

}  // namespace rudire::app
