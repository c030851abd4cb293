/*
 * Puts a dimmed layer and a set of numbered buttons on screen and turns each press into a change
 * of the profile. init gives every button its number as its tag, and the one shared callback
 * switches on that tag. Most changes then reach the common save at the end of the callback, while
 * a few cases save for themselves or return early.
 */
#include "hub/DebugView.h"

#include <string>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/LayerColor.h"
#include "engine/ui/CSLoader.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

int DebugView::s_nextLevel = 5;

DebugView* DebugView::create() {
    return engine::createObject<DebugView>();
}

bool DebugView::init() {
    if (!engine::Layer::init()) return false;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 100)));
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    // Without the layout the panel is still valid, showing the dimming layer alone.
    if (!root) return true;
    root->setAnchorPoint(engine::Vec2(0.f, 1.f));
    root->setPosition(0.f, getContentSize().height);
    addChild(root);
    for (int i = 0; i < kButtons; ++i) {
        auto* button = root->getChildByName<engine::ui::Widget*>("Btn" + std::to_string(i));
        if (!button) continue;
        button->setTag(i);
        button->setSwallowTouches(false);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            BtnCallbak(sender, type);
        });
    }
    return true;
}

void DebugView::BtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        SoundManager::sharedManager()->play(0);
        return;
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    // Moved and cancelled touches stop here, so a change happens once, on release over the button.
    if (type != engine::ui::Widget::TouchEventType::ENDED || !node || !p) return;
    MainScene* hub = MainScene::currentScene();
    switch (node->getTag()) {
    case 0:
        setVisible(false);
        return;
    case 1:
        p->addTestBook();
        break;
    case 2:
        p->addTestWeapon();
        break;
    case 3:
        p->addTestSkin();
        break;
    case 4:
        p->addTestColor();
        break;
    case 5:
        p->battleMapUnlockSwitch = true;
        break;
    case 6:
        break;
    case 7:
        p->addGold(10000);
        p->saveJsonData();
        if (hub) hub->UpdateGold();
        return;
    case 8:
        // Successive presses give 5, 10, 15; the counter is static, so a reopened panel carries on
        // from there.
        p->setLevel(s_nextLevel);
        s_nextLevel += 5;
        break;
    case 9:
        p->setLevel(50);
        break;
    case 10:
        // Steps up by one as far as 51, then wraps: 50 gives 51, and 51 gives 1.
        p->setLevel(p->getLevel() <= 50 ? p->getLevel() + 1 : 1);
        break;
    case 11:
        p->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack5");
        p->saveJsonData();
        return;
    default:
        return;
    }
    p->saveJsonData();
    // Tags 8 to 10 are the level changes that get this far.
    if (hub && node->getTag() >= 8) hub->reloadExpAndLevel();
}
