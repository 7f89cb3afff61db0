#pragma once
// Watches every frame of a soak run for what must always hold: the time scale exactly 0 while the
// game is paused, BoxesOpened within 0..11 and never falling within a night, the night clock
// never running backward within a night, and finite positions for Rudire and the camera; and at
// the end, a good settings file.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace rudire::app {

class SoakWatch {
public:
    // Hooks into the engine's frames and scene loads until destroyed; each load of the night's
    // scene starts a night.
    SoakWatch(engine::Engine& engine, int nightScene);
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    // Writes the run's figures and whatever broke; returns the exit code, 0 when everything held
    // and 3 when something did not.
    int Verdict(const std::filesystem::path& settingsFile, std::ostream& out) const;

private:
    void AfterFrame();
    void Fail(const std::string& what);

    engine::Engine& engine_;
    long frames_ = 0;
    long pausedFrames_ = 0;
    int nights_ = 0;
    int mostBoxes_ = 0;
    // The night's latest counter and clock, in minutes since 11 PM; none at a night's start.
    std::optional<int> boxes_;
    std::optional<int> minutes_;
    std::vector<std::string> failures_;
    long failureCount_ = 0;
    // The engine's hook lists cannot drop an entry; ours stop acting once this is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rudire::app
