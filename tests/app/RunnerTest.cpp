// Runs the real rudire binary, as a player's or a bot's command line would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/JsonShape.hpp"
#include "tests/support/TempFolder.hpp"

namespace rudire {
namespace {

namespace fs = std::filesystem;
using test::Json;

// A file that cannot be opened gives an empty string and no error, so callers that need the
// content must check for it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the very end does not add an empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RunnerBinary : public testing::Test {
protected:
    // Runs rudire with the arguments; stdout and stderr land in out_ and err_.
    // `env` sets variables for the run only, e.g. "SDL_VIDEODRIVER=dummy ".
    // A run that hangs is stopped after a minute and counts as exit code 124.
    int Run(const std::string& args, const std::string& env = "") {
        const std::string command = env + "timeout -k 5 60 " + std::string(RUDIRE_BINARY) + " " +
                                    args + " >" + (dir_ / "out").string() + " 2>" +
                                    (dir_ / "err").string() + " </dev/null";
        const int status = std::system(command.c_str());
        out_ = ReadFile(dir_ / "out");
        err_ = ReadFile(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs of one test that use this share a data folder, which is how a second start finds the
    // settings of the first.
    std::string DataArgs() const { return "--headless --data-dir " + (dir_ / "data").string(); }

    test::TempFolder dir_;
    std::string out_;
    std::string err_;
};

TEST_F(RunnerBinary, HelpAndVersion) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(out_.find("Usage: rudire"), std::string::npos);
    EXPECT_NE(out_.find("--trace-every"), std::string::npos);
    EXPECT_EQ(Run("--version"), 0);
    // Adjacent literals are joined at compile time, so RUDIRE_VERSION must be a string literal.
    // The full comparison also rules out any other output on stdout.
    EXPECT_EQ(out_, "rudire " RUDIRE_VERSION "\n");
}

TEST_F(RunnerBinary, BadCommandLinesExitWithTwoAndUsage) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"--noclip", "unknown option '--noclip'"},
        {"--frames", "--frames needs a value"},
        {"--seconds soon", "invalid value 'soon' for --seconds"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err_.find(message), std::string::npos) << err_;
        // For a mistake the usage goes to stderr, while --help prints it to stdout.
        EXPECT_NE(err_.find("Usage: rudire"), std::string::npos);
    }
}

struct CommandLine {
    std::string name;
    std::string args;
    // Variables for the run, e.g. "SDL_VIDEODRIVER=dummy "; an "env -u NAME" prefix unsets one.
    std::string env;
    int code;
    std::string message;
};

// Command lines that crashed, hung, ran no frame or lost their output without a word.
TEST_F(RunnerBinary, CommandLinesEndAndSayWhy) {
    const std::string data = " --data-dir " + (dir_ / "data").string();
    const std::string noDisplay = "SDL_VIDEODRIVER=dummy ";
    const std::string inDir = "cd " + dir_.path().string() + " && ";
    const std::vector<CommandLine> cases{
        {"TraceEveryOverAnInt", "--headless --frames 2 --trace t --trace-every 4294967296" + data,
         "", 2, "invalid value '4294967296' for --trace-every"},
        {"TraceEveryOverAnIntBy1",
         "--headless --frames 2 --trace t --trace-every 2147483648" + data, "", 2,
         "invalid value '2147483648' for --trace-every"},
        {"ScreenshotNeverDue", "--screenshot x.png --at 1e300" + data, "", 2,
         "invalid value '1e300' for --at"},
        {"SecondsBeyondCount", "--headless --seconds 1e300" + data, "", 2,
         "invalid value '1e300' for --seconds"},
        {"FramesTooShortToRun", "--headless --frame-time 1e-300 --seconds 1" + data, "", 2,
         "invalid value '1e-300' for --frame-time"},
        {"FramesTooLongToTime", "--headless --frame-time 1e300 --frames 1" + data, "", 2,
         "invalid value '1e300' for --frame-time"},
        {"HeadlessTitleForEver", "--headless" + data, "", 2,
         "without a window the game needs --autoplay, --input, --frames or --seconds"},
        {"NoDisplayTitleForEver", data.substr(1), noDisplay, 2,
         "nobody can play here; give --autoplay"},
        {"NoHomeNoFolder", "--headless --frames 1", inDir + "env -u HOME -u XDG_DATA_HOME ", 1,
         "no data folder: neither XDG_DATA_HOME nor HOME is an absolute path"},
        {"RelativeHomeIgnored", "--headless --frames 1", inDir + "env -u XDG_DATA_HOME HOME=. ", 1,
         "no data folder"},
        {"RelativeXdgIgnored", "--headless --frames 1", inDir + "env -u HOME XDG_DATA_HOME=here ",
         1, "no data folder"},
        {"TraceOnAFullDisk", "--headless --frames 30 --trace /dev/full" + data, "", 1,
         "the trace \"/dev/full\" could not be written in full"},
        {"RecordingOnAFullDisk", "--headless --frames 30 --record /dev/full" + data, "", 1,
         "the recording \"/dev/full\" could not be written in full"},
    };
    for (const CommandLine& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args, c.env), c.code) << err_;
        EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    }
    EXPECT_FALSE(fs::exists(dir_ / "here")) << "a relative XDG_DATA_HOME was used";
    EXPECT_FALSE(fs::exists(dir_ / ".local")) << "the current folder stood in for HOME";
}

