#include "engine/audio/Audio.hpp"

#include <map>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace {
struct AudioState {
    std::vector<AudioPlay> plays;
    std::map<int, std::function<void(const AudioPlay&)>> listeners;
    int nextId = 1;
    AudioBackend* backend = nullptr;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Audio runs on real time: a paused game does not stretch a clip.
double Now() { return Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0; }
long Frame() { return Engine::HasCurrent() ? Engine::Current().frameCount() : 0; }
}  // namespace

void AudioLog::Record(AudioPlay play) {
    AudioState& s = State();
    s.plays.push_back(play);
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(s.plays.back());
}

const std::vector<AudioPlay>& AudioLog::plays() { return State().plays; }
void AudioLog::Clear() { State().plays.clear(); }

int AudioLog::AddListener(std::function<void(const AudioPlay&)> fn) {
    AudioState& s = State();
    s.listeners.emplace(s.nextId, std::move(fn));
    return s.nextId++;
}

void AudioLog::RemoveListener(int id) { State().listeners.erase(id); }
void AudioLog::SetBackend(AudioBackend* backend) { State().backend = backend; }
AudioBackend* AudioLog::backend() { return State().backend; }

void AudioSource::SetVolume(float v) {
    volume_ = v;
    if (AudioBackend* b = AudioLog::backend()) b->SourceChanged(*this);
}

void AudioSource::Play() {
    if (!clip) return;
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
    if (!oneShot) return;
    const float v = volume_ * volumeScale;
    AudioLog::Record({Frame(), Now(), oneShot->name, v, gameObject().name, true});
    if (AudioBackend* b = AudioLog::backend()) b->Play(*this, *oneShot, v, true);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    return loop || Now() - startedAt_ < clip->length();
}

void AudioSource::OnDisable() {
    if (playing_) Stop();
}

}  // namespace engine
