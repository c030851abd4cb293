#pragma once
// The chest view of a cleared tower floor: a chest slides up, opens and spills one tile per chest reward of
// the current level, grants every reward at once, and then lets the tiles fly off (items to the HUD's
// portrait, gold as ingots to the HUD's gold button). It reports "gold" (with the amount) after the ingots
// and "resume" when the last tile has gone; the battle then climbs. Main thread only.
//
// At most 7 (odd count) or 8 (even count) rewards have a slot: a longer list is cut to the slots. A money
// reward below 1 still flies its tile, so "resume" always comes.
#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "records/GameItemInfo.h"

class WinViewLayer : public engine::Layer {
public:
    using Handler = std::function<void(const std::string&, int)>;
    static constexpr const char* kLayoutFile = "winView/winLayer.csb";
    static constexpr int kMoneyTag = 123456;
    static constexpr float kDesignHeight = 1242.f;

    static WinViewLayer* create(int level);
    bool initCSB(int level);
    void loadBoxUI();
    void show();
    void DropAnimation();
    void treasureBelonging(float);
    void fanhuiClick(engine::Ref* sender);
    static engine::Node* spriteCreateName(const std::string& name);

    virtual Handler getHandler() const { return m_handler; }
    virtual void setHandler(Handler handler) { m_handler = std::move(handler); }
    virtual engine::Node* getContentNode() const { return m_contentNode; }
    virtual void setContentNode(engine::Node* node) { m_contentNode = node; }
    void setItemTarget(engine::Vec2 point) { m_itemTarget = point; }
    void setGoldTarget(engine::Vec2 point) { m_goldTarget = point; }
    const std::vector<engine::Node*>& getRewardTiles() const { return m_tiles; }
    int getMoney() const { return m_money; }
    // The slot x positions for n rewards, in reward order.
    static const std::vector<float>& slotsFor(std::size_t n);

private:
    void report(const std::string& text, int value);
    engine::Node* box() const;

    Handler m_handler;
    std::vector<engine::Node*> m_tiles; // children of the chest layout
    engine::Node* m_contentNode = nullptr;
    engine::Vec2 m_itemTarget, m_goldTarget;
    // The chest's rewards, made for this view (the list hands them over).
    std::vector<engine::RefPtr<GameItemInfo>> m_rewards;
    int m_money = 0;
    int m_level = 1;
};
