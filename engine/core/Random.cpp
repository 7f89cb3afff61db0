/*
 * Turns a 32-bit seed into a repeatable stream: Seed spreads it over four state words, NextU32
 * steps them, and the ranged draws take one step each, except an empty integer range, which takes
 * none.
 */
#include "engine/core/Random.hpp"

#include <algorithm>

namespace engine {

namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint64_t state = seed;
    for (auto& s : s_)
        s = SplitMix(state);
}

uint32_t RandomGenerator::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can overflow int. With span 10, a draw of 0x80000000 gives r = 5,
    // and r stays below 10.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift keeps the draw unbiased enough for small spans without a loop.
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(a + static_cast<int64_t>(r));
}

float RandomGenerator::Value() {
    // 24 bits fit a float exactly, and dividing by 16777215 makes the largest draw exactly 1.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomGenerator::Range(float a, float b) {
    // Float rounding can land a hair past either end.
    return std::clamp(a + (b - a) * Value(), std::min(a, b), std::max(a, b));
}

}  // namespace engine
