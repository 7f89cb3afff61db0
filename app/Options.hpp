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

// A run is at most this many frames (19 days at 60 frames a second), and every time on the
// command line or in an input script at most kMaxSeconds.
inline constexpr long kMaxFrames = 100'000'000;
inline constexpr double kMaxSeconds = 1'000'000;
inline constexpr double kMinFrameTime = 0.0001;
inline constexpr double kMaxFrameTime = 1;

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    // Unset: the engine's own default seed.
    std::optional<uint32_t> seed;
    std::filesystem::path input;
    std::filesystem::path trace;
    // Write what the night received as an input script to this file.
    std::filesystem::path record;
    int traceEvery = 1;
    std::optional<std::filesystem::path> dataDir;
    // Write the frame that starts at screenshotAt seconds to this PNG file, then stop.
    std::filesystem::path screenshot;
    std::optional<double> screenshotAt;
    // The bot plays the night to this end.
    bool autoplay = false;
    // Random but legal input, every frame watched for what must always hold.
    bool monkey = false;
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

// A run without a window that nobody can end: the title would wait for ever.
inline constexpr std::string_view kUnboundedHeadless =
    "without a window the game needs --autoplay, --input, --frames or --seconds to end";

// The run ends by itself: the bot's night, an input script, or a frame or time limit.
bool Bounded(const Options& o);

// The input comes from a script, the bot or the monkey, not from the desk's devices.
bool Scripted(const Options& o);

// The run steps at the fixed frame time even in a window, so that it can be shot or replayed
// the same every time: a screenshot, scripted input or a recording.
bool FixedStep(const Options& o);

// Parses the arguments after the program name; throws UsageError.
Options ParseOptions(const std::vector<std::string_view>& args);

std::string UsageText();
std::string VersionText();

}  // namespace rudire::app
