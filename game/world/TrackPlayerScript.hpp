#pragma once
#include "engine/audio/Audio.hpp"
#include "engine/core/Component.hpp"

namespace rudire {

// The game's one sound bank: every named clip, the one-shot source and the two ambiance loops.
class TrackPlayerScript final : public engine::Cloneable<TrackPlayerScript> {
public:
    engine::Ref<engine::AudioSource> SoundPlayer;
    engine::Ref<engine::AudioSource> NormalAmbianceSource;
    engine::Ref<engine::AudioSource> LightsOutAmbianceSource;
    engine::AudioClipPtr NormalAmbiance;
    engine::AudioClipPtr LightsOutAmbiance;
    engine::AudioClipPtr BoxOpen;
    engine::AudioClipPtr CaneHit;
    engine::AudioClipPtr Drop;
    engine::AudioClipPtr IntroNoises1;
    engine::AudioClipPtr IntroNoises2;
    engine::AudioClipPtr IntroNoises3;
    engine::AudioClipPtr RudireStep;
    engine::AudioClipPtr Menuing;
    engine::AudioClipPtr Menuing2;
    engine::AudioClipPtr DoorOpen;
    engine::AudioClipPtr DoorClose;
    engine::AudioClipPtr WrongAnswer;
    engine::AudioClipPtr IntroGiftPlace;
    engine::AudioClipPtr CaughtSound;
    engine::AudioClipPtr DaduzoStep;
    engine::AudioClipPtr LightsOut1;
    engine::AudioClipPtr LightsOut2;
    engine::AudioClipPtr NewPickup;
    int AmbianceIndexNo = -1;

    // Plays a clip once on SoundPlayer at GlobalSoundVol times the factor.
    void PlayEffect(const engine::AudioClipPtr& clip, float factor);
    // Plays a menu beep (Menuing or Menuing2) at GlobalSoundVol times MasterMenuBeepVol.
    void PlayBeep(const engine::AudioClipPtr& beep);

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace rudire
