/*
 * Forwards device queries and actions to the app bridge and adds game rules around a few of them.
 * The layout height is guarded against a bad ratio, an alert also marks the ad module, and the
 * friend challenge takes its uid from the current profile. No state is held here.
 */
#include "core/Platform.h"

#include <cmath>

#include "bridge/AppBridge.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SRE.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"

namespace GM {

bool Platform::initWithConfig() {
    SRE::resetAppRunTime();
    // Called for its side effect: the edition is settled and any English table loaded now, not at
    // the first text.
    Local::isChineseVersion();
    return true;
}

float Platform::getDeviceHeight() {
    float ratio = bridge::AppBridge::getDeviceHeightWidthScale();
    // A failed query answers 0; every layout divides by the design height, so fall back to 16:9.
    if (!std::isfinite(ratio) || ratio <= 0.f) ratio = kDefaultHeightWidthRatio;
    // With the fallback ratio this gives 2208 × 0.5625 = 1242.
    return kDesignWidth * ratio;
}

std::string Platform::getDeviceUserName() {
    return bridge::AppBridge::getDeviceName();
}
std::string Platform::getDeviceUUID() {
    return bridge::AppBridge::getImei();
}
std::string Platform::getAppVersion() {
    return bridge::AppBridge::getVerName();
}
std::string Platform::getRemoteToken() {
    return bridge::AppBridge::getToken();
}
std::string Platform::getMoreGame() {
    return bridge::AppBridge::getMoreGameName();
}
std::string Platform::getFriendGameUid() {
    return bridge::AppBridge::getFriendGameUid();
}

void Platform::showAlert(const std::string&, const std::string& message, std::function<void()>) {
    bridge::AppBridge::showAlert(message);
    Admob::setAlertMark(true);
}

// Unlike showAlert(), this leaves the alert mark alone.
void Platform::showAssertAlert(const std::string&, const std::string& message) {
    bridge::AppBridge::showAlert(message);
}

void Platform::contactAction() {
    bridge::AppBridge::sendEmail();
}
void Platform::downloadMoreGame() {
    bridge::AppBridge::downLoadGame();
}

void Platform::pkFacebookFriend() {
    PlayerInfo* profile = GameManager::sharedManager()->getPlayerInfo();
    auto* userId = GameManager::profileHooks().userId;
    // Without a profile or a userId hook the challenge goes out with an empty uid.
    bridge::AppBridge::shareFacebook(profile && userId ? userId(*profile) : std::string());
}

void Platform::showBannerAd(bool show) {
    bridge::AppBridge::showAdmobBanner(show);
}

void Platform::clearAllData() {
    auto* files = engine::FileUtils::getInstance();
    files->removeFileAsync(files->getWritablePath() + GameManager::kProfileSaveFile, [](bool removed) {
        // Ending the process outside this callback could cut the asynchronous removal short.
        if (removed) engine::Application::terminate(0);
    });
}

} // namespace GM
