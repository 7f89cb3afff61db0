/*
 * Runs one puzzle room: its door number, occupancy lights, prop displays, visible oddity and the
 * hiding intruder. Start gathers the door signs, trigger areas and lights from the room's
 * children, and Update reads them every frame. RoomsMainScript chooses the effect number and
 * creates the displays, and most of the branches here depend on those two. Longer actions are
 * sequences started by name through MakeSequence, so the strings given to StartSequence must match
 * the ones it tests.
 */
#include "game/puzzle/RoomScript.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorOverride.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/TimeScript.hpp"
#include "game/puzzle/PuzzleVocabulary.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/LightScript.hpp"
#include "game/world/LightswitchScript.hpp"
#include "game/world/TriggerAreaScript.hpp"

namespace rudire {

namespace {

// The door, its leaf and its handle come before the number signs.
constexpr int kTransformsBeforeSigns = 3;
constexpr engine::Vector3 kDigitalDisplayOffset{0, 0.097f, 0.13f};
constexpr engine::Vector3 kMicrowaveDisplayOffset{-0.53f, 0.407f, 0.406f};
constexpr float kRoomLightRate = 12;
constexpr float kRoomLightOffBelow = 0.1f;
// At 60 frames a second, a change every 16 frames makes just under four a second.
constexpr int kStaticEveryFrames = 16;
// Upper bound of the texture draw, so StaticTextures needs at least this many entries.
constexpr int kStaticFrames = 4;
constexpr float kClocksShown = 1.5f;
constexpr float kClocksHidden = 1;
constexpr engine::Vector3 kHidingPosition{2.291f, 0, 1.211f};
constexpr engine::Vector3 kHidingEuler{0, 180, 0};
constexpr float kHideAfter = 0.1f;
constexpr float kHiddenFor = 2;

bool Occupied(const TriggerAreaScript& area) {
    return !area.InArea.empty();
}

// A display sits on its prop at the offset in the prop's axes, turned as the prop is.
void Follow(engine::GameObject& display, const engine::Transform& prop,
            const engine::Vector3& offset) {
    display.transform().SetPosition(prop.position() + prop.TransformDirection(offset));
    display.transform().SetRotation(prop.rotation());
}

void SetShown(const TimeScript& display, bool shown) {
    display.gameObject().SetActive(shown);
}

}  // namespace

void RoomScript::Start() {
    if (RoomIndexNo == -1) engine::Debug::Log("<color=red> MISSING INDEX NUMBER!!! </color>");
    ShowDoorNumber();
    RoomSwitch = GetComponentInChildren<LightswitchScript>();
    TVRend = TheTV->transform().GetChild(0)->gameObject().GetComponent<engine::Renderer>();
    DigitalDisplayOffset = kDigitalDisplayOffset;
    MicrowaveDisplayOffset = kMicrowaveDisplayOffset;
    SortAreas();
    SortLights();
}

// Once the leading transforms are dropped, a sign's index is the number it shows: room 4 lights
// the fifth remaining entry. The search has to include inactive objects, because the signs are
// hidden until chosen, and the order of the door's children must not change.
void RoomScript::ShowDoorNumber() {
    for (engine::Transform* t : MainDoor->gameObject().GetComponentsInChildren<engine::Transform>(
             /*includeInactive=*/true))
        DoorNumbers.emplace_back(t);
    // The minimum keeps the erase inside the list when the door has fewer than three transforms.
    DoorNumbers.erase(
        DoorNumbers.begin(),
        DoorNumbers.begin() + std::min<size_t>(kTransformsBeforeSigns, DoorNumbers.size()));
    // A room without its number has no sign to show; the log above reports it.
    if (RoomIndexNo >= 0 && RoomIndexNo < static_cast<int>(DoorNumbers.size()))
        DoorNumbers[RoomIndexNo]->gameObject().SetActive(true);
}

// The hide flag is tested first, so an area with both flags counts as the hiding place. If several
// areas are of one kind, the last one found is kept.
void RoomScript::SortAreas() {
    for (TriggerAreaScript* area : gameObject().GetComponentsInChildren<TriggerAreaScript>())
        AllTAS.emplace_back(area);
    RenderTextureCamera = GetComponentInChildren<engine::Camera>();
    for (const auto& area : AllTAS) {
        if (area->DaduzoHideTAS)
            DaduzoTAS = area;
        else if (area->BathroomTAS)
            BathroomTAS = area;
        else
            RoomTAS = area;
    }
}

// Update checks only for the areas, so a room with a main or bathroom area also needs the matching
// light.
void RoomScript::SortLights() {
    for (LightScript* light : gameObject().GetComponentsInChildren<LightScript>()) {
        if (light->BathroomLight)
            BathroomLight = light;
        else
            RoomLight = light;
    }
}

void RoomScript::Update() {
    if (DigitalDisplayTxt) Follow(*DigitalDisplayTxt, *TheClock, DigitalDisplayOffset);
    // The room with the missing microwave is never given this display, so the reference is tested
    // each frame.
    if (MicrowaveDisplayTxt)
        Follow(*MicrowaveDisplayTxt, TheMicrowave->transform(), MicrowaveDisplayOffset);
    const bool lightsOut = MainControl::MCtrl->LightsOut;
    if (RoomTAS) FadeRoomLight(lightsOut);
    if (BathroomTAS) SwitchBathroom(lightsOut);
    WatchForHiding();
}

// Runs once a frame but steps by the physics step, as the light's own ramp does.
void RoomScript::FadeRoomLight(bool lightsOut) {
    engine::Light& light = *RoomLight->thisLight;
    // With a physics step of 0.02 seconds, for example, the intensity moves by 0.24 each frame.
    const float step = kRoomLightRate * engine::Time::fixedDeltaTime();
    if (!Occupied(*RoomTAS) || lightsOut) {
        light.intensity = engine::MoveTowards(light.intensity, 0.0f, step);
        // Below 0.1 the fade is cut short: intensity drops to zero and the light is disabled. The
        // enabled test makes this happen once per fade.
        if (light.intensity < kRoomLightOffBelow && light.enabled()) {
            light.intensity = 0;
            light.SetEnabled(false);
        }
        return;
    }
    // Enabled before the ramp, so the rise from zero is visible.
    if (!light.enabled()) light.SetEnabled(true);
    light.intensity = engine::MoveTowards(light.intensity, RoomLight->DefaultIntensity, step);
}

// The mirror camera follows the same condition as the light, so it renders only while the bathroom
// is occupied and the lights are still on.
void RoomScript::SwitchBathroom(bool lightsOut) {
    const bool on = Occupied(*BathroomTAS) && !lightsOut;
    BathroomLight->LightActive = on;
    if (RenderTextureCamera) RenderTextureCamera->SetEnabled(on);
}

// The intruder hides in the broken-mirror room once, when it becomes the player's target.
void RoomScript::WatchForHiding() {
    if (RoomEffectNo != puzzle::BrokenMirror || !DaduzoTAS || !CanSpawnDaduzo) return;
    const RoomsMainScript& rms = *MainControl::MCtrl->RMS;
    const int opened = rms.BoxesOpened;
    // The lower bound is 7, and the size test keeps the index below inside the list. An accepted
    // chain has the mirror at place 9, so the hiding starts once nine right room gifts are open.
    if (opened < puzzle::kHidingFrom || opened >= static_cast<int>(rms.OrderedClueList.size()))
        return;
    if (rms.OrderedClueList[opened] != puzzle::BrokenMirror) return;
    StartSequence("DaduzoHideWait");
    // Update comes here every frame; clearing the flag stops it from starting a second intruder.
    CanSpawnDaduzo = false;
}

void RoomScript::LateUpdate() {
    if (RoomEffectNo == puzzle::UnmadeBed) TheBed->SetBlendShapeWeight(0, 100);
    if (RoomEffectNo == puzzle::OpenBlinds) TheBlinds->SetBlendShapeWeight(0, 100);
    if (RoomEffectNo == puzzle::TvStatic && engine::Time::frameCount() % kStaticEveryFrames == 0)
        ChangeStatic();
}

// Never the frame the screen shows now.
void RoomScript::ChangeStatic() {
    const auto& frames = MainControl::MCtrl->RMS->StaticTextures;
    engine::Material& screen = *TVRend->material();
    // An index of -1 forces the first draw and is tested before it can be used as a subscript. The
    // loop ends only on a texture other than the current one, so the set must hold at least two
    // different textures.
    while (TVStaticIndexNo == -1 || frames[TVStaticIndexNo] == screen.mainTexture)
        TVStaticIndexNo = engine::Random::Range(0, kStaticFrames);
    screen.mainTexture = frames[TVStaticIndexNo];
}

// The mirror surface is found as the second child of the camera's parent, so that child order
// matters. The broken-mirror room keeps its own material.
void RoomScript::MirrorOff() {
    if (RoomEffectNo == puzzle::BrokenMirror || !RenderTextureCamera) return;
    engine::Transform& surface = *RenderTextureCamera->transform().parent()->GetChild(1);
    surface.gameObject().GetComponent<engine::Renderer>()->SetSharedMaterial(
        MainControl::MCtrl->DarkMirrorMat);
}

engine::Sequence RoomScript::MakeSequence(std::string_view name) {
    if (name == "ClocksFlashing") return ClocksFlashing();
    if (name == "DaduzoHideWait") return DaduzoHideWait();
    return {};
}

// One cycle lasts 2.5 seconds and then starts the next by name. Both time references must be set
// beforehand, which FreezeClocks does before it starts this sequence.
engine::Sequence RoomScript::ClocksFlashing() {
    SetShown(*DigitalTime, true);
    SetShown(*MicrowaveTime, true);
    co_await engine::Seconds{kClocksShown};
    SetShown(*DigitalTime, false);
    SetShown(*MicrowaveTime, false);
    co_await engine::Seconds{kClocksHidden};
    StartSequence("ClocksFlashing");
}

engine::Sequence RoomScript::DaduzoHideWait() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    const RoomsMainScript& rms = *MainControl::MCtrl->RMS;
    engine::GameObject& hiding =
        engine::Instantiate(*rms.HidingDaduzoTemplate, &DaduzoTAS->transform());
    ActiveHidingDaduzo = &hiding;
    // Local to the hide area, which is the copy's parent, so the spot moves and turns with the
    // room.
    hiding.transform().localPosition = kHidingPosition;
    hiding.transform().SetLocalEulerAngles(kHidingEuler);
    hiding.GetComponent<engine::Animator>()->SetAnimationSet(rms.DaduzoRightOverride);
    hiding.SetActive(true);
    // There is no time limit: the intruder stays until something enters the hide area.
    while (!Occupied(*DaduzoTAS))
        co_await engine::NextFrame{};
    co_await engine::Seconds{kHideAfter};
    // The reference is tested again after each wait, as the intruder may be gone by then.
    if (!ActiveHidingDaduzo) co_return;
    ActiveHidingDaduzo->GetComponent<engine::Animator>()->SetTrigger("Hide");
    co_await engine::Seconds{kHiddenFor};
    if (ActiveHidingDaduzo) engine::Destroy(*ActiveHidingDaduzo);
}

}  // namespace rudire
