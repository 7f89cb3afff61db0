// The window build heard through OpenAL Soft's wave-file output, which writes what would go to
// the speakers into a file at the pace of the wall clock: the bot skips the intro and plays, an
// input script pauses the night for a few seconds, and the file is set beside the run's trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/JsonShape.hpp"
#include "tests/support/FileText.hpp"
#include "tests/support/TempFolder.hpp"

namespace rudire::test {
namespace {

namespace fs = std::filesystem;

constexpr char kSeed[] = "1";
// The bot's exit code when the run ends before its night does.
constexpr int kNightCutShort = 3;
constexpr double kRunSeconds = 30;
// A pause needs this long a stretch of the player's control: Escape a little after it starts,
// again well before it ends.
constexpr double kPauseOpensAfter = 0.3;
constexpr double kPauseSeconds = 2.7;
constexpr double kControlStretch = 3.5;
// How far from an effect another must start for the effect to be heard alone, and the stretch
// after its play in which it must be heard: the speakers lag the frame by a mixing period, and
// the file may start a little before or after the first frame.
constexpr double kAlone = 0.5;
constexpr double kHeardFrom = -0.05;
constexpr double kHeardFor = 0.6;
// What the ear catches of a short sound.
constexpr double kGlance = 0.05;
// The level at which the first effect stands out of the quiet title, in dB of full scale.
constexpr double kOnset = -30;

// A 16-bit PCM wave file, its channels mixed to one.
struct Wave {
    int rate = 0;
    std::vector<float> samples;

    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }

