#pragma once
// The game's calls into the app's Java layer: the static methods of the Java bridge class, one C++ static
// function each, with the Java method's name and signature. Called on the main thread. A call the layer
// cannot answer gives "", false or 0, and the game passes that on.
//
// On this platform the Java layer is JavaStandIn: every call is recorded there and answered from its answers.
#include <string>

namespace bridge {

class AppBridge {
public:
    static bool isCN();
    static void showAlert(const std::string& message);
    static void sendEmail();
    static std::string getDeviceName();
    static std::string getImei(); // the app-specific device id, never a hardware id
    static std::string getVerName();
    static std::string getToken(); // push token
    static std::string getMoreGameName();
    static std::string getFriendGameUid();
    static float getDeviceHeightWidthScale(); // the device's height / width
    static void downLoadGame();
    static void shareFacebook(const std::string& uid);
    static void showAdmobBanner(bool show);
    static void gotoGoogleplayStore();
    static bool hasRewardAdmob();
    static bool hasFullScreenAdmob();
    static void showRewardAd();
    static void showFullScreenAd();
    static void umevent(const std::string& id, const std::string& label);
};

} // namespace bridge
