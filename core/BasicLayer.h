#pragma once
// The base of the hub's pop-up screens: the close delegate and close-button handler, fade-in and fade-out
// of a panel, a modal touch barrier, the button-press handler, and hiding the screen while a level-up alert
// is shown. Subclasses call BasicLayer::init from their own and are made by the usual two-phase create.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class closeLayerDelegate;

class BasicLayer : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr const char* kShowLevelUpNotification = "_showlevelup_";
    static constexpr const char* kHideLevelUpNotification = "_hidelevelup_";

    static BasicLayer* create();
    bool init() override;
    // Leaves every notification it observes before it goes, so no post reaches a destroyed screen.
    ~BasicLayer() override;

    virtual closeLayerDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(closeLayerDelegate* delegate) { m_delegate = delegate; }
    // The level-up alert is on screen: the layer hides.
    virtual void showlevelAlert(engine::Ref* sender);
    // The alert is gone: the layer shows again.
    virtual void hidelevelAlert(engine::Ref* sender);

    // The close button: tells the delegate, when there is one.
    void clickButton(engine::Ref* sender);
    // Makes the layer modal: a swallowing listener that claims every touch reaching it.
    void ignoreTouch();
    // Opacity 0, then a 0.2 s fade-in.
    void enterAction(engine::Node* node);
    // The screen's layout: loaded from `file`, added as the layer's child, the layer sized to it and faded in
    // (enterAction). Null, with nothing added, when the layout cannot be loaded.
    engine::Node* loadLayout(const char* file);
    // A 0.2 s fade-out; the node stays where it is.
    void dropOutAction(engine::Node* node);
    // On a press (BEGAN only): interface sound 0, then, for a widget, the button-press action from its
    // current actions stopped.
    void touchBtnAnimation(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Observes "_showlevelup_" and "_hidelevelup_" from any sender.
    void addLevelUPObserver();

private:
    closeLayerDelegate* m_delegate = nullptr; // not owned
};
