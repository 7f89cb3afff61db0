#pragma once
// The game's data folder for one test: "data" inside a fresh TempFolder, left for the game to make
// when it first saves. The application keeps its settings and log there while this lives, and
// goes back to the folder it had after.
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.hpp"

namespace rudire::test {

class TestDataFolder {
public:
    TestDataFolder();
    ~TestDataFolder();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    TempFolder temp_;
    std::filesystem::path path_ = temp_ / "data";
    std::string previous_;
};

}  // namespace rudire::test
