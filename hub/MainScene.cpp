/*
 * Builds the hub's tree from its layout and runs its menu and pop-up traffic. The constructor
 * registers the hub, then init loads the layout, hangs the map inside it and may start a
 * new-player guide step, in that order, because each stage uses pointers found by the one before.
 * Afterwards a button click goes through menuClicked: setClickEnable clears the old pop-up and
 * locks the pressed button and the scrolling, and wirePopup attaches the new screen. The pop-up's
 * call to closeButton undoes that lock. m_tempLayer is the shared record of whether a pop-up is
 * open.
 */
#include "hub/MainScene.h"

#include <algorithm>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/SceneRegistry.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Director.h"
#include "engine/GLProgramState.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/ClickHeadView.h"
#include "hub/HubScreens.h"
#include "hub/MapLayer.h"
#include "hub/NoviceGuideView.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

using engine::ui::Button;
using engine::ui::Widget;

namespace {

constexpr float kButtonTextSize = 40.f;
constexpr float kEnglishTextShift = 10.f;
constexpr float kEnglishSettingTextSize = 34.f;
constexpr float kEnglishSettingTextShift = 5.f;
constexpr int kGuideStepMap = 0;
constexpr int kGuideStepKungfu = 4;
constexpr const char* kCommentsKey = "_commentsIndex_";
constexpr int kCommentsResetAt = 5;
constexpr const char* kAvatarVertexShader = "shader/normal.vsh";
constexpr const char* kAvatarFragmentShader = "shader/roundCorner.fsh";
constexpr const char* kShopMarkerTexture = "MainSceneRes/warningIcon.png";

// Matches anywhere in the name, so "btn" accepts "btn_shop" as well as a name with "btn" in the
// middle.
bool nameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The text already in the label is the lookup key, so this has to run while the label still holds
// the layout's string.
void localiseText(engine::ui::Text* text) {
    if (!text) return;
    text->setFontName(GM::Local::gameFont());
    text->setString(GM::Local::localString(text->getString()));
}

// The layers under the hub (the boot, a battle's end, the services' wait overlay) reach it through the
// scene registry: the hub's part of it is wired here as the library loads.
[[maybe_unused]] const bool kHubHooksRegistered = [] {
    // The hooks capture nothing and look the hub up on each call, so they can be installed before
    // any hub exists and stay valid when one hub replaces another. A gold change with no hub
    // around is simply dropped.
    SceneRegistry::HubHooks hooks;
    hooks.createScene = [] { return MainScene::createScene(); };
    hooks.current = []() -> engine::Node* { return MainScene::currentScene(); };
    hooks.goldChanged = [] {
        if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
    };
    SceneRegistry::setHubHooks(hooks);
    return true;
}();

} // namespace

// Registration comes before init, so code that runs during init and asks for currentScene()
// already gets this hub, though its members may still be null.
MainScene::MainScene() {
    SceneRegistry::registerHub(this);
}

MainScene::~MainScene() {
    // Unconditional, even when a newer hub registered meanwhile: that one is then found by its name under the
    // running scene.
    SceneRegistry::registerHub(nullptr);
    // The handler installed in init captures this hub; left in the profile, it would call into a
    // destroyed object at the next kungfu change.
    if (PlayerInfo* p = GM::profile()) p->setKungfuChangeHandler({});
    engine::Director::getInstance()->purgeCachedData();
}

MainScene* MainScene::create() {
    return engine::createObject<MainScene>();
}

engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainScene* hub = create()) {
        hub->setName(kLayerName);
        scene->addChild(hub);
    }
    return scene;
}

MainScene* MainScene::currentScene() {
    // The registry returns a plain node, and the static_cast relies on the constructor above
    // having registered a MainScene. The child found by name further down has no such guarantee,
    // so it goes through dynamic_cast and gives null for another class.
    if (engine::Node* registered = SceneRegistry::hub()) return static_cast<MainScene*>(registered);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    return dynamic_cast<MainScene*>(running->getChildByName(kLayerName));
}

void MainScene::prefetchPictures() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->prefetchImages(engine::CSLoader::getImageNames(kLayoutFile));
    cache->prefetchImages(MapLayer::pictureNames());
}

