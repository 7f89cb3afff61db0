/*
 * Turns the command line into an Options value and answers a few questions about it. ParseOptions
 * looks up the arguments in the table kSpecs, and the row it finds stores the value, for numbers
 * through a converter built on ParseNumber. Once the whole list is read, CheckCombination tests
 * the options against each other, since they may come in any order. A rejection at either stage
 * leaves as a UsageError, so no half-checked Options is returned.
 */
#include "app/Options.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>

namespace rudire::app {

namespace {

// The whole text must be one number: from_chars skips no leading blanks and takes no plus sign, so
// "12x", " 12", "+12" and an empty text give nullopt. A number out of range for T does too,
// through ec.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" as valid doubles. A nan would slip through the callers'
        // range checks, since each of their comparisons with it is false.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

[[noreturn]] void BadValue(std::string_view option, std::string_view value, std::string_view want) {
    throw UsageError("invalid value '" + std::string(value) + "' for " + std::string(option) +
                     ": expected " + std::string(want));
}

// Six significant digits, the stream's default: 0.0001 prints as it is, 1/60 as 0.0166667 and
// kMaxSeconds as 1e+06.
std::string Text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The upper bound also keeps the result small enough for the cast to int that --trace-every makes
// in kSpecs.
long WholeCount(std::string_view option, std::string_view value, long least) {
    auto n = ParseNumber<long>(value);
    if (!n || *n < least || *n > kMaxFrames) {
        BadValue(
            option, value,
            "a whole number from " + std::to_string(least) + " to " + std::to_string(kMaxFrames));
    }
    return *n;
}

double Seconds(std::string_view option, std::string_view value) {
    auto s = ParseNumber<double>(value);
    if (!s || *s < 0 || *s > kMaxSeconds) {
        BadValue(option, value, "seconds from 0 to " + Text(kMaxSeconds));
    }
    return *s;
}

double FrameTime(std::string_view option, std::string_view value) {
    auto s = ParseNumber<double>(value);
    if (!s || *s < kMinFrameTime || *s > kMaxFrameTime) {
        BadValue(option, value,
                 "seconds > 0, from " + Text(kMinFrameTime) + " to " + Text(kMaxFrameTime));
    }
    return *s;
}

uint32_t Seed(std::string_view option, std::string_view value) {
    auto n = ParseNumber<uint32_t>(value);
    // No range check is needed: from_chars itself refuses a minus sign and 4294967296 for an
    // unsigned 32-bit type.
    if (!n) BadValue(option, value, "a whole number from 0 to 4294967295");
    return *n;
}

Outcome NightEnd(std::string_view option, std::string_view value) {
    auto outcome = OutcomeFromName(value);
    if (!outcome) BadValue(option, value, "ending, caught or timeover");
    return *outcome;
}

struct OptionSpec {
    std::string_view name;
    bool takesValue;
    void (*apply)(Options&, std::string_view option, std::string_view value);
};

using Opt = std::string_view;

// A new option needs a row here and a line in UsageText, which is written by hand. An option given
// twice overwrites its field, so the last one counts.
constexpr OptionSpec kSpecs[] = {
    {"--headless", false, [](Options& o, Opt, Opt) { o.headless = true; }},
    {"--frames", true, [](Options& o, Opt opt, Opt v) { o.frames = WholeCount(opt, v, 0); }},
    {"--seconds", true, [](Options& o, Opt opt, Opt v) { o.seconds = Seconds(opt, v); }},
    {"--frame-time", true, [](Options& o, Opt opt, Opt v) { o.frameTime = FrameTime(opt, v); }},
    {"--seed", true, [](Options& o, Opt opt, Opt v) { o.seed = Seed(opt, v); }},
    {"--input", true, [](Options& o, Opt, Opt v) { o.input = v; }},
    {"--trace", true, [](Options& o, Opt, Opt v) { o.trace = v; }},
    {"--record", true, [](Options& o, Opt, Opt v) { o.record = v; }},
    {"--trace-every", true,
     [](Options& o, Opt opt, Opt v) { o.traceEvery = static_cast<int>(WholeCount(opt, v, 1)); }},
    {"--data-dir", true, [](Options& o, Opt, Opt v) { o.dataDir = v; }},
    {"--screenshot", true, [](Options& o, Opt, Opt v) { o.screenshot = v; }},
    {"--at", true, [](Options& o, Opt opt, Opt v) { o.screenshotAt = Seconds(opt, v); }},
    {"--autoplay", false, [](Options& o, Opt, Opt) { o.autoplay = true; }},
    {"--monkey", false, [](Options& o, Opt, Opt) { o.monkey = true; }},
    {"--outcome", true, [](Options& o, Opt opt, Opt v) { o.outcome = NightEnd(opt, v); }},
    {"--skip-intro", false, [](Options& o, Opt, Opt) { o.skipIntro = true; }},
    {"--help", false, [](Options& o, Opt, Opt) { o.help = true; }},
    {"--version", false, [](Options& o, Opt, Opt) { o.version = true; }},
};

// Matches the whole argument, so "--seed=5" is an unknown option; the value has to be the next
// argument. The reference points into kSpecs, which lives as long as the program.
const OptionSpec& FindSpec(std::string_view arg) {
    for (const OptionSpec& known : kSpecs)
        if (known.name == arg) return known;
    if (arg.starts_with("-")) throw UsageError("unknown option '" + std::string(arg) + "'");
    throw UsageError("unexpected argument '" + std::string(arg) + "'");
}

// Seconds that would take more frames than a run may have; they depend on the frame time, so
// they are checked once every option is read.
void CheckFrameCount(std::string_view option, std::optional<double> seconds, double frameTime) {
    // 1000000 seconds at 0.001 a frame are 1000000000 frames and are refused; at the default 1/60
    // they are 60000000 and pass.
    if (seconds && *seconds / frameTime > static_cast<double>(kMaxFrames)) {
        throw UsageError(std::string(option) + " " + Text(*seconds) + " at --frame-time " +
                         Text(frameTime) + " is more than " + std::to_string(kMaxFrames) +
                         " frames");
    }
}

void CheckCombination(const Options& o) {
    CheckFrameCount("--seconds", o.seconds, o.frameTime);
    CheckFrameCount("--at", o.screenshotAt, o.frameTime);
    if (o.frames && o.seconds) throw UsageError("--frames and --seconds cannot be combined");
    // Compared with the default, so an explicit --trace-every 1 passes without --trace.
    if (o.traceEvery != 1 && o.trace.empty()) throw UsageError("--trace-every needs --trace");
    if (!o.autoplay && (o.skipIntro || o.outcome != Outcome::Ending))
        throw UsageError("--outcome and --skip-intro need --autoplay");
    // Both sides are true when neither is given and false when both are, so they differ just when
    // one is missing. --at 0 counts as given, because the optional is set.
    if (o.screenshot.empty() != !o.screenshotAt)
        throw UsageError("--screenshot and --at go together");
    if (!o.screenshot.empty() && o.headless) {
        throw UsageError("--screenshot needs the window: it cannot be combined with --headless");
    }
    if (!o.screenshot.empty() && (o.frames || o.seconds)) {
        throw UsageError(
            "--screenshot ends the run: it cannot be combined with --frames or --seconds");
    }
    if (o.monkey && (o.autoplay || !o.input.empty()))
        throw UsageError(
            "--monkey plays input of its own: it cannot be combined with --autoplay or --input");
    if (o.monkey && !o.frames && !o.seconds)
        throw UsageError("--monkey never stops by itself: give --frames or --seconds");
    // Bounded leaves the monkey out, but the check above lets a monkey run through only with
    // --frames or --seconds, so it passes here.
    if (o.headless && !Bounded(o)) throw UsageError(std::string(kUnboundedHeadless));
}

}  // namespace

bool Bounded(const Options& o) {
    // The optionals are tested for being set, not for their value: --frames 0 is a limit too, and
    // ends the run before its first frame.
    return o.autoplay || !o.input.empty() || o.frames || o.seconds;
}

bool Scripted(const Options& o) {
    return !o.input.empty() || o.autoplay || o.monkey;
}

bool FixedStep(const Options& o) {
    return !o.screenshot.empty() || Scripted(o) || !o.record.empty();
}

Options ParseOptions(const std::vector<std::string_view>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionSpec& option = FindSpec(args[i]);
        std::string_view value;
        if (option.takesValue) {
            // An empty value counts as missing, so an empty path in Options can stand for an
            // option that was not given.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                throw UsageError(std::string(option.name) + " needs a value");
            }
            // Steps past the value, so the loop does not look it up as an option. It is taken
            // whatever it starts with: in "--at -1" the -1 gets to Seconds and is refused there as
            // out of range.
            value = args[++i];
        }
        option.apply(options, option.name, value);
    }
    CheckCombination(options);
    return options;
}

