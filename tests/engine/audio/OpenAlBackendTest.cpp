/*
 * Runs the OpenAL backend against the null driver and inspects the voices it reports. The fixture
 * makes a listener and a speaker, then attaches the backend to AudioLog, so that plays on the
 * speaker reach it. Update passes the scene to the backend, which takes in current volumes and
 * positions, and returns the resulting voices. The last test builds its own scene and a backend
 * whose device cannot be opened.
 */
#include "engine/audio/OpenAlBackend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::AudioSource;
using engine::OpenAlBackend;
using engine::Vector3;

// OpenAL Soft reads its driver list once, at its first call: the null driver mixes into nothing,
// so these tests run on machines without a sound card.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Long enough that no clip ends while a test looks at it.
engine::AudioClipPtr Tone(const char* name, int channels = 1) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 8000;
    clip->channels = channels;
    // Ten seconds at 8000 a second: 80000 samples in mono, twice as many in stereo.
    clip->samples.resize(static_cast<size_t>(10 * 8000 * channels));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.3f);
    return clip;
}

// A listener at the origin looking along +Z, and a speaker three metres to its right.
class OpenAlBackendTest : public ::testing::Test {
protected:
    OpenAlBackendTest() {
        // Expects rather than asserts, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(kNullDriver);
        sim.Build([this](engine::Scene& s) {
            ears = &s.CreateObject("Ears").AddComponent<engine::AudioListener>();
            auto& go = s.CreateObject("Speaker");
            go.transform().SetPosition({3, 0, 0});
            speaker = &go.AddComponent<AudioSource>();
            speaker->clip = Tone("Hum");
            speaker->spatialBlend = 1;
        });
        sim.Step();
        engine::AudioLog::SetBackend(&backend);
    }

    // Voices are read right after an update, so a change made to a source or the listener shows in
    // the result.
    std::vector<OpenAlBackend::VoiceState> Update() {
        backend.Update(sim.scene());
        return backend.Voices();
    }

    Sim sim;
    OpenAlBackend backend;
    engine::Ref<engine::AudioListener> ears;
    engine::Ref<AudioSource> speaker;
};

TEST_F(OpenAlBackendTest, PlaysAClipAndItsOneShotsUntilStopped) {
    ASSERT_TRUE(backend.audible());
    speaker->loop = true;
    speaker->SetVolume(0.8f);
    speaker->Play();
    speaker->PlayOneShot(Tone("Knock"), 0.5f);
    auto voices = Update();
    // The checks by index rely on the order of the plays: the clip first, the one-shot second.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_TRUE(voices[0].looping);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.8f);
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_FALSE(voices[1].looping);
    // The one-shot's gain is fixed when it is played: 0.8 times 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(voices[1].gain, 0.4f);

    speaker->SetVolume(0.2f);  // the clip follows the source, the one-shot keeps its volume
    voices = Update();
    EXPECT_FLOAT_EQ(voices[0].gain, 0.2f);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.4f);

    speaker->Play();  // restarts the clip on one voice, beside the one-shot
    EXPECT_EQ(Update().size(), 2u);
    // Stop ends the one-shots of the source along with its clip.
    speaker->Stop();
    EXPECT_TRUE(Update().empty());
}

TEST_F(OpenAlBackendTest, VoicesAreHeardWhereTheirSourcesAreFromTheListener) {
    struct Case {
        const char* name;
        float spatialBlend;
        float listenerYaw;
        Vector3 heard;  // OpenAL's frame: right, up, backwards
    };
    // The speaker stays at X 3 while the listener or the blend changes. With the listener turned
    // 90 degrees to the right it lies straight ahead, which is negative Z for OpenAL, hence 0, 0,
    // -3. A blend of 0.5 halves the distance from 3 to 1.5.
    const Case cases[] = {
        {"to the right", 1, 0, {3, 0, 0}},
        {"ahead once the listener turns right", 1, 90, {0, 0, -3}},
        {"2D sits on the listener", 0, 0, {0, 0, 0}},
        {"half blended, half way", 0.5f, 0, {1.5f, 0, 0}},
    };
    // Played once for all the cases, so each one also shows that a voice already playing follows
    // the change.
    speaker->Play();
    for (const Case& c : cases) {
        speaker->spatialBlend = c.spatialBlend;
        ears->transform().SetEulerAngles({0, c.listenerYaw, 0});
        const auto voices = Update();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_NEAR(voices[0].position.x, c.heard.x, 1e-4f) << c.name;
        EXPECT_NEAR(voices[0].position.y, c.heard.y, 1e-4f) << c.name;
        EXPECT_NEAR(voices[0].position.z, c.heard.z, 1e-4f) << c.name;
    }
}

TEST_F(OpenAlBackendTest, ABurstOfOneShotsBeyondThePoolIsDroppedNotCrashed) {
    const auto knock = Tone("Knock");
    // Far more than the pool can hold; the shots that find no voice are dropped.
    for (int i = 0; i < 100; ++i)
        speaker->PlayOneShot(knock);
    const size_t pool = Update().size();
    // The size of the pool is left open: at least 8 voices, but fewer than the 100 requested.
    EXPECT_GE(pool, 8u);
    EXPECT_LT(pool, 100u);
    // Stopping must give the voices back, or the stereo clip that follows would find none.
    speaker->Stop();
    EXPECT_TRUE(Update().empty());
    speaker->PlayOneShot(Tone("Stereo", 2));  // a stereo clip plays too
    EXPECT_EQ(Update().size(), 1u);
}

TEST_F(OpenAlBackendTest, ADestroyedSourceLeavesNoVoiceBehind) {
    speaker->Play();
    speaker->PlayOneShot(Tone("Knock"));
    // Destroyed with both a clip and a one-shot still sounding, so both voices have to be
    // released.
    engine::Destroy(speaker->gameObject());
    sim.Step();
    EXPECT_FALSE(speaker);
    EXPECT_TRUE(Update().empty());
}

TEST(OpenAlBackendNoDevice, LogsOnceAndStaysSilent) {
    ASSERT_TRUE(kNullDriver);
    Sim sim;
    engine::Ref<AudioSource> speaker;
    sim.Build([&](engine::Scene& s) {
        speaker = &s.CreateObject("Speaker").AddComponent<AudioSource>();
        speaker->clip = Tone("Hum");
    });
    // The name matches no device, so the backend comes up without output but still accepts every
    // call.
    OpenAlBackend backend("No Such Device");
    engine::AudioLog::SetBackend(&backend);
    EXPECT_FALSE(backend.audible());
    speaker->Play();
    // A clip, a one-shot, an update and a stop all go through the silent backend, to show that
    // none of them adds a message.
    speaker->PlayOneShot(speaker->clip);
    backend.Update(sim.scene());
    EXPECT_TRUE(backend.Voices().empty());
    speaker->Stop();
    EXPECT_EQ(sim.CountLogged("No audio output device: playing without sound"), 1);
    // The notice must also be the only thing logged, so a different message from any of these
    // calls fails the test.
    EXPECT_EQ(sim.logs.size(), 1u);
}

}  // namespace
}  // namespace rudire::test
