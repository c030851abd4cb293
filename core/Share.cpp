/*
 * Both logins store their callback in one shared slot, so a later login of either kind replaces
 * the earlier one. cancelLogin empties the slot, and hasLoginCallback tells whether it is filled.
 * The rating call goes straight to the bridge's store page.
 */
#include "core/Share.h"

#include "bridge/AppBridge.h"
#include "core/Local.h"

namespace GM {

namespace {

std::function<void()>& loginSlot() {
    static std::function<void()> slot;
    return slot;
}

} // namespace

void Share::loginFacebook(std::function<void()> callback) {
    loginSlot() = std::move(callback);
}
void Share::loginWechat(std::function<void()> callback) {
    loginSlot() = std::move(callback);
}
void Share::cancelLogin() {
    loginSlot() = nullptr;
}
bool Share::hasLoginCallback() {
    return static_cast<bool>(loginSlot());
}

void Share::shareImageToWX(const std::string&) {
    Local::isChineseVersion();
}
void Share::shareImageToWB(const std::string&) {
    Local::isChineseVersion();
}
void Share::shareImageToZone(const std::string&) {
    Local::isChineseVersion();
}

void Share::gotoAppRate() {
    bridge::AppBridge::gotoGoogleplayStore();
}

} // namespace GM
