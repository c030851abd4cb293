#pragma once
// The hub: the layer of the main menu between battles. It fills the screen with its layout "MainScene.csb",
// holds the tower map as its background, shows gold, level, experience and HP, keeps the hub's timers and
// opens the menu screens as pop-ups on the map layer (the HP refill pop-up on the hub itself). Pop-ups tell
// it they are closing through closeLayerDelegate and remove themselves.
//
// One hub is registered at a time (in the scene registry): the newest one, from its construction. Any hub's
// destruction clears the registration, so while a new hub replaces an old one currentScene() falls back to the running scene's
// child "MainScene". Main thread only.
//
// Sources: MainScene.cpp (construction, layout, map, menus, pop-ups), MainSceneStatus.cpp (gold counter,
// first-run gift, HP countdown, level, shop marker, lottery button).
#include <string>

#include "core/closeLayerDelegate.h"
#include "engine/Layer.h"
#include "engine/WeakRef.h"

class BasicLayer;
class MapLayer;

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
class ImageView;
class ScrollView;
class Text;
class TextBMFont;
class Widget;
} // namespace ui
} // namespace engine

class MainScene : public engine::Layer, public closeLayerDelegate {
public:
    static constexpr const char* kLayerName = "MainScene";
    static constexpr const char* kLayoutFile = "MainScene.csb";
    static constexpr const char* kRootName = "rootNode";
    // Every pop-up of the hub carries this name.
    static constexpr const char* kPopupName = "team";
    // The layouts are made for this design height.
    static constexpr float kDesignHeight = 1242.f;
    // At and above this the gold label shows kGoldOverflowText.
    static constexpr int kGoldDisplayLimit = 100000;
    static constexpr const char* kGoldOverflowText = "99999+";
    static constexpr float kGoldScale = 0.6f;
    static constexpr float kGoldOverflowScale = 0.54f;
    static constexpr uint8_t kDimmedOpacity = 125;
    // The root child setBtn_kungfu dims (the kungfu button).
    static constexpr int kKungfuButtonTag = 3;

    // An auto-released scene holding a new hub named "MainScene"; a hub whose init fails is destroyed and the
    // scene comes back without it.
    static engine::Scene* createScene();
    static MainScene* create();
    // The registered hub, else the running scene's child "MainScene" when it is a hub, else null.
    static MainScene* currentScene();
    // Has the pictures a new hub is built with decoded ahead (its layout's and the map's), so that the
    // frame building it takes them instead of decoding them.
    static void prefetchPictures();

    MainScene();
    ~MainScene() override;
    bool init() override;
    void loadUI();
    void MapInit();

    // The click of every button of the layout's root.
    void menuClicked(engine::Ref* sender);
    // Removes an open pop-up, disables the map's scrolling, enables every "btn" button at full opacity and
    // then disables the pressed one, dimmed.
    void setClickEnable(const std::string& pressedName);
    // A pop-up is closing: banner back, buttons and scrolling enabled. The pop-up removes itself.
    void closeButton() override;
    // Opens the HP refill pop-up on the hub.
    void clickHead(engine::Ref* sender);
    // Dims (or restores) the root child tagged kKungfuButtonTag; nothing when there is none.
    void setBtn_kungfu(bool dim);
    void comments() {}

    // ---- Status (MainSceneStatus.cpp)
    // Refresh the gold label from the profile, with the icon's jump and a rolling number (the two are one
    // operation under two names: other screens call UpdateGold, the hub's own code IngotAnimation).
    void UpdateGold();
    void IngotAnimation();
    // The first-run gift of 100 gold, with its ingots flying to the gold icon.
    void givingGold();
    // The HP bar, and the countdown to full HP ticking on "timeTxt" (hidden when HP is full).
    void reloadHP();
    void reloadExpAndLevel();
    // The shop marker: shown now when a shop row is due, else when the first one comes due.
    void TimeRecording();
    // The lottery button's state: a spin ready, a countdown to the next ad spin, or used up.
    void initLotteryIcon();

    // On return to the foreground: looks for a friend's challenge, else shows a full-screen ad and refreshes
    // the cross-promotion entry.
    void reloadMoreGameItem();

    // ---- Arrival and leaving (MainSceneEvents.cpp)
    // The hub is on screen: HP countdown, the first-run gift, the package list by the first-failure rule,
    // the banner.
    void onEnterTransitionDidFinish() override;
    // Off the stage: the banner goes.
    void onExit() override;
    // Opens the kungfu package list on the map layer (not while the new-player guide shows). The menu stays
    // as it is: the shop calls this and then removes itself.
    void popUPInAppView();
    // Fetches the player's new PvP records, takes their lost gold and shows their count on the PvP badge.
    // Nothing in the game reaches it.
    void checkUpdatePKRecord();
    // The cross-promotion entry left of the lottery button, when the app names a game to promote. Nothing in
    // the game calls it.
    void loadMoreGames();
    // The share button at the bottom right. Nothing in the game calls it.
    void shareBtn();
    void shareBtnClick(engine::Ref* sender);
    static constexpr const char* kPkRecordCountKey = "_twPKRecordCount_";
    static constexpr const char* kShareButtonImage = "clickPage/lottery/lottery_back.png";

