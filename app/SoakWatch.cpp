/*
 * Checks the running game after each frame and sums up at the end. The constructor hooks two
 * callbacks into the engine: a load of the night's scene forgets the previous counter and clock,
 * and each finished frame runs AfterFrame, which compares the hub's state with that of the frame
 * before. What breaks goes through Fail and does not stop the run; Verdict prints it, checks the
 * settings file and picks the exit code.
 */
#include "app/SoakWatch.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/platform/Files.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SavedData.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomsMainScript.hpp"

namespace rudire::app {

namespace {

constexpr int kLastBox = 11;
// A run stops listing what broke after this many; the count goes on.
constexpr size_t kFailuresShown = 10;

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The clock as minutes since 11 PM: 0 at the start, 60 at midnight.
int MinutesOfNight(const MainControl& hub) {
    const int hour24 = hub.Hour % 12 + (hub.AM ? 0 : 12);
    // 11:00 PM gives 1380 - 1380 + 1440 = 1440, which wraps to 0; 1:30 AM gives 90 - 1380 + 1440 =
    // 150. Adding a day before the remainder keeps it from going negative after midnight.
    return (hour24 * 60 + hub.Minute - 23 * 60 + 24 * 60) % (24 * 60);
}

// Why the settings file is no good record; empty when it is one.
std::string SettingsTrouble(const std::filesystem::path& path) {
    std::string why;
    const auto bytes = engine::Files::ReadAll(path, kSavedDataMaxBytes, why);
    if (!bytes) return why;
    SavedData data;
    const SavedDataReport report = DecodeSavedData(*bytes, data);
    if (!report.notOurs.empty()) return report.notOurs;
    return report.problems.empty() ? std::string() : report.problems.front();
}

}  // namespace

SoakWatch::SoakWatch(engine::Engine& engine, int nightScene) : engine_(engine) {
    // The callbacks hold a weak pointer and test it before they touch this, as they may outlive
    // the watch in the engine's lists.
    std::weak_ptr<bool> alive = alive_;
    engine.sceneLoaded.push_back([this, alive, nightScene](int index) {
        if (alive.expired() || index != nightScene) return;
        ++nights_;
        // A new night starts again from low values, which would otherwise be reported as a fall.
        boxes_.reset();
        minutes_.reset();
    });
    engine.afterFrame.push_back([this, alive] {
        if (!alive.expired()) AfterFrame();
    });
}

void SoakWatch::AfterFrame() {
    ++frames_;
    const MainControl* hub = MainControl::MCtrl.get();
    // Without a hub there is nothing to check, but the frame has been counted.
    if (!hub) return;
    if (hub->GamePaused) {
        ++pausedFrames_;
        if (engine_.timeScale() != 0)
            Fail("paused with time scale " + std::to_string(engine_.timeScale()));
    }
    if (hub->RMS) {
        const int boxes = hub->RMS->BoxesOpened;
        if (boxes < 0 || boxes > kLastBox) Fail("BoxesOpened " + std::to_string(boxes));
        if (boxes_ && boxes < *boxes_) {
            Fail("BoxesOpened fell from " + std::to_string(*boxes_) + " to " +
                 std::to_string(boxes));
        }
        // Stored even after a failure, so a fall from 5 to 3 is reported once and not again while
        // the counter stays at 3.
        boxes_ = boxes;
        mostBoxes_ = std::max(mostBoxes_, boxes);
    }
    const int minutes = MinutesOfNight(*hub);
    if (minutes_ && minutes < *minutes_) Fail("the clock went back to " + hub->TimeString);
    minutes_ = minutes;
    if (hub->ActiveController && !Finite(hub->ActiveController->transform().position()))
        Fail("Rudire's position is not finite");
    if (const engine::Camera* cam = engine::Camera::main();
        cam && !Finite(cam->transform().position()))
        Fail("the camera's position is not finite");
}

void SoakWatch::Fail(const std::string& what) {
    if (failures_.size() < kFailuresShown)
        failures_.push_back("frame " + std::to_string(engine_.frameCount()) + ": " + what);
    // Counts past the cap on the list: after 25 failures Verdict prints 10 and then "and 15 more".
    ++failureCount_;
}

int SoakWatch::Verdict(const std::filesystem::path& settingsFile, std::ostream& out) const {
    out << "soak: " << frames_ << " frames, " << nights_ << " nights, " << pausedFrames_
        << " frames paused, at most " << mostBoxes_ << " gifts opened\n";
    for (const std::string& failure : failures_)
        out << "soak: " << failure << '\n';
    if (failureCount_ > static_cast<long>(failures_.size()))
        out << "soak: and " << failureCount_ - static_cast<long>(failures_.size()) << " more\n";
    const std::string trouble = SettingsTrouble(settingsFile);
    if (!trouble.empty())
        out << "soak: the settings file " << settingsFile << " is bad: " << trouble << '\n';
    const bool held = failureCount_ == 0 && trouble.empty();
    out << (held ? "soak: everything held\n" : "soak: FAILED\n");
    return held ? 0 : 3;
}

}  // namespace rudire::app
