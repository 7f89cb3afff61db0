/*
 * Checks the synthesized clips themselves: their format, loudness, length, clean ends and
 * repeatability, and that each lands in the bank field of its name. Two tables pair clip names
 * with fields of TrackPlayerScript, one for loops and one for one-shots, because the two kinds
 * have different rules for length and ends. Most tests walk a table and look clips up in the set
 * that SoundBankScene shares between tests; only the field assignment needs a whole scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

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
    // Loud enough to be heard at the factors the game plays it with.
    EXPECT_GT(Peak(clip), 0.4f);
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
        EXPECT_LE(clip.length(), 2.5f);
        // No click at either end.
        EXPECT_FLOAT_EQ(clip.samples.front(), 0);
        // The tail may be a decay that only approaches 0, so it gets a tolerance while the first
        // sample must be 0.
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
