#pragma once
// Makes the sources audible through OpenAL Soft. The backend places every voice relative to the
// listener itself, which lets a spatial blend between 2D and 3D mean something: a fully 2D
// source sits on the listener, a fully positional one where its object is, and a blend between.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Scene;

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the named output device, or the system's default when the name is empty. Without a
    // device it logs one line and stays silent.
    explicit OpenAlBackend(const std::string& deviceName = {});
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    bool audible() const { return context_ != nullptr; }

    void Play(const AudioSource& source, const AudioClip& clip, float volume,
              bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void SourceChanged(const AudioSource& source) override;
    void SourceDestroyed(const AudioSource& source) override;

    // Once a frame: follows the scene's listener and the sources' objects, and frees the voices
    // whose clips have ended.
    void Update(const Scene& scene);

    // A sounding voice as OpenAL has it; the position is in OpenAL's listener frame (right, up,
    // backwards).
    struct VoiceState {
        const AudioSource* owner;
        bool oneShot;
        bool looping;
        float gain;
        Vector3 position;
    };
    std::vector<VoiceState> Voices() const;

private:
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
        const AudioSource* owner = nullptr;
        bool oneShot = false;
    };

    bool Open(const std::string& deviceName);
    Voice* IdleVoice();
    void Silence(Voice& voice);
    void SilenceOwnedBy(const AudioSource& owner, bool oneShotsToo);
    void Place(const Voice& voice) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<Voice> voices_;
    Vector3 listenerPosition_{0, 0, 0};
    Quaternion listenerRotation_ = kIdentity;
};

}  // namespace engine
