#pragma once
#include <cstdint>

namespace engine {

// One seeded generator (xoshiro128**), so a seed gives the same night on every machine.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // a inclusive, b exclusive; a when b <= a.
    int Range(int a, int b);
    // Both ends inclusive.
    float Range(float a, float b);
    // 0..1 inclusive.
    float Value();

private:
    uint32_t s_[4];
};

}  // namespace engine
