#pragma once
// The view a lost battle opens: continue by a rewarded ad ("btn_2") or for gold ("btn_3", at a price that
// rises with every loss of the same kind in a climb), give up ("btn_1"), or after a lost PvP fight challenge
// the same opponent again ("btn_pvp"). It reports the pressed button's name through its handler and never
// removes itself. In the endless scene it shows the run's statistics; elsewhere what the boss could drop.
// A "btn_3" press with too little gold keeps the view open and reports nothing. Main thread only.
#include <functional>
#include <map>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class ImageView;
}

class LoserViewLayer : public engine::Layer {
public:
    using Handler = std::function<void(const std::string&)>;
    using Statistics = std::map<std::string, int>;
    static constexpr const char* kLayoutFile = "LoserView/Layer.csb";
    static constexpr float kDesignHeight = 1242.f;

    static LoserViewLayer* create(Statistics statistics);
    bool initCSB(Statistics statistics);
    void loadUI(Statistics statistics);
    void loadModel(Statistics statistics);
    void Animation(float);
    void RestartClick(engine::Ref* sender);
    // The press action of a button when a touch on it begins; the buttons' own listeners do the same.
    void ContinueClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // "btn_3" in its gold form: the ad part hidden, the gold part shown with the price (red, with its
    // continue text, when the gold is short).
    void UpdateADView();

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual Handler getHandler() const { return m_handler; }
    virtual void setHandler(Handler handler) { m_handler = std::move(handler); }
    int getPrice() const { return m_price; }
    bool isTimedOut() const { return m_timedOut; }
    // "%02d:%02d:%02d" of a battle time in seconds.
    static std::string clockText(int seconds);

private:
    void report(const std::string& name);
    // The price, and the continue text in red when the gold is short, in "btn_3"'s gold part.
    void fillGoldForm(engine::Node* noAd);

    engine::Node* m_rootNode = nullptr; // child
    Handler m_handler;
    int m_price = 0;
    bool m_adReady = false;
    bool m_timedOut = false;
    engine::ui::ImageView* m_statistics = nullptr;
    bool m_pvp = false;
};
