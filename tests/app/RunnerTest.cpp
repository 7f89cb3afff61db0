// Runs the real rudire binary, as a player's or a bot's command line would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/JsonShape.hpp"
#include "tests/support/TempFolder.hpp"

namespace rudire {
namespace {

namespace fs = std::filesystem;
using test::Json;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    int Run(const std::string& args, const std::string& env = "") {
        const std::string command = env + std::string(RUDIRE_BINARY) + " " + args + " >" +
                                    (dir_ / "out").string() + " 2>" + (dir_ / "err").string() +
                                    " </dev/null";
        const int status = std::system(command.c_str());
        out_ = ReadFile(dir_ / "out");
        err_ = ReadFile(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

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
        EXPECT_NE(err_.find("Usage: rudire"), std::string::npos);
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

    // The second start loads the file first, then saves it again.
    ASSERT_EQ(Run(DataArgs() + " --frames 1"), 0) << err_;
    const auto second = Lines(ReadFile(data / "rudire.log"));
    const auto load = std::find(second.begin(), second.end(), "Load!");
    ASSERT_NE(load, second.end());
    EXPECT_NE(std::find(load, second.end(), "Saving Data!"), second.end());
}

TEST_F(RunnerBinary, SameSeedAndInputGiveTheSameTrace) {
    std::ofstream(dir_ / "night.txt") << "0.5 tap Escape\n1 axis Vertical 1\n";
    const auto run = [&](const std::string& name) {
        // Each run starts from an empty data folder, as the first start of a night does.
        const fs::path data = dir_ / name;
        EXPECT_EQ(Run("--headless --frames 90 --seed 7 --data-dir " + data.string() + " --input " +
                      (dir_ / "night.txt").string() + " --trace " + (data / "t.jsonl").string()),
                  0)
            << err_;
        return ReadFile(data / "t.jsonl");
    };
    const std::string a = run("a");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == run("b")) << "the traces differ";
}

}  // namespace
}  // namespace rudire
