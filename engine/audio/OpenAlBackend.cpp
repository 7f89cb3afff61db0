/*
 * Plays clips through a fixed pool of OpenAL sources, called voices, each lent to one AudioSource
 * for one sound. Play takes an idle voice, gives it a fresh buffer and places it; Update moves the
 * busy voices every frame and takes back those that have finished. A voice's owner pointer marks
 * it as busy, so it must be cleared before the AudioSource goes away, which SourceDestroyed does.
 * Without a context the pool is empty, and the calls find nothing to do.
 */
#include "engine/audio/OpenAlBackend.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {

// Enough for the ambiance, the doors, the footsteps and a burst of one-shots; past it a new
// one-shot is dropped rather than cutting one off.
constexpr int kVoices = 32;

std::vector<int16_t> Pcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    // Clamped before the cast, because converting a float that does not fit int16_t is undefined.
    // 1 becomes 32767, -1 becomes -32767 and 0.5 becomes 16383, the fraction being dropped.
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    });
    return pcm;
}

}  // namespace

OpenAlBackend::OpenAlBackend(const std::string& deviceName) {
    if (!Open(deviceName)) Debug::LogWarning("No audio output device: playing without sound");
}

bool OpenAlBackend::Open(const std::string& deviceName) {
    device_ = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device_) return false;
    context_ = alcCreateContext(device_, nullptr);
    // On failure the context is cleared, which is what audible() tests. The device stays open
    // until the destructor closes it.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    // A source's gain falls as min / distance between its min and max distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < kVoices; ++i) {
        Voice voice;
        alGenSources(1, &voice.source);
        // A device may offer fewer sources than asked for; the pool then keeps those it got.
        if (alGetError() != AL_NO_ERROR) break;
        // Positions count from the listener, so OpenAL's own listener is never moved and Place
        // does that arithmetic.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        voices_.push_back(voice);
    }
    return true;
}

OpenAlBackend::~OpenAlBackend() {
    // Unregistered first, so sources that outlive the backend do not call into it. The voices are
    // then freed while their context is still current, and the device is closed last, after its
    // context.
    if (AudioLog::backend() == this) AudioLog::SetBackend(nullptr);
    for (Voice& voice : voices_) {
        Silence(voice);
        alDeleteSources(1, &voice.source);
    }
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

void OpenAlBackend::Play(const AudioSource& source, const AudioClip& clip, float volume,
                         bool oneShot) {
    if (!audible() || clip.samples.empty() || clip.sampleRate <= 0) return;
    if (clip.channels != 1 && clip.channels != 2) return;
    // The source's own clip restarts; its one-shots play on.
    if (!oneShot) SilenceOwnedBy(source, false);
    Voice* voice = IdleVoice();
    if (!voice) return;
    const std::vector<int16_t> pcm = Pcm16(clip.samples);
    alGenBuffers(1, &voice->buffer);
    // OpenAL copies the samples, so pcm may go when this method returns.
    alBufferData(voice->buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
    // The owner must be set before Place, which reads the position and distances through it.
    voice->owner = &source;
    voice->oneShot = oneShot;
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(voice->buffer));
    alSourcei(voice->source, AL_LOOPING, !oneShot && source.loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice->source, AL_GAIN, volume);
    // Placed before it starts, so the first moments are not heard from where the voice's previous
    // sound was.
    Place(*voice);
    alSourcePlay(voice->source);
}

void OpenAlBackend::Stop(const AudioSource& source) {
    SilenceOwnedBy(source, true);
}

void OpenAlBackend::SourceChanged(const AudioSource& source) {
    for (const Voice& voice : voices_) {
        // One-shots keep the gain they started with: it included a volumeScale that is not stored,
        // so it could not be worked out again from the source's volume.
        if (voice.owner != &source || voice.oneShot) continue;
        alSourcef(voice.source, AL_GAIN, source.volume());
        alSourcei(voice.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlBackend::SourceDestroyed(const AudioSource& source) {
    SilenceOwnedBy(source, true);
}

void OpenAlBackend::Update(const Scene& scene) {
    if (!audible()) return;
    // With no listener in the scene the last known position and rotation stay in use, at first the
    // origin unrotated.
    if (const auto* listener = scene.FindObjectOfType<AudioListener>()) {
        listenerPosition_ = listener->transform().position();
        listenerRotation_ = listener->transform().rotation();
    }
    for (Voice& voice : voices_) {
        if (!voice.owner) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // A clip that has run out gives its voice and buffer back here, so without regular updates
        // the pool would fill up and new sounds would be dropped. Looping voices do not reach this
        // state by themselves.
        if (state == AL_STOPPED)
            Silence(voice);
        else
            Place(voice);
    }
}

std::vector<OpenAlBackend::VoiceState> OpenAlBackend::Voices() const {
    std::vector<VoiceState> states;
    for (const Voice& voice : voices_) {
        if (!voice.owner) continue;
        VoiceState s{voice.owner, voice.oneShot, false, 0, {}};
        ALint looping = AL_FALSE;
        // Looping, gain and position are read back from OpenAL rather than from the AudioSource,
        // so they show what was really applied.
        alGetSourcei(voice.source, AL_LOOPING, &looping);
        s.looping = looping == AL_TRUE;
        alGetSourcef(voice.source, AL_GAIN, &s.gain);
        alGetSource3f(voice.source, AL_POSITION, &s.position.x, &s.position.y, &s.position.z);
        states.push_back(s);
    }
    return states;
}

OpenAlBackend::Voice* OpenAlBackend::IdleVoice() {
    // The pointer handed out stays valid because voices_ does not grow after Open.
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.owner; });
    return it == voices_.end() ? nullptr : &*it;
}

// A buffer can only go once no source holds it.
void OpenAlBackend::Silence(Voice& voice) {
    voice.owner = nullptr;
    if (!voice.buffer) return;
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteBuffers(1, &voice.buffer);
    voice.buffer = 0;
}

void OpenAlBackend::SilenceOwnedBy(const AudioSource& owner, bool oneShotsToo) {
    for (Voice& voice : voices_)
        if (voice.owner == &owner && (oneShotsToo || !voice.oneShot)) Silence(voice);
}

// In the listener's frame: +Z forward here is OpenAL's −Z.
void OpenAlBackend::Place(const Voice& voice) const {
    const AudioSource& s = *voice.owner;
    const Vector3 fromListener = s.transform().position() - listenerPosition_;
    // Turns the offset into the listener's axes, then shrinks it by the blend. With an unrotated
    // listener at the origin, a source at (0, 0, 10) and blend 0.5 is heard from (0, 0, 5), passed
    // to OpenAL as (0, 0, -5). At blend 0 the offset vanishes, so neither direction nor distance
    // matters.
    const Vector3 heard =
        glm::inverse(listenerRotation_) * fromListener * std::clamp(s.spatialBlend, 0.0f, 1.0f);
    alSource3f(voice.source, AL_POSITION, heard.x, heard.y, -heard.z);
    // Kept above zero because the gain is this distance divided by the actual one: with 1 here, a
    // voice 5 away plays at a fifth. The maximum is then held at or above it, so the clamping
    // range cannot be inverted.
    const float minDistance = std::max(s.minDistance, 0.01f);
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(voice.source, AL_MAX_DISTANCE, std::max(s.maxDistance, minDistance));
}

}  // namespace engine
