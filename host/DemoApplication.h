#pragma once
// What the host runs when no game library is linked in: an application whose launch shows a small scene of
// the engine (a colour layer, a label, a sprite-like square moving with actions, a marker that follows
// touches), so the frame loop, actions, input and screenshots have visible work to do.
#include "engine/Application.h"

class DemoApplication : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
