/*
 * Answers the login questions with false and the identity questions with fixed texts, while the
 * calls with empty bodies drop their arguments. The login calls only keep their callback, which
 * cancelLogin clears.
 */
#pragma once
// Social login and sharing: not served on this platform; logins never call back. The store page is real.
#include <functional>
#include <string>

namespace GM {

class Share {
public:
    static void loginFacebook(std::function<void()> callback);
    static void loginWechat(std::function<void()> callback);
    static void cancelLogin();
    static bool isLoginFacebook() { return false; }
    static bool isLoginWechat() { return false; }
    // The callback is destroyed uncalled, so a caller must not wait for it to go on.
    static void getProfileFacebook(std::function<void(std::string, std::string)>) {}
    static void getProfileWechat(std::function<void(std::string, std::string)>) {}
    static void shareImageToWX(const std::string& path);
    static void shareImageToWB(const std::string& path);
    static void shareImageToZone(const std::string& path);
    static void shareLinkToWX(const std::string&, int, std::function<void(bool)>) {}
    static void shareLinkToFacebook(const std::string&, std::function<void(bool)>) {}
    static void cancelShare() {}
    static void logout() {}
    static void setLeaveForShare() {}
    // These three texts are returned even though both login questions answer false, so a non-empty
    // id does not mean a login.
    static std::string getSocialId() { return "testWeixinID"; }
    static std::string getSocialName() { return "TestWeixinName"; }
    static std::string getSocialAvatarurl() { return "TestWeixinAvatarURL"; }
    static void gotoAppRate();

    // True after a login call with a non-empty callback, until cancelLogin.
    static bool hasLoginCallback();
};

} // namespace GM
