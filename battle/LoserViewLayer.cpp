/*
 * Builds the view shown after a lost battle and reports the chosen button to a handler. initCSB
 * settles mode, price and ad state first, because loadUI reads them to decide which layout nodes
 * to show for a PvP, endless or ordinary loss. loadUI finds nodes by name and leaves the
 * statistics panel to loadModel and the price to fillGoldForm. Boss drops fly in later through
 * Animation. A click goes to RestartClick, which takes the gold or plays the ad before report
 * calls the handler.
 */
#include "battle/LoserViewLayer.h"

#include <algorithm>
#include <cstdio>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/UIButtonAction.h"
#include "core/UMeng.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"

namespace {

constexpr int kEndlessScene = 20;
constexpr int kPvpLoss = 1000;
constexpr float kRightButtonX = 1504.f;
constexpr float kLeftButtonX = 704.f;
constexpr float kRowStep = 60.f;
const engine::Color4B kRed(255, 0, 0, 255);

// A missing key counts as 0, so the caller may pass a partial map.
int statistic(const LoserViewLayer::Statistics& s, const char* key) {
    const auto it = s.find(key);
    return it == s.end() ? 0 : it->second;
}

// Waits half a second, then fades in over another half. Only opacity changes here; whether the
// node shows at all is set separately by the caller.
void fadeInLater(engine::Node* node) {
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f)));
}

// The text stored in the layout is itself the lookup key. Null is accepted, so callers can pass
// the result of a cast or child lookup unchecked.
void localise(engine::ui::Text* text, bool gameFont = true) {
    if (!text) return;
    if (gameFont) text->setFontName(GM::Local::gameFont());
    text->setString(GM::Local::localString(text->getString()));
}

} // namespace

LoserViewLayer* LoserViewLayer::create(Statistics statistics) {
    LoserViewLayer* view = engine::createObject<LoserViewLayer>();
    if (view) view->initCSB(std::move(statistics));
    return view;
}

// Formats seconds as hours, minutes and seconds: 59 gives 00:00:59, 125 gives 00:02:05 and 3725
// gives 01:02:05.
std::string LoserViewLayer::clockText(int s) {
    char text[32];
    if (s < 60)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", 0, 0, s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", 0, s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

bool LoserViewLayer::initCSB(Statistics statistics) {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    m_pvp = level && level->isPkLevel;
    if (!m_pvp && p) {
        // A timeout needs a positive limit that has run out. With a limit of 0, a remaining time
        // of 0 still counts as a defeat.
        m_timedOut = p->battleTimeLimit > 0.f && p->timeLimitLeftTime <= 0.f;
        // The reference picks one of two counters in the profile, so defeats and timeouts raise
        // the price separately. It is incremented before use: a counter at 0 gives a price of 200,
        // the next loss of that kind 300. PvP losses touch neither.
        int& counter = m_timedOut ? p->loseViewCountAfterTimeOver : p->loseViewCountAfterDefeat;
        ++counter;
        m_price = counter * 100 + 100;
        // Ad readiness is read once and kept, so the button loadUI shows doesn't change if an ad
        // arrives or expires while the view is open.
        m_adReady = GM::Admob::hasRewardAd();
        GM::UMeng::event("loseView", m_adReady ? "奖励广告成功" : "奖励广告失败");
    }
    setIgnoreAnchorPointForPosition(false);
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 204), size.width, size.height));
    // Without a layout the dark backdrop and the touch blocking are still set up, which is why
    // later uses of m_rootNode test it.
    m_rootNode = engine::CSLoader::createNode(kLayoutFile);
    if (m_rootNode) {
        m_rootNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_rootNode->setIgnoreAnchorPointForPosition(false);
        m_rootNode->setPosition(size.width * 0.5f, size.height * 0.5f);
        m_rootNode->setOpacity(0);
        addChild(m_rootNode, 10);
        // Shrinks the layout on screens lower than the design height but never enlarges it: half
        // the height gives 0.5, twice the height stays at 1.
        m_rootNode->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
    }
    loadUI(statistics);
    if (!m_pvp && (!p || p->curScene != kEndlessScene))
        scheduleOnce([this](float dt) { Animation(dt); }, 0.5f, "_bossDrops_");
    // The view is modal: a touch that none of its own buttons takes reaches nothing under it (the HUD's
    // and the skill buttons, the battle's handlers).
    auto* modal = engine::EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    // Returning true claims the touch; swallowing works only on claimed touches, so both settings
    // are needed.
    modal->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal,
                                                                                                  this);
    if (m_rootNode) m_rootNode->runAction(engine::FadeIn::create(0.3f));
    return true;
}

