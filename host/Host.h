#pragma once
// The desktop host: plays the app's Android start-up and then its frame loop, headless.
//
// Start-up, in the order the app does it: settings; files (resource root, writable directory); the Java-layer
// stand-in and the main-thread poster of the native entries; the clock; the library's entry point (the game's
// application object); the GL-attribute hook; the GL view; the launch hook.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "FrameTimes.h"
#include "HostOptions.h"
#include "InputScript.h"
#include "Screenshots.h"

namespace engine {
class Application;
class Scene;
} // namespace engine

class HostWindow;

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();

    // The whole run; answers the process's exit status (the game's, through Application::terminate, else 0;
    // 1 when the start-up fails).
    int run();

    // Ctrl-C: the loop ends before its next frame.
    static void requestStop();

private:
    bool startUp();
    void loop();
    void enterBackground();
    void enterForeground();
    void printSummary() const;
    void shutDown();
    // --await-replies: until no HTTP transfer or file removal is in flight.
    void awaitReplies() const;
    void say(const std::string& line) const;
    // --level: enters the battle level once the boot has loaded the game.
    void enterLevelIfReady();
    // --window: the player's input since the last frame; a closed window ends the process here.
    void pollWindow(bool touching);
    [[noreturn]] void windowClosed();
    void printWindowSummary() const;

    std::string settingsPath() const;
    std::string writableDirectory() const;
    std::string resourceRoot() const;

    HostOptions m_options;
    InputScript m_input;
    engine::Application* m_app = nullptr;
    std::string m_settingsPath;
    std::string m_writable;
    std::string m_resources;
    long m_ticks = 0;
    std::optional<int> m_exitStatus;
    std::unique_ptr<Screenshots> m_shots;
    std::unique_ptr<FrameTimes> m_frameTimes;    // --realtime
    std::unique_ptr<FrameTimes> m_levelTimes;    // --realtime with --level: the frames after it was entered
    std::unique_ptr<HostWindow> m_window;        // --window
    const engine::Scene* m_shownScene = nullptr; // --window: the running scene last reported
    int m_backKeys = 0;
    bool m_inBackground = false;
    bool m_levelEntered = false;

    // Set by the Java-layer stand-in when an ad opens (main thread) or closes (the ad's thread); the loop
    // acts on them between frames, as the app's lifecycle notices arrive between frames.
    std::atomic<bool> m_backgroundRequested{false};
    std::atomic<bool> m_foregroundRequested{false};
};
