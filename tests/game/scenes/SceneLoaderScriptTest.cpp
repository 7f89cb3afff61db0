/*
 * Boots a scene holding one or two loaders and checks what they ask of the advertising service,
 * which of them becomes the instance, and that the first frame moves on to scene 1. The
 * advertising counters are shared by the process, so they are reset around every test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/platform/Ads.hpp"
#include "game/scenes/SceneLoaderScript.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

// The boot scene with one or two loaders, and an empty scene after it.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Advertisement::ResetRequests(); }
    void TearDown() override { engine::Advertisement::ResetRequests(); }

    // Takes at most two, the size of `built`.
    void Build(int loaders) {
        // Registered before the boot scene is built, because the loader asks for scene 1 in the
        // first frame. The marker object proves that this scene was really built.
        sim.engine.RegisterScene(1, [](engine::Scene& s) { s.CreateObject("MainSceneMarker"); });
        sim.Build([this, loaders](engine::Scene& s) {
            for (int i = 0; i < loaders; ++i)
                built[i] = &s.CreateObject("Loader").AddComponent<SceneLoaderScript>();
        });
    }

    Sim sim;
    SceneLoaderScript* built[2] = {nullptr, nullptr};
};

TEST_F(SceneLoaderTest, ShowsTheBannerAndLoadsTheNextScene) {
    Build(1);
    EXPECT_EQ(SceneLoaderScript::instance.get(), built[0]);
    EXPECT_EQ(engine::Advertisement::requests().initializations, 1);
    EXPECT_FALSE(built[0]->InitialDestroy);
    sim.Step();
    const auto& asked = engine::Advertisement::requests();
    EXPECT_EQ(asked.banners, 1);
    EXPECT_EQ(asked.bannerPosition, engine::BannerPosition::Top);
    EXPECT_EQ(asked.bannerSize, engine::BannerSize::Smart);
    EXPECT_EQ(sim.scene().buildIndex(), 1);
    EXPECT_TRUE(sim.scene().Find("MainSceneMarker"));
    // The loader went with its scene.
    EXPECT_FALSE(SceneLoaderScript::instance);
}

TEST_F(SceneLoaderTest, FirstLoaderKeepsTheInstance) {
    Build(2);
    EXPECT_EQ(SceneLoaderScript::instance.get(), built[0]);
    // The second loader also initializes advertising, although it does not become the instance.
    EXPECT_EQ(engine::Advertisement::requests().initializations, 2);
}

}  // namespace
}  // namespace rudire::test
