#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Light.hpp"
#include "game/world/LightScript.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

constexpr float kStep = 0.02f;
// The ramp per late step at that physics step.
constexpr float kRamp = kStep * 10;

struct LightState {
    float intensity;
    bool enabled;
};

// The owning room's own step on its ceiling light, in the frame's updates: up to full while
// Rudire is inside, down to 0 otherwise.
class RoomStandIn : public engine::Cloneable<RoomStandIn> {
public:
    engine::Ref<LightScript> RoomLight;
    bool RudireInside = true;

    void Update() override {
        engine::Light& light = *RoomLight->thisLight;
        if (RudireInside) light.SetEnabled(true);
        const float target = RudireInside ? RoomLight->DefaultIntensity : 0.0f;
        light.intensity =
            engine::MoveTowards(light.intensity, target, 12 * engine::Time::fixedDeltaTime());
    }
};

// One light with its wrapper, as a room's ceiling or bathroom light sits in the scene.
class LightRamp : public ::testing::Test {
protected:
    void Build(bool bathroom, float sceneIntensity, bool active) {
        engine::EngineConfig config;
        config.fixedDeltaTime = kStep;
        sim.emplace(config);
        sim->Build([&](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject(bathroom ? "BathroomLight" : "RoomLight");
            light = &go.AddComponent<engine::Light>();
            light->intensity = sceneIntensity;
            script = &go.AddComponent<LightScript>();
            script->BathroomLight = bathroom;
            script->LightActive = active;
        });
    }

    // The light after each of `frames` frames of `frameTime`.
    std::vector<LightState> Frames(int frames, float frameTime = Sim::kFrame) {
        std::vector<LightState> states;
        for (int i = 0; i < frames; ++i) {
            sim->engine.Step(frameTime);
            states.push_back({light->intensity, light->enabled()});
        }
        return states;
    }

    static void ExpectStates(const std::vector<LightState>& actual,
                             const std::vector<LightState>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE("late step " + std::to_string(i + 1));
            EXPECT_NEAR(actual[i].intensity, expected[i].intensity, 1e-4f);
            EXPECT_EQ(actual[i].enabled, expected[i].enabled);
        }
    }

    std::optional<Sim> sim;
    engine::Light* light = nullptr;
    LightScript* script = nullptr;
};

struct FullCase {
    const char* name;
    bool bathroom;
    float sceneIntensity;
    float full;
};

class LightRampFull : public LightRamp, public ::testing::WithParamInterface<FullCase> {};

TEST_P(LightRampFull, TakesItsFullIntensityAtStart) {
    const FullCase& c = GetParam();
    // Off in the scene, so the ramp leaves the scene value alone in the first frame.
    Build(c.bathroom, c.sceneIntensity, false);
    sim->Step();
    EXPECT_EQ(script->thisLight.get(), light);
    EXPECT_FLOAT_EQ(script->DefaultIntensity, c.full);
}

INSTANTIATE_TEST_SUITE_P(LightRamp, LightRampFull,
                         ::testing::Values(FullCase{"BathroomDim", true, 1.7f, 1.7f},
                                           FullCase{"BathroomBright", true, 6, 6},
                                           FullCase{"RoomDim", false, 0.8f, 3.5f},
                                           FullCase{"RoomBright", false, 9, 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

class LightRampFrameRate : public LightRamp, public ::testing::WithParamInterface<float> {};

TEST_P(LightRampFrameRate, RampsByThePhysicsStepOncePerFrame) {
    // A room light that the scene leaves on rises from the scene value to 3.5.
    Build(false, 2.95f, true);
    ExpectStates(Frames(4, GetParam()),
                 {{2.95f + kRamp, true}, {2.95f + 2 * kRamp, true}, {3.5f, true}, {3.5f, true}});
}

INSTANTIATE_TEST_SUITE_P(LightRamp, LightRampFrameRate,
                         ::testing::Values(1.0f / 30, 1.0f / 60, 1.0f / 144), [](const auto& info) {
                             return std::to_string(static_cast<int>(1 / info.param + 0.5f)) + "fps";
                         });

TEST_F(LightRamp, SwitchedOffFadesLinearlyAndGoesDarkOnceBelowTheThreshold) {
    Build(true, 1.03f, true);
    sim->Step();
    script->LightActive = false;
    // Below 0.05 after five steps; the sixth finds it there and switches it off.
    ExpectStates(Frames(7), {{0.83f, true},
                             {0.63f, true},
                             {0.43f, true},
                             {0.23f, true},
                             {0.03f, true},
                             {0, false},
                             {0, false}});
}

struct ThresholdCase {
    const char* name;
    float intensity;
    std::vector<LightState> expected;
};

class LightRampThreshold : public LightRamp, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(LightRampThreshold, GoesDarkOnlyFromBelowPointZeroFive) {
    Build(true, GetParam().intensity, true);
    sim->Step();
    script->LightActive = false;
    ExpectStates(Frames(static_cast<int>(GetParam().expected.size())), GetParam().expected);
}

// Just above, it lands on 0 while still enabled and goes dark a step later.
INSTANTIATE_TEST_SUITE_P(
    LightRamp, LightRampThreshold,
    ::testing::Values(ThresholdCase{"JustAbove", 0.06f, {{0, true}, {0, false}}},
                      ThresholdCase{"JustBelow", 0.04f, {{0, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightRamp, SwitchedOnAgainIsEnabledAtOnceAndRampsFromWhereItIs) {
    Build(true, 0.5f, true);
    sim->Step();
    script->LightActive = false;
    ExpectStates(Frames(1), {{0.3f, true}});
    script->LightActive = true;
    ExpectStates(Frames(2), {{0.5f, true}, {0.5f, true}});

    script->LightActive = false;
    ExpectStates(Frames(4), {{0.3f, true}, {0.1f, true}, {0, true}, {0, false}});
    script->LightActive = true;
    ExpectStates(Frames(3), {{0.2f, true}, {0.4f, true}, {0.5f, true}});
}

TEST_F(LightRamp, RampsAfterTheRoomsOwnStepSoARoomLightSettlesBelowFull) {
    // The scene leaves a room light's wanted state off: the two steps pull against each other.
    Build(false, 0, false);
    sim->Step();
    ASSERT_FALSE(light->enabled());
    RoomStandIn& room = light->gameObject().AddComponent<RoomStandIn>();
    room.RoomLight = script;
    // Up by 12 × 0.02 in the update, down by 10 × 0.02 in the late step.
    ExpectStates(Frames(3), {{0.04f, true}, {0.08f, true}, {0.12f, true}});
    Frames(100);
    ExpectStates(Frames(1), {{3.5f - kRamp, true}});

    room.RudireInside = false;
    ExpectStates(Frames(2), {{3.3f - 0.44f, true}, {3.3f - 0.88f, true}});
}

}  // namespace
}  // namespace rudire::test
