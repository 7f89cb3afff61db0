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
    enum class Phase { Title, Intro, ReadNote, Choose, Walk, Door, Aim, Opening, Wait, Closing };

    void Think();
    void SetPhase(Phase phase);
    float Reach() const;
    std::optional<engine::Vector3> StandPointFor(const engine::GameObject& target);
    bool InSight(const engine::Vector3& eye, const engine::Vector3& point,
                 const engine::GameObject& target) const;
    void Milestone(std::string_view what);
    void Fail(std::string reason);
    bool WatchReload();
    void WatchNight();
    void Midnight();
    void AdvanceLines();

    void ClickPlay();
    void SkipIntro();
    void TakeOver();
    void ReadNote();
    void Choose();
    void Head(engine::GameObject& target);
    void Walk();
    void GoThroughDoor(const engine::Vector3& point, Phase then);
    void OpenDoor();
    std::optional<engine::Vector3> DoorInSight(const Pose& pose,
                                               const engine::Vector3& point) const;
    void AimAndClick();
    void WatchOpening();

    bool LooksAt(const Pose& pose, const engine::GameObject& target) const;
    Pose CurrentPose() const;
    float Sensitivity() const;
    void Apply(const Controls& c);
    void Stand();
    void Tap(engine::KeyCode key);
    bool DotRed() const;
    int ChooseRoom(Oddity oddity);

    engine::Engine& engine_;
    AutoplayPlan plan_;
    std::ostream& out_;
    engine::ScriptedInput keys_;
    Phase phase_ = Phase::Title;
    Phase afterDoor_ = Phase::Walk;
    engine::Ref<MainControl> hub_;
    std::unique_ptr<BotEyes> eyes_;
    std::unique_ptr<BotLegs> legs_;
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> lastGift_;
    engine::Vector3 doorPoint_{0, 0, 0};
    std::string hint_;
    std::string clock_;
    std::string lastLine_;
    std::string failure_;
    std::optional<Outcome> outcome_;
    int giftsOpened_ = 0;
    int phaseFrames_ = 0;
    int lineFrames_ = 0;
    int cooldown_ = 0;
    bool running_ = false;
    bool clickedDoor_ = false;
    bool clickTaken_ = false;
    bool lightsOut_ = false;
    bool gameOverSeen_ = false;
    bool inNight_ = false;
    bool reloaded_ = false;
};

// Writes the last line (outcome, clock, frames, wall time) and, when the night did not end as
// asked, the reason; returns the exit code: 0 for the night asked for, 3 otherwise.
int AutoplayVerdict(const Autoplay& bot, Outcome asked, long frames, double wallSeconds,
                    std::ostream& out);

}  // namespace rudire::app
