#include "bridge/AppBridge.h"

#include "bridge/JavaStandIn.h"

namespace bridge {

namespace {

JavaStandIn& java() {
    return JavaStandIn::instance();
}

// Records the query and gives the stand-in's answer, or the failure value when it has none.
template <typename T> T ask(const char* method, std::optional<T> JavaAnswers::*answer) {
    JavaStandIn& j = java();
    j.record(method);
    // T follows from the member pointer: &JavaAnswers::verName makes it std::string, so an unset
    // answer becomes "". answers() returns a copy made under the lock.
    return (j.answers().*answer).value_or(T{});
}

} // namespace

bool AppBridge::isCN() {
    return ask("isCN", &JavaAnswers::isCN);
}

void AppBridge::showAlert(const std::string& message) {
    java().record("showAlert", {message});
}

void AppBridge::sendEmail() {
    java().record("sendEmail");
}

std::string AppBridge::getDeviceName() {
    return ask("getDeviceName", &JavaAnswers::deviceName);
}

std::string AppBridge::getImei() {
    return ask("getImei", &JavaAnswers::imei);
}

std::string AppBridge::getVerName() {
    return ask("getVerName", &JavaAnswers::verName);
}

std::string AppBridge::getToken() {
    return ask("getToken", &JavaAnswers::token);
}

std::string AppBridge::getMoreGameName() {
    return ask("getMoreGameName", &JavaAnswers::moreGameName);
}

std::string AppBridge::getFriendGameUid() {
    return ask("getFriendGameUid", &JavaAnswers::friendGameUid);
}

float AppBridge::getDeviceHeightWidthScale() {
    return ask("getDeviceHeightWidthScale", &JavaAnswers::deviceHeightWidthScale);
}

void AppBridge::downLoadGame() {
    java().record("downLoadGame");
}

void AppBridge::shareFacebook(const std::string& uid) {
    java().record("shareFacebook", {uid});
}

void AppBridge::showAdmobBanner(bool show) {
    java().record("showAdmobBanner", {show ? "true" : "false"});
}

void AppBridge::gotoGoogleplayStore() {
    java().record("gotoGoogleplayStore");
}

bool AppBridge::hasRewardAdmob() {
    java().record("hasRewardAdmob");
    // Needs both the answer set to true and the load time reached: a shown ad is used up until it
    // has closed and reloadSeconds have passed.
    return java().hasAd(JavaStandIn::AdKind::Reward);
}

bool AppBridge::hasFullScreenAdmob() {
    java().record("hasFullScreenAdmob");
    return java().hasAd(JavaStandIn::AdKind::FullScreen);
}

void AppBridge::showRewardAd() {
    // Recorded first, so a request that showAd drops still counts.
    java().record("showRewardAd");
    java().showAd(JavaStandIn::AdKind::Reward);
}

void AppBridge::showFullScreenAd() {
    java().record("showFullScreenAd");
    java().showAd(JavaStandIn::AdKind::FullScreen);
}

void AppBridge::umevent(const std::string& id, const std::string& label) {
    java().record("umevent", {id, label});
}

} // namespace bridge
