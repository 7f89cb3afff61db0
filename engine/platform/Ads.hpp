#pragma once
// The advertising layer. This build carries one local implementation: it shows nothing, and a
// rewarded video reports back as not completed, through its callback, in the next frame.
#include <functional>
#include <string>

namespace engine {

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Standard, Smart };

class Advertisement {
public:
    using RewardClosed = std::function<void(bool completed, const std::string& advertiser)>;

    static void Initialize();
    static void ShowBanner(BannerPosition position, BannerSize size);
    // The callback runs in the frame after the one that asked (a call between two frames
    // belongs to the second), and not at all if the scene that asked is gone by then.
    static void ShowRewardedVideo(RewardClosed onClosed);

    // What has been asked of the layer since the last reset, for tests.
    struct Requests {
        int initializations = 0;
        int banners = 0;
        BannerPosition bannerPosition = BannerPosition::Bottom;
        BannerSize bannerSize = BannerSize::Standard;
        int rewardedVideos = 0;
    };
    static const Requests& requests();
    static void ResetRequests();

    // The name the local implementation reports as the advertiser.
    static constexpr const char* kLocalAdvertiser = "Local";
};

}  // namespace engine
