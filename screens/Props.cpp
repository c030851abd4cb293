/*
 * Builds a pop-up over the dimmed screen from a layout file and starts PvP fights from it. init
 * loads the layout, loadUI picks its widgets out by name, and loadViewModel then adds the record
 * rows and the buttons. A search has two halves that meet in m_opponentFound: the server reply
 * prepares the opponent, while a repeating timer counts down and enters the battle at the end. A
 * revenge has no countdown, so its reply both prepares and enters. Callbacks that may outlast the
 * screen hold a weak reference and check it before touching any widget.
 */
#include "screens/Props.h"

#include <algorithm>
#include <cmath>

#include "battle/PVPNeedMoreGoldView.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/LoadingView.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UMeng.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hub/MainScene.h"
#include "hub/PopupChrome.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/SelectKungfu.h"

using engine::ui::Widget;

namespace {

constexpr const char* kButtonImage = "MainSceneRes/recoverBtn1.png";
const engine::Color4B kBlack(0, 0, 0, 255);

// Every occurrence of `key` in text replaced by `value`; the value is never read as a format.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    // The search goes on after the inserted value, so a value that contains the key is not
    // replaced again and the loop ends. The key must not be empty, since an empty key matches at
    // every position.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Gives null when the text cannot be created, so callers test the result before placing it.
engine::ui::Text* blackText(const std::string& text, const std::string& font, float size) {
    auto* label = engine::ui::Text::create(text, font, size);
    if (label) label->setTextColor(kBlack);
    return label;
}

// Accepts null because the layout may lack a button, or hold another type under its name.
void setButtonOn(engine::ui::Button* button, bool on) {
    if (button) button->setEnabled(on);
}

} // namespace

// The screen constructed last, or null. It does not own the screen.
Props* Props::s_live = nullptr;

Props* Props::create() {
    return engine::createObject<Props>();
}

Props::Props() {
    s_live = this;
}

Props::~Props() {
    // A newer screen may already have registered itself, and the older one must not clear that
    // entry when it goes.
    if (s_live == this) s_live = nullptr;
}

