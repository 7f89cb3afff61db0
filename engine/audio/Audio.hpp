#pragma once
// Clips, sources and the play log. Every play is told to the log's listeners (the trace) and kept
// while a recording asks for it (a test), so they can see which clip played, where and how loud;
// a backend (null when headless) makes it audible.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    float length() const {
        if (sampleRate <= 0 || channels <= 0) return 0.0f;
        return static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels);
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource;

struct AudioPlay {
    long frame = 0;
    double time = 0;
    std::string clip;
    float volume = 0;
    std::string source;
    bool oneShot = false;
};

// Where sound becomes audible. The null backend keeps silent. A backend may hold on to a source
// from its first Play until SourceDestroyed, and read its fields and transform whenever it mixes.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioSource&, const AudioClip&, float volume, bool oneShot) = 0;
    // Silences the source's clip and its one-shots.
    virtual void Stop(const AudioSource&) = 0;
    virtual void SourceChanged(const AudioSource&) = 0;
    virtual void SourceDestroyed(const AudioSource&) = 0;
};

class AudioLog {
public:
    static void Record(AudioPlay play);
    // The plays since the first live AudioRecording began; empty without one.
    static const std::vector<AudioPlay>& plays();
    static void Clear();
    static int AddListener(std::function<void(const AudioPlay&)> fn);
    static void RemoveListener(int id);
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* backend();
};

// Keeps the plays in AudioLog::plays() while one is alive; the last to end clears them, so a
// night played outside a test keeps none.
class AudioRecording {
public:
    AudioRecording();
    ~AudioRecording();
    AudioRecording(const AudioRecording&) = delete;
    AudioRecording& operator=(const AudioRecording&) = delete;
};

class AudioSource final : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // A copy has the settings but is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    // 0 = 2D, 1 = fully positional.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float v);

    // Restarts the clip. A disabled source, or one on an inactive object, stays silent.
    void Play();
    void Stop();
    // Plays over whatever the source plays, at volume() × volumeScale; isPlaying ignores it.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    bool isPlaying() const;

    void OnDisable() override;

private:
    float volume_ = 1;
    bool playing_ = false;
    double startedAt_ = 0;
};

class AudioListener final : public Cloneable<AudioListener> {};

}  // namespace engine
