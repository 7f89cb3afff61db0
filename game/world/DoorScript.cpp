/*
 * Swings a door between its rest and open rotations and plays a sound when its state changes.
 * Other code just flips DoorOpen; Update turns the door toward the matching target and compares
 * the flag with LastDoorState to notice the change. Start records both rotations and the default
 * speed, so it must run first.
 */
#include "game/world/DoorScript.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {
constexpr float kOpenVolume = 0.8f;
constexpr float kCloseVolume = 0.78f;
}  // namespace

void DoorScript::Start() {
    gameObject().layer = layers::kInteractable;
    // Without a parent the local rotation is the world rotation.
    DefaultRotation = transform().localRotation;
    OpenRotation = engine::Euler(OpenEulerAngle);
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.spatialBlend = 1;
    source.minDistance = 2.5f;
    source.maxDistance = 200;
    thisAS = source;
    // Keeps the speed configured before the start, which RestoreSpeed returns to.
    DefaultSpeed = OpeningSpeed;
}

void DoorScript::Update() {
    RestoreSpeed();
    Swing();
    if (DoorOpen != LastDoorState && !SoundMute) SoundChange();
    // Updated even when muted, so a change made in silence does not sound once the mute is lifted.
    LastDoorState = DoorOpen;
}

// A cutscene's own speed lasts until the player is back in control.
void DoorScript::RestoreSpeed() {
    if (OpeningSpeed != DefaultSpeed && DefaultSpeed > 0 && MainControl::MCtrl->PlayerControl)
        OpeningSpeed = DefaultSpeed;
}

void DoorScript::Swing() {
    engine::Transform& t = transform();
    const engine::Quaternion& target = DoorOpen ? OpenRotation : DefaultRotation;
    t.localRotation =
        engine::Nlerp(t.localRotation, target, engine::Time::deltaTime() * OpeningSpeed);
}

void DoorScript::SoundChange() const {
    TrackPlayerScript& bank = *MainControl::MCtrl->TrackPlayer;
    if (DoorOpen) {
        bank.PlayEffect(bank.DoorOpen, kOpenVolume);
    } else {
        bank.PlayEffect(bank.DoorClose, kCloseVolume);
    }
}

}  // namespace rudire
