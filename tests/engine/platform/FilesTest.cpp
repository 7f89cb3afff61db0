#include "engine/platform/Files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class Files : public ::testing::Test {
protected:
    void Write(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<fs::path> Entries() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename());
        return out;
    }

    rudire::test::TempFolder temp;
    fs::path folder = temp.path();
};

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
    ASSERT_TRUE(engine::Files::ReplaceAtomically(folder / "f", Bytes{9, 8}, error)) << error;
    const auto read = engine::Files::ReadAll(folder / "f", 100, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, (Bytes{9, 8}));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"f"});
}

// What a crash between writing and renaming leaves behind must not stand in the way.
TEST_F(Files, ReplaceAtomicallyWritesOverAStaleTemporary) {
    Write(folder / "f.tmp", Pattern(500));
    std::string error;
    ASSERT_TRUE(engine::Files::ReplaceAtomically(folder / "f", Bytes{1, 2, 3}, error)) << error;
    EXPECT_EQ(*engine::Files::ReadAll(folder / "f", 100, error), (Bytes{1, 2, 3}));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"f"});
}

TEST_F(Files, ReplaceAtomicallyThatFailsLeavesTheTargetAsItWas) {
    fs::create_directories(folder / "f" / "inside");
    std::string error;
    EXPECT_FALSE(engine::Files::ReplaceAtomically(folder / "f", Bytes{1}, error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder / "f" / "inside"));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"f"});

    EXPECT_FALSE(engine::Files::ReplaceAtomically(folder / "missing" / "f", Bytes{1}, error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
