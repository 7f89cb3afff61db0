#pragma once
// The hub's fixture scene: the hub with its settings component, the dialogue box with the fade,
// the aiming dot and the pause-menu widgets, a main camera on a player rig, a stand-in scene
// director and two clock displays.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/TimeScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {

// Table rows print as their names in test output.
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// Stands in for the scene director: the time-over game over only counts that it ran.
class StandInDirector : public engine::Cloneable<StandInDirector, SceneControl> {
public:
    int TimeOverRuns = 0;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence TimeOverGameOver();
};

class HubFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Builds and loads the scene; `more` adds objects before the hub wakes at the end of the
    // load.
    void Build(std::function<void(engine::Scene&)> more = {});
    // As the title sequence leaves things: the screen clear and the player in control.
    void StartPlay();
    // Escape goes down in the next frame, which this steps.
    void TapEscape();

    MainControl& hub() const { return *hub_; }
    DialogControl& dc() const { return *dc_; }
    std::filesystem::path dataFolder() const { return data_.path(); }

    // Read by Build.
    bool withSaveData = true;
    engine::EngineConfig engineConfig;

    TestDataFolder data_;
    std::optional<Sim> sim;
    MainControl* hub_ = nullptr;
    DialogControl* dc_ = nullptr;
    engine::GameObject* rig_ = nullptr;
    engine::Camera* camera_ = nullptr;
    StandInDirector* director_ = nullptr;
    TimeScript* digitalClock_ = nullptr;
    TimeScript* microwaveClock_ = nullptr;
};

}  // namespace rudire::test