bool Props::init() {
    if (!BasicLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    // Added before the layout root so that it is drawn behind it and darkens what lies below the
    // pop-up.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 180), win.width, win.height));
    // Without a layout m_rootNode stays null. loadUI then finds nothing and no rows are built, but
    // the search and kungfu buttons still appear because they are children of the screen itself.
    if (engine::Node* root = engine::CSLoader::createNode(kLayoutFile)) {
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(root);
        m_rootNode = root;
    }
    // Must run before loadViewModel, which fills the scroll view found here.
    loadUI();
    loadViewModel(NetWork::sharedInstance()->getPKRecord());
    ignoreTouch();
    GM::UMeng::event("PK_Click", "点击PK菜单模块");
    return true;
}

// Matches the root's direct children by name. A cast to the wrong widget type leaves the member
// null, so later code tests these members before use.
void Props::loadUI() {
    if (!m_rootNode) return;
    for (engine::Node* child : m_rootNode->getChildren()) {
        const std::string& name = child->getName();
        if (name == "click") {
            m_layoutView = dynamic_cast<engine::ui::Layout*>(child);
        } else if (name == "black") {
            m_blackView = dynamic_cast<engine::ui::Layout*>(child);
            child->setVisible(false);
        } else if (name == "title") {
            m_titleText = dynamic_cast<engine::ui::Text*>(child);
            PopupChrome::setLocalised(m_titleText, "挑战记录");
        } else if (name == "ScrollView") {
            m_rootScroll = dynamic_cast<engine::ui::ScrollView*>(child);
        } else if (name == "btn_close") {
            m_closeBtn = dynamic_cast<engine::ui::Button*>(child);
            if (!m_closeBtn) continue;
            PopupChrome::pressOnTouch(m_closeBtn, true);
            m_closeBtn->addClickEventListener([this](engine::Ref* sender) {
                // Removal can drop the last reference to the screen while this listener is still
                // running. The guard keeps the object alive until the listener returns.
                engine::RefGuard keep(this);
                clickButton(sender);
                removeFromParentAndCleanup(true);
            });
        }
    }
}

// pkresult is read from the challenger's side: 1 or more means the challenger won. For a challenge
// the player made, that is a gain of kChallengeGold, and anything lower is a loss of the same
// amount. For a challenge received, it means the player lost the record's score: pk false,
// pkresult 1 and score 500 append a loss of 500. A received challenge that the challenger lost
// gets no gold text.
std::string Props::recordText(const Json::Value& record) {
    const bool made = GM::jsonBool(GM::jsonMember(record, "pk"));
    const bool challengerWon = GM::jsonInt(GM::jsonMember(record, "pkresult")) >= 1;
    const std::string when = GM::GameManager::sharedManager()->localStringForTime(
        static_cast<long>(GM::jsonTime(GM::jsonMember(record, "pkdate"))));
    const std::string name = GM::jsonString(GM::jsonMember(record, "name"));
    // The time and the name go in after the format has been localised, as plain text.
    std::string text =
        GM::Local::localString(made ? "%1$s 你向【%2$s】发起挑战" : "%1$s 【%2$s】向你发起挑战");
    // Numbered marks let a translation put the time and the name in either order. The name goes in
    // last, so a name that happens to contain a mark is left as it is.
    text = replaced(replaced(text, "%1$s", when), "%2$s", name);
    if (made)
        text += replaced(GM::Local::localString(challengerWon ? ",你赢了%d元宝" : ",你损失%d元宝"), "%d",
                         std::to_string(kChallengeGold));
    else if (challengerWon)
        text += replaced(GM::Local::localString(",你损失%d元宝"), "%d",
                         std::to_string(GM::jsonInt(GM::jsonMember(record, "score"))));
    return text;
}

// row is the place on screen counted from the top, and index is the record's place in the stored
// list, which a revenge later hands to savePKRecord. The two run in opposite directions and must
// not be swapped.
void Props::addRecordRow(const Json::Value& record, int index, int row, float height) {
    // y grows upwards, so rows are measured down from the container's top. With a height of 300,
    // rows 0, 1 and 2 sit at 250, 150 and 50, each in the middle of its 100-high band.
    const float y = height - 50.f - kRowHeight * static_cast<float>(row);
    if (auto* label = blackText(recordText(record), "Helvetica", 35.f)) {
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setPosition(0.f, y);
        m_rootScroll->addChild(label);
    }
    const bool made = GM::jsonBool(GM::jsonMember(record, "pk"));
    // A revenge button is offered just for a challenge that was received and lost by the player.
    if (made || GM::jsonInt(GM::jsonMember(record, "pkresult")) < 1) return;
    auto* button = engine::ui::Button::create("clickPage/props/sell.png", "clickPage/props/sell.png",
                                              "clickPage/props/undo.png");
    if (!button) return;
    // Lets the button keep the size set next instead of taking that of its image.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(270.f * 0.6f, 139.f * 0.6f));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(m_rootScroll->getContentSize().width - 91.f, y);
    button->setTitleText(GM::Local::localString("复仇"));
    button->setTitleColor(engine::Color3B(0, 0, 0));
    button->setTitleFontSize(30.f);
    m_rootScroll->addChild(button);
    PopupChrome::pressOnTouch(button, true);
    // A revenge already taken leaves the button visible but grey, disabled and without a click
    // listener.
    if (GM::jsonBool(GM::jsonMember(record, "revenge"))) {
        button->setEnabled(false);
        button->setTitleColor(engine::Color3B(80, 80, 80));
        return;
    }
    // Copied into the listener, because the record is a reference that need not outlive this call.
    const std::string uid = GM::jsonString(GM::jsonMember(record, "uid"));
    button->addClickEventListener([this, uid, index](engine::Ref*) { revengePKPlayer(uid, index); });
}

// Adds the button to the screen itself, so callers attach just a listener. The text becomes a
// child named "label", the name by which loadViewModel finds the search button's text for the
// countdown. Null when the button cannot be created.
engine::ui::Button* Props::makeButton(const std::string& label, const engine::Vec2& at) {
    auto* button = engine::ui::Button::create(kButtonImage, kButtonImage, kButtonImage);
    if (!button) return nullptr;
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(536.f * 0.8f, 151.f * 0.8f));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(at);
    addChild(button);
    PopupChrome::pressOnTouch(button, true);
    if (auto* text = blackText(GM::Local::localString(label), GM::Local::gameFont(), 50.f)) {
        const engine::Size& size = button->getContentSize();
        text->setPosition(size.width * 0.5f, size.height * 0.5f);
        text->setName("label");
        button->addChild(text);
    }
    return button;
}

