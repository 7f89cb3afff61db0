// The bot's nights, a few seeds of each outcome, must give the traces they gave when the
// digests were written: a change anywhere that alters what happens in a night shows up here.
// Where a change means to alter the nights, write the digests again in the same commit, saying
// why:  RUDIRE_WRITE_TRACE_DIGESTS=1 ctest --preset release -R TraceDigests
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.hpp"

namespace rudire {
namespace {

namespace fs = std::filesystem;

struct Night {
    std::string outcome;
    int seed;
    std::string name() const { return outcome + "-" + std::to_string(seed); }
};

const std::vector<Night> kNights{{"ending", 1}, {"ending", 2},   {"caught", 1},
                                 {"caught", 2}, {"timeover", 1}, {"timeover", 2}};

// FNV-1a, 64 bits: enough to tell two traces apart, and the same on every machine.
std::string Digest(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    uint64_t hash = 14695981039346656037ull;
    for (char c; in.get(c);) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::ostringstream hex;
    hex << std::hex << hash;
    return hex.str();
}

// The trace's digest, or why there is none.
std::string TraceDigest(const Night& night, const fs::path& dir) {
    const fs::path trace = dir / (night.name() + ".jsonl");
    const std::string command = std::string(RUDIRE_BINARY) + " --headless --autoplay --outcome " +
                                night.outcome + " --seed " + std::to_string(night.seed) +
                                " --data-dir " + (dir / night.name()).string() + " --trace " +
                                trace.string() + " >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the night failed";
    return Digest(trace);
}

std::map<std::string, std::string> ReadDigests(const fs::path& path) {
    std::map<std::string, std::string> digests;
    std::ifstream in(path);
    for (std::string name, digest; in >> name >> digest;)
        digests[name] = digest;
    return digests;
}

TEST(TraceDigests, TheBotsNightsAreTheOnesRecorded) {
    const test::TempFolder dir;
    std::vector<std::future<std::string>> runs;
    for (const Night& night : kNights)
        runs.push_back(std::async(std::launch::async, TraceDigest, night, dir.path()));
    std::map<std::string, std::string> digests;
    for (size_t i = 0; i < kNights.size(); ++i)
        digests[kNights[i].name()] = runs[i].get();

    if (std::getenv("RUDIRE_WRITE_TRACE_DIGESTS")) {
        std::ofstream out(RUDIRE_TRACE_DIGESTS);
        for (const auto& [name, digest] : digests)
            out << name << ' ' << digest << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << RUDIRE_TRACE_DIGESTS;
        GTEST_SKIP() << "wrote " << RUDIRE_TRACE_DIGESTS;
    }
    const std::map<std::string, std::string> recorded = ReadDigests(RUDIRE_TRACE_DIGESTS);
    for (const auto& [name, digest] : digests) {
        const auto it = recorded.find(name);
        ASSERT_NE(it, recorded.end()) << name << " has no recorded digest";
        EXPECT_EQ(digest, it->second) << "the " << name << " night's trace changed";
    }
}

}  // namespace
}  // namespace rudire
