#pragma once
// The pause view over a running battle: Continue, Restart and Exit, and the music and sound switches. It
// reports the chosen button as "Continue", "Restart" or "Exit" through its handler; the battle carries the
// choice out (GameScene::showPauseView). The switches store their setting at once. Main thread only.
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class PauseViewLayer : public engine::Layer {
public:
    using Handler = std::function<void(const std::string&)>;
    static constexpr const char* kLayoutFile = "pauseView/Layer.csb";
    static constexpr float kDesignHeight = 1242.f;

    static PauseViewLayer* create();
    bool initCSB();
    void loadUI();
    void ItemClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void musicBtn(engine::Ref* sender);
    void soundBtn(engine::Ref* sender);

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual Handler getHandler() const { return m_handler; }
    virtual void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool isReady() const { return m_ready; }

private:
    // Shows a switch in its on or off look.
    static void showSwitch(engine::Node* button, bool on, const char* onImage, const char* offImage);

    engine::Node* m_rootNode = nullptr; // child
    Handler m_handler;
    bool m_ready = false;
};