struct FileCase {
    std::string name;
    // Lays out the files in the test's folder; returns the run's arguments after --headless.
    std::function<std::string(const fs::path& dir)> setUp;
    int code;
    std::string message;
    // What must hold of the folder afterwards.
    std::function<void(const fs::path& dir)> check;
};

const std::string kOneFrame = " --frames 1 --data-dir ";

// Files where the game expects others: not ours, not regular, not writable.
TEST_F(RunnerBinary, FilesThatAreNotWhatTheyShouldBe) {
    const auto data = [](const fs::path& dir) { return dir / "data"; };
    const auto settings = [&](const fs::path& dir) { return data(dir) / "GameData.dat"; };
    const std::vector<FileCase> cases{
        {"UnwritableDataFolder",
         [&](const fs::path& dir) {
             fs::create_directories(data(dir));
             fs::permissions(data(dir), fs::perms(0555));
             return kOneFrame + data(dir).string();
         },
         1, "rudire: the settings are not saved: Settings not saved to",
         [&](const fs::path& dir) {
             EXPECT_FALSE(fs::exists(settings(dir)));
             fs::permissions(data(dir), fs::perms(0755));
         }},
        {"FifoForSettings",
         [&](const fs::path& dir) {
             fs::create_directories(data(dir));
             EXPECT_EQ(mkfifo(settings(dir).c_str(), 0644), 0);
             return kOneFrame + data(dir).string();
         },
         0,
         "(not a regular file); moved to " +
             (dir_ / "FifoForSettings/data/GameData.dat.bad;").string(),
         [&](const fs::path& dir) {
             EXPECT_TRUE(fs::is_fifo(data(dir) / "GameData.dat.bad"));
             EXPECT_TRUE(fs::is_regular_file(settings(dir)));
         }},
        {"TextForSettingsKeptAside",
         [&](const fs::path& dir) {
             fs::create_directories(data(dir));
             std::ofstream(settings(dir)) << "my notes\n";
             std::ofstream(data(dir) / "GameData.dat.bad") << "older notes\n";
             return kOneFrame + data(dir).string();
         },
         0, "moved to " + (dir_ / "TextForSettingsKeptAside/data/GameData.dat.bad.2;").string(),
         [&](const fs::path& dir) {
             EXPECT_EQ(ReadFile(data(dir) / "GameData.dat.bad"), "older notes\n");
             EXPECT_EQ(ReadFile(data(dir) / "GameData.dat.bad.2"), "my notes\n");
         }},
        {"LeftoverTemporaryLinkedElsewhere",
         [&](const fs::path& dir) {
             fs::create_directories(data(dir));
             std::ofstream(dir / "precious") << "keep me\n";
             fs::create_symlink(dir / "precious", data(dir) / "GameData.dat.tmp");
             return kOneFrame + data(dir).string();
         },
         0,
         "Removed " + (dir_ / "LeftoverTemporaryLinkedElsewhere/data/GameData.dat.tmp,").string(),
         [&](const fs::path& dir) {
             EXPECT_EQ(ReadFile(dir / "precious"), "keep me\n");
             EXPECT_FALSE(fs::exists(fs::symlink_status(data(dir) / "GameData.dat.tmp")));
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings(dir))));
         }},
        {"InputScriptIsAFolder",
         [&](const fs::path& dir) { return "--input " + dir.string() + " --frames 1"; }, 2,
         "InputScriptIsAFolder: not a regular file", nullptr},
        {"InputScriptIsEndless",
         [&](const fs::path&) { return std::string("--input /dev/zero --frames 1"); }, 2,
         "cannot read the input script /dev/zero: not a regular file", nullptr},
        {"InputScriptIsAFifo",
         [&](const fs::path& dir) {
             EXPECT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
             return "--input " + (dir / "pipe").string() + " --frames 1";
         },
         2, "pipe: not a regular file", nullptr},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / c.name;
        fs::create_directories(dir);
        const std::string args = "--headless " + c.setUp(dir);
        // Root writes wherever it likes; the folder refuses a normal user, as it would a player.
        const bool drop = c.name == "UnwritableDataFolder" && geteuid() == 0;
        // The test's own folder is private; the normal user must reach the data folder inside.
        if (drop) fs::permissions(dir_.path(), fs::perms(0755));
        EXPECT_EQ(Run(args, drop ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""),
                  c.code)
            << err_;
        EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
        if (c.check) c.check(dir);
    }
}

