/*
 * Logs each clip that a source starts and hands it to the backend when one is set. Play and
 * PlayOneShot record first and call the backend after, so the log is the same with or without a
 * sound device. Sources, log and recordings share one state for the whole process.
 */
#include "engine/audio/Audio.hpp"

#include <algorithm>
#include <map>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace {
struct AudioState {
    std::vector<AudioPlay> plays;
    int recordings = 0;
    std::map<int, std::function<void(const AudioPlay&)>> listeners;
    int nextId = 1;
    AudioBackend* backend = nullptr;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Audio runs on real time: a paused game does not stretch a clip.
double Now() {
    // Without an engine the time stays 0, so a started clip of any length counts as playing until
    // Stop.
    return Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0;
}
long Frame() {
    return Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
}
}  // namespace

void AudioLog::Record(AudioPlay play) {
    AudioState& s = State();
    if (s.recordings > 0) s.plays.push_back(play);
    // Listeners see this copy: one may play a sound itself, or remove itself.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners)
        fn(play);
}

const std::vector<AudioPlay>& AudioLog::plays() {
    return State().plays;
}
void AudioLog::Clear() {
    State().plays.clear();
}

int AudioLog::AddListener(std::function<void(const AudioPlay&)> fn) {
    AudioState& s = State();
    s.listeners.emplace(s.nextId, std::move(fn));
    // Ids count up from 1 and are not reused, so a stale id can't remove a newer listener.
    return s.nextId++;
}

void AudioLog::RemoveListener(int id) {
    State().listeners.erase(id);
}
void AudioLog::SetBackend(AudioBackend* backend) {
    // Only the pointer is kept: set null before the backend is destroyed.
    State().backend = backend;
}
AudioBackend* AudioLog::backend() {
    return State().backend;
}

AudioRecording::AudioRecording() {
    ++State().recordings;
}
AudioRecording::~AudioRecording() {
    // Recordings may overlap: when one of two ends, the plays stay for the other.
    if (--State().recordings == 0) State().plays.clear();
}

// A new setting must be added to this list, or clones lose it.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip(other.clip),
      loop(other.loop),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      volume_(other.volume_) {}

AudioSource::~AudioSource() {
    if (AudioBackend* b = AudioLog::backend()) b->SourceDestroyed(*this);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (AudioBackend* b = AudioLog::backend()) b->SourceChanged(*this);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    startedAt_ = Now();
    AudioLog::Record({Frame(), Now(), clip->name, volume_, gameObject().name, false});
    if (AudioBackend* b = AudioLog::backend()) b->Play(*this, *clip, volume_, false);
}

void AudioSource::Stop() {
    playing_ = false;
    if (AudioBackend* b = AudioLog::backend()) b->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // Only the lower end is limited: volume 0.8 at scale 2 gives 1.6.
    const float v = volume_ * std::max(volumeScale, 0.0f);
    AudioLog::Record({Frame(), Now(), oneShot->name, v, gameObject().name, true});
    if (AudioBackend* b = AudioLog::backend()) b->Play(*this, *oneShot, v, true);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // playing_ stays true after a clip runs out, so the clock decides. A one second clip started
    // at 10.0 plays until 11.0; an empty one counts as playing only when looped.
    return loop || Now() - startedAt_ < clip->length();
}

// One-shots stop too, so Stop runs even when no clip is playing.
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
