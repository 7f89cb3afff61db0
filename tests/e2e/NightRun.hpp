#pragma once
// A whole night on the real scenes, played by the autoplay bot at a fixed frame time, with the
// settings file in a folder of its own.
#include <functional>
#include <sstream>

#include "app/Autoplay.hpp"
#include "engine/audio/Audio.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {

class NightRun {
public:
    explicit NightRun(app::AutoplayPlan plan, uint32_t seed = 1);
    ~NightRun();
    NightRun(const NightRun&) = delete;
    NightRun& operator=(const NightRun&) = delete;

    // Steps until the bot is done, calling `watch` after every frame; false if the night did
    // not end within an hour of game time.
    bool Play(const std::function<void()>& watch = [] {});
    // Steps on, after the night, until the condition holds.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);

    TestDataFolder data;
    engine::AudioRecording sounds;
    Sim sim;
    std::ostringstream milestones;
    app::Autoplay bot;
};

}  // namespace rudire::test