// Meant to run once per screen: it adds rows, buttons and texts without removing earlier ones.
void Props::loadViewModel(const Json::Value& records) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (m_rootScroll) {
        m_rootScroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        m_rootScroll->setScrollBarEnabled(false);
        // Anything but a list shows no rows.
        const int n = records.isArray() ? static_cast<int>(records.size()) : 0;
        const engine::Size view = m_rootScroll->getContentSize();
        // The container is at least as tall as the view, so a short list still starts at the top.
        // In a view 650 high, 4 records give 650 and 12 give 1200.
        const float height = std::max(kRowHeight * static_cast<float>(n), view.height);
        m_rootScroll->setInnerContainerSize(engine::Size(view.width, height));
        for (int row = 0; row < n; ++row) {
            // The last record in the list goes on top: with 3 records, row 0 shows index 2 and row
            // 2 shows index 0.
            const int index = n - 1 - row;
            addRecordRow(records[index], index, row, height);
        }
    }

    const float rootHeight = m_rootNode ? m_rootNode->getContentSize().height : 0.f;
    // The root is centred, so half of the spare height lies below it, and a quarter puts the
    // buttons in the middle of that strip. A window 1200 high with a root of 1000 gives y = 50.
    const float y = (win.height - rootHeight) * 0.25f;
    m_searchBtn = makeButton("搜索玩家", engine::Vec2(win.width * 0.5f + 350.f, y));
    if (m_searchBtn) {
        m_searchBtnText = m_searchBtn->getChildByName<engine::ui::Text*>("label");
        m_searchBtn->addClickEventListener([this](engine::Ref*) { searchPKPlayer(); });
    }

    PlayerInfo* p = GM::profile();
    // A player with no book in use gets the default one. This comes before useDefaultWeapon, which
    // picks the weapon from the book in use and does nothing without one.
    if (p && !p->usingSkillBook) p->useOneSkillBookWithConstId(kDefaultBook);
    useDefaultWeapon();

    m_kungfuBtn = makeButton("功夫选择", engine::Vec2(win.width * 0.5f - 350.f, y));
    if (m_kungfuBtn)
        m_kungfuBtn->addClickEventListener([this](engine::Ref*) {
            MainScene* hub = MainScene::currentScene();
            SelectKungfu* choice = SelectKungfu::createPVP();
            // Both are checked before the screen is hidden, because the choice layer's delegate is
            // what shows it again.
            if (!hub || !choice) return;
            setVisible(false);
            hub->addChild(choice);
            // The delegate is stored in another layer and may run after this screen has gone.
            engine::WeakRef<Props> self(this);
            choice->setPvpDelegate([self] {
                if (Props* screen = self.get()) screen->setVisible(true);
            });
        });

    // Both search texts go into the scroll view's parent, not into the scroll view, which is
    // hidden during a search and would hide them too.
    if (m_rootScroll && m_rootScroll->getParent()) {
        const engine::Vec2 at = m_rootScroll->getPosition();
        m_searchingText = blackText(GM::Local::localString("搜索中") + "...", GM::Local::gameFont(), 60.f);
        if (m_searchingText) {
            m_searchingText->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            m_searchingText->setPosition(at + engine::Vec2(-30.f, 35.f));
            m_searchingText->setVisible(false);
            m_rootScroll->getParent()->addChild(m_searchingText);
        }
        m_playerNameText = blackText("", GM::Local::gameFont(), 45.f);
        if (m_playerNameText) {
            m_playerNameText->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            m_playerNameText->setPosition(at + engine::Vec2(-30.f, -15.f));
            m_playerNameText->setVisible(false);
            m_rootScroll->getParent()->addChild(m_playerNameText);
        }
    }

    if (auto* friendButton = engine::ui::Layout::create()) {
        // A plain layout serves as the button, so touch has to be switched on for its listener to
        // work.
        friendButton->setTouchEnabled(true);
        friendButton->setContentSize(engine::Size(100.f, 80.f));
        friendButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        friendButton->setPosition(engine::Vec2(win.width * 0.5f, y));
        // The middle of the 100 by 80 button. The icon's right edge meets this point, and the text
        // starts 20 to the right of it.
        const engine::Vec2 centre(50.f, 40.f);
        if (auto* icon = engine::Sprite::create("facebook1.png")) {
            icon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
            icon->setPosition(centre);
            icon->setScale(1.3f);
            friendButton->addChild(icon);
        }
        if (auto* pk = engine::ui::Text::create("PK", GM::Local::gameFont(), 40.f)) {
            pk->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            pk->setPosition(centre + engine::Vec2(20.f, 0.f));
            pk->setScale(1.3f);
            friendButton->addChild(pk);
        }
        PopupChrome::pressOnTouch(friendButton, true);
        friendButton->addClickEventListener([](engine::Ref*) { GM::Platform::pkFacebookFriend(); });
        addChild(friendButton);
    }
}

