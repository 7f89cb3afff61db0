/*
 * Checks audio sources through the two places their plays show up: the global AudioLog, with its
 * listeners, and a backend that records the calls it gets. The fixture builds a scene with one
 * speaker holding a half-second clip, and keeps a recording alive so that the log retains plays.
 * Since the log, its listeners and its backend are shared by all tests, each test has to remove
 * what it adds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "tests/support/Sim.hpp"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioLog;
using engine::AudioPlay;
using engine::AudioSource;
using rudire::test::Sim;

// The low rate keeps clips small and lengths easy to work out: 0.5 seconds makes 500 samples.
AudioClipPtr MakeClip(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.1f);
    return clip;
}

// Remembers what the sources ask of it.
class RecordingBackend final : public engine::AudioBackend {
public:
    void Play(const AudioSource& s, const AudioClip& clip, float volume, bool oneShot) override {
        calls.push_back({"Play", &s, clip.name, volume, oneShot});
    }
    void Stop(const AudioSource& s) override { calls.push_back({"Stop", &s}); }
    void SourceChanged(const AudioSource& s) override {
        calls.push_back({"Changed", &s, "", s.volume()});
    }
    void SourceDestroyed(const AudioSource& s) override { calls.push_back({"Destroyed", &s}); }

    // Stop and Destroyed fill in only the first two fields and leave the rest at their defaults.
    // The source is kept as a bare address for comparison, as it may be gone by the time the calls
    // are checked.
    struct Call {
        std::string what;
        const AudioSource* source;
        std::string clip = {};
        float volume = 0;
        bool oneShot = false;
    };
    std::vector<Call> calls;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // The member initialisers have run before this body, so clip is ready for the build callback
    // even though it is declared after sim.
    AudioSourceTest() {
        AudioLog::Clear();
        sim.Build([this](engine::Scene& s) {
            speaker = &s.CreateObject("Speaker").AddComponent<AudioSource>();
            speaker->clip = clip;
        });
        sim.Step();
    }
    // A test's backend is a local that is already gone here. Detaching it before the members are
    // destroyed keeps the scene's teardown from calling into it.
    ~AudioSourceTest() override { AudioLog::SetBackend(nullptr); }

    const AudioPlay& LastPlay() const { return AudioLog::plays().back(); }

    // Without a live recording the log stays empty, and LastPlay would read the back of an empty
    // list.
    engine::AudioRecording sounds;
    Sim sim;
    AudioClipPtr clip = MakeClip("Chime", 0.5f);
    engine::Ref<AudioSource> speaker;
};

TEST_F(AudioSourceTest, PlayRecordsClipVolumeSourceAndFrame) {
    speaker->SetVolume(0.25f);
    speaker->Play();
    ASSERT_EQ(AudioLog::plays().size(), 1u);
    EXPECT_EQ(LastPlay().clip, "Chime");
    EXPECT_FLOAT_EQ(LastPlay().volume, 0.25f);
    EXPECT_EQ(LastPlay().source, "Speaker");
    EXPECT_EQ(LastPlay().frame, sim.engine.frameCount());
    EXPECT_FALSE(LastPlay().oneShot);
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInRealTime) {
    speaker->Play();
    EXPECT_TRUE(speaker->isPlaying());
    // A paused game does not hold the clip.
    sim.engine.SetTimeScale(0);
    // The two runs bracket the clip's 0.5 seconds: still playing at 0.45, over by 0.55.
    sim.RunSeconds(0.45f);
    EXPECT_TRUE(speaker->isPlaying());
    sim.RunSeconds(0.1f);
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    speaker->loop = true;
    speaker->Play();
    sim.RunSeconds(3);
    EXPECT_TRUE(speaker->isPlaying());
    speaker->Stop();
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    speaker->clip = nullptr;
    speaker->Play();
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_TRUE(AudioLog::plays().empty());
}

TEST_F(AudioSourceTest, OneShotPlaysAtTheScaledVolumeBesideTheClip) {
    speaker->SetVolume(0.5f);
    speaker->PlayOneShot(MakeClip("Knock", 0.1f), 0.6f);
    EXPECT_EQ(LastPlay().clip, "Knock");
    // The source's volume times the scale: 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(LastPlay().volume, 0.3f);
    EXPECT_EQ(LastPlay().source, "Speaker");
    EXPECT_TRUE(LastPlay().oneShot);
    // A one-shot does not count as the source playing; isPlaying follows only the source's own
    // clip.
    EXPECT_FALSE(speaker->isPlaying());

    // A negative scale is still logged, at volume 0, while a null clip is not logged at all, which
    // leaves two plays.
    speaker->PlayOneShot(MakeClip("Knock", 0.1f), -1);
    EXPECT_FLOAT_EQ(LastPlay().volume, 0);
    speaker->PlayOneShot(nullptr, 1);
    EXPECT_EQ(AudioLog::plays().size(), 2u);
}

struct VolumeCase {
    float set;
    float kept;
};

class AudioVolume : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolume, IsClampedToZeroToOne) {
    speaker->SetVolume(GetParam().set);
    EXPECT_FLOAT_EQ(speaker->volume(), GetParam().kept);
}

// The values cover the inside of the range, both ends, and one step outside each end.
INSTANTIATE_TEST_SUITE_P(Values, AudioVolume,
                         ::testing::Values(VolumeCase{0.4f, 0.4f}, VolumeCase{0, 0},
                                           VolumeCase{1, 1}, VolumeCase{-0.2f, 0},
                                           VolumeCase{1.7f, 1}));

TEST_F(AudioSourceTest, AnInactiveOrDisabledSourceStaysSilent) {
    for (bool disableComponent : {true, false}) {
        SCOPED_TRACE(disableComponent ? "disabled" : "inactive");
        if (disableComponent) {
            speaker->SetEnabled(false);
        } else {
            speaker->gameObject().SetActive(false);
        }
        speaker->Play();
        speaker->PlayOneShot(clip, 1);
        EXPECT_FALSE(speaker->isPlaying());
        EXPECT_TRUE(AudioLog::plays().empty());
        // Both switches go back on, so the second pass tests the inactive object alone and not a
        // disabled component too.
        speaker->SetEnabled(true);
        speaker->gameObject().SetActive(true);
    }
}

TEST_F(AudioSourceTest, DeactivatingStopsALoop) {
    speaker->loop = true;
    speaker->Play();
    speaker->gameObject().SetActive(false);
    // Switching the object back on must not resume the loop.
    speaker->gameObject().SetActive(true);
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioSourceTest, ACopyHasTheSettingsButIsSilent) {
    speaker->loop = true;
    speaker->spatialBlend = 1;
    speaker->minDistance = 2.5f;
    speaker->maxDistance = 200;
    speaker->SetVolume(0.7f);
    speaker->Play();
    AudioSource& copy = sim.scene().Instantiate(*speaker);
    EXPECT_EQ(copy.clip, clip);
    EXPECT_TRUE(copy.loop);
    EXPECT_FLOAT_EQ(copy.spatialBlend, 1);
    EXPECT_FLOAT_EQ(copy.minDistance, 2.5f);
    EXPECT_FLOAT_EQ(copy.maxDistance, 200);
    EXPECT_FLOAT_EQ(copy.volume(), 0.7f);
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_TRUE(speaker->isPlaying());
}

// The backend is attached after the fixture's setup, so its first call comes from SetVolume. The
// second Stop comes from destroying the object, which silences the source before reporting it
// destroyed.
TEST_F(AudioSourceTest, BackendHearsPlaysChangesStopsAndTheEnd) {
    RecordingBackend backend;
    AudioLog::SetBackend(&backend);
    // The Ref turns false once the object is destroyed, so the address is taken beforehand to
    // compare with the recorded calls.
    const AudioSource* source = speaker.get();
    speaker->SetVolume(0.5f);
    speaker->Play();
    speaker->PlayOneShot(clip, 0.5f);
    speaker->Stop();
    engine::Destroy(speaker->gameObject());
    sim.Step();
    EXPECT_FALSE(speaker);

    const std::vector<std::string> expected = {"Changed", "Play", "Play",
                                               "Stop",    "Stop", "Destroyed"};
    ASSERT_EQ(backend.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(backend.calls[i].what, expected[i]) << i;
        EXPECT_EQ(backend.calls[i].source, source) << i;
    }
    EXPECT_FLOAT_EQ(backend.calls[1].volume, 0.5f);
    EXPECT_FALSE(backend.calls[1].oneShot);
    // The one-shot reaches the backend already scaled: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend.calls[2].volume, 0.25f);
    EXPECT_TRUE(backend.calls[2].oneShot);
}

TEST_F(AudioSourceTest, ListenersSeeEveryPlayEvenWhenOnePlaysItself) {
    std::vector<std::string> heard;
    // Captured by reference, because the id is known only once AddListener has returned, and the
    // callback reads it later.
    int echo = 0;
    echo = AudioLog::AddListener([&](const AudioPlay& play) {
        // It removes itself before playing; otherwise its own one-shot would call it again without
        // end.
        AudioLog::RemoveListener(echo);
        speaker->PlayOneShot(MakeClip("Echo", 0.1f), 0.5f);
        heard.push_back("echo saw " + play.clip);
    });
    const int ear =
        AudioLog::AddListener([&](const AudioPlay& play) { heard.push_back(play.clip); });
    speaker->Play();
    AudioLog::RemoveListener(ear);

    // The nested play runs to its end first: ear hears Echo, then the first listener notes Chime,
    // and only then does ear hear Chime. The log still has Chime first, as a play is logged before
    // its listeners are called.
    EXPECT_EQ(heard, (std::vector<std::string>{"Echo", "echo saw Chime", "Chime"}));
    ASSERT_EQ(AudioLog::plays().size(), 2u);
    EXPECT_EQ(AudioLog::plays()[0].clip, "Chime");
    EXPECT_EQ(AudioLog::plays()[1].clip, "Echo");
}

TEST(AudioLogKeeping, KeepsPlaysOnlyWhileARecordingIsAlive) {
    Sim sim;
    engine::Ref<AudioSource> speaker;
    sim.Build([&](engine::Scene& s) {
        speaker = &s.CreateObject("Speaker").AddComponent<AudioSource>();
        speaker->clip = MakeClip("Chime", 0.5f);
    });
    int heard = 0;
    const int ear = AudioLog::AddListener([&](const AudioPlay&) { ++heard; });
    speaker->Play();
    EXPECT_TRUE(AudioLog::plays().empty());
    {
        engine::AudioRecording outer;
        speaker->Play();
        {
            engine::AudioRecording inner;
            speaker->Play();
        }
        // The inner recording's end must not clear the log while the outer one lives, so both
        // plays remain.
        EXPECT_EQ(AudioLog::plays().size(), 2u);
    }
    EXPECT_TRUE(AudioLog::plays().empty());
    speaker->Play();
    EXPECT_TRUE(AudioLog::plays().empty());
    AudioLog::RemoveListener(ear);
    // Listeners are called with or without a recording: one play before, two during and one after
    // make four, though only two were ever kept.
    EXPECT_EQ(heard, 4);
}

TEST(AudioClip, LengthIsSamplesPerChannelOverRate) {
    AudioClip clip;
    EXPECT_FLOAT_EQ(clip.length(), 0);
    clip.sampleRate = 22050;
    clip.channels = 2;
    clip.samples.resize(22050);
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
    clip.sampleRate = 0;
    EXPECT_FLOAT_EQ(clip.length(), 0);
}

}  // namespace
