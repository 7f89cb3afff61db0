/*
 * Checks how the screen fade eases, when ScreenIsOut changes and what stops the fade. FadeOut
 * picks the target, 1 or 0, and each physics step moves FadeValue a fraction of the remaining way
 * and copies it to the image's alpha. The flag has two thresholds, so between them it keeps its
 * earlier state. Tests that need an exact number of fade steps count them with an extra component.
 */
#include <string>

#include "tests/game/ui/UiFixture.hpp"

namespace rudire::test {
namespace {

// Counts physics steps; added after the box, so it runs after the box's fade step.
class PhysicsStepCounter final : public engine::Cloneable<PhysicsStepCounter> {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class ScreenFadeTest : public UiFixture {
protected:
    PhysicsStepCounter& AddCounter() {
        return sim.scene().CreateObject("Counter").AddComponent<PhysicsStepCounter>();
    }
};

// ScreenOut sets the value and the target at once, but the flag follows in a later step, so code
// that waits for darkness must wait for ScreenIsOut.
TEST_F(ScreenFadeTest, ScreenOutThenClearStaysOutUntilPointOne) {
    dc->ScreenOut();
    EXPECT_FLOAT_EQ(dc->FadeValue, 1);
    EXPECT_TRUE(dc->FadeOut);
    EXPECT_FALSE(dc->ScreenIsOut);
    ASSERT_TRUE(sim.RunUntil([this] { return dc->ScreenIsOut; }, 3));
    EXPECT_FLOAT_EQ(dc->FadeValue, 1);

    dc->FadeOut = false;
    bool cleared = false;
    float previous = dc->FadeValue;
    for (int i = 0; i < 500 && !cleared; ++i) {
        sim.Step();
        // The fade must not rise on its way down. The limit of 500 steps only keeps a stuck fade
        // from looping forever.
        ASSERT_LE(dc->FadeValue, previous);
        previous = dc->FadeValue;
        EXPECT_EQ(dc->ScreenFadeImage->color, (engine::Color{0, 0, 0, dc->FadeValue}));
        cleared = dc->FadeValue <= 0.1f;
        EXPECT_EQ(dc->ScreenIsOut, !cleared) << "fade " << dc->FadeValue;
    }
    EXPECT_TRUE(cleared);
}

struct HysteresisCase {
    std::string name;
    bool fadeOut;
    float start;
    bool startOut;
};

class ScreenFadeHysteresis : public ScreenFadeTest,
                             public ::testing::WithParamInterface<HysteresisCase> {};

// Repeats the rule beside the real one: at 0.997 or above the flag turns on, at 0.1 or below it
// turns off, and in between it keeps its value. From 0.5 it thus stays as it started until the far
// threshold is reached.
TEST_P(ScreenFadeHysteresis, FlagChangesOnlyAtItsThresholds) {
    const HysteresisCase& c = GetParam();
    dc->FadeOut = c.fadeOut;
    dc->FadeValue = c.start;
    dc->ScreenIsOut = c.startOut;
    bool expected = c.startOut;
    for (int i = 0; i < 250; ++i) {
        sim.Step();
        if (dc->FadeValue >= 0.997f) expected = true;
        if (dc->FadeValue <= 0.1f) expected = false;
        ASSERT_EQ(dc->ScreenIsOut, expected) << "fade " << dc->FadeValue;
    }
    // 250 steps are enough to cross the threshold in either direction, so the flag ends equal to
    // the target.
    EXPECT_EQ(dc->ScreenIsOut, c.fadeOut);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFade, ScreenFadeHysteresis,
    ::testing::Values(HysteresisCase{"RisingFromClear", true, 0, false},
                      HysteresisCase{"FallingFromOut", false, 1, true},
                      HysteresisCase{"FallingFromMiddleStaysOut", false, 0.5f, true},
                      HysteresisCase{"RisingFromMiddleStaysClear", true, 0.5f, false}),
    [](const auto& info) { return info.param.name; });

struct StepCase {
    std::string name;
    bool fadeOut;
    float speed;
    float start;
};

class ScreenFadeStep : public ScreenFadeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ScreenFadeStep, EasesTowardItsTargetOncePerPhysicsStep) {
    const StepCase& c = GetParam();
    dc->FadeOut = c.fadeOut;
    dc->FadeSpeed = c.speed;
    dc->FadeValue = c.start;
    // Three different channels show that red is copied to green and blue: 0.25, 0.6, 0.9 becomes
    // 0.25 throughout.
    dc->ScreenFadeImage->color = {0.25f, 0.6f, 0.9f, 1};
    PhysicsStepCounter& counter = AddCounter();
    // The counter runs after the fade, so when it reads 5 the fade has also moved five times.
    ASSERT_TRUE(sim.RunUntil([&] { return counter.steps == 5; }, 20));

    const float target = c.fadeOut ? 1.0f : 0.0f;
    // Speed 3 gives 0.06, so 0.2 rises to 0.248 in the first step. Speed 100 would give 2 and
    // overshoot, so the factor is capped at 1 and the target is reached at once.
    const float t = std::min(1.0f, 0.02f * c.speed);
    float expected = c.start;
    for (int i = 0; i < 5; ++i)
        expected += (target - expected) * t;
    EXPECT_FLOAT_EQ(dc->FadeValue, expected);
    EXPECT_EQ(dc->ScreenFadeImage->color, (engine::Color{0.25f, 0.25f, 0.25f, dc->FadeValue}));
}

INSTANTIATE_TEST_SUITE_P(ScreenFade, ScreenFadeStep,
                         ::testing::Values(StepCase{"TowardBlack", true, 3, 0.2f},
                                           StepCase{"TowardClear", false, 3, 0.8f},
                                           StepCase{"SpeedZeroHoldsOut", true, 0, 0.5f},
                                           StepCase{"SpeedZeroHoldsClear", false, 0, 0.5f},
                                           StepCase{"FactorClampedToOne", true, 100, 0.2f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScreenFadeTest, TimeScaleZeroHoldsTheFadeButTheSkipPromptStillMoves) {
    director->ShowSkipPrompt = true;
    dc->FadeValue = 0.9f;
    dc->FadeOut = false;
    engine::Time::SetTimeScale(0);
    float alpha = dc->xToSkipTxt->color.a;
    for (int i = 0; i < 10; ++i) {
        sim.Step();
        EXPECT_FLOAT_EQ(dc->FadeValue, 0.9f);
        // The prompt moves by 0.04 of the remaining way on each Step() even at time scale 0, when
        // no physics step runs. An alpha of 0 would go to 0.04 and then 0.0784.
        alpha += (1 - alpha) * 2 * 0.02f;
        EXPECT_NEAR(dc->xToSkipTxt->color.a, alpha, 1e-5f);
    }
    engine::Time::SetTimeScale(1);
    sim.Step(3);
    EXPECT_LT(dc->FadeValue, 0.9f);
}

}  // namespace
}  // namespace rudire::test
