// Which lights the renderer gives each object: no display needed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Light.hpp"
#include "engine/render/gl/GlLights.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Bounds;
using engine::Light;

// A unit box at the origin and lights along the x axis.
class GlLights : public testing::Test {
protected:
    // Build runs with an empty callback, so every test starts with a scene that holds no lights
    // and Add can create them in it straight away.
    GlLights() {
        sim_.Build([](engine::Scene&) {});
    }
    Light& Add(float x, float intensity, float range = 5, Light::Type type = Light::Type::Point) {
        engine::GameObject& go = sim_.scene().CreateObject("Light");
        go.transform().localPosition = {x, 0, 0};
        Light& light = go.AddComponent<Light>();
        light.intensity = intensity;
        light.range = range;
        light.type = type;
        return light;
    }
    std::vector<Light*> All() { return sim_.scene().FindObjectsOfType<Light>(true); }

    // The second vector holds half sizes, so the faces lie at -0.5 and 0.5 on each axis.
    static constexpr Bounds kBox{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};

private:
    Sim sim_;
};

TEST_F(GlLights, StrengthFallsOffToTheRangeFromTheNearestPointOfTheBox) {
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(Add(0.2f, 2), kBox), 2) << "inside the box";
    // The nearest point of the box is x = 0.5, so the distance is 2.5 and its square 6.25. One
    // minus 6.25 / 25 is 0.75, and squaring that gives 0.5625.
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(Add(3, 1, 5), kBox),
                    (1 - 6.25f / 25) * (1 - 6.25f / 25));
    // The distance is 5.5 - 0.5 = 5, exactly the range, where the falloff reaches zero.
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(Add(5.5f, 1, 5), kBox), 0) << "just out of range";
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(Add(90, 0.5f, 0, Light::Type::Directional), kBox), 0.5f)
        << "a directional light reaches everything";
}

TEST_F(GlLights, SwitchedOffLightsReachNothing) {
    Light& light = Add(1, 1);
    light.SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(light, kBox), 0);
    light.SetEnabled(true);
    light.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(light, kBox), 0);
    light.gameObject().SetActive(true);
    light.intensity = 0;
    EXPECT_FLOAT_EQ(engine::LightStrengthAt(light, kBox), 0);
}

TEST_F(GlLights, SelectionKeepsTheStrongestUpToTheLimit) {
    Light& far = Add(4, 1);
    Light& near = Add(1, 1);
    Light& bright = Add(2, 5);
    // The highest intensity of all, but 19.5 from the box with a range of 5. Its strength is 0, so
    // it must stay out even when the limit leaves room.
    Add(20, 9);
    // Order follows strength at the box, not intensity or distance alone: about 4.14 for bright,
    // 0.98 for near and 0.26 for far.
    EXPECT_EQ(engine::SelectLights(All(), kBox, 8),
              (std::vector<const Light*>{&bright, &near, &far}));
    EXPECT_EQ(engine::SelectLights(All(), kBox, 2), (std::vector<const Light*>{&bright, &near}));
    EXPECT_TRUE(engine::SelectLights(All(), kBox, 0).empty());
}

TEST(GlLightsBounds, WorldBoundsHoldTheTurnedAndScaledBox) {
    const engine::Matrix4 m = glm::translate(engine::Matrix4(1), {10, 0, 0}) *
                              glm::mat4_cast(engine::Euler(0, 45, 0)) *
                              glm::scale(engine::Matrix4(1), {2, 1, 1});
    // Scaling makes the half sizes 2, 1 and 1. After the 45 degree turn about y, the x and z half
    // sizes each become (2 + 1) * sqrt(0.5), about 2.12, while y stays 1.
    const Bounds b = engine::WorldBounds({{0, 0, 0}, {1, 1, 1}}, m);
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    EXPECT_NEAR(b.extents.x, 3 * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.extents.y, 1, 1e-5f);
    EXPECT_NEAR(b.extents.z, 3 * std::sqrt(0.5f), 1e-5f);
}

}  // namespace
}  // namespace rudire::test