// Exactly kGoldNeeded is enough. A missing profile counts as too little gold. When the notice
// cannot be created the result is still false, but the screen stays visible, as nothing would
// bring it back.
bool Props::checkGoldEngough() {
    PlayerInfo* p = GM::profile();
    if (p && p->getGold() >= kGoldNeeded) return true;
    // Short of gold: the notice takes the screen's place until it is closed.
    PVPNeedMoreGoldView* notice = PVPNeedMoreGoldView::create();
    if (!notice) return false;
    setVisible(false);
    notice->setDelegate([self = engine::WeakRef<Props>(this)] {
        if (Props* screen = self.get()) screen->setVisible(true);
    });
    notice->show();
    return false;
}

// Switches the screen to its searching state, starts the countdown and sends the request. restore
// undoes the switch, so a widget hidden or disabled here must be handled there as well.
void Props::searchPKPlayer() {
    PlayerInfo* p = GM::profile();
    if (!p || !checkGoldEngough()) return;
    m_searchTime = 0.f;
    m_opponentFound = false;
    for (engine::Node* shown :
         {static_cast<engine::Node*>(m_searchingText), static_cast<engine::Node*>(m_playerNameText)})
        if (shown) shown->setVisible(true);
    for (engine::Node* hidden :
         {static_cast<engine::Node*>(m_titleText), static_cast<engine::Node*>(m_rootScroll)})
        if (hidden) hidden->setVisible(false);
    // With these three off, the player cannot close the screen, change the book or start a second
    // search during the countdown.
    setButtonOn(m_closeBtn, false);
    setButtonOn(m_kungfuBtn, false);
    setButtonOn(m_searchBtn, false);
    schedule([this](float dt) { searchStep(dt); }, kSearchStep, kSearchTimer);
    engine::WeakRef<Props> self(this);
    // The empty id names no particular player. revengePKPlayer sends the same request with the id
    // of one.
    NetWork::sharedInstance()->pkQuest(p->getUUID(), "", [self](bool ok, Json::Value data) {
        // A reply for a screen that went does nothing.
        if (Props* screen = self.get()) screen->searchReply(ok, data);
    });
}

// Runs about every kSearchStep seconds. An opponent found early does not shorten the countdown:
// the battle is entered when the time is up.
void Props::searchStep(float dt) {
    m_searchTime += dt;
    // Shows a changing number from 1111 to 3110 as decoration. It is unrelated to the opponent the
    // server sends.
    if (m_playerNameText)
        m_playerNameText->setString(GM::Local::localString("玩家") +
                                    std::to_string(engine::Random::arc4random() % 2000 + 1111));
    // Whole seconds left: 0.35 s gives 10 - 0 = 10, and 9.4 s gives 10 - 9 = 1.
    if (m_searchBtnText)
        m_searchBtnText->setString(
            std::to_string(static_cast<int>(kSearchSeconds - std::floor(m_searchTime))) + " S");
    if (m_searchTime <= kSearchSeconds) return;
    // Stopped before restore, or the next tick would write the countdown over the button's
    // restored label.
    unschedule(kSearchTimer);
    if (!m_opponentFound) {
        restore();
        return;
    }
    PlayerInfo* p = GM::profile();
    // The opponent's data was handed to the profile in searchReply, so the scene can be entered
    // without it here.
    if (p) p->enterPVPGameScene(false);
    leaveForBattle();
}

void Props::leaveForBattle() {
    // The calling timer or reply is still on the stack when the screen is removed, so the guard
    // holds it until this method is done.
    engine::RefGuard keep(this);
    clickButton(nullptr);
    removeFromParentAndCleanup(true);
}

// Returns the widgets to their state before the search. It does not stop the timer, so callers
// unschedule it first.
void Props::restore() {
    m_searchTime = 0.f;
    PopupChrome::setLocalised(m_searchBtnText, "搜索玩家");
    for (engine::Node* hidden :
         {static_cast<engine::Node*>(m_searchingText), static_cast<engine::Node*>(m_playerNameText)})
        if (hidden) hidden->setVisible(false);
    for (engine::Node* shown :
         {static_cast<engine::Node*>(m_titleText), static_cast<engine::Node*>(m_rootScroll)})
        if (shown) shown->setVisible(true);
    setButtonOn(m_closeBtn, true);
    setButtonOn(m_kungfuBtn, true);
    setButtonOn(m_searchBtn, true);
}