    static constexpr const char* kGivingKey = "_Giving_";
    static constexpr const char* kLaunchedKey = "_Launched_";
    static constexpr const char* kFirstFailureKey = "Firstfailure";
    static constexpr float kGiftDelay = 0.5f;

    // ---- Members (non-owning references into the hub's own tree; the setters do not retain)
    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::ui::ScrollView* getRootScroll() const { return m_rootScroll; }
    virtual void setRootScroll(engine::ui::ScrollView* view) { m_rootScroll = view; }
    virtual engine::Layer* getTempLayer() const { return m_tempLayer.get(); }
    virtual void setTempLayer(engine::Layer* layer) { m_tempLayer = layer; }
    virtual MapLayer* getMapLayer() const { return m_mapLayer; }
    virtual void setMapLayer(MapLayer* map) { m_mapLayer = map; }
    virtual engine::ui::Text* getKungfuLab() const { return m_kungfuLab; }
    virtual void setKungfuLab(engine::ui::Text* label) { m_kungfuLab = label; }
    virtual engine::ui::ImageView* getAvatarIcon() const { return m_avatarIcon; }
    virtual void setAvatarIcon(engine::ui::ImageView* icon) { m_avatarIcon = icon; }
    virtual engine::ui::Button* getLotteryBtn() const { return m_lotteryBtn; }
    virtual void setLotteryBtn(engine::ui::Button* button) { m_lotteryBtn = button; }
    virtual engine::ui::Button* getMoreGameBtn() const { return m_moreGameBtn; }
    virtual void setMoreGameBtn(engine::ui::Button* button) { m_moreGameBtn = button; }
    virtual engine::Sprite* getShopIcon() const { return m_shopIcon; }
    virtual void setShopIcon(engine::Sprite* icon) { m_shopIcon = icon; }
    virtual engine::Sprite* getLotteryLight() const { return m_lotteryLight; }
    virtual void setLotteryLight(engine::Sprite* light) { m_lotteryLight = light; }
    engine::ui::TextBMFont* getGoldLabel() const { return m_goldLabel; }
    engine::Sprite* getGoldIcon() const { return m_goldIcon; }
    engine::ui::Button* getBadgeKungfuButton() const { return m_badgeKungfuBtn; }
    // The PvP badge's button; no widget of the hub's layout takes the role, so it stays empty unless set.
    engine::ui::Button* getPvpBadgeButton() const { return m_pvpBadgeBtn; }
    void setPvpBadgeButton(engine::ui::Button* button) { m_pvpBadgeBtn = button; }

    static constexpr const char* kGiftTimer = "_givingGold_";
    static constexpr const char* kIngotTimer = "_delaytime_";
    static constexpr const char* kShopMarkerTimer = "time_chip";
    static constexpr const char* kLotteryTimer = "time_draw";
    static constexpr const char* kBattlePicturesTimer = "prefetchBattlePictures";

private:
    // The rows of menuClicked for the shop, the gold button and the lottery; false for other names.
    bool openEconomyScreen(const std::string& name);
    // TempLayer, the pop-up's name, the hub as its close delegate, on the map layer.
    void wirePopup(BasicLayer* screen);
    void wireRootButton(engine::ui::Button* button, float dy);
    void readPlayerInfo(engine::Node* info, float dy);
    void readKungfuButton(engine::ui::Button* button);
    void showGold(int gold);
    void onHeadClicked();
    void enableMenuButtons();
    void showPvpBadge();

    engine::Node* m_rootNode = nullptr;
    engine::ui::ScrollView* m_rootScroll = nullptr;
    // Watched, not held: a pop-up that went without telling the hub counts as closed.
    engine::WeakRef<engine::Layer> m_tempLayer;
    MapLayer* m_mapLayer = nullptr;
    engine::ui::Text* m_kungfuLab = nullptr;
    engine::ui::ImageView* m_avatarIcon = nullptr;
    engine::ui::Button* m_lotteryBtn = nullptr;
    engine::ui::Button* m_moreGameBtn = nullptr;
    engine::ui::TextBMFont* m_goldLabel = nullptr;
    engine::Sprite* m_goldIcon = nullptr;
    engine::Node* m_bgLayer = nullptr;
    engine::Sprite* m_shopIcon = nullptr;
    engine::Sprite* m_lotteryLight = nullptr;
    engine::ui::Button* m_badgeKungfuBtn = nullptr;
    engine::ui::Button* m_pvpBadgeBtn = nullptr;
    std::string m_lotteryFireKey; // the layout's text of the lottery button's "fire"
};
