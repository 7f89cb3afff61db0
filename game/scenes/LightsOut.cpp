/*
 * Plays the blackout as one timed coroutine working through the hub. Control is taken away and the
 * ambiance index set to -1; after 0.75 s the lights, the candle prop and the mirrors go in one
 * step. Two sounds and a change of animation set later, the held candle appears and control
 * returns, 1.75 s after the start.
 */
#include "game/scenes/LightsOut.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/world/ACandle.hpp"
#include "game/world/LightScript.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

constexpr int kLightsOutAmbiance = 1;
constexpr int kSilence = -1;

void DarkenRooms(const RoomsMainScript& rms) {
    for (const engine::Ref<RoomScript>& room : rms.AllRooms) {
        // Only the light component is disabled here. LightScript::LateUpdate enables it again in a
        // frame where its LightActive is true.
        room->RoomLight->thisLight->SetEnabled(false);
        room->BathroomLight->thisLight->SetEnabled(false);
        room->MirrorOff();
    }
}

// Rudire's own mirror: its surface is the second child of the camera's parent.
void DarkenRudiresMirror(MainControl& hub) {
    engine::Camera& mirror = *hub.RudireMirrorRCamera;
    engine::Transform& surface = *mirror.transform().parent()->GetChild(1);
    surface.GetComponent<engine::Renderer>()->SetMaterial(hub.DarkMirrorMat);
    mirror.SetEnabled(false);
}

void SwitchEverythingOff(MainControl& hub) {
    hub.LightsOut = true;
    DarkenRooms(*hub.RMS);
    for (const engine::Ref<engine::Light>& light : hub.MainLights)
        light->SetEnabled(false);
    // A house without a candle prop is accepted; the rest of the blackout still runs.
    if (ACandle* candle = engine::FindObjectOfType<ACandle>())
        engine::Destroy(candle->gameObject());
    DarkenRudiresMirror(hub);
}

}  // namespace

engine::Sequence LightsOut(SceneControl&) {
    MainControl& hub = *MainControl::MCtrl;
    ControllerMK& rudire = *hub.ActiveController;
    TrackPlayerScript& bank = *hub.TrackPlayer;

    hub.PlayerControl = false;
    rudire.xValueCutsceneValue = 0;
    bank.AmbianceIndexNo = kSilence;
    co_await engine::Seconds{0.75f};

    bank.PlayEffect(bank.LightsOut2, 0.9f);
    // Nothing in this call waits, so the rooms, main lights and mirrors all change within the same
    // frame.
    SwitchEverythingOff(hub);
    co_await engine::Seconds{0.2f};

    bank.PlayEffect(bank.LightsOut1, 0.6f);
    co_await engine::Seconds{0.6f};

    rudire.AC->SetAnimationSet(rudire.CandleVer);
    co_await engine::Seconds{0.2f};

    bank.AmbianceIndexNo = kLightsOutAmbiance;
    rudire.HeldCandle->SetActive(true);
    bank.PlayEffect(bank.NewPickup, 0.75f);
    hub.PlayerControl = true;
}

}  // namespace rudire
