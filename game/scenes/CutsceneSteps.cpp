/*
 * Turns the cutscenes' moves into changes on the hub, the dialogue control and the sound bank,
 * which the cutscenes share with the rest of the game. Camera moves go through a target object
 * that the hub's camera follows, and spoken lines go through the dialogue control. Settings such
 * as speeds and flags stay in force after a call until something sets them again.
 */
#include "game/scenes/CutsceneSteps.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

// The hub's TrackPlayer must be set before this is built, since the bank is bound here for the
// object's whole life.
CutsceneSteps::CutsceneSteps(MainControl& hub, DialogControl& dc)
    : hub_(hub), dc_(dc), bank_(*hub.TrackPlayer) {}

void CutsceneSteps::TakeControl() {
    hub_.PlayerControl = false;
    hub_.Cutscene = true;
}

void CutsceneSteps::HandBack() {
    hub_.Cutscene = false;
    hub_.PlayerControl = true;
}

engine::Transform& CutsceneSteps::CreateCameraTarget() {
    engine::GameObject& target = engine::SceneManager::GetActiveScene().CreateObject("CamTarget");
    target_ = target.transform();
    hub_.CutsceneCameraTarget = target_;
    return *target_;
}

// Needs CreateCameraTarget first, because the target is used unchecked. It moves only the target;
// the camera follows at the current speeds unless Snap is called.
void CutsceneSteps::CameraTo(const engine::Vector3& position, const engine::Vector3& euler) {
    target_->SetPosition(position);
    target_->SetEulerAngles(euler);
}

void CutsceneSteps::Snap() {
    engine::Transform& cam = hub_.MainCam->transform();
    cam.SetPosition(target_->position());
    cam.SetRotation(target_->rotation());
}

void CutsceneSteps::Speeds(float position, float rotation) {
    hub_.CamPositionLerpSpeed = position;
    hub_.CamRotationLerpSpeed = rotation;
}

void CutsceneSteps::Shake(float seconds) {
    hub_.ShakeTime = seconds;
    hub_.StartSequence("CamShaker");
}

void CutsceneSteps::Speaker(std::string_view name) {
    dc_.DialogActive = true;
    SwitchSpeaker(name);
}

void CutsceneSteps::SwitchName(std::string_view name) {
    dc_.NameTxt->text = std::string(name);
}

void CutsceneSteps::SwitchSpeaker(std::string_view name) {
    SwitchName(name);
    if (name == "Rudire") {
        dc_.PortraitIcon->sprite = dc_.RudirePortrait;
    } else if (name == "???" || name == "Daduzo") {
        dc_.PortraitIcon->sprite = dc_.GuyPortraitNormal;
    } else {
        dc_.PortraitIcon->sprite = nullptr;
    }
}

void CutsceneSteps::Line(std::string_view text, Beep beep) {
    if (beep == Beep::Yes) MenuBeep();
    dc_.nextLine = std::string(text);
    dc_.StartNextLine();
}

void CutsceneSteps::NarrationLine(std::string_view text, Beep beep) {
    dc_.Italicized = true;
    Line(text, beep);
}

void CutsceneSteps::CloseBox() {
    MenuBeep();
    dc_.StartSequence("DialogOver");
}

// A release counts only in the frame it happens, so one made while the line is typing or the game
// is paused is lost, not stored. The condition keeps a pointer to this object, which must outlive
// the wait; a cutscene's local steps do, as they live in its suspended sequence.
engine::Until CutsceneSteps::Click() const {
    return engine::Until{
        [this] { return engine::Input::GetMouseButtonUp(0) && !dc_.Typing && !hub_.GamePaused; }};
}

void CutsceneSteps::PlaySound(const engine::AudioClipPtr& clip, float volumeFactor) {
    bank_.PlayEffect(clip, volumeFactor);
}

void CutsceneSteps::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

void CutsceneSteps::MenuBeep() {
    bank_.PlayBeep(bank_.Menuing);
}

}  // namespace rudire
