#pragma once
// The app's side of the lifecycle: the game overrides the hooks; the host (or a test) calls them.
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Two-letter ISO 639-1 code of the device language ("en", "zh", ...); the host sets it from its settings.
    std::string getCurrentLanguageCode() const { return s_languageCode; }
    static void setCurrentLanguageCode(const std::string& code) { s_languageCode = code; }

    // The one exit the game performs. The host ends the process; a test installs a hook that records it.
    static void terminate(int status);
    static void setTerminateHook(std::function<void(int)> hook);

private:
    static inline std::string s_languageCode = "en";
};

} // namespace engine
