#pragma once
// The main scene as the game ships it, with its settings file in a folder of the test's own, and
// helpers that press the menus the way a player does: through the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene, or builds it anew so that it starts from the settings file.
    void Load();
    // Until the title sequence shows the main menu.
    void RunTitle();
    // Play from the menu, then Escape: the pause over the intro.
    void OpenPause();
    // Presses and releases the primary button over the named widget, which must take it.
    void Click(std::string_view name);

    // Any object of the scene by name, shown or not.
    engine::GameObject& Object(std::string_view name) const;
    bool Shown(std::string_view name) const { return Object(name).activeInHierarchy(); }
    int Plays(std::string_view clip) const;
    // Names of the sequences started since the scene was built.
    const std::vector<std::string>& started() const { return started_; }

    MainControl& hub() const { return *MainControl::MCtrl; }
    DialogControl& dc() const { return *hub().DC; }
    std::filesystem::path dataFile() const { return data_ / "GameData.dat"; }

    TestDataFolder data_;
    engine::AudioRecording sounds;
    Sim sim;

private:
    std::vector<std::string> started_;
};

}  // namespace rudire::test