TEST_F(RunnerBinary, BadInputScriptExitsWithTwoNamingTheLine) {
    std::ofstream(dir_ / "night.txt") << "# fine\n0 tap X\n1 jump\n";
    EXPECT_EQ(Run(DataArgs() + " --frames 1 --input " + (dir_ / "night.txt").string()), 2);
    EXPECT_NE(err_.find("night.txt:3: unknown verb 'jump'"), std::string::npos) << err_;
}

TEST_F(RunnerBinary, WithoutHeadlessSaysThereIsNoWindowAndRunsHeadless) {
    // As on a machine without a display, even where the suite runs on a desktop.
    EXPECT_EQ(Run("--frames 2 --data-dir " + (dir_ / "data").string(), "SDL_VIDEODRIVER=dummy "),
              0);
    // The message is only a notice: the exit code above is still 0.
    EXPECT_NE(err_.find("no window"), std::string::npos) << err_;
}

TEST_F(RunnerBinary, FiveSecondsWriteTheSettingsTheLogAndTheTrace) {
    const fs::path data = dir_ / "data";
    const fs::path trace = dir_ / "t.jsonl";
    ASSERT_EQ(Run(DataArgs() + " --seconds 5 --trace " + trace.string()), 0) << err_;
    EXPECT_TRUE(fs::exists(data / "GameData.dat"));

    // A first start finds no settings file: nothing to load, the defaults are saved.
    const std::string firstLog = ReadFile(data / "rudire.log");
    EXPECT_EQ(firstLog.find("Load!"), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("Saving Data!"), std::string::npos) << firstLog;

    const auto lines = test::ParseJsonLines(ReadFile(trace));
    std::vector<Json> states;
    std::vector<double> scenes;
    std::vector<std::string> logs;
    std::vector<std::string> sounds;
    for (const Json& line : lines) {
        ASSERT_TRUE(line.Has("f") && line.Has("t") && line.Has("type"));
        const std::string& type = line["type"].string;
        if (type == "state") states.push_back(line);
        if (type == "scene") scenes.push_back(line["index"].number);
        if (type == "log") logs.push_back(line["msg"].string);
        if (type == "sound") sounds.push_back(line["clip"].string);
    }
    // The boot scene hands over to the main scene in the first frame.
    EXPECT_EQ(scenes, (std::vector<double>{0, 1}));
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Saving Data!"), logs.end());
    // The sound bank starts both ambiance loops, silent.
    EXPECT_EQ(sounds, (std::vector<std::string>{"NormalAmbiance", "LightsOutAmbiance"}));
    ASSERT_EQ(states.size(), 300u);
    EXPECT_EQ(states.back()["f"].number, 300);
    for (const char* key : {"scene",      "ShowTitle",       "Cutscene",     "PlayerControl",
                            "GamePaused", "LightsOut",       "timeScale",    "TimeString",
                            "FadeValue",  "ScreenIsOut",     "DialogActive", "Name",
                            "Line",       "Italic",          "menu",         "star",
                            "dot",        "AmbianceIndexNo", "cam",          "camYaw"}) {
        EXPECT_TRUE(states.front().Has(key) && states.back().Has(key)) << key;
    }
    // The puzzle joins the hub at its start, in the second frame.
    EXPECT_TRUE(states[1].Has("BoxesOpened") && states.back().Has("BoxesOpened"));

    // The second start loads the file first, then saves it again.
    ASSERT_EQ(Run(DataArgs() + " --frames 1"), 0) << err_;
    const auto second = Lines(ReadFile(data / "rudire.log"));
    const auto load = std::find(second.begin(), second.end(), "Load!");
    ASSERT_NE(load, second.end());
    EXPECT_NE(std::find(load, second.end(), "Saving Data!"), second.end());
}

