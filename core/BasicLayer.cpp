/*
 * Gives screens their shared panel, touch and notification behaviour. loadLayout builds the panel
 * and passes it to enterAction, while closing goes through the delegate. init sets up neither the
 * touch barrier nor the level-up observers, so a screen that wants them calls ignoreTouch and
 * addLevelUPObserver itself.
 */
#include "core/BasicLayer.h"

#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "core/closeLayerDelegate.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/NotificationCenter.h"
#include "engine/ui/CSLoader.h"

BasicLayer* BasicLayer::create() {
    return engine::createObject<BasicLayer>();
}

bool BasicLayer::init() {
    return engine::Layer::init();
}

BasicLayer::~BasicLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void BasicLayer::showlevelAlert(engine::Ref*) {
    setVisible(false);
}

void BasicLayer::hidelevelAlert(engine::Ref*) {
    setVisible(true);
}

void BasicLayer::clickButton(engine::Ref*) {
    // Read through the virtual getter, so a subclass that overrides getDelegate decides who is
    // told.
    if (closeLayerDelegate* delegate = getDelegate()) delegate->closeButton();
}

void BasicLayer::ignoreTouch() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets the swallowing listener keep it from
    // listeners behind the layer.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void BasicLayer::enterAction(engine::Node* node) {
    if (!node) return;
    // The panel fades as a whole, children included.
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(kFadeSeconds));
}

engine::Node* BasicLayer::loadLayout(const char* file) {
    engine::Node* root = engine::CSLoader::createNode(file);
    if (!root) return nullptr;
    addChild(root);
    setContentSize(root->getContentSize());
    enterAction(root);
    return root;
}

// Only fades: the node remains a child at opacity 0, so removing it is up to the caller.
void BasicLayer::dropOutAction(engine::Node* node) {
    if (!node) return;
    node->setCascadeOpacityEnabled(true);
    node->runAction(engine::FadeOut::create(kFadeSeconds));
}

void BasicLayer::touchBtnAnimation(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Later phases of the same touch are ignored, so one press gives one sound and one animation.
    if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
    SoundManager::sharedManager()->play(0);
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(sender)) {
        // Stops every action on the widget, a running fade included, so quick presses don't stack
        // animations.
        widget->stopAllActions();
        widget->runAction(UIButtonAction::createBtnClick(1.0f));
    }
}

// The handlers capture this raw pointer; the destructor's removeAllObservers keeps them from
// outliving the layer.
void BasicLayer::addLevelUPObserver() {
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, kShowLevelUpNotification,
                        [this](engine::Ref* sender) { showlevelAlert(sender); });
    centre->addObserver(this, kHideLevelUpNotification,
                        [this](engine::Ref* sender) { hidelevelAlert(sender); });
}