// loadUI must precede MapInit, which parents the map to the m_bgLayer that loadUI finds. If the
// layout yields no root, init still succeeds: loadUI returns at once and the map is added to the
// hub directly.
bool MainScene::init() {
    if (!engine::Layer::init()) return false;
    if (engine::Node* root = engine::CSLoader::createNode(kLayoutFile)) {
        addChild(root);
        root->setName(kRootName);
        m_rootNode = root;
    }
    loadUI();
    MapInit();
    SoundManager::sharedManager()->stopBGM();

    PlayerInfo* p = GM::profile();
    if (p) {
        p->setKungfuChangeHandler([this](SkillBookInfo* book) {
            if (m_kungfuLab && book) m_kungfuLab->setString(GM::Local::localString(book->bookName));
        });
        // Guide steps come one per hub. While step 0 is unfinished, step 4 is not considered, even
        // if the map has no first card to point at. Step 4 also needs m_badgeKungfuBtn, which
        // readKungfuButton sets only when the profile holds new chips.
        if (!p->hasFinishedNovice(kGuideStepMap)) {
            if (m_mapLayer && m_mapLayer->getFirstCard())
                NoviceGuideView::showStep(kGuideStepMap, m_mapLayer->getFirstCard(), {});
        } else if (!p->hasFinishedNovice(kGuideStepKungfu) && m_badgeKungfuBtn) {
            NoviceGuideView::showStep(kGuideStepKungfu, m_badgeKungfuBtn, {});
        }
    }

    auto* store = engine::UserDefault::getInstance();
    // The counter goes back to 0 when it is exactly 5, or at whatever value it has when the
    // profile's climbedFloorFlag is set. A stored 3 without the flag stays 3.
    if (store->getIntegerForKey(kCommentsKey) == kCommentsResetAt || (p && p->climbedFloorFlag)) {
        store->setIntegerForKey(kCommentsKey, 0);
        store->flush();
    }
    if (p) NetWork::sharedInstance()->synRegisterDeviceToken(p->getUUID());
    return true;
}

// ---- Layout

void MainScene::loadUI() {
    if (!m_rootNode) return;
    // The height the device has beyond the design: 1400 gives dy = 158, while 1142 gives -100, so
    // the shifted widgets move the other way on a short screen.
    const float dy = GM::Platform::getDeviceHeight() - kDesignHeight;
    const bool english = GM::Local::isEnglishVersion();
    const bool festival = GM::GameManager::sharedManager()->isFestival();
    Button* helpBtn = nullptr;
    Button* shopBtn = nullptr;
    Button* kungfuBtn = nullptr;

    // A copy: nothing below adds to the root, but the visit must not depend on that.
    const engine::Vector<engine::Node*> children = m_rootNode->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        auto* button = dynamic_cast<Button*>(child);
        // Wiring runs before the name branches, so a button's text already has its common size and
        // its translation when a branch below adjusts it. For "btn_setting" in English, the later
        // 34 thus replaces the 40 set here.
        if (button) wireRootButton(button, dy);
        if (engine::Node* icon = child->getChildByName("festivalicon")) icon->setVisible(festival);

        if (name == "bg") {
            const float h = child->getContentSize().height;
            // Only ever enlarges: a hub 1490 high over a picture 1242 high gives a scale of about
            // 1.2, and a hub lower than the picture keeps 1. The test on h avoids dividing by zero
            // for a node without a size.
            if (h > 0.f) child->setScale(std::max(1.f, getContentSize().height / h));
        } else if (name == "bglayer") {
            m_bgLayer = child;
        } else if (name == "btn_help") {
            helpBtn = button;
        } else if (name == "btn_shop") {
            m_shopIcon = child->getChildByName<engine::Sprite*>("icon");
            if (m_shopIcon) m_shopIcon->setTexture(kShopMarkerTexture);
            TimeRecording();
            if (engine::Node* txt = child->getChildByName("txt"); txt && english)
                txt->setPositionX(txt->getPositionX() + kEnglishTextShift);
            shopBtn = button;
        } else if (name == "btn_gold") {
            m_goldLabel = child->getChildByName<engine::ui::TextBMFont*>("gold");
            m_goldIcon = child->getChildByName<engine::Sprite*>("icon");
            if (PlayerInfo* p = GM::profile()) showGold(p->getGold());
        } else if (name == "btn_kungfu") {
            // button is null when the node of this name is not a Button; readKungfuButton accepts
            // that, and the place swap after the loop is then skipped.
            readKungfuButton(button);
            if (engine::Node* txt = child->getChildByName("txt"); txt && english)
                txt->setPositionX(txt->getPositionX() + kEnglishTextShift);
            kungfuBtn = button;
        } else if (name == "playerinfo") {
            readPlayerInfo(child, dy);
            if (engine::Node* icon = child->getChildByName("festivalicon2")) icon->setVisible(festival);
        } else if (name == "btn_lottery") {
            m_lotteryBtn = button;
            initLotteryIcon();
        } else if (name == "btn_setting") {
            if (auto* txt = child->getChildByName<engine::ui::Text*>("txt"); txt && english) {
                txt->setFontSize(kEnglishSettingTextSize);
                txt->setPositionX(txt->getPositionX() + kEnglishSettingTextShift);
            }
        } else if (name == "lottery_light") {
            m_lotteryLight = dynamic_cast<engine::Sprite*>(child);
        }
    }

    // The kungfu button takes the shop's place, the shop the help button's, and help goes.
    if (kungfuBtn && shopBtn) kungfuBtn->setPosition(shopBtn->getPosition());
    // The shop moves only after the kungfu button has copied its position. The other way round,
    // both would end up on the help button's place.
    if (shopBtn && helpBtn) {
        shopBtn->setPosition(helpBtn->getPosition());
        helpBtn->setVisible(false);
    }
}

