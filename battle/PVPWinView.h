#pragma once
// The result view of a won PvP battle: it grants the winner 1000 gold, reports the win to the game server and
// sends the beaten player a push, then waits for one tap on its button, removes itself and calls its
// handler. Touches outside the button are swallowed. Main thread only.
#include <functional>

#include "engine/Layer.h"

class PVPWinView : public engine::Layer {
public:
    using Handler = std::function<void()>;
    static constexpr const char* kLayoutFile = "LoserView/Win.csb";
    static constexpr int kWinGold = 1000;

    static PVPWinView* create();
    bool initCSB();
    void clickButton(engine::Ref* sender);

    virtual Handler getHandler() const { return m_handler; }
    virtual void setHandler(Handler handler) { m_handler = std::move(handler); }
    engine::Node* getRootNode() const { return m_rootNode; }

private:
    Handler m_handler;
    engine::Node* m_rootNode = nullptr; // child
};
