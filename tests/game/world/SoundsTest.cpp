#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "tests/game/world/SoundBankScene.hpp"

namespace rudire::test {
namespace {

using engine::AudioClipPtr;

// A pointer to member rather than to a clip, so the tables can be constants and be applied to the
// bank of whichever scene a test builds.
struct Field {
    const char* name;
    AudioClipPtr TrackPlayerScript::*field;
};

constexpr Field kLoops[] = {
    {"NormalAmbiance", &TrackPlayerScript::NormalAmbiance},
    {"LightsOutAmbiance", &TrackPlayerScript::LightsOutAmbiance},
};

constexpr Field kOneShots[] = {
    {"BoxOpen", &TrackPlayerScript::BoxOpen},
    {"CaneHit", &TrackPlayerScript::CaneHit},
    {"Drop", &TrackPlayerScript::Drop},
    {"IntroNoises1", &TrackPlayerScript::IntroNoises1},
    {"IntroNoises2", &TrackPlayerScript::IntroNoises2},
    {"IntroNoises3", &TrackPlayerScript::IntroNoises3},
    {"RudireStep", &TrackPlayerScript::RudireStep},
    {"Menuing", &TrackPlayerScript::Menuing},
    {"Menuing2", &TrackPlayerScript::Menuing2},
    {"DoorOpen", &TrackPlayerScript::DoorOpen},
    {"DoorClose", &TrackPlayerScript::DoorClose},
    {"WrongAnswer", &TrackPlayerScript::WrongAnswer},
    {"IntroGiftPlace", &TrackPlayerScript::IntroGiftPlace},
    {"CaughtSound", &TrackPlayerScript::CaughtSound},
    {"DaduzoStep", &TrackPlayerScript::DaduzoStep},
    {"LightsOut1", &TrackPlayerScript::LightsOut1},
    {"LightsOut2", &TrackPlayerScript::LightsOut2},
    {"NewPickup", &TrackPlayerScript::NewPickup},
};

// The reference stays valid between tests because the shared set is a function static that lives
// until the program ends.
const engine::AudioClip& Clip(const char* name) {
    return *SoundBankScene::Sounds().at(name);
}

float Peak(const engine::AudioClip& clip) {
    float peak = 0;
    for (float s : clip.samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

void ExpectPlayable(const engine::AudioClip& clip) {
    EXPECT_EQ(clip.sampleRate, content::kSoundRate);
    EXPECT_EQ(clip.channels, 1);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(),
                            [](float s) { return std::isfinite(s) && std::abs(s) <= 1; }));
}

TEST(SoundBankClips, OneEveryBankFieldNamedAfterIt) {
    // Compares counts only: 2 loops + 18 one-shots = 20. A new clip needs a row in one of the
    // tables or this fails; the lookups by name catch a misspelt one.
    EXPECT_EQ(SoundBankScene::Sounds().size(), std::size(kLoops) + std::size(kOneShots));
}

TEST(SoundBankClips, AssignedToTheFieldOfTheirName) {
    SoundBankScene scene;
    // Spans give the two arrays, which differ in length and so in type, one type to loop over.
    for (const auto& fields : {std::span<const Field>(kLoops), std::span<const Field>(kOneShots)}) {
        for (const Field& f : fields) {
            // No frame has run yet: the fields are filled while the scene is being built.
            const AudioClipPtr& clip = (*scene.bank).*f.field;
            ASSERT_TRUE(clip) << f.name;
            EXPECT_EQ(clip->name, f.name);
        }
    }
}

TEST(SoundBankClips, OneShotsArePlayableAndShortAndStartAndEndSilent) {
    for (const Field& f : kOneShots) {
        SCOPED_TRACE(f.name);
        const engine::AudioClip& clip = Clip(f.name);
        ExpectPlayable(clip);
        // Loud enough to be heard at the factors the game plays it with; the loops are a bed
        // under them (below).
        EXPECT_GT(Peak(clip), 0.4f);
        EXPECT_LE(clip.length(), 2.5f);
        // No click at either end.
        EXPECT_FLOAT_EQ(clip.samples.front(), 0);
        EXPECT_NEAR(clip.samples.back(), 0, 1e-4);
    }
}

TEST(SoundBankClips, LoopsAreAFewSecondsAndSeamless) {
    for (const Field& f : kLoops) {
        SCOPED_TRACE(f.name);
        const engine::AudioClip& clip = Clip(f.name);
        ExpectPlayable(clip);
        EXPECT_GE(clip.length(), 2.0f);
        EXPECT_LE(clip.length(), 8.0f);
        // The jump from the last sample back to the first is no bigger than an ordinary step.
        const std::vector<float>& s = clip.samples;
        // The average change between neighbours is the yardstick for the seam, so a loud or noisy
        // loop may have a larger jump than a smooth one. With a mean step of 0.01, the jump must
        // stay under 0.04.
        double steps = 0;
        for (size_t i = 1; i < s.size(); ++i)
            steps += std::abs(s[i] - s[i - 1]);
        const double meanStep = steps / static_cast<double>(s.size() - 1);
        EXPECT_LT(std::abs(s.front() - s.back()), 4 * meanStep);
    }
}

TEST(SoundBankClips, SameSamplesOnEveryLoad) {
    // A second synthesis in the same process must match the cached one sample for sample, so
    // random state carried over from the first run would show up here.
    const content::SoundBank again = content::MakeSounds();
    for (const auto& [name, clip] : SoundBankScene::Sounds()) {
        EXPECT_EQ(again.at(name)->samples, clip->samples) << name;
    }
}

// Level in dB of full scale of a stretch of samples, from their mean square.
double Level(std::span<const float> samples, float volume) {
    double sum = 0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    const double meanSquare = sum / static_cast<double>(std::max<size_t>(samples.size(), 1));
    return 10 * std::log10(meanSquare * volume * volume + 1e-12);
}

// The loudest 50 ms of a clip played at a volume: what the ear catches of a short sound.
double LoudestLevel(const engine::AudioClip& clip, float volume) {
    const size_t window = static_cast<size_t>(clip.sampleRate) / 20;
    const std::span<const float> all(clip.samples);
    double loudest = -240;
    for (size_t at = 0; at + window <= all.size(); at += window / 4)
        loudest = std::max(loudest, Level(all.subspan(at, window), volume));
    return loudest;
}

// Each clip at the quietest factor the game plays it with (of an effects volume of 1).
struct Use {
    const char* clip;
    float factor;
};
constexpr Use kQuietestUses[] = {
    {"RudireStep", 0.14f},    {"DaduzoStep", 0.7f},   {"DoorOpen", 0.8f},   {"DoorClose", 0.78f},
    {"BoxOpen", 0.9f},        {"WrongAnswer", 0.7f},  {"Menuing", 0.5f},    {"Menuing2", 0.5f},
    {"IntroNoises3", 1},      {"IntroNoises2", 0.1f}, {"IntroNoises1", 1},  {"Drop", 0.4f},
    {"IntroGiftPlace", 0.3f}, {"LightsOut2", 0.9f},   {"LightsOut1", 0.1f}, {"NewPickup", 0.75f},
    {"CaughtSound", 0.9f},    {"CaneHit", 0.6f},
};

// The night's ambiance at its full level (0.65 of the ambiance volume), the lights-out one at 0.3.
constexpr float kNormalBed = 0.65f;
constexpr float kLightsOutBed = 0.3f;

TEST(SoundBankClips, AmbianceIsAQuietBed) {
    for (const auto& [name, volume] :
         {std::pair{"NormalAmbiance", kNormalBed}, std::pair{"LightsOutAmbiance", kLightsOutBed}}) {
        const double level = Level(Clip(name).samples, volume);
        // Heard in a quiet room, yet quiet enough that a paused night is all but silent.
        EXPECT_GT(level, -50) << name;
        EXPECT_LT(level, -38) << name;
    }
}

TEST(SoundBankClips, EveryEffectStandsOutOfTheAmbiance) {
    const double bed = std::max(Level(Clip("NormalAmbiance").samples, kNormalBed),
                                Level(Clip("LightsOutAmbiance").samples, kLightsOutBed));
    EXPECT_EQ(std::size(kQuietestUses), std::size(kOneShots));
    for (const Use& use : kQuietestUses) {
        SCOPED_TRACE(use.clip);
        EXPECT_GT(LoudestLevel(Clip(use.clip), use.factor), bed + 10);
    }
}

TEST(SoundBankClips, BeepsDifferInPitch) {
    // Zero crossings per second track the pitch of a near-pure tone.
    auto crossings = [](const engine::AudioClip& clip) {
        // A sample of exactly 0 counts as positive, so -0.1, 0, 0.1 is one crossing and not two. A
        // pure tone crosses twice per cycle; the factor cancels out in the comparison.
        int n = 0;
        for (size_t i = 1; i < clip.samples.size(); ++i)
            n += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
        // Dividing by the length keeps a longer beep from seeming higher.
        return n / clip.length();
    };
    EXPECT_GT(crossings(Clip("Menuing2")), crossings(Clip("Menuing")) * 1.2f);
}

}  // namespace
}  // namespace rudire::test