void MainScene::wireRootButton(Button* button, float dy) {
    // Two listeners with separate jobs: the touch one gives sound and a bounce as soon as the
    // finger goes down, the click one does the button's work through menuClicked.
    button->addTouchEventListener([](engine::Ref* sender, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::BEGAN) return;
        SoundManager::sharedManager()->play(0);
        if (auto* node = dynamic_cast<engine::Node*>(sender))
            node->runAction(UIButtonAction::createBtnClick(1.f));
    });
    button->addClickEventListener([this](engine::Ref* sender) { menuClicked(sender); });
    if (auto* txt = button->getChildByName<engine::ui::Text*>("txt")) {
        txt->setFontSize(kButtonTextSize);
        localiseText(txt);
    }
    const std::string& name = button->getName();
    // Just these two buttons take the height difference, the same dy that readPlayerInfo adds to
    // the player panel, so the three keep their layout distances to one another on each screen
    // height.
    if (name == "btn_setting" || name == "btn_gold") button->setPositionY(button->getPositionY() + dy);
}

// Besides filling the badge, this decides whether m_badgeKungfuBtn is set at all: with no new
// chips it stays as it was, and init reads a null there as "no kungfu guide step".
void MainScene::readKungfuButton(Button* button) {
    if (!button) return;
    auto* badge = button->getChildByName("numbBack");
    auto* count = badge ? badge->getChildByName<engine::ui::Text*>("Text_2") : nullptr;
    if (count) count->setFontName(GM::Local::gameFont());
    PlayerInfo* p = GM::profile();
    const std::size_t n = p ? p->newChipArray.size() : 0;
    if (n > 0) {
        m_badgeKungfuBtn = button;
        if (badge) badge->setVisible(true);
        if (count) count->setString(std::to_string(n));
    } else if (badge) {
        badge->setVisible(false);
    }
}

void MainScene::readPlayerInfo(engine::Node* info, float dy) {
    info->setPositionY(info->getPositionY() + dy);
    PlayerInfo* p = GM::profile();
    if (!p) return;
    if (auto* level = info->getChildByName<engine::ui::TextBMFont*>("levelLabel"))
        level->setString(std::to_string(p->getLevel()));
    if (auto* exp = info->getChildByName<engine::ui::LoadingBar*>("expbar")) {
        // The 100.0 makes the division a floating one: 30 of 120 gives 25, and 1 of 300 still
        // gives a third of a percent instead of 0. A need of 0 or less leaves the bar as the
        // layout has it.
        const int need = p->getLevelUpExpForDisplay();
        if (need > 0) exp->setPercent(static_cast<float>(p->getExpForDisplay() * 100.0 / need));
    }
    // The current HP, not the stored remainder: a new player has none stored and starts full.
    if (auto* hp = info->getChildByName<engine::ui::LoadingBar*>("hpbar"); hp && p->curMaxHP > 0.f)
        hp->setPercent(p->getCurrentHP() * 100.f / p->curMaxHP);
    if (auto* time = info->getChildByName<engine::ui::TextBMFont*>("timeTxt")) time->setString("");
    m_avatarIcon = info->getChildByName<engine::ui::ImageView*>("avatar");
    if (m_avatarIcon) {
        // When no program state can be made from the shaders, the avatar keeps the one it has.
        if (engine::GLProgramState* state =
                engine::GLProgramState::create(kAvatarVertexShader, kAvatarFragmentShader))
            m_avatarIcon->setGLProgramState(state);
    }
    if (auto* click = info->getChildByName<engine::ui::Layout*>("click"))
        click->addClickEventListener([this](engine::Ref*) { onHeadClicked(); });
}

