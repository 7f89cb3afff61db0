#include "game/core/MainControl.hpp"

#include <initializer_list>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

engine::Ref<MainControl> MainControl::MCtrl;

namespace {

constexpr int kSecondsPerMinute = 6;
constexpr float kPauseDim = 0.9f;
constexpr float kPauseFadeSpeed = 3;
constexpr float kShakeFollowRate = 8;

void SetFade(DialogControl& dc, float value) {
    dc.FadeValue = value;
    dc.ScreenFadeImage->color = {0, 0, 0, value};
}

void SetShown(std::initializer_list<engine::GameObject*> widgets, bool shown) {
    for (engine::GameObject* widget : widgets)
        widget->SetActive(shown);
}

// Only in play or a cutscene, never over the title or a screen that is dark or darkening. The
// title's controls and settings screens hide the title object, and a pause over them would
// close onto a title without its menu; the hub's own flag holds until Play leaves the title.
bool CanOpenPause(const MainControl& hub) {
    const DialogControl& dc = *hub.DC;
    const bool playOrCutscene = hub.PlayerControl != hub.Cutscene;
    const bool screenClear = dc.FadeValue <= 0.1f && !dc.FadeOut;
    return playOrCutscene && !hub.GamePaused && !hub.ShowTitle && !dc.ShowTitle && screenClear &&
           !dc.TitleOBJ->activeSelf();
}

void OpenPause(MainControl& hub) {
    DialogControl& dc = *hub.DC;
    SetFade(dc, kPauseDim);
    dc.FadeSpeed = kPauseFadeSpeed;
    hub.PlayerControl = false;
    hub.GamePaused = true;
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    // The menu's own buttons hide these one by one, so each pause shows them again.
    SetShown({dc.PausedOptionsMain.get(), dc.PausedControlsButton.get(),
              dc.PausedSettingsButton.get(), dc.PausedExitButton.get()},
             true);
    engine::Time::SetTimeScale(0);
}

void ClosePause(MainControl& hub) {
    DialogControl& dc = *hub.DC;
    engine::Time::SetTimeScale(1);
    // A pause opened during a cutscene gives no control back.
    if (!hub.Cutscene) hub.PlayerControl = true;
    hub.GamePaused = false;
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    SetShown({dc.PausedOptionsMain.get(), dc.ControlsOBJ.get(), dc.SettingsOBJ.get(),
              dc.BackButton.get(), dc.PausedExitConfirm.get()},
             false);
}

void FollowCutsceneTarget(MainControl& hub) {
    const float dt = engine::Time::deltaTime();
    const engine::Transform& target = *hub.CutsceneCameraTarget;
    engine::Transform& cam = hub.MainCam->transform();
    cam.SetPosition(engine::Lerp(cam.position(), target.position(), hub.CamPositionLerpSpeed * dt));
    cam.SetRotation(
        engine::Nlerp(cam.rotation(), target.rotation(), hub.CamRotationLerpSpeed * dt));
    cam.SetParent(nullptr);
}

// The clock counts only while the player plays: no cutscene, no pause.
bool ActivePlay(const MainControl& hub) {
    return hub.PlayerControl && !hub.Cutscene && !hub.GamePaused;
}

std::string ClockText(int hour, int minute) {
    return std::to_string(hour) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

}  // namespace

void MainControl::Awake() {
    if (!MCtrl) {
        MCtrl = this;
        SDS = GetComponent<SaveDataScript>();
        if (SDS) SDS->DataLoad();
    } else {
        // The hub already running keeps its state; only the camera is this scene's.
        MCtrl->MainCam = engine::Camera::main();
        engine::Destroy(gameObject());
    }
    DC = GetComponentInChildren<DialogControl>();
    DC->FadeOut = true;
    SetFade(*DC, 1);
    TrackPlayer = GetComponentInChildren<TrackPlayerScript>();
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    MainCam = engine::Camera::main();
    ShowTitle = true;
    PlayerControl = false;
    Cutscene = false;
    StartSequence("TimeKeeper");
}

void MainControl::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (CanOpenPause(*this)) {
        OpenPause(*this);
    } else if (GamePaused) {
        ClosePause(*this);
    }
}

void MainControl::LateUpdate() {
    // The player controller reports a usable target anew in every frame's update.
    DC->ScreenMiddleDot->color =
        OnInteractable && PlayerControl ? engine::Color::Red() : engine::Color::White();
    OnInteractable = false;
    if (!Cutscene) {
        CamRotationLerpSpeed = DefaultCamRotationLerpSpeed;
    } else if (CutsceneCameraTarget) {
        FollowCutsceneTarget(*this);
    }
}

void MainControl::FixedUpdate() {
    if (!CameraShake) return;
    engine::Transform& cam = engine::Camera::main()->transform();
    // Braced initialisers draw in order: x, then y, then z.
    const engine::Vector3 local{engine::Random::Range(-0.25f, 0.25f),
                                engine::Random::Range(-0.35f, 0.35f),
                                engine::Random::Range(-0.15f, 0.15f)};
    CamOffset = cam.TransformDirection(local);
    const float t = engine::Clamp01(kShakeFollowRate * engine::Time::deltaTime());
    cam.SetPosition(cam.position() + CamOffset * t);
}

engine::Sequence MainControl::MakeSequence(std::string_view name) {
    if (name == "TimeKeeper") return TimeKeeper();
    if (name == "CamShaker") return CamShaker();
    return {};
}

engine::Sequence MainControl::TimeKeeper() {
    TimeStringNoEnding = "11:00";
    TimeString = "11:00 PM";
    int WaitTime = kSecondsPerMinute;
    while (true) {
        while (!ActivePlay(*this))
            co_await engine::NextFrame{};
        co_await engine::Seconds{1};
        // The second just waited counts even if play stopped during it.
        while (!ActivePlay(*this))
            co_await engine::NextFrame{};
        if (--WaitTime > 0) continue;
        if (++Minute == 60) {
            ++Hour;
            Minute = 0;
        }
        if (Hour == 12) {
            PlayerControl = false;
            SC->StartSequence("TimeOverGameOver");
            // Takes effect at the next wait, after the texts below show midnight.
            StopSequence("TimeKeeper");
        }
        TimeStringNoEnding = ClockText(Hour, Minute);
        TimeString = TimeStringNoEnding + (AM ? " AM" : " PM");
        WaitTime = kSecondsPerMinute;
    }
}

engine::Sequence MainControl::CamShaker() {
    CameraShake = true;
    // ShakeTime is read here, in the step that runs when the shake starts.
    co_await engine::Seconds{ShakeTime};
    CameraShake = false;
}

}  // namespace rudire