TEST_F(RunnerBinary, SameSeedAndInputGiveTheSameTrace) {
    // Ninety frames last 1.5 seconds, so both events fall within the run.
    std::ofstream(dir_ / "night.txt") << "0.5 tap Escape\n1 axis Vertical 1\n";
    const auto run = [&](const std::string& name) {
        // Each run starts from an empty data folder, as the first start of a night does.
        const fs::path data = dir_ / name;
        // The folder does not exist yet, so the program has to create it before it can write the
        // trace into it.
        EXPECT_EQ(Run("--headless --frames 90 --seed 7 --data-dir " + data.string() + " --input " +
                      (dir_ / "night.txt").string() + " --trace " + (data / "t.jsonl").string()),
                  0)
            << err_;
        return ReadFile(data / "t.jsonl");
    };
    const std::string a = run("a");
    // Two traces that could not be read would both be empty and compare equal, so this must hold
    // for the next check to mean anything.
    EXPECT_FALSE(a.empty());
    // Compares inside EXPECT_TRUE so that a mismatch does not print both traces in full.
    EXPECT_TRUE(a == run("b")) << "the traces differ";
}

// The menus by pointer, the intro skipped, a walk with a turn, a run and a crouch, a pause: a
// night's worth of input of every kind, with a press and a release within one frame.
constexpr const char* kNightInput =
    "0.5 pointer 640 400\n1.0 pointer 640 450\n2.0 tap Mouse0\n4.0 tap X\n"
    "12.0 axis Vertical 1\n12.0 axis MouseX 0.37\n12.5 down LeftShift\n13.0 axis MouseY -0.2\n"
    "14.0 axis MouseX 0\n14.0 axis MouseY 0\n15.0 up LeftShift\n15.0 tap LeftControl\n"
    "16.0 axis Horizontal -0.5\n17.0 axis Vertical 0\n17.0 axis Horizontal 0\n"
    "18.0 down Escape\n18.0 up Escape\n19.0 tap Escape\n20.0 click\n";

// The frame count a recording ends with: "# N frames".
long RecordedFrames(const std::string& recording) {
    const auto lines = Lines(recording);
    long frames = -1;
    if (!lines.empty()) std::sscanf(lines.back().c_str(), "# %ld frames", &frames);
    return frames;
}

class RecordAndReplay : public RunnerBinary {
protected:
    // Plays the night's input for the seconds with --record; returns the replay's arguments.
    std::string Record(const std::string& frameTime, const std::string& seconds) {
        std::ofstream(dir_ / "night.txt") << kNightInput;
        const std::string timing = frameTime.empty() ? "" : " --frame-time " + frameTime;
        return Record("--seconds " + seconds + " --input " + (dir_ / "night.txt").string(), 4,
                      timing);
    }

