#pragma once
// The autoplay bot: plays a night through the input path alone, as a person at the controls
// would, and tells what happened.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/BotEyes.hpp"
#include "app/BotLegs.hpp"
#include "app/BotOutcome.hpp"
#include "app/BotRoutine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace rudire {
class MainControl;
class DialogControl;
}  // namespace rudire

namespace rudire::app {

struct AutoplayPlan {
    Outcome outcome = Outcome::Ending;
    bool skipIntro = false;
    // For the caught night: the room gift (1..11) that is opened wrong on purpose.
    int wrongGift = 3;
    // For the time-over night: the room gifts opened before waiting for midnight.
    int giftsBeforeWaiting = 2;
};

class Autoplay final : public engine::InputSource {
public:
    // Milestones are written to `out`, one line each.
    Autoplay(engine::Engine& engine, AutoplayPlan plan, std::ostream& out);
    ~Autoplay() override;

    void Poll(engine::InputSystem& input) override;

    // The night is over and the next one has loaded, or the bot gave up.
    bool done() const { return reloaded_ || !failure_.empty(); }
    // How the night ended, as far as it was seen.
    std::optional<Outcome> outcome() const { return outcome_; }
    // Why the bot gave up; empty while it plays on.
    const std::string& failure() const { return failure_; }
    int giftsOpened() const { return giftsOpened_; }
    // The night clock as last shown.
    const std::string& clock() const { return clock_; }

private:
    void Think();
    void Milestone(std::string_view what);
    // Gives up on the night: says why and lets go of the controls; awaited, the routine stops.
    Halt Fail(std::string reason);
    bool WatchReload();
    void WatchNight();
    void Midnight();
    void AdvanceLines();

    BotRoutine<> Night();
    BotRoutine<> ClickPlay();
    BotRoutine<> SitThroughIntro();
    engine::Ref<engine::GameObject> TakeOver();
    BotRoutine<> Hunt(engine::Ref<engine::GameObject> gift);
    BotRoutine<> ReadNote(engine::Ref<engine::GameObject> gift);
    BotRoutine<engine::Ref<engine::GameObject>> Choose();
    int RoomToOpen(int right) const;
    BotRoutine<> Fetch(engine::Ref<engine::GameObject> target);
    void Head(engine::GameObject& target);
    std::optional<engine::Vector3> StandPointFor(const engine::GameObject& target);
    bool InSight(const engine::Vector3& eye, const engine::Vector3& point,
                 const engine::GameObject& target) const;
    float Reach() const;
    BotRoutine<> WalkTo(engine::Ref<engine::GameObject> target);
    BotRoutine<> OpenDoor(engine::Vector3 point);
    std::optional<engine::Vector3> DoorInSight(const Pose& pose,
                                               const engine::Vector3& point) const;
    BotRoutine<bool> AimAndClick(engine::Ref<engine::GameObject> target);
    BotRoutine<bool> ClickTaken();
    BotRoutine<bool> WatchOpening(engine::Ref<engine::GameObject> target);
    BotRoutine<> WaitForMidnight();
    BotRoutine<> WatchTheEnd();

    std::optional<std::string> NoteOver(const engine::Ref<engine::GameObject>& gift) const;
    bool LooksAt(const Pose& pose, const engine::GameObject& target) const;
    Pose CurrentPose() const;
    float Sensitivity() const;
    void Apply(const Controls& c);
    void Stand();
    void Tap(engine::KeyCode key);
    bool DotRed() const;

    engine::Engine& engine_;
    AutoplayPlan plan_;
    std::ostream& out_;
    engine::ScriptedInput keys_;
    engine::Ref<MainControl> hub_;
    std::unique_ptr<BotEyes> eyes_;
    std::unique_ptr<BotLegs> legs_;
    std::string hint_;
    std::string clock_;
    std::string lastLine_;
    std::string failure_;
    std::optional<Outcome> outcome_;
    int giftsOpened_ = 0;
    int lineFrames_ = 0;
    // Frames until a finger may press again.
    int cooldown_ = 0;
    bool running_ = false;
    bool lightsOut_ = false;
    // Between the hand-back and her waiting or the night's end, midnight cuts her short.
    bool hunting_ = false;
    bool inNight_ = false;
    bool reloaded_ = false;
    // Last: it goes first, while what its frames point at is still there.
    BotRoutine<> night_;
};

// Writes the last line (outcome, clock, frames, wall time) and, when the night did not end as
// asked, the reason; returns the exit code: 0 for the night asked for, 3 otherwise.
int AutoplayVerdict(const Autoplay& bot, Outcome asked, long frames, double wallSeconds,
                    std::ostream& out);

}  // namespace rudire::app
