/*
 * Feeds lists of words to the command-line parser and checks what comes back: the defaults, a set
 * of accepted lines and a set of refused ones. The parser either returns its options or throws a
 * UsageError whose text tells the player what is wrong. Both tables go through the same helper,
 * which only lends the parser views of the words in the table. A last test holds the usage text to
 * the list of options.
 */
#include "app/Options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rudire::app {
namespace {

// The views point into the caller's strings, so the words must outlive the result. The tables
// below do, as they live until their test ends.
std::vector<std::string_view> Args(const std::vector<std::string>& words) {
    return {words.begin(), words.end()};
}

TEST(Options, DefaultsWithoutArguments) {
    const Options o = ParseOptions({});
    EXPECT_FALSE(o.headless);
    // A limit, seed, data folder or screenshot time that was not given reads as false, while the
    // file names further down are plain empty text.
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seconds);
    EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 60.0);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.input.empty());
    EXPECT_TRUE(o.trace.empty());
    // With a trace on, this means a state line for every frame.
    EXPECT_EQ(o.traceEvery, 1);
    EXPECT_FALSE(o.dataDir);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_FALSE(o.screenshotAt);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

// An accepted line with a check on what it sets. The check looks only at the fields its row is
// about and ignores the rest.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const Options&)> holds;
};