// Walks the layout's direct children and treats each by name, so renaming a node in the layout
// drops its handling here. In PvP it ends by charging the loss and sending the result, so each
// further call would charge again.
void LoserViewLayer::loadUI(Statistics statistics) {
    PlayerInfo* p = GM::profile();
    const bool endless = p && p->curScene == kEndlessScene;
    const bool english = !GM::Local::isChineseVersion();
    if (m_rootNode) {
        for (engine::Node* child : m_rootNode->getChildren()) {
            const std::string& name = child->getName();
            if (name == "txt" || name == "txt1") {
                auto* text = dynamic_cast<engine::ui::Text*>(child);
                localise(text);
                fadeInLater(child);
                // Floors still missing to the total. A total of 12 on floor 9 gives 3 and the hint
                // shows; on floor 7 it gives 5 and stays hidden, as it does for 0.
                const int d = statistic(statistics, "_totalLevel_") - (p ? p->curFloor : 0);
                child->setVisible(endless && !(d > 4 || d == 0));
                if (endless && name == "txt1" && text) {
                    char line[64];
                    // The translated string is the format, so each translation must hold exactly
                    // one %d and no other conversion.
                    std::snprintf(line, sizeof line, GM::Local::localString("只差%d层").c_str(), d);
                    text->setString(line);
                    if (english) text->setPositionX(text->getPositionX() - 380.f);
                }
            } else if (name == "Title") {
                if (auto* lab = child->getChildByName<engine::Sprite*>("lab"))
                    lab->setTexture(std::string(m_timedOut ? "public/timeover" : "public/loser") +
                                    (english ? "-en.png" : ".png"));
                child->setVisible(!endless);
            } else if (name == "Text_3") {
                if (m_pvp) {
                    child->setVisible(false);
                    continue;
                }
                localise(dynamic_cast<engine::ui::Text*>(child));
                fadeInLater(child);
                child->setVisible(!endless);
            } else if (name == "rew_pvp") {
                // This text is written out by hand and must be changed together with kPvpLoss, the
                // amount actually charged.
                if (auto* numb = child->getChildByName<engine::ui::TextBMFont*>("numb"); numb && m_pvp)
                    numb->setString("-1000");
                child->setVisible(m_pvp);
            } else if (name == "statistics") {
                // Set before loadModel runs, which returns at once without it.
                m_statistics = dynamic_cast<engine::ui::ImageView*>(child);
                child->setVisible(endless);
                if (endless) loadModel(statistics);
            } else if (name == "btn_1" || name == "btn_2" || name == "btn_3" || name == "btn_pvp") {
                auto* button = dynamic_cast<engine::ui::Button*>(child);
                if (!button) continue;
                // Two listeners share the work: the click performs the action, while the touch
                // listener only plays the press animation as the finger goes down.
                button->addClickEventListener([this](engine::Ref* sender) { RestartClick(sender); });
                button->addTouchEventListener([](engine::Ref* sender,
                                                 engine::ui::Widget::TouchEventType type) {
                    if (type == engine::ui::Widget::TouchEventType::BEGAN)
                        static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
                });
                fadeInLater(button);
                if (name == "btn_pvp") {
                    button->setVisible(m_pvp);
                    if (m_pvp) {
                        button->setPositionX(kRightButtonX);
                        if (auto* txt = button->getChildByName<engine::ui::Text*>("txt"))
                            txt->setString(GM::Local::localString("再次挑战"));
                    }
                } else if (name == "btn_3") {
                    // Outside PvP exactly one of btn_3 and btn_2 shows, chosen by m_adReady: pay
                    // with gold when no ad is ready, watch one otherwise. They can share
                    // kRightButtonX because they are never visible together, nor with btn_pvp.
                    button->setVisible(!m_pvp && !m_adReady);
                    if (!button->isVisible()) continue;
                    button->setPositionX(kRightButtonX);
                    engine::Node* noAd = button->getChildByName("NoAd");
                    auto* text = noAd ? noAd->getChildByName<engine::ui::Text*>("text") : nullptr;
                    auto* numb = noAd ? noAd->getChildByName<engine::ui::TextBMFont*>("numb") : nullptr;
                    engine::Node* icon = noAd ? noAd->getChildByName("icon_gold1_1") : nullptr;
                    // Must come before the swap below: it can move the text, and the swap copies
                    // the text's height.
                    fillGoldForm(noAd);
                    if (text && numb) {
                        // Swaps the heights of price and text, so the price's height is saved
                        // before it is overwritten. Price and icon shrink to 0.6 while the text
                        // grows by half: a font size of 40 becomes 60.
                        const float numbY = numb->getPositionY();
                        numb->setScale(numb->getScale() * 0.6f);
                        numb->setPositionY(text->getPositionY());
                        if (icon) {
                            icon->setScale(icon->getScale() * 0.6f);
                            icon->setPositionY(text->getPositionY());
                        }
                        text->setPositionY(numbY);
                        text->setFontSize(text->getFontSize() * 1.5f);
                    }
                } else if (name == "btn_2") {
                    button->setVisible(!m_pvp && m_adReady);
                    if (!button->isVisible()) continue;
                    button->setPositionX(kRightButtonX);
                    if (auto* txt = button->getChildByName<engine::ui::Text*>("txt")) {
                        txt->setFontName(GM::Local::gameFont());
                        txt->setString(GM::Local::localString("继续游戏"));
                    }
                } else {
                    // Only btn_1 gets here. Its visibility is left as the layout has it, in PvP
                    // too.
                    button->setPositionX(kLeftButtonX);
                    localise(button->getChildByName<engine::ui::Text*>("text"));
                }
            }
        }
    }
    // From here on only a PvP loss with a profile is settled.
    if (!m_pvp || !p) return;
    p->offlineLostGold(kPvpLoss);
    if (BattleLevelInfo* level = p->curBattleLevelInfo) {
        // An opponent record without a uid still sends the result, with an empty string in its
        // place. The reply is ignored.
        const auto uid = level->pkRoleData.find("uid");
        NetWork::sharedInstance()->pkResult(p->getUUID(),
                                            uid == level->pkRoleData.end() ? std::string() : uid->second, 0,
                                            [](bool, Json::Value) {});
    }
}

