#include "game/world/TrackPlayerScript.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "game/core/MainControl.hpp"

namespace rudire {

namespace {
// Loops come in faster than they go out, so a switch cross-fades.
constexpr float kFadeInRate = 0.75f;
constexpr float kFadeOutRate = 0.5f;
constexpr float kNormalLevel = 0.65f;
constexpr float kLightsOutLevel = 0.3f;

void StartSilentLoop(engine::AudioSource& source, const engine::AudioClipPtr& clip) {
    source.SetVolume(0);
    source.clip = clip;
    // Looping before Play, so a backend starts it as a loop.
    source.loop = true;
    source.Play();
}

// Eases the loop toward its level while selected, toward silence otherwise; it keeps playing.
void FadeLoop(engine::AudioSource& source, bool selected, float level) {
    const float target = selected ? MainControl::MCtrl->GlobalAmbientVol * level : 0.0f;
    const float rate = selected ? kFadeInRate : kFadeOutRate;
    const float v = source.volume();
    source.SetVolume(v + (target - v) * std::clamp(engine::Time::deltaTime() * rate, 0.0f, 1.0f));
}
}  // namespace

void TrackPlayerScript::PlayEffect(const engine::AudioClipPtr& clip, float factor) {
    SoundPlayer->PlayOneShot(clip, MainControl::MCtrl->GlobalSoundVol * factor);
}

void TrackPlayerScript::PlayBeep(const engine::AudioClipPtr& beep) {
    PlayEffect(beep, MainControl::MCtrl->MasterMenuBeepVol);
}

void TrackPlayerScript::Start() {
    MainControl::MCtrl->TrackPlayer = this;
    SoundPlayer = &gameObject().AddComponent<engine::AudioSource>();
    NormalAmbianceSource = &gameObject().AddComponent<engine::AudioSource>();
    LightsOutAmbianceSource = &gameObject().AddComponent<engine::AudioSource>();
    StartSilentLoop(*NormalAmbianceSource, NormalAmbiance);
    StartSilentLoop(*LightsOutAmbianceSource, LightsOutAmbiance);
}

void TrackPlayerScript::FixedUpdate() {
    FadeLoop(*NormalAmbianceSource, AmbianceIndexNo == 0, kNormalLevel);
    FadeLoop(*LightsOutAmbianceSource, AmbianceIndexNo == 1, kLightsOutLevel);
}

}  // namespace rudire
