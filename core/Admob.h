#pragma once
// Ads through the Java layer. A rewarded ad's callback is stored until the ad reports it was watched to the
// end ("admob" through appCallback); it then runs once with true and a no-op takes its place until the next
// hasRewardAd. While any callback is stored no full-screen ad is offered.
#include <functional>

namespace GM {

class Admob {
public:
    using RewardCallback = std::function<void(bool)>;

    // Drops the stored callback, then asks whether a rewarded ad is loaded.
    static bool hasRewardAd();
    static void showRewardAd(RewardCallback callback);
    static bool hasFullscreenAd();
    // Skipped once after an alert; the callback is not used.
    static void showFullscreenAd(std::function<void(bool)> callback);

    // The Java layer's report that a rewarded ad was watched to the end (main thread).
    static void rewardAdCompleted();

    // The alert mark set by Platform::showAlert.
    static void setAlertMark(bool on);
    static bool hasStoredRewardCallback();

    // Tests: no callback, no alert mark.
    static void resetForTests();
};

} // namespace GM