// Writes the price and, when the player can't pay it, turns it red and changes the label. Shared
// by loadUI and UpdateADView.
void LoserViewLayer::fillGoldForm(engine::Node* noAd) {
    if (!noAd) return;
    PlayerInfo* p = GM::profile();
    auto* text = noAd->getChildByName<engine::ui::Text*>("text");
    auto* numb = noAd->getChildByName<engine::ui::TextBMFont*>("numb");
    localise(text);
    if (numb) numb->setString(std::to_string(m_price));
    // Gold equal to the price is enough, the same test RestartClick makes before spending. Without
    // a profile the form keeps its normal look.
    if (!p || p->getGold() >= m_price) return;
    if (numb) numb->setColor(engine::Color3B(kRed.r, kRed.g, kRed.b));
    if (!text) return;
    text->setString(GM::Local::localString("继续游戏"));
    text->setPositionX(text->getPositionX() + 10.f);
    // Added to the shift above, this leaves the label 10 to the left and 10 down from where it
    // started.
    if (!GM::Local::isChineseVersion()) text->setPosition(text->getPosition() + engine::Vec2(-20.f, -10.f));
}

void LoserViewLayer::ContinueClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::BEGAN && sender)
        static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
}

// Switches btn_3 from its ad form to its gold form: hides the Ad node, changes the icon and shows
// NoAd with the price filled in.
void LoserViewLayer::UpdateADView() {
    engine::Node* button = m_rootNode ? m_rootNode->getChildByName("btn_3") : nullptr;
    if (!button) return;
    if (engine::Node* ad = button->getChildByName("Ad")) ad->setVisible(false);
    // The icon may be a widget or a plain sprite, and each type sets its picture through a
    // different call.
    if (auto* icon = button->getChildByName<engine::ui::ImageView*>("icon"))
        icon->loadTexture("pauseView/icon_jix.png");
    else if (auto* sprite = button->getChildByName<engine::Sprite*>("icon"))
        sprite->setTexture("pauseView/icon_jix.png");
    engine::Node* noAd = button->getChildByName("NoAd");
    if (!noAd) return;
    noAd->setVisible(true);
    fillGoldForm(noAd);
}

// Fills the endless statistics panel. The layout holds one sample row, model, which becomes the
// first row and is cloned for the others.
void LoserViewLayer::loadModel(Statistics statistics) {
    if (!m_statistics) return;
    PlayerInfo* p = GM::profile();
    const int total = statistic(statistics, "_totalLevel_");
    if (auto* over = m_statistics->getChildByName<engine::ui::Text*>("txt_over")) {
        over->setFontSize(136.f);
        localise(over, false);
    }
    if (auto* badge = m_statistics->getChildByName<engine::ui::ImageView*>("new")) {
        badge->loadTexture("clickPage/kungfu/selectKungfu/new.png");
        // Shown when the current floor has reached or passed the total; hidden without a profile.
        badge->setVisible(p && p->curFloor >= total);
    }
    auto* model = m_statistics->getChildByName<engine::ui::Widget*>("model");
    if (!model) return;
    const struct {
        const char* label;
        std::string value;
    } rows[] = {
        {"最高楼层", std::to_string(total)},
        {"使用时间", clockText(statistic(statistics, "_battleTime_"))},
        {"击杀小兵", std::to_string(statistic(statistics, "_killNum_"))},
        {"获取宝箱", std::to_string(statistic(statistics, "_boxNum_"))},
        {"获取元宝", std::to_string(statistic(statistics, "_goldNum_"))},
        {"使用武器", std::to_string(statistic(statistics, "_weaponNum_"))},
    };
    const engine::Vec2 origin = model->getPosition();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The clones are taken after the first row was filled, so they start with its texts and
        // pictures and are overwritten below. Each sits 60 lower than the one before: the sixth is
        // 300 under the first.
        engine::ui::Widget* row = i == 0 ? model : model->clone();
        if (i > 0) {
            row->setPosition(origin - engine::Vec2(0.f, kRowStep * static_cast<float>(i)));
            m_statistics->addChild(row);
        }
        if (auto* txt = row->getChildByName<engine::ui::Text*>("txt")) {
            txt->setFontName(GM::Local::gameFont());
            txt->setString(GM::Local::localString(rows[i].label));
        }
        if (auto* image = row->getChildByName<engine::ui::ImageView*>("Image"))
            image->loadTexture("LoserView/statisticsBG.png");
        if (auto* num = row->getChildByName<engine::ui::TextBMFont*>("num")) num->setString(rows[i].value);
    }
}

