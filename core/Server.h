#pragma once
// The account server: not served on this platform. Nothing calls back.
#include <functional>
#include <string>

namespace GM {

class Server {
public:
    using TextCallback = std::function<void(std::string)>;

    static bool hasConnectInertnet() { return true; }
    static void registerAction(TextCallback) {}
    static void loginWithUUID(const std::string&, TextCallback) {}
    static void synchronizePlayerinfo(TextCallback) {}
    static void bindFacebook(TextCallback) {}
    static void bindWechat(TextCallback) {}
    static void resignbindFacebookWechat() {}
    static void updateRemoteToken() {}
    static void downloadImage(const std::string&, TextCallback) {}
};

} // namespace GM
