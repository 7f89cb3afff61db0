// Whole runs of the rudire executable, as a player starts them: the start-up to the first title
// frame, the bot's nights (game time over wall time, start-up included) and the peak memory of
// each, taken from the finished process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game's frame time for scripted runs.
constexpr double kFrame = 1.0 / 60;
// The first frame of the main scene is the night's second: the boot scene loads it at once.
constexpr const char* kFramesToTitle = "2";

struct Finished {
    int status = -1;
    double wallSeconds = 0;
    double peakRssMb = 0;
    std::string out;
};

fs::path Executable() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "rudire";
}

// Its own data folder each run, so no settings file of an earlier run changes the night.
fs::path FreshDataFolder() {
    std::string pattern = (fs::temp_directory_path() / "rudire-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::temp_directory_path() / "rudire-bench";
    return pattern;
}

std::optional<Finished> Run(std::vector<std::string> args) {
    const fs::path data = FreshDataFolder();
    args.insert(args.begin(), Executable().string());
    args.insert(args.end(), {"--data-dir", data.string()});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    Finished f;
    if (spawned == 0) {
        std::array<char, 4096> buffer{};
        ssize_t n = 0;
        while ((n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
            f.out.append(buffer.data(), static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    rusage usage{};
    wait4(pid, &f.status, 0, &usage);
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives kilobytes.
    f.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::error_code ec;
    fs::remove_all(data, ec);
    return f;
}

bool Succeeded(const Finished& f) {
    return WIFEXITED(f.status) && WEXITSTATUS(f.status) == 0;
}

// Runs the command line once an iteration, timed from spawn to exit; `took` looks at each
// finished run and says whether it went as it should. The peak memory over all runs, or none
// once a run failed (the benchmark then says why).
template <class Took>
std::optional<double> RunEach(benchmark::State& state, const std::vector<std::string>& args,
                              const char* failure, Took&& took) {
    double peak = 0;
    for (auto _ : state) {
        const auto run = Run(args);
        if (!run || !Succeeded(*run) || !took(*run)) {
            state.SkipWithError(failure);
            return std::nullopt;
        }
        state.SetIterationTime(run->wallSeconds);
        peak = std::max(peak, run->peakRssMb);
    }
    return peak;
}

bool AnyRun(const Finished&) {
    return true;
}

void BM_HeadlessStartup(benchmark::State& state) {
    const auto peak = RunEach(state, {"--headless", "--frames", kFramesToTitle},
                              "the game did not start", AnyRun);
    if (peak) state.counters["peak_rss_MB"] = *peak;
}
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The bot's verdict names the frames it played.
std::optional<long> FramesPlayed(const std::string& out) {
    const size_t end = out.find(" frames,");
    const size_t start = end == std::string::npos ? end : out.rfind(", ", end);
    if (start == std::string::npos) return std::nullopt;
    long frames = 0;
    const char* first = out.data() + start + 2;
    const char* last = out.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, frames);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return frames;
}

// A whole autoplayed night from the process's start to its exit; the bot's seed 1.
void BM_HeadlessNight(benchmark::State& state, const char* outcome) {
    double gameSeconds = 0, wallSeconds = 0;
    const auto peak =
        RunEach(state, {"--headless", "--autoplay", "--outcome", outcome, "--seed", "1"},
                "the bot did not finish its night", [&](const Finished& run) {
                    const auto frames = FramesPlayed(run.out);
                    if (!frames) return false;
                    gameSeconds += static_cast<double>(*frames) * kFrame;
                    wallSeconds += run.wallSeconds;
                    return true;
                });
    if (!peak) return;
    state.counters["game_over_wall"] = gameSeconds / wallSeconds;
    state.counters["peak_rss_MB"] = *peak;
}
BENCHMARK_CAPTURE(BM_HeadlessNight, ending, "ending")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_HeadlessNight, caught, "caught")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_HeadlessNight, timeover, "timeover")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The window's peak memory over the title and the first seconds of the intro. Needs a display.
void BM_WindowPeakRss(benchmark::State& state) {
    const fs::path shot = fs::temp_directory_path() / "rudire-bench-rss.png";
    const auto peak = RunEach(state, {"--screenshot", shot.string(), "--at", "8"},
                              "no window could be opened", AnyRun);
    if (peak) state.counters["peak_rss_MB"] = *peak;
    std::error_code ec;
    fs::remove(shot, ec);
}
BENCHMARK(BM_WindowPeakRss)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
