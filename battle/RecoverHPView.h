#pragma once
// The offer between two tower floors to refill the player's HP: for gold, or (ad mode) for a watched
// rewarded ad. It reports once through its callback, true when the HP is to be refilled, false when the
// player declined (a touch outside the button after the first second) or could not pay, and then removes
// itself. An ad that ends after the view has gone reports nothing. Main thread only.
#include <functional>

#include "engine/Layer.h"

class RecoverHPView : public engine::Layer {
public:
    using Callback = std::function<void(bool)>;
    static constexpr const char* kLayoutFile = "playerinfobar/RecoverHPView.csb";
    static constexpr const char* kParticleFile = "RecoverHPEffct.plist";
    static constexpr float kDismissDelay = 1.f;

    static RecoverHPView* create(int price, bool adMode);
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    void buttonClickAction(engine::Ref* sender);

    int getPrice() const { return m_price; }
    bool isAdMode() const { return m_adMode; }
    bool isDismissable() const { return m_dismissable; }
    engine::Node* getRootNode() const { return m_rootNode; }

private:
    bool initWithPrice(int price, bool adMode);
    // Calls the callback once and removes the view.
    void finish(bool accepted);

    Callback m_callback;
    int m_price = 0;
    bool m_dismissable = false;
    bool m_adMode = false;
    bool m_reported = false;
    engine::Node* m_rootNode = nullptr; // child
};
