/*
 * Passes ad requests to the Java bridge and keeps two pieces of state between calls: the reward
 * callback and a one-shot alert mark. The callback blocks full-screen offers from showRewardAd
 * until hasRewardAd clears it, even after the reward has been paid.
 */
#include "core/Admob.h"

#include "bridge/AppBridge.h"
#include "process/ProcessResets.h"

namespace GM {

namespace {

struct AdState {
    Admob::RewardCallback reward; // empty: none stored
    bool alertMark = false;
};

AdState& state() {
    static AdState s;
    // The static initialiser registers the reset once, on first use.
    static const bool registered = (engine::ProcessResets::add("ads", [] { s = AdState{}; }), true);
    (void)registered;
    return s;
}

} // namespace

bool Admob::hasRewardAd() {
    state().reward = nullptr;
    return bridge::AppBridge::hasRewardAdmob();
}

void Admob::showRewardAd(RewardCallback callback) {
    // Stored before the bridge call, so a completion report finds it.
    state().reward = std::move(callback);
    bridge::AppBridge::showRewardAd();
}

bool Admob::hasFullscreenAd() {
    if (state().reward) return false;
    return bridge::AppBridge::hasFullScreenAdmob();
}

void Admob::showFullscreenAd(std::function<void(bool)>) {
    if (state().alertMark) {
        state().alertMark = false;
        return;
    }
    bridge::AppBridge::showFullScreenAd();
}

void Admob::rewardAdCompleted() {
    if (!state().reward) return;
    // Taken out before the call: the callback may ask for another ad, which stores a new one.
    RewardCallback callback = std::move(state().reward);
    // Set before the call, since afterwards it would overwrite a callback stored by a nested
    // showRewardAd.
    state().reward = [](bool) {};
    callback(true);
}

void Admob::setAlertMark(bool on) {
    state().alertMark = on;
}
bool Admob::hasStoredRewardCallback() {
    return static_cast<bool>(state().reward);
}
void Admob::resetForTests() {
    state() = AdState{};
}

} // namespace GM
