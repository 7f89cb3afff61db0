/*
 * Runs the title screen, the intro skip and the front door, and supplies the other cutscenes by
 * name. Start puts the director on the hub and begins TitleScreen, which keeps the picture dark
 * until the puzzle has its first clue, then fades the title in and frees the cursor. MakeSequence
 * turns a name into its coroutine. Update and FixedUpdate stay idle until the public flags CanSkip
 * and DoorOpen are set.
 */
#include "game/scenes/SceneControl.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Ads.hpp"
#include "game/core/MainControl.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CaughtGameOver.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/scenes/EndingScene.hpp"
#include "game/scenes/IntroScene.hpp"
#include "game/scenes/IntroSkip.hpp"
#include "game/scenes/LightsOut.hpp"
#include "game/scenes/TimeOverGameOver.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

constexpr float kTitleDelay = 2;
constexpr float kSlowFadeSpeed = 0.07f;
constexpr float kSlowFadeTime = 1.75f;
constexpr float kMiddleFadeSpeed = 0.4f;
constexpr float kMiddleFadeTime = 0.65f;
constexpr float kFastFadeSpeed = 1;
constexpr float kSkipPromptTime = 3;
constexpr float kFrontDoorRate = 0.8f;

// MCtrl must be set before this director's Start, which dereferences it.
MainControl& Hub() {
    return *MainControl::MCtrl;
}

// A scene without the puzzle (the bare main scene) has no first clue to wait for; the puzzle
// registers at its start, before the title asks.
bool FirstClueChosen() {
    const MainControl& hub = Hub();
    return !hub.RMS || hub.RMS->InitialClue;
}

}  // namespace

void SceneControl::CompleteMethod(bool completed, const std::string& advertiser) {
    engine::Debug::Log("Closed rewarded from: " + advertiser + " -> Completed " +
                       (completed ? "True" : "False"));
}

void SceneControl::Awake() {
    engine::Advertisement::Initialize();
}

void SceneControl::Start() {
    MainControl& hub = Hub();
    hub.SC = this;
    // Has to precede StartSequence: TitleScreen reads thisDC after its waits, and MakeSequence
    // dereferences it for most of the cutscenes.
    thisDC = hub.DC;
    TheCloset = GetComponentInChildren<ClosetDoorScript>();
    StartSequence("TitleScreen");
}

void SceneControl::Update() {
    // A press made while the game is paused is dropped, not remembered for later.
    if (!CanSkip || Hub().GamePaused || !engine::Input::GetKeyDown(engine::KeyCode::X)) return;
    SkipIntro();
}

// The front door eases open by the configured physics step and stays open.
void SceneControl::FixedUpdate() {
    if (!DoorOpen) return;
    const engine::Quaternion open = engine::Euler({0, house::kFrontDoorOpenYaw, 0});
    // Each step covers a share of the turn still left, so the door slows as it nears 216.5
    // degrees. With a 0.02 s step the share is 0.8 * 0.02 = 0.016.
    FrontDoor->SetRotation(engine::Nlerp(FrontDoor->rotation(), open,
                                         kFrontDoorRate * engine::Time::fixedDeltaTime()));
}

engine::Sequence SceneControl::MakeSequence(std::string_view name) {
    if (name == "TitleScreen") return TitleScreen();
    if (name == "ShowSkipTimer") return ShowSkipTimer();
    if (name == "IntroScene") return IntroScene(*this, *thisDC);
    if (name == "IntroSkip") return IntroSkip(*this, *thisDC);
    if (name == "LightsOut") return LightsOut(*this);
    if (name == "EndingScene") return EndingScene(*this, *thisDC);
    if (name == "TimeOverGameOver") return TimeOverGameOver(*this, *thisDC);
    if (name == "CaughtGameOver") return CaughtGameOver(*this, *thisDC);
    // An unknown name gives an empty sequence, so a misspelled one raises no error here.
    return {};
}

engine::Sequence SceneControl::TitleScreen() {
    MainControl& hub = Hub();
    hub.PlayerControl = false;
    hub.Cutscene = true;
    hub.ShowTitle = true;
    hub.DC->ScreenOut();
    // These frames give the puzzle time to register. Asked too early, FirstClueChosen would find
    // RMS null and take the scene for one without a puzzle.
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    while (!FirstClueChosen())
        co_await engine::EndOfFrame{};
    co_await engine::Seconds{kTitleDelay};
    DialogControl& dc = *thisDC;
    CutsceneSteps steps(hub, dc);
    hub.TrackPlayer->AmbianceIndexNo = 0;
    dc.TitleOBJ->SetActive(true);
    // The title comes out of the dark slowly, then ever faster.
    steps.FadeIn(kSlowFadeSpeed);
    co_await engine::Seconds{kSlowFadeTime};
    steps.FadeIn(kMiddleFadeSpeed);
    co_await engine::Seconds{kMiddleFadeTime};
    steps.FadeIn(kFastFadeSpeed);
    // The first two fade stages last 1.75 + 0.65 = 2.4 s by the clock, but this one waits on the
    // picture itself, so the menu and cursor come only after it has cleared.
    co_await steps.UntilClear();
    dc.MainMenuOptions->SetActive(true);
    dc.Vornel->SetActive(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

engine::Sequence SceneControl::ShowSkipTimer() {
    ShowSkipPrompt = true;
    co_await engine::Seconds{kSkipPromptTime};
    ShowSkipPrompt = false;
}

// The video is only offered: the skip neither waits for it nor depends on how it ends.
void SceneControl::SkipIntro() {
    // The video may close after the director is gone, so the callback holds a Ref and tests it
    // instead of capturing a bare this.
    const engine::Ref<SceneControl> self = this;
    engine::Advertisement::ShowRewardedVideo([self](bool completed, const std::string& advertiser) {
        if (self) self->CompleteMethod(completed, advertiser);
    });
    skipp->SetActive(false);
    // Must come before StartSequence, or it would stop IntroSkip as well.
    StopAllSequences();
    CanSkip = false;
    // ShowSkipTimer may just have been stopped in mid-wait and would then never clear the flag
    // itself.
    ShowSkipPrompt = false;
    StartSequence("IntroSkip");
}

}  // namespace rudire
