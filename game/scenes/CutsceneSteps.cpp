/*
 * Carries out the cutscene moves mostly by writing shared state: control flags, camera target,
 * lerp speeds and shake time go to the hub, while text, portrait and fade settings go to the
 * dialogue control. Conversation opens the box and hands its lines to Say, which puts them up
 * through SayInTurn and Line and waits on Click between them. The fade waits poll ScreenIsOut.
 * CreateCameraTarget has to come before CameraTo or Snap, since both dereference target_.
 */
#include "game/scenes/CutsceneSteps.hpp"

#include <string>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

// No click is looked at in a line's first quarter second.
constexpr float kBeforeClicksCount = 0.25f;
constexpr float kBeforeTheFirstLine = 0.75f;

}  // namespace

CutsceneSteps::CutsceneSteps(MainControl& hub, DialogControl& dc) : hub_(hub), dc_(dc) {}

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

void CutsceneSteps::CloseBox() {
    MenuBeep();
    dc_.StartSequence("DialogOver");
}

// Three lines take three clicks: two bring the second and third lines with a beep, and the last
// closes the box. An empty list still waits for one click before closing. The vector is owned here
// but the text behind its string views is not, so those strings must live until their lines are
// shown.
engine::Sequence CutsceneSteps::Say(std::vector<Said> lines, Voice voice) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool onAClick = i > 0;
        if (onAClick) co_await Click();
        SayInTurn(lines[i], voice, onAClick ? Beep::Yes : Beep::No);
        co_await engine::Seconds{kBeforeClicksCount};
        if (lines[i].then) lines[i].then();
    }
    co_await Click();
    CloseBox();
}

engine::Sequence CutsceneSteps::Conversation(std::string_view speaker, std::vector<Said> lines) {
    Speaker(speaker);
    co_await engine::Seconds{kBeforeTheFirstLine};
    co_await Say(std::move(lines), speaker.empty() ? Voice::Narrated : Voice::Spoken);
}

// The order matters: with runs before the text changes, and name is applied after speaker, so a
// line that sets both shows the given name beside the speaker's portrait.
void CutsceneSteps::SayInTurn(const Said& said, Voice voice, Beep beep) {
    if (said.with) said.with();
    if (!said.speaker.empty()) SwitchSpeaker(said.speaker);
    if (!said.name.empty()) SwitchName(said.name);
    if (voice == Voice::Narrated) dc_.Italicized = true;
    Line(said.text, beep);
}

// All three conditions must hold in one frame, so a release during typing or a pause is dropped,
// not kept for later. The predicate captures this, so the object must outlive the wait.
engine::Until CutsceneSteps::Click() const {
    return engine::Until{
        [this] { return engine::Input::GetMouseButtonUp(0) && !dc_.Typing && !hub_.GamePaused; }};
}

void CutsceneSteps::FadeOut(float speed) {
    dc_.FadeSpeed = speed;
    dc_.FadeOut = true;
}

void CutsceneSteps::FadeIn(float speed) {
    dc_.FadeSpeed = speed;
    FadeIn();
}

// Leaves FadeSpeed as it was: after FadeToBlack(5) the screen also clears at 5.
void CutsceneSteps::FadeIn() {
    dc_.FadeOut = false;
}

// The fade crosses its thresholds in the physics steps; the screen is looked at once a frame.
engine::Sequence CutsceneSteps::UntilBlack() {
    // Tested before the first wait, so a screen that is already black costs no frame.
    while (!dc_.ScreenIsOut)
        co_await engine::EndOfFrame{};
}

engine::Sequence CutsceneSteps::UntilClear() {
    while (dc_.ScreenIsOut)
        co_await engine::EndOfFrame{};
}

engine::Sequence CutsceneSteps::FadeToBlack(float speed) {
    FadeOut(speed);
    co_await UntilBlack();
    dc_.ScreenOut();
}

void CutsceneSteps::PlaySound(const engine::AudioClipPtr& clip, float volumeFactor) {
    Bank().PlayEffect(clip, volumeFactor);
}

void CutsceneSteps::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

void CutsceneSteps::MenuBeep() {
    Bank().PlayBeep(Bank().Menuing);
}

TrackPlayerScript& CutsceneSteps::Bank() const {
    return *hub_.TrackPlayer;
}

}  // namespace rudire
