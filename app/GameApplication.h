#pragma once
// The game's application object: turns the app's lifecycle notices into the start-up sequence, the save on
// the way to the background and the ad and hub refresh on the way back. One per process, kept by the
// library's entry point (GameMain.cpp). It holds no state of its own.
#include "engine/Application.h"

class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    // Asks for an 8-bit RGBA surface with a 24-bit depth and 8-bit stencil buffer, no multisampling.
    void initGLContextAttrs() override;
    // The start-up sequence; always answers true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The library's one instance (null before the entry point ran).
    static GameApplication* current();
};