std::string UsageText() {
    return "Usage: rudire [options]\n"
           "  --headless         run without a window or audio device\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds (rounded to whole frames)\n"
           "  --frame-time S     seconds per frame (default 1/60)\n"
           "  --seed N           seed of the random generator, for a reproducible night\n"
           "  --input FILE       play the input script FILE\n"
           "  --trace FILE       write a JSON-lines trace to FILE\n"
           "  --trace-every N    write a state line every N frames (default 1)\n"
           "  --record FILE      write the input the night received as an input script\n"
           "  --data-dir DIR     keep the settings file and the log in DIR\n"
           "  --screenshot FILE  write the frame shown at --at to the PNG FILE, then stop\n"
           "  --at S             seconds since the first frame, for --screenshot\n"
           "  --autoplay         let the bot play a whole night\n"
           "  --monkey           play random input and check every frame (needs --frames or\n"
           "                     --seconds); the exit code is 3 when something broke\n"
           "  --outcome END      the night's end for the bot: ending, caught or timeover\n"
           "  --skip-intro       the bot skips the intro with X\n"
           "  --help             show this help\n"
           "  --version          show the version\n"
           "Without --frames or --seconds the game runs until it quits.\n"
           "Exit codes: 0 after a run, 1 when a file cannot be written or the game fails,\n"
           "2 for a bad command line or input script, 3 when the bot's night went wrong\n"
           "or the monkey found something broken.\n";
}

std::string VersionText() {
    return std::string("rudire ") + RUDIRE_VERSION + "\n";
}

}  // namespace rudire::app
