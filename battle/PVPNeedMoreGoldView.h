#pragma once
// The notice that a PvP fight needs at least 1000 gold: it shows the player's gold and offers one rewarded
// ad worth 1000 gold. Shown over the hub; its close button calls the delegate and removes it. The one live
// instance is `mSingle`; an ad that ends after the notice has gone still grants the gold. Main thread only.
#include <functional>

#include "engine/Layer.h"

namespace engine::ui {
class Button;
class TextBMFont;
} // namespace engine::ui

class PVPNeedMoreGoldView : public engine::Layer {
public:
    using Delegate = std::function<void()>;
    static constexpr const char* kLayoutFile = "LoserView/pkNeedGold.csb";
    static constexpr int kAdGold = 1000;
    static PVPNeedMoreGoldView* mSingle;

    static PVPNeedMoreGoldView* create();
    PVPNeedMoreGoldView();
    ~PVPNeedMoreGoldView() override;
    bool init() override;
    void show();
    void clickAction(engine::Ref* sender);
    void updateGoldNumber();

    virtual Delegate getDelegate() const { return m_delegate; }
    virtual void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    engine::ui::Button* getAdButton() const { return m_adButton; }
    engine::ui::TextBMFont* getGoldLabel() const { return m_goldLabel; }

private:
    Delegate m_delegate;
    engine::ui::TextBMFont* m_goldLabel = nullptr; // in the layout
    engine::ui::Button* m_adButton = nullptr;      // in the layout
};
