#pragma once
// The command line of the rudire executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotOutcome.hpp"

namespace rudire::app {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    // Unset: the engine's own default seed.
    std::optional<uint32_t> seed;
    std::filesystem::path input;
    std::filesystem::path trace;
    int traceEvery = 1;
    std::optional<std::filesystem::path> dataDir;
    // Write the frame that starts at screenshotAt seconds to this PNG file, then stop.
    std::filesystem::path screenshot;
    std::optional<double> screenshotAt;
    // The bot plays the night to this end.
    bool autoplay = false;
    Outcome outcome = Outcome::Ending;
    bool skipIntro = false;
    bool help = false;
    bool version = false;
};

// A command line that cannot be run; the message names the offending argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name; throws UsageError.
Options ParseOptions(const std::vector<std::string_view>& args);

std::string UsageText();
std::string VersionText();

}  // namespace rudire::app
