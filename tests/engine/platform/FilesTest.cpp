/*
 * Checks whole-file reads and atomic replacement against real files in a temporary folder. The
 * fixture is built anew for each test; its Write puts bytes down with a plain stream, so the setup
 * does not lean on the code under test, and Entries shows what a replacement left in the folder.
 * The last test uses POSIX fork, pipe and kill to interrupt saves in a child process while the
 * parent checks the file.
 */
#include "engine/platform/Files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class Files : public ::testing::Test {
protected:
    // The stream is a temporary, so it is closed, and its bytes handed over, by the end of the
    // statement. An existing file is cut to nothing first.
    void Write(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Directory order is unspecified, which is harmless here as the tests compare against a single
    // name.
    std::vector<fs::path> Entries() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename());
        return out;
    }

    // Has to stay above folder: members are initialised in declaration order, and folder reads
    // temp.path().
    rudire::test::TempFolder temp;
    fs::path folder = temp.path();
};

// Gives 3, 10, 17 and so on, wrapping at 256: index 37 gives 262, stored as 6. As 7 is odd, 256
// bytes pass before the sequence repeats, so shifted or lost bytes show up.
Bytes Pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

TEST_F(Files, ExistsOnlyForWhatIsThere) {
    EXPECT_FALSE(engine::Files::Exists(folder / "none"));
    Write(folder / "one", {1});
    EXPECT_TRUE(engine::Files::Exists(folder / "one"));
}

TEST_F(Files, ReadAllReturnsTheWholeFileUpToTheCap) {
    const Bytes content = Pattern(10000);
    Write(folder / "f", content);
    std::string error;
    // The cap equals the file's size, so the limit itself is still allowed; the next test goes one
    // byte over.
    const auto read = engine::Files::ReadAll(folder / "f", content.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, content);
}

TEST_F(Files, ReadAllRefusesAFileOverTheCap) {
    Write(folder / "f", Pattern(101));
    std::string error;
    EXPECT_FALSE(engine::Files::ReadAll(folder / "f", 100, error));
    EXPECT_EQ(error, "more than the limit of 100 bytes");
}

TEST_F(Files, ReadAllFailsOnAMissingFileOrAFolder) {
    std::string error;
    EXPECT_FALSE(engine::Files::ReadAll(folder / "none", 100, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(engine::Files::ReadAll(folder, 100, error));
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(Files, ReplaceAtomicallyCreatesThenReplacesLeavingNoTemporary) {
    std::string error;
    ASSERT_TRUE(engine::Files::ReplaceAtomically(folder / "f", Pattern(50), error)) << error;
    // Shorter than the first content, so a tail left over from the 50 bytes would show.
    ASSERT_TRUE(engine::Files::ReplaceAtomically(folder / "f", Bytes{9, 8}, error)) << error;
    const auto read = engine::Files::ReadAll(folder / "f", 100, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, (Bytes{9, 8}));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"f"});
}

// What a crash between writing and renaming leaves behind must not stand in the way.
TEST_F(Files, ReplaceAtomicallyWritesOverAStaleTemporary) {
    // The name ReplaceAtomically uses for its temporary. At 500 bytes it is longer than the new
    // content, so writing into it without cutting it first would leave a tail.
    Write(folder / "f.tmp", Pattern(500));
    std::string error;
    ASSERT_TRUE(engine::Files::ReplaceAtomically(folder / "f", Bytes{1, 2, 3}, error)) << error;
    EXPECT_EQ(*engine::Files::ReadAll(folder / "f", 100, error), (Bytes{1, 2, 3}));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"f"});
}

TEST_F(Files, ReplaceAtomicallyThatFailsLeavesTheTargetAsItWas) {
    // A folder with something in it cannot be replaced by renaming a file onto it, so the failure
    // comes after the temporary is written. Entries then shows that the temporary was removed.
    fs::create_directories(folder / "f" / "inside");
    std::string error;
    EXPECT_FALSE(engine::Files::ReplaceAtomically(folder / "f", Bytes{1}, error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder / "f" / "inside"));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"f"});

    // Here the parent folder does not exist, so it fails a step earlier, at creating the
    // temporary.
    EXPECT_FALSE(engine::Files::ReplaceAtomically(folder / "missing" / "f", Bytes{1}, error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// A save killed at any moment leaves the old file or the new one, never a mix or nothing: a child
// replaces the file in a loop, telling the test after each save, and is killed with SIGKILL after
// a random number of saves and a random spin into the next one.
TEST_F(Files, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    const fs::path path = folder / "GameData.dat";
    const Bytes first = Pattern(211);
    Bytes second = Pattern(173);
    // Different length and reversed order, so a blend of the two saves matches neither.
    std::reverse(second.begin(), second.end());
    Write(path, first);
    // A fixed seed repeats the same waits and spins in each run; where a kill really lands still
    // depends on scheduling.
    std::mt19937 random(11);
    int saves = 0, halfWritten = 0;
    for (int kill = 0; kill < 300; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            std::string error;
            for (int n = 0;; ++n) {
                // Even rounds write second and odd ones first, so the content changes with each
                // save. The child leaves through _exit, never back into the test runner.
                if (!engine::Files::ReplaceAtomically(path, n % 2 ? first : second, error))
                    ::_exit(1);
                const char done = 1;
                if (::write(report[1], &done, 1) != 1) ::_exit(1);
            }
        }
        ::close(report[1]);
        const int wait = static_cast<int>(random() % 4);
        char done = 0;
        // Reads one byte per finished save, up to 3. The parent has closed its own write end, so
        // if the child dies, read reports the end of the pipe instead of blocking.
        for (int n = 0; n < wait && ::read(report[0], &done, 1) == 1; ++n)
            ++saves;
        // volatile keeps the compiler from dropping the empty loop.
        for (volatile unsigned spin = random() % 200000; spin > 0;)
            spin = spin - 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(report[0]);
        // A child whose save failed exits with 1 instead of dying from the signal, and is caught
        // here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";

        std::string error;
        const auto bytes = engine::Files::ReadAll(path, 1024, error);
        ASSERT_TRUE(bytes) << error;
        ASSERT_TRUE(*bytes == first || *bytes == second) << "kill " << kill;
        // True when the kill left a temporary behind, before its rename. Removing it gives the
        // next round a clean start.
        if (engine::Files::RemoveLeftoverTemporary(path)) ++halfWritten;
    }
    // 300 rounds waiting for 0 to 3 saves should count around 450; the low bar just proves that
    // the children were saving.
    EXPECT_GT(saves, 100);
    RecordProperty("saves", saves);
    RecordProperty("killedMidSave", halfWritten);
}

}  // namespace