// Runs half a second after the view is built, so it reads the profile and level afresh. Without a
// level, a boss id, a layout or a drop, nothing appears.
void LoserViewLayer::Animation(float) {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (!level || level->bossId.empty() || !m_rootNode) return;
    // The level's own boss record when it has been made, else one read from the role table.
    engine::RefPtr<BattleRoleInfo> boss = level->lastBossRoleInfo;
    if (!boss) boss = engine::makeRef<BattleRoleInfo>(level->bossId);
    const std::vector<engine::RefPtr<GameItemInfo>> drops = boss->getPossibleDropItemInfoArray();
    if (drops.empty()) return;
    // Target positions 200 apart, filled outwards from the middle. The ingots take the first
    // place, so one drop makes two pictures at 1004 and 1204, and two drops make three at 1104,
    // 904 and 1304; both rows centre on 1104.
    static const float oddX[] = {1004, 1204, 804, 1404, 604, 1604, 404, 1803};
    static const float evenX[] = {1104, 904, 1304, 704, 1504, 504, 1704, 304};
    // Each table has eight places and the ingots use one, so at most seven drops fit; a larger cap
    // would read past the end.
    const std::size_t n = std::min<std::size_t>(drops.size(), 7);
    const float* slots = n % 2 == 1 ? oddX : evenX;
    for (std::size_t j = 0; j <= n; ++j) {
        engine::Sprite* sprite =
            engine::Sprite::create(j == 0 ? "LoserView/ingos.png" : drops[j - 1]->iconFileName);
        if (!sprite) sprite = engine::Sprite::create();
        sprite->setAnchorPoint(engine::Vec2(0.6f, 0.5f));
        sprite->setPosition(1104.f, 270.f);
        const float w = sprite->getContentSize().width;
        // Brings every picture to a width of 165, so one 330 wide is scaled by 0.5. The test
        // avoids dividing by zero for an empty sprite.
        if (w > 0.f) sprite->setScale(165.f / w);
        sprite->setOpacity(0);
        sprite->setVisible(false);
        m_rootNode->addChild(sprite, 5);
        // The pictures leave one after another: the ingots after 0.6 seconds, the third drop after
        // 0.9. Each stays hidden until its turn, and the fade of length 0 restores full opacity at
        // once before the move.
        sprite->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.6f + 0.1f * static_cast<float>(j)), engine::Show::create(),
            engine::FadeIn::create(0.f), engine::MoveTo::create(0.2f, engine::Vec2(slots[j], 520.f))));
    }
}

// Settles what the button costs, then reports its name. btn_3 needs gold, btn_2 a watched ad, and
// the others report straight away.
void LoserViewLayer::RestartClick(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    if (name == "btn_3") {
        PlayerInfo* p = GM::profile();
        // With too little gold the click does nothing and the view stays open, leaving the other
        // buttons usable.
        if (!p || p->getGold() < m_price) return;
        // Paid before reporting, since the handler may close the view.
        p->spendGold(m_price);
        report(name);
    } else if (name == "btn_2") {
        GM::UMeng::event("reward", "失败界面复活");
        // The ad may end after the view has gone: it then reports nothing.
        GM::Admob::showRewardAd([self = engine::WeakRef<LoserViewLayer>(this)](bool watched) {
            if (LoserViewLayer* view = self.get(); view && watched) view->report("btn_2");
        });
    } else {
        report(name);
    }
}

// The handler may release this view or replace m_handler while it runs. The guard keeps the object
// alive until the call returns, and the local copy keeps the running function from being destroyed
// under itself.
void LoserViewLayer::report(const std::string& name) {
    if (!m_handler) return;
    engine::RefGuard keep(this);
    Handler handler = m_handler;
    handler(name);
}
