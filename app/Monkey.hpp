#pragma once
// Random but legal input for soaking the game: movement, look, run, crouch and clicks, Escape and
// X at any moment, and clicks on whatever widgets the menus show.
#include <cstdint>
#include <random>

#include "engine/core/Input.hpp"

namespace engine {
class Engine;
}

namespace rudire::app {

class Monkey final : public engine::InputSource {
public:
    // Its generator is its own, so that the game's random draws stay the game's.
    Monkey(engine::Engine& engine, std::uint32_t seed);

    void Poll(engine::InputSystem& input) override;

private:
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
    void Steer();
    void HoldOrRelease(engine::KeyCode key, int oneIn);
    void ClickAMenu();

    engine::Engine& engine_;
    std::mt19937 random_;
    engine::ScriptedInput hands_;
    // Frames until the next change of direction, gaze and gait.
    int steady_ = 0;
};

}  // namespace rudire::app
