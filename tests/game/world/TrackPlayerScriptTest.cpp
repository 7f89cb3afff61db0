/*
 * Checks the sound bank at work in the small hub scene: how it sets up its sources, fades its two
 * ambience loops and plays effects and beeps. Nothing exists until the first physics step, so
 * tests step the scene before they touch a source. After that the loops run all the time and are
 * heard or silenced by volume alone, which follows AmbianceIndexNo and the hub's GlobalAmbientVol.
 * Expected volumes come from the fade formula, and the audio log shows what was started, how loud
 * and from where.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/world/SoundBankScene.hpp"

namespace rudire::test {
namespace {

using engine::AudioLog;
using engine::AudioPlay;
using engine::AudioSource;

// Keeps the order of the log. Building a SoundBankScene clears the log, so counts cover only the
// current test.
std::vector<AudioPlay> PlaysOf(const std::string& clip) {
    std::vector<AudioPlay> out;
    for (const AudioPlay& p : AudioLog::plays())
        if (p.clip == clip) out.push_back(p);
    return out;
}

// After the first frame: the bank has started and run one physics step.
class SoundBankStart : public ::testing::Test {
protected:
    SoundBankScene scene;
};

TEST_F(SoundBankStart, RegistersAsTheHubsTrackPlayer) {
    // Cleared first, so the pointer found after the step can only have been set during that step.
    scene.hub->TrackPlayer = nullptr;
    scene.PhysicsSteps(1);
    EXPECT_EQ(scene.hub->TrackPlayer.get(), scene.bank.get());
}

TEST_F(SoundBankStart, AddsThreeSourcesInOrderToItsOwnObject) {
    scene.PhysicsSteps(1);
    TrackPlayerScript& bank = *scene.bank;
    // The comparison by index below relies on components being listed in the order they were
    // added.
    const std::vector<AudioSource*> sources = bank.gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0], bank.SoundPlayer.get());
    EXPECT_EQ(sources[1], bank.NormalAmbianceSource.get());
    EXPECT_EQ(sources[2], bank.LightsOutAmbianceSource.get());
}

TEST_F(SoundBankStart, SoundPlayerKeepsTheSettingsOfANewSource) {
    scene.PhysicsSteps(1);
    const AudioSource& player = *scene.bank->SoundPlayer;
    // Compared with a default source instead of fixed numbers, so a change to the engine's
    // defaults does not break the test.
    const AudioSource fresh;
    EXPECT_EQ(player.clip, nullptr);
    EXPECT_FALSE(player.loop);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FLOAT_EQ(player.volume(), fresh.volume());
    EXPECT_FLOAT_EQ(player.spatialBlend, fresh.spatialBlend);
    EXPECT_FLOAT_EQ(player.minDistance, fresh.minDistance);
    EXPECT_FLOAT_EQ(player.maxDistance, fresh.maxDistance);
}

TEST_F(SoundBankStart, BothLoopsPlaySilentlyFromTheStart) {
    scene.PhysicsSteps(1);
    TrackPlayerScript& bank = *scene.bank;
    const struct {
        const AudioSource& source;
        const engine::AudioClipPtr& clip;
    } loops[] = {{*bank.NormalAmbianceSource, bank.NormalAmbiance},
                 {*bank.LightsOutAmbianceSource, bank.LightsOutAmbiance}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.clip->name);
        EXPECT_EQ(loop.source.clip, loop.clip);
        EXPECT_TRUE(loop.source.loop);
        EXPECT_TRUE(loop.source.isPlaying());
        // Silent even after a fade step, which holds only because the default AmbianceIndexNo
        // selects neither loop.
        EXPECT_FLOAT_EQ(loop.source.volume(), 0);
        const std::vector<AudioPlay> plays = PlaysOf(loop.clip->name);
        // Exactly one start per loop: the fades must change the volume of a running loop, not
        // start it again.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_FLOAT_EQ(plays[0].volume, 0);
        EXPECT_EQ(plays[0].source, "TrackPlayer");
        EXPECT_FALSE(plays[0].oneShot);
    }
}

// v = v + (target - v) * dt * rate per step, dt = 0.02: from silence a loop reaches
// level * (1 - (1 - 0.02 * 0.75)^n) after n steps.
struct FadeInCase {
    // 0 selects the normal loop and 1 the lights-out loop; with other values, such as -1 and 2,
    // both stay silent.
    int index;
    float ambientVol;
    int steps;
    float normal;
    float lightsOut;
};

class AmbianceFadeIn : public ::testing::TestWithParam<FadeInCase> {};

TEST_P(AmbianceFadeIn, EasesTheSelectedLoopTowardItsLevel) {
    const FadeInCase& c = GetParam();
    SoundBankScene scene;
    // Both settings go in before the first frame, since that frame already makes the first fade
    // step and counts as n = 1.
    scene.hub->GlobalAmbientVol = c.ambientVol;
    scene.bank->AmbianceIndexNo = c.index;
    scene.PhysicsSteps(c.steps);
    EXPECT_NEAR(scene.bank->NormalAmbianceSource->volume(), c.normal, 1e-5);
    EXPECT_NEAR(scene.bank->LightsOutAmbianceSource->volume(), c.lightsOut, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AmbianceFadeIn,
    ::testing::Values(FadeInCase{0, 1, 1, 0.00975f, 0},         // 0.65 * 0.015
                      FadeInCase{0, 1, 2, 0.01935375f, 0},      // + (0.65 - 0.00975) * 0.015
                      FadeInCase{0, 1, 100, 0.5066042f, 0},     // 0.65 * (1 - 0.985^100)
                      FadeInCase{0, 0.5f, 100, 0.2533021f, 0},  // 0.325 * (1 - 0.985^100)
                      FadeInCase{1, 1, 100, 0, 0.2338173f},     // 0.3 * (1 - 0.985^100)
                      FadeInCase{-1, 1, 100, 0, 0}, FadeInCase{2, 1, 100, 0, 0}));

// From the normal loop after 100 steps (0.5066042), 50 more steps of each change.
class AmbianceChange : public ::testing::Test {
protected:
    AmbianceChange() {
        // Leaves the hub's ambient volume at its default, which the 0.5066042 shows to be 1.
        scene.bank->AmbianceIndexNo = 0;
        scene.PhysicsSteps(100);
    }
    float Normal() const { return scene.bank->NormalAmbianceSource->volume(); }
    float LightsOut() const { return scene.bank->LightsOutAmbianceSource->volume(); }

    SoundBankScene scene;
};

// The two fades have their own rates: the old loop loses 0.02 × 0.5 = 1% of its volume per step,
// while the new one closes 1.5% of its gap to 0.3.
TEST_F(AmbianceChange, IndexOneCrossFades) {
    scene.bank->AmbianceIndexNo = 1;
    scene.PhysicsSteps(1);
    EXPECT_NEAR(Normal(), 0.5066042f * 0.99f, 1e-5);  // out at 0.5 per second
    EXPECT_NEAR(LightsOut(), 0.3f * 0.015f, 1e-6);    // in at 0.75 per second
    scene.PhysicsSteps(49);
    EXPECT_NEAR(Normal(), 0.3064986f, 1e-5);     // 0.5066042 * 0.99^50
    EXPECT_NEAR(LightsOut(), 0.1590929f, 1e-5);  // 0.3 * (1 - 0.985^50)
}

TEST_F(AmbianceChange, NoneFadesBothOutWhileTheyKeepPlaying) {
    scene.bank->AmbianceIndexNo = -1;
    scene.PhysicsSteps(50);
    EXPECT_NEAR(Normal(), 0.3064986f, 1e-5);
    EXPECT_FLOAT_EQ(LightsOut(), 0);
    // 0.99^2000 is about 2e-9, so the loop is inaudible by now, yet it must still be playing.
    scene.PhysicsSteps(2000);
    EXPECT_LT(Normal(), 1e-4f);
    EXPECT_TRUE(scene.bank->NormalAmbianceSource->isPlaying());
    EXPECT_TRUE(scene.bank->LightsOutAmbianceSource->isPlaying());

    // Switching back resumes the running loop rather than restarting it.
    scene.bank->AmbianceIndexNo = 0;
    scene.PhysicsSteps(10);
    // Ten steps from near silence give 0.65 × (1 - 0.985^10) ≈ 0.09, comfortably above the bound.
    EXPECT_GT(Normal(), 0.05f);
    EXPECT_EQ(PlaysOf("NormalAmbiance").size(), 1u);
}

// The index still selects the normal loop, so its target becomes 0.65 × 0 = 0 but the rate stays
// 0.75. Deselecting it would use 0.5 and leave 0.99 of the volume after one step.
TEST_F(AmbianceChange, ZeroAmbientVolumeFadesTheActiveLoopOutAtTheFadeInRate) {
    scene.hub->GlobalAmbientVol = 0;
    scene.PhysicsSteps(1);
    EXPECT_NEAR(Normal(), 0.5066042f * 0.985f, 1e-5);
    scene.PhysicsSteps(49);
    EXPECT_NEAR(Normal(), 0.2379470f, 1e-5);  // 0.5066042 * 0.985^50
    EXPECT_TRUE(scene.bank->NormalAmbianceSource->isPlaying());
}

TEST_F(AmbianceChange, FadesOnlyInPhysicsSteps) {
    const float before = Normal();
    // Frames still run at time scale 0 but hold no physics steps, so a fade tied to frames would
    // move the volume here.
    scene.sim.engine.SetTimeScale(0);
    scene.PhysicsSteps(20);
    EXPECT_FLOAT_EQ(Normal(), before);
}

// Effects at GlobalSoundVol x factor; beeps at GlobalSoundVol x MasterMenuBeepVol.
struct VolumeCase {
    float soundVol;
    float beepVol;
    float doorOpen;  // factor 0.8
    float beep;
};

class SoundBankVolumes : public ::testing::TestWithParam<VolumeCase> {
protected:
    // The step creates SoundPlayer, which the effects and beeps play on.
    SoundBankVolumes() { scene.PhysicsSteps(1); }

    // Refers to the newest entry in the log, so it has to be called again after each new play.
    const AudioPlay& LastPlay() const { return AudioLog::plays().back(); }

    SoundBankScene scene;
};

TEST_P(SoundBankVolumes, EffectsAndBeepsOnTheSoundPlayer) {
    const VolumeCase& c = GetParam();
    TrackPlayerScript& bank = *scene.bank;
    scene.hub->GlobalSoundVol = c.soundVol;
    scene.hub->MasterMenuBeepVol = c.beepVol;
    // Read before playing: no frame runs in this test body, so each play must carry this number.
    const long frame = scene.sim.engine.frameCount();

    bank.PlayEffect(bank.DoorOpen, 0.8f);
    EXPECT_EQ(LastPlay().clip, "DoorOpen");
    EXPECT_NEAR(LastPlay().volume, c.doorOpen, 1e-6);
    EXPECT_EQ(LastPlay().source, "TrackPlayer");
    EXPECT_TRUE(LastPlay().oneShot);
    EXPECT_EQ(LastPlay().frame, frame);

    for (const engine::AudioClipPtr& beep : {bank.Menuing, bank.Menuing2}) {
        bank.PlayBeep(beep);
        EXPECT_EQ(LastPlay().clip, beep->name);
        EXPECT_NEAR(LastPlay().volume, c.beep, 1e-6);
        EXPECT_EQ(LastPlay().source, "TrackPlayer");
    }
    // One-shots leave the loops alone.
    EXPECT_FALSE(bank.SoundPlayer->isPlaying());
    // A one-shot brings its own volume to the log entry and must not leave it behind on a loop's
    // source.
    EXPECT_FLOAT_EQ(bank.NormalAmbianceSource->volume(), 0);
}

// The second case gives 0.4 × 0.8 = 0.32 for the effect and 0.4 × 0.5 = 0.2 for the beep. A sound
// volume of 0 mutes both, while a beep volume of 0 leaves the effect at 0.8.
INSTANTIATE_TEST_SUITE_P(Settings, SoundBankVolumes,
                         ::testing::Values(VolumeCase{1, 0.5f, 0.8f, 0.5f},
                                           VolumeCase{0.4f, 0.5f, 0.32f, 0.2f},
                                           VolumeCase{0, 0.5f, 0, 0}, VolumeCase{1, 0, 0.8f, 0},
                                           VolumeCase{0.5f, 1, 0.4f, 0.5f}));

}  // namespace
}  // namespace rudire::test