// 99999 is still written in full; 100000 turns into "99999+" at the smaller scale. Both branches
// set the scale because the label is reused, and gold can fall back under the limit.
void MainScene::showGold(int gold) {
    if (!m_goldLabel) return;
    if (gold < kGoldDisplayLimit) {
        m_goldLabel->setScale(kGoldScale);
        m_goldLabel->setString(std::to_string(gold));
    } else {
        m_goldLabel->setString(kGoldOverflowText);
        m_goldLabel->setScale(kGoldOverflowScale);
    }
}

// ---- Map

void MainScene::MapInit() {
    MapLayer* map = MapLayer::create();
    if (!map) return;
    m_mapLayer = map;
    map->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor in the middle and not ignored, the position below names the map's centre, so
    // the scaling at the end shrinks the map around the centre of the hub.
    map->setIgnoreAnchorPointForPosition(false);
    const engine::Size& size = getContentSize();
    map->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Without the layout's background node the map still needs a parent to live.
    if (m_bgLayer)
        m_bgLayer->addChild(map);
    else
        addChild(map);
    // Kept so that setClickEnable can stop the map from scrolling under a pop-up and closeButton
    // can start it again.
    m_rootScroll = map->getlevelNode();
    // A device height of 1000 gives about 0.8; anything from 1242 up stays at 1, so the map is
    // never enlarged.
    map->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
}

// ---- Menus and pop-ups

void MainScene::menuClicked(engine::Ref* sender) {
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    // The shop, gold and lottery buttons are handled there and end the click; the names below are
    // tried only when it returns false.
    if (openEconomyScreen(widget->getName())) return;
    // Each menu row opens a screen of its own; another name leaves the hub alone, since dimming a button
    // with no pop-up to close would leave the menu locked.
    const std::string name = widget->getName();
    if (name == "btn_kungfu") {
        // Must come before wirePopup in every row: it removes whatever carries the pop-up name and
        // clears m_tempLayer, so called afterwards it would take away the new screen.
        setClickEnable(name);
        BasicLayer* screen = HubScreens::registered().kungfu ? HubScreens::registered().kungfu() : nullptr;
        if (!screen) return;
        wirePopup(screen);
        // Only hides the badge; the profile's newChipArray is not touched here, so a hub built
        // later counts it afresh.
        if (engine::Node* badge = widget->getChildByName("numbBack")) badge->setVisible(false);
    } else if (name == "btn_help") {
        setClickEnable(name);
        PlayerInfo* p = GM::profile();
        const HubScreens& screens = HubScreens::registered();
        // Without a profile the help screen is created with a null book. As with the other
        // screens, the factory is tested before the call because an unregistered one is empty.
        BasicLayer* screen =
            screens.help ? screens.help(p ? p->cacheSkillBookConstInfo("whole_book_0001") : nullptr, 0)
                         : nullptr;
        if (!screen) return;
        wirePopup(screen);
    } else if (name == "btn_personal") {
        setClickEnable(name);
        if (BasicLayer* screen =
                HubScreens::registered().personal ? HubScreens::registered().personal() : nullptr)
            wirePopup(screen);
    } else if (name == "btn_setting") {
        setClickEnable(name);
        if (BasicLayer* screen =
                HubScreens::registered().settings ? HubScreens::registered().settings() : nullptr)
            wirePopup(screen);
    }
}

void MainScene::enableMenuButtons() {
    if (!m_rootNode) return;
    for (engine::Node* child : m_rootNode->getChildren()) {
        auto* button = dynamic_cast<Button*>(child);
        // The name filter skips root buttons that are not menu entries, leaving their state alone.
        if (!button || !nameHas(button->getName(), "btn")) continue;
        button->setEnabled(true);
        button->setOpacity(255);
    }
    // Handled apart because the loop sees only direct children of the root, while this button is
    // whatever setPvpBadgeButton was given.
    if (m_pvpBadgeBtn) {
        m_pvpBadgeBtn->setEnabled(true);
        m_pvpBadgeBtn->setOpacity(255);
    }
}