TEST(Options, ReadsEveryOption) {
    // Some rows carry extra options only because the line would be refused without them:
    // --headless needs something that ends the run, and --trace-every needs --trace. Others sit
    // right on a limit: 10000 seconds at 0.0001 a frame is exactly 100000000 frames, the most
    // allowed. Numbers are compared exactly, so text such as 0.02 must be read as the same double
    // the compiler makes of the literal.
    const std::vector<GoodCase> cases{
        {{"--headless", "--frames", "1"}, [](const Options& o) { return o.headless; }},
        {{"--headless", "--input", "i.txt"}, [](const Options& o) { return o.headless; }},
        {{"--record", "r.txt"}, [](const Options& o) { return o.record == "r.txt"; }},
        {{"--monkey", "--seconds", "60"}, [](const Options& o) { return o.monkey; }},
        {{"--frames", "100000000"}, [](const Options& o) { return o.frames == 100000000; }},
        {{"--frame-time", "1", "--seconds", "1000000"},
         [](const Options& o) { return o.frameTime == 1 && o.seconds == 1e6; }},
        {{"--frame-time", "0.0001", "--seconds", "10000"},
         [](const Options& o) { return o.frameTime == 0.0001; }},
        {{"--trace", "t", "--trace-every", "100000000"},
         [](const Options& o) { return o.traceEvery == 100000000; }},
        {{"--frames", "120"}, [](const Options& o) { return o.frames == 120; }},
        {{"--frames", "0"}, [](const Options& o) { return o.frames == 0; }},
        {{"--seconds", "5"}, [](const Options& o) { return o.seconds == 5.0; }},
        {{"--seconds", "2.5"}, [](const Options& o) { return o.seconds == 2.5; }},
        {{"--frame-time", "0.02"}, [](const Options& o) { return o.frameTime == 0.02; }},
        {{"--seed", "0"}, [](const Options& o) { return o.seed == 0u; }},
        {{"--seed", "4294967295"}, [](const Options& o) { return o.seed == 4294967295u; }},
        {{"--input", "night.txt"}, [](const Options& o) { return o.input == "night.txt"; }},
        {{"--trace", "t.jsonl"}, [](const Options& o) { return o.trace == "t.jsonl"; }},
        {{"--trace", "t", "--trace-every", "30"},
         [](const Options& o) { return o.traceEvery == 30; }},
        {{"--data-dir", "/tmp/x"}, [](const Options& o) { return o.dataDir == "/tmp/x"; }},
        {{"--screenshot", "t.png", "--at", "2.5"},
         [](const Options& o) { return o.screenshot == "t.png" && o.screenshotAt == 2.5; }},
        {{"--at", "0", "--screenshot", "t.png", "--input", "i.txt"},
         [](const Options& o) { return o.screenshotAt == 0.0 && o.input == "i.txt"; }},
        {{"--headless", "--autoplay"},
         [](const Options& o) {
             // With --autoplay alone, the bot plays for the ending and sits through the intro.
             return o.autoplay && o.outcome == Outcome::Ending && !o.skipIntro;
         }},
        {{"--headless", "--autoplay", "--outcome", "caught", "--skip-intro"},
         [](const Options& o) { return o.outcome == Outcome::Caught && o.skipIntro; }},
        {{"--outcome", "timeover", "--autoplay", "--headless"},
         [](const Options& o) { return o.outcome == Outcome::TimeOver; }},
        // The bot may also play in the window, and be photographed there.
        {{"--autoplay", "--screenshot", "t.png", "--at", "90"},
         [](const Options& o) { return o.autoplay && !o.headless && o.screenshot == "t.png"; }},
        {{"--help"}, [](const Options& o) { return o.help; }},
        {{"--version"}, [](const Options& o) { return o.version; }},
        {{"--headless", "--seconds", "5", "--data-dir", "d", "--trace", "d/t.jsonl"},
         [](const Options& o) {
             // Options given together must all be kept, and the trace path stays as typed: it is
             // not placed under the data folder a second time.
             return o.headless && o.seconds == 5.0 && o.dataDir == "d" && o.trace == "d/t.jsonl";
         }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Nothing here catches a UsageError, so the first row to be refused ends the test and the
        // rows after it are not tried.
        EXPECT_TRUE(c.holds(ParseOptions(Args(c.args))));
    }
}

struct BadCase {
    std::vector<std::string> args;
    // A part of the expected text, enough to show that the line was refused for the right reason
    // and not for some other mistake in it.
    std::string message;
};

TEST(Options, RejectsBadArgumentsWithAClearMessage) {
    // Rows are written so that only the fault in question can stop them: the bad outcome 'win'
    // comes with --autoplay, or the missing --autoplay could be reported instead. Several values
    // are one past a limit, such as 4294967296 for the seed, where the table above accepts
    // 4294967295. Others are fine alone but not together: 100000 seconds and a frame time of
    // 0.0001 are each in range, yet they make 1000000000 frames, ten times the limit.
    const std::vector<BadCase> cases{
        {{"--noclip"}, "unknown option '--noclip'"},
        {{"-x"}, "unknown option '-x'"},
        {{"night.txt"}, "unexpected argument 'night.txt'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--input", ""}, "--input needs a value"},
        {{"--frames", "ten"}, "invalid value 'ten' for --frames"},
        {{"--frames", "-1"}, "invalid value '-1' for --frames"},
        {{"--frames", "1.5"}, "invalid value '1.5' for --frames"},
        {{"--frames", "12x"}, "invalid value '12x' for --frames"},
        {{"--seconds", "-2"}, "invalid value '-2' for --seconds"},
        {{"--seconds", "nan"}, "invalid value 'nan' for --seconds"},
        {{"--seconds", "inf"}, "invalid value 'inf' for --seconds"},
        {{"--frame-time", "0"}, "invalid value '0' for --frame-time: expected seconds > 0"},
        {{"--seed", "-1"}, "invalid value '-1' for --seed"},
        {{"--seed", "4294967296"}, "invalid value '4294967296' for --seed"},
        {{"--trace", "t", "--trace-every", "0"}, "invalid value '0' for --trace-every"},
        {{"--trace-every", "5"}, "--trace-every needs --trace"},
        {{"--frames", "10", "--seconds", "1"}, "--frames and --seconds cannot be combined"},
        {{"--headless", "--autoplay", "--outcome", "win"}, "invalid value 'win' for --outcome"},
        {{"--headless", "--outcome", "caught"}, "--outcome and --skip-intro need --autoplay"},
        {{"--headless", "--skip-intro"}, "--outcome and --skip-intro need --autoplay"},
        {{"--screenshot", "t.png"}, "--screenshot and --at go together"},
        {{"--at", "2"}, "--screenshot and --at go together"},
        {{"--screenshot", "t.png", "--at", "-1"}, "invalid value '-1' for --at"},
        {{"--screenshot", "t.png", "--at", "2", "--headless"},
         "cannot be combined with --headless"},
        {{"--screenshot", "t.png", "--at", "2", "--seconds", "3"},
         "cannot be combined with --frames or --seconds"},
        // Every number has a range, whatever type it is kept in.
        {{"--frames", "100000001"}, "expected a whole number from 0 to 100000000"},
        {{"--frames", "99999999999999999999"}, "invalid value '99999999999999999999' for --frames"},
        {{"--trace", "t", "--trace-every", "4294967296"},
         "invalid value '4294967296' for --trace-every: expected a whole number from 1 to"},
        {{"--trace", "t", "--trace-every", "2147483648"}, "invalid value '2147483648'"},
        {{"--seconds", "1e300"}, "for --seconds: expected seconds from 0 to 1e+06"},
        {{"--screenshot", "x.png", "--at", "1e300"}, "for --at: expected seconds from 0 to 1e+06"},
        {{"--frame-time", "1e300"}, "for --frame-time: expected seconds > 0, from 0.0001 to 1"},
        {{"--frame-time", "1e-300"}, "for --frame-time: expected seconds > 0, from 0.0001 to 1"},
        {{"--frame-time", "0.0001", "--seconds", "100000"},
         "--seconds 100000 at --frame-time 0.0001 is more than 100000000 frames"},
        {{"--frame-time", "0.0001", "--screenshot", "x.png", "--at", "20000"},
         "--at 20000 at --frame-time 0.0001 is more than 100000000 frames"},
        {{"--monkey", "--headless"}, "--monkey never stops by itself"},
        {{"--monkey", "--autoplay", "--frames", "9"}, "--monkey plays input of its own"},
        {{"--monkey", "--input", "i.txt", "--frames", "9"}, "cannot be combined with --autoplay"},
        // Headless, nothing would ever end the title.
        {{"--headless"}, "without a window the game needs --autoplay, --input, --frames or"},
        {{"--headless", "--trace", "t"}, "without a window the game needs"},
    };
    for (const BadCase& c : cases) {
        // Puts the whole command line into any failure message, since the rows have no names.
        SCOPED_TRACE(testing::PrintToString(c.args));
        try {
            ParseOptions(Args(c.args));
            // Reached only if the parser did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            // Only a UsageError counts as a proper refusal. An exception of another type, say one
            // from a number conversion, is not caught here and fails the test. The message is
            // searched for the expected part, so it may say more around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Options, UsageNamesEveryOption) {
    const std::string usage = UsageText();
    // This list is kept by hand: an option added to the parser is held to the usage text only once
    // its name is added here.
    for (const char* name :
         {"--headless", "--frames", "--seconds", "--frame-time", "--seed", "--input", "--trace",
          "--record", "--trace-every", "--data-dir", "--screenshot", "--at", "--autoplay",
          "--outcome", "--skip-intro", "--monkey", "--help", "--version"}) {
        // The name is streamed into the failure and the loop goes on, so one run shows every
        // option the text leaves out.
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace rudire::app