    // Plays what `night` gives (a script or the bot) with --record.
    std::string Record(const std::string& night, int seed, const std::string& timing) {
        const std::string seeded = " --seed " + std::to_string(seed) + timing;
        EXPECT_EQ(Run("--headless " + night + seeded + " --data-dir " + (dir_ / "a").string() +
                      " --record " + (dir_ / "rec.txt").string() + " --trace " +
                      (dir_ / "a.jsonl").string()),
                  0)
            << err_ << out_;
        const std::string recording = ReadFile(dir_ / "rec.txt");
        const long frames = RecordedFrames(recording);
        EXPECT_GT(frames, 0) << recording;
        // The replay's command line is the one the recording gives.
        const std::string replay = "--input " + (dir_ / "rec.txt").string() + seeded;
        EXPECT_NE(recording.find("# replay: rudire --input FILE" + seeded + " --frames N"),
                  std::string::npos)
            << recording;
        return replay + " --frames " + std::to_string(frames) + " --data-dir " +
               (dir_ / "b").string() + " --trace " + (dir_ / "b.jsonl").string();
    }

    void ExpectSameTraces() {
        const std::string a = ReadFile(dir_ / "a.jsonl"), b = ReadFile(dir_ / "b.jsonl");
        EXPECT_GT(Lines(a).size(), 100u);
        EXPECT_TRUE(a == b) << "the replay's trace differs from the recorded night's";
    }
};

TEST_F(RecordAndReplay, AReplayGivesTheRecordedNightsTraceByteForByte) {
    for (const std::string frameTime : {"", "0.025"}) {
        SCOPED_TRACE(frameTime);
        EXPECT_EQ(Run("--headless " + Record(frameTime, "22")), 0) << err_;
        ExpectSameTraces();
        fs::remove_all(dir_ / "a");
        fs::remove_all(dir_ / "b");
    }
    // Every kind of event came through: keys both ways, each axis, the pointer.
    const std::string recording = ReadFile(dir_ / "rec.txt");
    for (const char* event : {" down Mouse0", " up Mouse0", " down X", " down LeftShift",
                              " up LeftShift", " down LeftControl", " down Escape", " up Escape",
                              " axis MouseX 0.37", " axis MouseY -0.2", " axis Horizontal -0.5",
                              " axis Vertical 1", " axis Vertical 0", " pointer 640 450"}) {
        EXPECT_NE(recording.find(event), std::string::npos) << event;
    }
}

struct BotNight {
    std::string args;
    int seed;
};

// The bot walks by directions worked out in floats, a rounding past a full stick at times, and
// the game moves by what it read: the recording must keep those to the bit. The caught night of
// seed 3 without the skip went a hundred-thousandth of a metre astray two thirds through.
TEST_F(RecordAndReplay, ABotsNightReplaysByteForByte) {
    const std::vector<BotNight> nights{
        {"--autoplay --outcome caught", 3},
        {"--autoplay --outcome caught --skip-intro", 1},
        {"--autoplay --outcome ending --skip-intro", 2},
    };
    for (const BotNight& night : nights) {
        SCOPED_TRACE(night.args + " --seed " + std::to_string(night.seed));
        EXPECT_EQ(Run("--headless " + Record(night.args, night.seed, "")), 0) << err_;
        ExpectSameTraces();
        fs::remove_all(dir_ / "a");
        fs::remove_all(dir_ / "b");
    }
}

// A replay in the window steps at the fixed frame time as the headless run did, so its trace is
// the same. Three seconds: the title's menus, clicked, as software GL draws them.
using GlRecordAndReplay = RecordAndReplay;

TEST_F(GlRecordAndReplay, AReplayInTheWindowGivesTheHeadlessTrace) {
    const std::string replay = Record("", "3");
    // The GL driver's own allocations would fail a sanitizer build's leak check.
    const int code = Run(replay, "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ");
    if (err_.find("no window") != std::string::npos) GTEST_SKIP() << "no window here: " << err_;
    EXPECT_EQ(code, 0) << err_;
    ExpectSameTraces();
}

}  // namespace
}  // namespace rudire
