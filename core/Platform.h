#pragma once
// Device and app queries, alerts, mail, cross-promotion, the friend challenge and wiping the save, over the
// app's Java layer. A Java call that fails gives "", false or 0, passed on unchanged.
#include <functional>
#include <string>

namespace GM {

class Platform {
public:
    // Starts the run-time clock and asks for the edition once; answers true.
    static bool initWithConfig();
    // The design height: 2208 × the device's height/width ratio (0.5625 when the Java layer gives no usable
    // ratio, so a failed query cannot collapse the layout to zero height).
    static float getDeviceHeight();

    static std::string getDeviceUserName();
    static std::string getDeviceUUID();
    static std::string getAppVersion();
    static std::string getRemoteToken();
    static std::string getMoreGame();
    static std::string getFriendGameUid();

    // Shows the message and sets the alert mark (the next full-screen ad is skipped); title and callback are
    // not used.
    static void showAlert(const std::string& title, const std::string& message,
                          std::function<void()> callback);
    static void showAssertAlert(const std::string& title, const std::string& message);
    static void contactAction();
    static void downloadMoreGame();
    // Invites a friend to a challenge with the profile's uid.
    static void pkFacebookFriend();
    static void showBannerAd(bool show);
    static std::string verDes() { return "Brisvale"; }

    // Removes the save asynchronously; once it is gone the process ends with status 0. If it could not be
    // removed nothing further happens.
    static void clearAllData();

    static bool getIsHighperformanceDevice() { return true; }
    static bool isBangDevicePlatform() { return true; }
    static bool isPhonePlatform() { return true; }
    static bool isInChineseNewYear(double) { return false; }
    static std::string getDocumentStorageSize() { return "free size"; }
    static int contentsSizeAtPath(const std::string&) { return 3; }
    static void destroyOC() {}
    static void clearVideos() {}
    static void reportAction() {}
    static void feedbackAction() {}

    static constexpr float kDefaultHeightWidthRatio = 0.5625f;
};

} // namespace GM
