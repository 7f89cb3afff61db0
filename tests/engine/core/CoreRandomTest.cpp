/*
 * Checks that random draws repeat for a given seed and stay within their ranges. Sequences are
 * compared on a RandomGenerator of its own and through the static engine::Random after
 * constructing a seeded Engine. The range tests use fixed seeds and draw enough values that a
 * missing one points to an error rather than bad luck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Engine.hpp"

namespace rudire::test {
namespace {

using engine::RandomGenerator;

std::vector<uint32_t> Draws(uint32_t seed, int n) {
    RandomGenerator r(seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(r.NextU32());
    return out;
}

TEST(CoreRandom, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42, 100), Draws(42, 100));
    EXPECT_NE(Draws(42, 100), Draws(43, 100));
    RandomGenerator r(42);
    r.NextU32();
    // Seeding again must restart the sequence from its first draw, with no trace of the one
    // already taken.
    r.Seed(42);
    EXPECT_EQ(r.NextU32(), Draws(42, 1)[0]);
}

TEST(CoreRandom, EnginesWithTheSameSeedDrawTheSame) {
    // Each call builds a fresh Engine, so the static Random has to start over from that engine's
    // seed and carry nothing over from the call before.
    auto night = [](uint32_t seed) {
        engine::Engine e({.seed = seed});
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(engine::Random::Range(0, 1000)));
            out.push_back(engine::Random::Range(-1.0f, 1.0f));
            out.push_back(engine::Random::value());
        }
        return out;
    };
    EXPECT_EQ(night(7), night(7));
    EXPECT_NE(night(7), night(8));
}

struct IntRange {
    int a;
    int b;
};

class CoreRandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(CoreRandomInt, CoversATillBButNeverB) {
    const auto [a, b] = GetParam();
    RandomGenerator r(3);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    // For 0 to 100 each value is expected about 200 times in 20000 draws, so a gap means the value
    // can't come up.
    EXPECT_EQ(static_cast<int>(seen.size()), b - a);
}

INSTANTIATE_TEST_SUITE_P(CoreRandom, CoreRandomInt,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{3, 8},
                                           IntRange{-5, 5}, IntRange{0, 100}));

TEST(CoreRandom, EmptyIntRangeGivesItsStart) {
    RandomGenerator r(3);
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(4, 2), 4);
}

struct FloatRange {
    float a;
    float b;
};

class CoreRandomFloat : public ::testing::TestWithParam<FloatRange> {};

TEST_P(CoreRandomFloat, StaysWithinBothEnds) {
    const auto [a, b] = GetParam();
    RandomGenerator r(5);
    // Both start at the opposite end, so they move only as far as the draws really reach.
    float lo = b;
    float hi = a;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LE(v, b);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Spread over the whole range.
    EXPECT_LT(lo, a + (b - a) * 0.01f);
    EXPECT_GT(hi, b - (b - a) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(CoreRandom, CoreRandomFloat,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-2, 3},
                                           FloatRange{0.1f, 0.7f}, FloatRange{0.09f, 0.66f},
                                           FloatRange{100, 100.5f}));

TEST(CoreRandom, FloatRangeIncludesBothEnds) {
    // One draw in 2^24 lands on each end; keep drawing until both have come up (with this seed,
    // within two million draws). In floats, 0.09 + (0.66 - 0.09) * 1 comes out above 0.66.
    RandomGenerator r(1);
    float lo = 1;
    float hi = 0;
    // The bound of 2^27 draws, eight times 2^24, ends the loop if an end is never hit.
    for (long i = 0; i < (1L << 27) && !(lo == 0.09f && hi == 0.66f); ++i) {
        const float v = r.Range(0.09f, 0.66f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0.09f);
    EXPECT_EQ(hi, 0.66f);
}

TEST(CoreRandom, DegenerateFloatRangeGivesThatValue) {
    RandomGenerator r(3);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace rudire::test
