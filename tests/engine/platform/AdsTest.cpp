#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/Ads.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

// What one callback delivered, with the frame it ran in.
struct Closed {
    long frame;
    bool completed;
    std::string advertiser;
};

// Asks for a video in its update when told to, as the game does, and notes when it closes.
class Viewer final : public engine::Cloneable<Viewer> {
public:
    bool ask = false;
    long askedInFrame = -1;
    std::vector<Closed> closed;

    void Update() override {
        if (!ask) return;
        // Cleared before the request, so setting the flag once asks for one video, however many
        // frames follow.
        ask = false;
        askedInFrame = engine::Time::frameCount();
        // The callback holds a bare pointer to this viewer, so it must not run once the viewer's
        // scene is gone.
        engine::Advertisement::ShowRewardedVideo([this](bool completed, const std::string& who) {
            closed.push_back({engine::Time::frameCount(), completed, who});
        });
    }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Advertisement::ResetRequests();
        sim.Build([this](engine::Scene& s) {
            viewer = &s.CreateObject("Viewer").AddComponent<Viewer>();
        });
        // The viewer goes through one idle frame before a test uses it.
        sim.Step();
    }
    void TearDown() override { engine::Advertisement::ResetRequests(); }

    Sim sim;
    Viewer* viewer = nullptr;
};

TEST_F(AdsTest, RewardedVideoClosesUncompletedInTheNextFrame) {
    viewer->ask = true;
    sim.Step();
    // A reference, so the later checks see entries added by later frames.
    const auto& closed = viewer->closed;
    EXPECT_TRUE(closed.empty());
    sim.Step();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].frame, viewer->askedInFrame + 1);
    EXPECT_FALSE(closed[0].completed);
    EXPECT_EQ(closed[0].advertiser, engine::Advertisement::kLocalAdvertiser);
    // Further frames must not run the callback again.
    sim.Step(3);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(engine::Advertisement::requests().rewardedVideos, 1);
}

TEST_F(AdsTest, CallbackOfAnUnloadedSceneNeverRuns) {
    int closed = 0;
    // Asked for from outside any Update; the counter is a local, captured by reference.
    engine::Advertisement::ShowRewardedVideo([&](bool, const std::string&) { ++closed; });
    // The reload comes before the frame in which the video would close, so the pending callback
    // has to be dropped with the old scene.
    sim.engine.LoadSceneNow(0);
    sim.Step(2);
    EXPECT_EQ(closed, 0);
}

TEST_F(AdsTest, RecordsInitialisationAndTheBanner) {
    engine::Advertisement::Initialize();
    engine::Advertisement::ShowBanner(engine::BannerPosition::Top, engine::BannerSize::Smart);
    const auto& asked = engine::Advertisement::requests();
    EXPECT_EQ(asked.initializations, 1);
    EXPECT_EQ(asked.banners, 1);
    EXPECT_EQ(asked.bannerPosition, engine::BannerPosition::Top);
    EXPECT_EQ(asked.bannerSize, engine::BannerSize::Smart);
}

}  // namespace
}  // namespace rudire::test
