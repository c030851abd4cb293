#pragma once
// The HP refill pop-up the hub opens from the player's avatar: refill for gold, or for a watched rewarded
// video. It closes itself, telling its delegate (the hub) first.
//
// Cost: int((int(maxHP) - int(HP)) × 1.05 × 2.5) gold, worked out in double. Both cost labels refresh every
// second while the pop-up is open, and paying charges the cost on show at the moment of the press (the HP
// keeps recovering, so the price only falls). Main thread only.
#include "engine/Layer.h"

class closeLayerDelegate;

namespace engine::ui {
class TextBMFont;
}

class ClickHeadView : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "res/clickHead/Layer.csb";
    static constexpr const char* kRefreshTimer = "_updateNum_";
    static constexpr const char* kShortOfGoldText = "元宝不足";

    static ClickHeadView* create();
    ~ClickHeadView() override;
    bool init() override;
    // Nothing to do: the layout is read in init.
    void loadUI() {}

    virtual closeLayerDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(closeLayerDelegate* delegate) { m_delegate = delegate; }

    // The gold a refill costs now.
    static int refillCost();
    // The 1-second refresh of both cost labels.
    void updateNum(float dt);

private:
    void pay();
    void watchAd();
    void close();

    closeLayerDelegate* m_delegate = nullptr; // not owned
    engine::ui::TextBMFont* m_topCost = nullptr;
    engine::ui::TextBMFont* m_buttonCost = nullptr;
    int m_shownCost = 0;
};
