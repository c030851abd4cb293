#pragma once
// The developer panel: twelve buttons that grant test content, gold and levels to the profile. Nothing in
// the game opens it. Main thread only.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class DebugView : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "debugView.csb";
    static constexpr int kButtons = 12;

    static DebugView* create();
    bool init() override;
    void BtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The next level button 8 sets; shared by every panel.
    static int s_nextLevel;
};
