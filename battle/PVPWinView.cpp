/*
 * Puts up the win screen and settles the won fight in the same step. create calls initCSB, which
 * builds the layout, wires the button, then pays the gold and reports the result if the current
 * level is a PvP one. Creating a view therefore has lasting effects and must happen once per win.
 * The handler is only read on the tap, so it can be set after create.
 */
#include "battle/PVPWinView.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {
constexpr float kDesignHeight = 1242.f;

// A missing key reads as an empty string, which the caller uses to tell that there is no push
// token.
std::string entry(const std::map<std::string, std::string>& data, const char* key) {
    const auto it = data.find(key);
    return it == data.end() ? std::string() : it->second;
}
} // namespace

PVPWinView* PVPWinView::create() {
    PVPWinView* view = engine::createObject<PVPWinView>();
    if (view) view->initCSB();
    return view;
}

bool PVPWinView::initCSB() {
    setIgnoreAnchorPointForPosition(false);
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 204), size.width, size.height));
    m_rootNode = engine::CSLoader::createNode(kLayoutFile);
    if (m_rootNode) {
        m_rootNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_rootNode->setIgnoreAnchorPointForPosition(false);
        m_rootNode->setPosition(size.width * 0.5f, size.height * 0.5f);
        // Starts invisible, because the fade below raises the opacity from zero over 0.3 seconds.
        m_rootNode->setOpacity(0);
        m_rootNode->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
        addChild(m_rootNode, 10);
        m_rootNode->runAction(engine::FadeIn::create(0.3f));
        // Only children named "btn" and "rew" are touched; the rest stay as laid out.
        for (engine::Node* child : m_rootNode->getChildren()) {
            if (child->getName() == "btn") {
                auto* button = dynamic_cast<engine::ui::Button*>(child);
                if (!button) continue;
                button->addTouchEventListener([](engine::Ref* sender,
                                                 engine::ui::Widget::TouchEventType type) {
                    if (type == engine::ui::Widget::TouchEventType::BEGAN)
                        static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
                });
                button->addClickEventListener([this](engine::Ref* sender) { clickButton(sender); });
                if (auto* text = button->getChildByName<engine::ui::Text*>("text")) {
                    text->setFontName(GM::Local::gameFont());
                    text->setString(GM::Local::localString(text->getString()));
                }
            } else if (child->getName() == "rew") {
                // This text is separate from kWinGold, so a new reward has to be changed in both
                // places.
                if (auto* numb = child->getChildByName<engine::ui::TextBMFont*>("numb"))
                    numb->setString("1000");
            }
        }
    }
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (level && level->isPkLevel) {
        // The gold is paid without waiting for the server, whose answer the empty callback drops.
        // The 1 passed below stands for a win; the pause view sends 0 when the player quits.
        p->addGold(kWinGold);
        NetWork* net = NetWork::sharedInstance();
        net->pkResult(p->getUUID(), entry(level->pkRoleData, "uid"), 1, [](bool, Json::Value) {});
        const std::string token = entry(level->pkRoleData, "token");
        if (!token.empty()) net->sendNotification(token, p->name);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Claiming every touch that reaches this listener keeps the battle below from reacting.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void PVPWinView::clickButton(engine::Ref*) {
    // The handler is copied and the view removed first, so the handler runs with the screen
    // already out of the scene. The guard keeps the object valid until the method returns.
    engine::RefGuard keep(this);
    Handler handler = m_handler;
    removeFromParent();
    if (handler) handler();
}
