/*
 * Checks how the player's eyelids ease towards open or closed, how the blink loop times its
 * phases, and how sleep overrides both. Tests build the player scene, set the blink fields
 * directly, step frames and read the weights of the face and bonnet shapes. The loop switches
 * Blinking, and the easing moves ActiveWeight after it, so tests that set Blinking by hand build
 * with the loop off.
 */
#include "game/player/BlinkScript.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace rudire::test {
namespace {

class BlinkTest : public PlayerFixture {
protected:
    void BuildWith(bool canBlink, float speedMul = 1) {
        Build({}, [&](engine::Scene&) {
            blink().CanBlink = canBlink;
            blink().BlinkSpeedMul = speedMul;
        });
    }
    float Eyelids() const { return face().GetBlendShapeWeight(0); }
};

TEST_F(BlinkTest, WithoutTheLoopTheEyelidsEaseOpenAndStay) {
    BuildWith(false);
    blink().ActiveWeight = 80;
    sim->Step();
    // Physics step × 11 per rendered frame.
    EXPECT_NEAR(blink().ActiveWeight, 80 * (1 - 0.22f), 1e-3f);
    EXPECT_FLOAT_EQ(Eyelids(), blink().ActiveWeight);
    sim->RunSeconds(10);
    EXPECT_FALSE(blink().Blinking);
    EXPECT_NEAR(Eyelids(), 0, 1e-3f);
}

class BlinkRates : public BlinkTest, public ::testing::WithParamInterface<float> {};

// One frame closes by 22 % of the remaining way, so 0 becomes 22 at either speed. Opening is
// scaled: at speed 2 the share is 0.44 and 100 becomes 56.
TEST_P(BlinkRates, ClosingAtElevenOpeningTimesTheSpeed) {
    const float mul = GetParam();
    BuildWith(false, mul);
    blink().Blinking = true;
    blink().ActiveWeight = 0;
    sim->Step();
    EXPECT_NEAR(blink().ActiveWeight, 22, 1e-3f);
    blink().Blinking = false;
    blink().ActiveWeight = 100;
    sim->Step();
    EXPECT_NEAR(blink().ActiveWeight, 100 * (1 - 0.22f * mul), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Blink, BlinkRates, ::testing::Values(1.0f, 2.0f));

struct Phase {
    bool closed;
    float seconds;
};

// Lengths of the open and closed phases seen over a stretch of frames.
std::vector<Phase> Phases(Sim& sim, const BlinkScript& blink, float seconds) {
    std::vector<Phase> phases;
    bool state = blink.Blinking;
    long since = sim.engine.frameCount();
    const long frames = std::lround(seconds / Sim::kFrame);
    for (long i = 0; i < frames; ++i) {
        sim.Step();
        if (blink.Blinking == state) continue;
        const long now = sim.engine.frameCount();
        // A phase is stored when the state flips, so the one still running at the end is left out.
        // Lengths are whole frames.
        phases.push_back({state, static_cast<float>(now - since) * Sim::kFrame});
        state = blink.Blinking;
        since = now;
    }
    return phases;
}

class BlinkTimings : public BlinkTest, public ::testing::WithParamInterface<float> {};

// At speed 2 a closed phase lasts 0.175 s and an open one 2 to 6 s. Even the longest cycles, about
// 6.2 s, fit into the 60 s often enough for the five of each kind.
TEST_P(BlinkTimings, WaitsScaleWithTheSpeedAndTheClosingPhaseShrinks) {
    const float mul = GetParam();
    BuildWith(true, mul);
    const std::vector<Phase> phases = Phases(*sim, blink(), 60);
    int closed = 0;
    int open = 0;
    // The first open phase began with the scene, so only whole phases after it count.
    for (size_t i = 1; i < phases.size(); ++i) {
        const Phase& p = phases[i];
        if (p.closed) {
            ++closed;
            EXPECT_NEAR(p.seconds, 0.35f / mul, Sim::kFrame + 1e-4f);
        } else {
            ++open;
            EXPECT_GE(p.seconds, 1 * mul - 1e-4f);
            EXPECT_LE(p.seconds, 3 * mul + Sim::kFrame + 1e-4f);
        }
    }
    EXPECT_GE(closed, 5);
    EXPECT_GE(open, 5);
}

INSTANTIATE_TEST_SUITE_P(Blink, BlinkTimings, ::testing::Values(1.0f, 2.0f));

TEST_F(BlinkTest, PausedLoopHoldsWhileTheWeightStillEases) {
    BuildWith(true);
    ASSERT_TRUE(sim->RunUntil([&] { return blink().Blinking; }, 600));
    engine::Time::SetTimeScale(0);
    const float before = blink().ActiveWeight;
    // Two seconds are far longer than the 0.35 s closed phase, so a loop that kept running would
    // have opened the eyes again.
    sim->RunSeconds(2);
    EXPECT_TRUE(blink().Blinking);
    EXPECT_GT(blink().ActiveWeight, before);
    // The time scale is set through a static call, so it is put back by hand.
    engine::Time::SetTimeScale(1);
}

TEST_F(BlinkTest, AsleepWithControlSetsTheSleepingShapesAndWakesAtOnce) {
    BuildWith(false);
    StartPlay();
    blink().ActiveWeight = 50;
    blink().Asleep = true;
    sim->Step();
    EXPECT_FALSE(blink().Asleep);
    EXPECT_FLOAT_EQ(face().GetBlendShapeWeight(1), 100);
    EXPECT_FLOAT_EQ(bonnet().GetBlendShapeWeight(0), 100);
    // That frame leaves the eyelids alone.
    EXPECT_FLOAT_EQ(blink().ActiveWeight, 50);
    // Waking does not reset the sleeping shapes; they are still at 100 after 30 more frames.
    sim->Step(30);
    EXPECT_FLOAT_EQ(face().GetBlendShapeWeight(1), 100);
    EXPECT_FLOAT_EQ(bonnet().GetBlendShapeWeight(0), 100);
}

TEST_F(BlinkTest, AsleepWithoutControlStaysAsleepAndFreezesTheEyelids) {
    BuildWith(false);
    blink().Asleep = true;
    blink().ActiveWeight = 50;
    // Without the freeze, 30 frames of easing at 22 % would take 50 down to about 0.03.
    sim->Step(30);
    EXPECT_TRUE(blink().Asleep);
    EXPECT_FLOAT_EQ(blink().ActiveWeight, 50);
    EXPECT_FLOAT_EQ(face().GetBlendShapeWeight(1), 100);
    StartPlay();
    sim->Step();
    EXPECT_FALSE(blink().Asleep);
}

}  // namespace
}  // namespace rudire::test
