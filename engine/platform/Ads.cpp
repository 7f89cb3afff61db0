/*
 * Counts advertising requests in one static record and answers a rewarded video with a failure one
 * frame later. The callback waits in a system of the active scene, whose late update runs it once
 * the frame count has moved on.
 */
#include "engine/platform/Ads.hpp"

#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {

Advertisement::Requests& Asked() {
    static Advertisement::Requests requests;
    return requests;
}

// Holds the closed callbacks of rewarded videos until the frame after they were asked for.
class PendingRewards final : public SceneSystem {
public:
    explicit PendingRewards(Scene&) {}

    void Add(Advertisement::RewardClosed onClosed) {
        pending_.push_back({Time::frameCount(), std::move(onClosed)});
    }

    void AfterLateUpdate(float) override {
        // Due entries leave pending_ before a callback runs, since a callback may ask for another
        // video and so append to the list during the walk.
        std::vector<Entry> due;
        std::erase_if(pending_, [&](Entry& e) {
            // An entry asked for in frame 7 stays through frame 7 and is due in frame 8.
            if (e.askedInFrame >= Time::frameCount()) return false;
            due.push_back(std::move(e));
            return true;
        });
        for (Entry& e : due)
            if (e.onClosed) e.onClosed(false, Advertisement::kLocalAdvertiser);
    }

private:
    struct Entry {
        long askedInFrame;
        Advertisement::RewardClosed onClosed;
    };
    std::vector<Entry> pending_;
};

}  // namespace

void Advertisement::Initialize() {
    ++Asked().initializations;
}

void Advertisement::ShowBanner(BannerPosition position, BannerSize size) {
    Requests& asked = Asked();
    ++asked.banners;
    asked.bannerPosition = position;
    asked.bannerSize = size;
}

void Advertisement::ShowRewardedVideo(RewardClosed onClosed) {
    ++Asked().rewardedVideos;
    SceneManager::GetActiveScene().System<PendingRewards>().Add(std::move(onClosed));
}

const Advertisement::Requests& Advertisement::requests() {
    return Asked();
}

void Advertisement::ResetRequests() {
    Asked() = {};
}

}  // namespace engine