// A usable reply just prepares the fight and sets the flag, leaving searchStep to enter it. A bad
// one ends the search at once, with an alert that tells a failed match from a network error.
void Props::searchReply(bool ok, const Json::Value& data) {
    // Two members or fewer describe nobody; a fighter with a book the game does not have cannot be fought.
    if (!ok || !data.isObject() || data.size() <= 2 || !BattleLevelInfo::canFieldPkOpponent(data)) {
        m_opponentFound = false;
        unschedule(kSearchTimer);
        restore();
        GM::Platform::showAlert("", GM::Local::localString(ok ? "匹配失败" : "网络错误"), nullptr);
        return;
    }
    m_opponentFound = true;
    if (PlayerInfo* p = GM::profile()) p->preparePVPGameScene(data);
}

// The index travels with the request so that the reply can mark the right record. The loading view
// stays up until revengeReply dismisses it.
void Props::revengePKPlayer(const std::string& uid, int index) {
    PlayerInfo* p = GM::profile();
    if (!p || !checkGoldEngough()) return;
    LoadingView::show(nullptr);
    engine::WeakRef<Props> self(this);
    // revengeReply is static and returns nothing, so the opponent test is repeated here to learn
    // whether the battle went ahead.
    NetWork::sharedInstance()->pkQuest(p->getUUID(), uid, [self, index](bool ok, Json::Value data) {
        revengeReply(ok, data, index);
        // The profile has entered the battle; a screen still there closes.
        if (ok && BattleLevelInfo::canFieldPkOpponent(data))
            if (Props* screen = self.get()) screen->leaveForBattle();
    });
}

void Props::revengeReply(bool ok, const Json::Value& data, int index) {
    if (!ok) {
        LoadingView::dismiss(false);
        return;
    }
    LoadingView::dismiss(true);
    if (!BattleLevelInfo::canFieldPkOpponent(data)) {
        GM::Platform::showAlert("", GM::Local::localString("匹配失败"), nullptr);
        return;
    }
    // Done after the opponent has been accepted, so a failed request or match does not save the
    // record.
    NetWork::sharedInstance()->savePKRecord(index);
    PlayerInfo* p = GM::profile();
    if (!p) return;
    // The opponent has to be set up before the scene that uses it is entered.
    p->preparePVPGameScene(data);
    p->enterPVPGameScene(false);
}

// Gives the player a weapon that suits the book in use. The book's category selects a weapon type,
// and that type's weapons are searched for one that is free or belongs to the book's package.
void Props::useDefaultWeapon() {
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = p ? p->usingSkillBook : nullptr;
    if (!book) return;
    const std::string& category = book->categoryId;
    std::string type;
    // Tested before the categories, so a "js" book without a weapon gets a throwing weapon and not
    // a sword. Boxing is left out here and gets gloves whether or not hasWeapon is set.
    if (!book->hasWeapon && category != "boxing")
        type = "throwingWeapon";
    else if (category == "ds")
        type = "dao";
    else if (category == "gs")
        type = "staff";
    else if (category == "js")
        type = "sword";
    else if (category == "qs")
        type = "spear";
    else if (category == "boxing")
        type = "gloves";
    // A book with a weapon in a category not listed above leaves the current weapon alone.
    if (type.empty()) return;
    const std::string packageWeapon = p->getKungfuPackageWeaponID(book->getParentKungfubookID());
    std::string chosen;
    for (GameItemInfo* weapon : p->getTotalWeaponItemInfoArrayOfType(type)) {
        // The package's weapon passes whatever its price; others must cost 0. Given A at 0, B at
        // 500 and the package's weapon P at 300, in that order, A is taken first, B is skipped and
        // P replaces A.
        if (!weapon || (weapon->id != packageWeapon && weapon->price != 0.f)) continue;
        // A free weapon costs nothing and needs no level; the last one found is used.
        weapon->requiredRoleLevel = 0;
        // Written to the listed weapon object itself, so its price and level stay changed after
        // this call.
        weapon->price = 0.f;
        chosen = weapon->id;
    }
    if (chosen.empty()) return;
    // The weapon is entered as owned before it is selected and put to use.
    p->addOneOwnedGameItemInfoWithId(chosen);
    p->selectAndUseWeapon(chosen);
}