void MainScene::setClickEnable(const std::string& pressedName) {
    if (m_mapLayer) m_mapLayer->setBgVisible(true);
    // The open pop-up may hang on either parent: menu screens on the map layer, the HP refill on
    // the hub itself. Both carry kPopupName, so both parents are asked.
    if (m_tempLayer.get()) {
        if (m_mapLayer) m_mapLayer->removeChildByName(kPopupName, true);
        removeChildByName(kPopupName, true);
        m_tempLayer = nullptr;
    }
    if (m_rootScroll) m_rootScroll->setEnabled(false);
    // Enabling everything first brings back the button dimmed by an earlier click, so at most one
    // is locked after this call.
    enableMenuButtons();
    if (!m_rootNode) return;
    // The "btn" test matches the filter in enableMenuButtons; a button disabled here without it in
    // its name would not be enabled again on closing.
    if (auto* pressed = m_rootNode->getChildByName<Button*>(pressedName);
        pressed && nameHas(pressedName, "btn")) {
        pressed->setEnabled(false);
        pressed->setOpacity(kDimmedOpacity);
    }
}

void MainScene::closeButton() {
    GM::Platform::showBannerAd(true);
    // Clearing the reference lets onHeadClicked open the HP pop-up again, even if the closing
    // pop-up is still alive for a moment.
    m_tempLayer = nullptr;
    if (m_mapLayer) m_mapLayer->setBgVisible(false);
    if (m_rootScroll) m_rootScroll->setEnabled(true);
    enableMenuButtons();
}

void MainScene::onHeadClicked() {
    PlayerInfo* p = GM::profile();
    // Opens nothing while another pop-up is up or when HP is already full, for instance 80 of 80;
    // at 79 of 80 the click goes through.
    if (m_tempLayer.get() || !p || p->getCurrentHP() >= p->curMaxHP) return;
    clickHead(this);
}

void MainScene::clickHead(engine::Ref*) {
    SoundManager::sharedManager()->play(0);
    ClickHeadView* view = ClickHeadView::create();
    if (!view) return;
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setIgnoreAnchorPointForPosition(false);
    const engine::Size& size = getContentSize();
    view->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The delegate link is what brings closeButton about, and with it the banner hidden at the end
    // here. Unlike the menu rows, this path does not go through setClickEnable, so buttons and
    // scrolling stay enabled.
    view->setDelegate(this);
    m_tempLayer = view;
    view->setName(kPopupName);
    addChild(view);
    GM::Platform::showBannerAd(false);
}

// Changes the look only: the button still takes clicks when dimmed. It is found by tag, whereas
// setClickEnable finds its button by name.
void MainScene::setBtn_kungfu(bool dim) {
    if (!m_rootNode) return;
    if (engine::Node* button = m_rootNode->getChildByTag(kKungfuButtonTag))
        button->setOpacity(dim ? kDimmedOpacity : 255);
}

// ---- Return to the foreground

void MainScene::reloadMoreGameItem() {
    // The app was opened from a friend's challenge: fight that friend instead of showing an ad.
    const std::string friendUid = GM::Platform::getFriendGameUid();
    // A challenge ends the call here, with or without a profile, so neither the ad nor the
    // promotion refresh happens on that return.
    if (!friendUid.empty()) {
        if (PlayerInfo* p = GM::profile()) p->pkFacebookFriend(friendUid);
        return;
    }
    GM::Admob::showFullscreenAd({});
    // The cross-promotion entry follows the game the app promotes now; with none it goes.
    if (!m_moreGameBtn) return;
    const std::string name = GM::Platform::getMoreGame();
    if (name.empty()) {
        m_moreGameBtn->removeFromParent();
        // The pointer does not own the button, so it is cleared along with the removal; the null
        // check above then skips this part on later returns.
        m_moreGameBtn = nullptr;
        return;
    }
    // The promoted name serves as both file name and caption: "abc" loads "moreGames/abc.png" and
    // shows "abc", without translation.
    m_moreGameBtn->loadTextureNormal("moreGames/" + name + ".png");
    if (auto* txt = m_moreGameBtn->getChildByName<engine::ui::Text*>("txt")) txt->setString(name);
    checkUpdatePKRecord();
}