    // Level in dB of full scale of the loudest stretch of kGlance seconds between two times.
    double LoudestLevel(double from, double to) const {
        const auto at = [this](double t) {
            return static_cast<size_t>(std::clamp(t, 0.0, seconds()) * rate);
        };
        const size_t window = static_cast<size_t>(kGlance * rate);
        const std::span<const float> all(samples);
        double loudest = 0;
        for (size_t start = at(from); start + window <= at(to); start += window / 4) {
            double sum = 0;
            for (float s : all.subspan(start, window))
                sum += static_cast<double>(s) * s;
            loudest = std::max(loudest, sum / static_cast<double>(window));
        }
        return 10 * std::log10(loudest + 1e-12);
    }
};

std::uint32_t Little(const std::string& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

// Reads the chunks in order; a data chunk whose size was never written runs to the file's end.
std::optional<Wave> ReadWave(const std::string& file) {
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    Wave wave;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        const std::string id = file.substr(at, 4);
        const size_t size = std::min<size_t>(Little(file, at + 4, 4), file.size() - at - 8);
        if (id == "fmt ") {
            channels = static_cast<int>(Little(file, at + 10, 2));
            wave.rate = static_cast<int>(Little(file, at + 12, 4));
            bits = static_cast<int>(Little(file, at + 22, 2));
        }
        if (id == "data") {
            if (bits != 16 || channels < 1) return std::nullopt;
            const size_t frames = size / 2 / static_cast<size_t>(channels);
            for (size_t f = 0; f < frames; ++f) {
                float mixed = 0;
                for (int c = 0; c < channels; ++c) {
                    const auto v = static_cast<std::int16_t>(
                        Little(file, at + 8 + (f * static_cast<size_t>(channels) + c) * 2, 2));
                    mixed += static_cast<float>(v) / 32768.0f;
                }
                wave.samples.push_back(mixed / static_cast<float>(channels));
            }
            return wave;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct Play {
    std::string clip;
    double t = 0;
};

// What a run's trace says of sound and pauses.
struct Heard {
    std::vector<Play> effects;
    std::vector<std::pair<double, double>> pauses;
    std::vector<std::pair<double, double>> control;
};

Heard ReadTrace(const std::string& text) {
    Heard heard;
    const std::set<std::string> loops{"NormalAmbiance", "LightsOutAmbiance"};
    std::optional<double> pausedAt, controlFrom;
    for (const Json& line : ParseJsonLines(text)) {
        const double t = line["t"].number;
        if (line["type"].string == "sound" && !loops.count(line["clip"].string))
            heard.effects.push_back({line["clip"].string, t});
        if (line["type"].string != "state") continue;
        const bool paused = line["GamePaused"].boolean;
        if (paused && !pausedAt) pausedAt = t;
        if (!paused && pausedAt) heard.pauses.emplace_back(*std::exchange(pausedAt, {}), t);
        const bool control = line["PlayerControl"].boolean;
        if (control && !controlFrom) controlFrom = t;
        if (!control && controlFrom) heard.control.emplace_back(*std::exchange(controlFrom, {}), t);
    }
    return heard;
}

// The first play of a clip with no other effect starting near it.
std::optional<double> FirstAlone(const Heard& heard, const std::string& clip, double before) {
    for (const Play& p : heard.effects) {
        if (p.clip != clip || p.t + kHeardFor > before) continue;
        const bool alone = std::none_of(heard.effects.begin(), heard.effects.end(), [&](auto& o) {
            return &o != &p && std::abs(o.t - p.t) < kAlone;
        });
        if (alone) return p.t;
    }
    return std::nullopt;
}

// How far the file runs ahead of the trace: the speakers start before the first frame, and
// the scenes' loads take their time. The first effect (the menu's beep as the bot presses
// Play) is the first sound that stands out of the title's quiet.
std::optional<double> Offset(const Wave& wave, const Heard& heard) {
    if (heard.effects.empty()) return std::nullopt;
    for (double at = 0; at + kGlance < wave.seconds(); at += kGlance / 4)
        if (wave.LoudestLevel(at, at + kGlance) > kOnset) return at - heard.effects.front().t;
    return std::nullopt;
}

class GlSpeakers : public testing::Test {
protected:
    GlSpeakers() {
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\nchannels=mono\nsample-type=int16\nfrequency=44100\n[wave]\nfile="
            << (dir_ / "out.wav").string() << "\n";
    }

    // Runs rudire with OpenAL Soft's drivers set; the exit code, with stderr in err_ and the
    // trace in trace_.
    int Run(const std::string& drivers, const std::string& args) {
        const fs::path trace = dir_ / "t.jsonl", err = dir_ / "err";
        // The GL driver's own allocations would fail a sanitizer build's leak check; see
        // GlTestWindow.cpp.
        const std::string command =
            "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ALSOFT_CONF=" +
            (dir_ / "alsoft.conf").string() + " ALSOFT_DRIVERS=" + drivers + " " + RUDIRE_BINARY +
            " " + args + " --seed " + kSeed + " --trace " + trace.string() + " --data-dir " +
            (dir_ / "data").string() + " >/dev/null 2>" + err.string() + " </dev/null";
        const int status = std::system(command.c_str());
        err_ = FileText(err);
        trace_ = FileText(trace);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool NoWindow() const { return err_.find("no window") != std::string::npos; }

    // Escape and Escape again inside the first long enough stretch of the bot's control, from
    // a headless run of the same night, which opens no device: it writes no wave file.
    bool WritePauseScript() {
        if (Run("wave", "--headless --autoplay --skip-intro --outcome caught") != 0) return false;
        EXPECT_FALSE(fs::exists(dir_ / "out.wav")) << "a headless run opened the speakers";
        for (const auto& [from, to] : ReadTrace(trace_).control) {
            if (to - from < kControlStretch) continue;
            const double at = from + kPauseOpensAfter;
            std::ofstream(dir_ / "pause.txt") << at << " tap Escape\n"
                                              << at + kPauseSeconds << " tap Escape\n";
            return true;
        }
        return false;
    }

    TempFolder dir_;
    std::string err_;
    std::string trace_;
};

TEST_F(GlSpeakers, TheNightIsHeardWhereItsEffectsPlayAndAllButSilentWhilePaused) {
    ASSERT_TRUE(WritePauseScript()) << "the bot never has control long enough to pause in";
    const int code = Run("wave", "--autoplay --skip-intro --outcome caught --input " +
                                     (dir_ / "pause.txt").string() + " --seconds " +
                                     std::to_string(kRunSeconds));
    if (NoWindow()) GTEST_SKIP() << "no window here";
    EXPECT_EQ(code, kNightCutShort) << err_;
    const std::optional<Wave> wave = ReadWave(FileText(dir_ / "out.wav"));
    ASSERT_TRUE(wave) << "no 16-bit wave file written";
    // The speakers play for as long as the night runs, at its pace.
    EXPECT_NEAR(wave->seconds(), kRunSeconds, 3);

    const Heard heard = ReadTrace(trace_);
    const std::optional<double> offset = Offset(*wave, heard);
    ASSERT_TRUE(offset) << "no effect heard";
    ASSERT_EQ(heard.pauses.size(), 1u);
    const auto [pausedFrom, pausedTo] = heard.pauses.front();
    EXPECT_NEAR(pausedTo - pausedFrom, kPauseSeconds, 0.1);
    const double pause = wave->LoudestLevel(*offset + pausedFrom + kHeardFor, *offset + pausedTo);
    // The ambiance alone: a quiet bed.
    EXPECT_LT(pause, -35);
    for (const char* clip : {"RudireStep", "DoorOpen", "BoxOpen"}) {
        SCOPED_TRACE(clip);
        const std::optional<double> t = FirstAlone(heard, clip, kRunSeconds);
        ASSERT_TRUE(t) << "no play of it on its own in the run";
        const double level =
            wave->LoudestLevel(*offset + *t + kHeardFrom, *offset + *t + kHeardFor);
        EXPECT_GT(level, pause + 10)
            << "at " << *t << " s of the trace, " << *offset << " s later in the file";
    }
}

TEST_F(GlSpeakers, WithoutAnOutputDeviceOneLineSaysSoAndTheNightPlays) {
    const int code = Run("no-such-driver", "--autoplay --skip-intro --seconds 8");
    if (NoWindow()) GTEST_SKIP() << "no window here";
    EXPECT_EQ(code, kNightCutShort) << err_;
    const std::string line = "No audio output device";
    const size_t first = err_.find(line);
    ASSERT_NE(first, std::string::npos) << err_;
    EXPECT_EQ(err_.find(line, first + 1), std::string::npos) << err_;
    // The bot played Play and the skip: the night went on.
    EXPECT_NE(trace_.find("\"IntroSkip\""), std::string::npos);
}

}  // namespace
}  // namespace rudire::test
