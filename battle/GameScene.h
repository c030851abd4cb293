#pragma once
// The battle layer: the engine layer on which one battle is fought. It owns the fighters, the battle items,
// the grounds, the HUD of "GameUI.csb", the slow-motion state and the per-frame battle step, and answers the
// fighters' questions as their PlayerDelegate. The one concrete battle layer is BaseGameScene (the tower
// floor), which fills the floor hooks left empty here.
//
// Lifetime: the engine scene holding the layer owns it. Fighters and items the layer lists are retained by
// it; fighters hold the layer (their delegate) without owning it, and the layer clears every reference to a
// fighter or an item it lets go of (forgetRole / forgetGameItem, setDelegate(nullptr)).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "battle/GameItem.h"
#include "core/OpInfoStruct.h"
#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vector.h"
#include "engine/WeakRef.h"
#include "engine/ui/Widget.h"
#include "fighter/HitInfoStruct.h"
#include "fighter/PlayerDelegate.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"

namespace engine {
class ActionInterval;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class MotionStreak;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class ScrollView;
class Text;
class TextBMFont;
class Widget;
} // namespace ui
} // namespace engine

class BattleCamera;
class BattleHud;
class BattleRoleInfo;
class BattleSpawner;
class GameItemInfo;
class GameitemMenuBar;
class SkillBookInfo;
class SkillInfo;
class MatchstickPlayer;
class OpHandlerForAtk;
class OpHandlerForMove;
class SkillOpGridPanel;
class SingleTouchScheme;
class SlowMotionState;
class TwoZoneTouchScheme;
struct PassageInfo;

class GameScene : public engine::Layer, public PlayerDelegate {
    // The spawner is a part of the layer: it puts its fighters on the layer's own lists and nodes.
    friend class BattleSpawner;

public:
    // Draw orders on the layer and tags of the sequences a newer one replaces.
    static constexpr int kHudZ = 134;
    static constexpr int kFloorChoiceZ = 65535;
    static constexpr int kWinSequenceTag = 54321;
    static constexpr int kMaxBodies = 10;
    static constexpr int kRippleTag = 54322;
    // The delayed entry of a boss on the layer (a restart of the floor drops it).
    static constexpr int kBossEntryTag = 54323;
    // Children of a gesture hint by tag.
    static constexpr int kOpHintArrowTag = 1, kOpHintFillTag = 1, kOpHintDotTag = 2, kOpHintShiningTag = 3,
                         kOpHintEndTag = 5, kOpHintHandTag = 6;
    static constexpr float kContentScale = 1.3f;
    static constexpr const char* kHudLayout = "GameUI.csb";
    static constexpr const char* kFloorGround = "floor1";
    static constexpr const char* kSlowMotionApplyKey = "_slowMotionSpeed_";
    // The pause view and the chest view share this name.
    static constexpr const char* kPauseViewName = "winView";

    GameScene();
    ~GameScene() override;

    // The running battle layer (registered by its per-frame step from the first frame on), or null.
    static GameScene* getCurrent();
    // Has the pictures every battle opens with (its HUD's, the controls', the hints') decoded ahead: the hub
    // calls it while it is shown.
    static void prefetchPictures();

    // ---- Building and starting (GameScene.cpp)
    virtual bool initWithConfig(Json::Value& config);
    // The starting-floor choice, then the start of the battle.
    void onEnterTransitionDidFinish() override;
    // Starts the battle: spawning, HUD, touches, the per-frame step, the easing worker, the screenshot.
    void skipVSView();
    void initBattleUI();
    // The developer panel over the HUD (built hidden; the debug toggle shows it) and the practice hint.
    void addTestUI();
    void addMultiTouchesHandler();
    void loadFellowPlayers(int n);
    void refreshBossDuelPlayers();
    // "__twMaxScene<tower>__": the highest floor reached in the profile's current tower.
    std::string getMaxFloorStoreKey() const;
    // Leaves for the hub through OverScene.
    void exitToMainScene();
    virtual void playerDidLevelup(int level);
    // Opens the pause view (only while the battle runs): fighters and step stop, music pauses, normal speed.
    void showPauseView();
    // The pause view's choice: "Continue" resumes, "Restart" goes to the restart floor, "Exit" leaves.
    void onPauseViewChoice(const std::string& choice);
    bool isShowingPauseView() const { return pauseViewShown; }
    // The battle is under way (spawning and the result check run); set by the level's startBattle.
    bool isRunning() const { return battleRunning; }
    void setRunning(bool running) { battleRunning = running; }

    // ---- Per-frame step and camera (GameSceneStep.cpp)
    void update(float dt) override;
    void fixedMovedScene(float dt, bool smooth);
    virtual void fixedBackgroundPlace(float x);
    void setCameraCenterType(CameraCenterType type) override;
    void setCameraCenterTypeWithDelay(CameraCenterType type, float seconds);
    CameraCenterType getCameraCenterType() const;
    // The visible x range in base-layer units.
    std::pair<float, float> getCameraWidth() const;
    void updatePlayersForTeams();
    void PlayerUpdate(float dt);
    void AIPlayersUpdate(float dt);
    void updateHpBars();
    void pauseScene(bool keepUpdate, bool itemsOnly) override;
    void resumeScene(bool keepUpdate) override;
    bool isScenePaused() const { return scenePaused; }

    // ---- Slow motion (GameSceneSlowMotion.cpp)
    void beginSlowMotion(bool rateLimited, float duration, float step, float target, float, float,
                         std::function<void()>& callback) override;
    void onSlowMotionEnter(bool rateLimited);
    void stopSlowMotion() override;
    void onSlowMotionExit(bool) { stopSlowMotion(); }
    void playerComboAtkStepFinished(MatchstickPlayer* role) override;
    void showKORoleEffect(float duration, std::function<void()> callback) override;
    void startWinSlowlyAction(std::function<void()> callback) override;
    void checkPlayerWithOverItems();
    bool checkIfShouldUseBlockSkill(MatchstickPlayer* role);
    bool getSlowMotion() const override;
    void setSlowMotion(bool on);
    float getGameSpeed() const;
    void setGameSpeed(float speed);
    // Once a frame on the main thread, from the battle's start on (also while the step is stopped): the easing
    // worker's proposed time scale is applied (not while the pause view is open) and the foreground fading
    // runs.
    void applySlowMotionProposal();
    const std::shared_ptr<SlowMotionState>& getSlowMotionState() const { return slowMotionState; }

    // ---- Services for fighters (GameSceneServices.cpp)
    bool ignoreAttackAction() override { return ignoreAttacks; }
    void playerFleeFromGamescene(MatchstickPlayer* role) override;
    void hasKilledOneEnemy() override { ++killCount; }
    GroundInfo* getGroundInfo(std::string groundId) override;
    GameItem* getNearestPillar() override { return nullptr; }
    UsableItemInfoStruct getUsableItemInfoForSkill(MatchstickPlayer*, SkillInfo*) override { return {}; }
    bool positionXIsInTheCameraRange(float x) override;
    GameItem* addGameItemWithJsonData(Json::Value& data) override;
    void printfDebugText(std::string) override {}
    void onPlayerAttackBegin(MatchstickPlayer*) override { hitQueueFrames = 0; }
    void playerAttackDidReachBody(MatchstickPlayer* attacker, MatchstickPlayer* victim, SkillInfo* skill,
                                  engine::Vec2& hitPoint) override;
    void currentRoundCompleted(MatchstickPlayer*, int) override {}
    void currentHPDidChanged(MatchstickPlayer*) override {}
    void playerWillDeaded(MatchstickPlayer* role) override;
    void playerDidDeaded(MatchstickPlayer* role) override;
    void playerWillBeKnockedOut(MatchstickPlayer*) override {}
    MatchstickPlayer* getOtherPlayer(MatchstickPlayer* role) override;
    std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer* role) override;
    std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer* role, engine::Vec2 point, float range,
                                                    bool unused) override;
    std::vector<MatchstickPlayer*> getPlayersOfDifferentTeam(MatchstickPlayer* role) override;
    std::vector<FighterItem*> getNearbyGameItems(MatchstickPlayer* role) override;
    // Seconds until an enemy's thrown weapon in flight reaches the fighter (at most 1.5), else 0.
    float checkIfThereIsThrowingWeaponThreat(MatchstickPlayer* role, float range) override;
    void stopWinSlowlyAction(bool bookDropped, bool skinDropped, bool weaponDropped) override;
    void clickDropedItem() override;
    void showBattleWinView() override;
    void showBattleLoseView() override;
    bool checkIfThereIsValidTargetWithinRangeOfRole(MatchstickPlayer* role, float range) override;
    // A new fighter built for the book takes the old one's place, HP, target and looks; the old one leaves.
    MatchstickPlayer* changeRoleSkillBook(MatchstickPlayer* role, std::string bookId, bool isMain) override;
    // The pick-up button over a dropped weapon, for 5 s.
    void showUseItemHintAtPos(FighterItem* item, engine::Vec2 point) override;
    void removeRole(MatchstickPlayer* role, bool flag) override;
    void showAndUseCurPracticeSkill() override { practiceSkillRequested = true; }
    void mainRoleWeaponBroken(std::string& bookId) override;
    MatchstickPlayer* getBestFTGPlayer(MatchstickPlayer* role) override;
    // A fighter whose target stands on another ground heads for it (a passage task); true when that takes
    // the fighter's frame.
    bool goesToAnotherGround(MatchstickPlayer* role);
    MatchstickPlayer* getOneRoleOfId(const std::string& roleId) const override;
    std::vector<MatchstickPlayer*> getPlayersWithTeamId(int team, bool aliveOnly) const;
    PassageInfo* getOneNearestPassageInfoForRole(MatchstickPlayer* role, const std::string& fromGround,
                                                 const std::string& toGround);
    void disableBattleButtons();
    // The fighter leaves play: whatever pointed at it in play (targets, throwers, the aim, the main role,
    // the tutorial partner, the last fellow, the camera) lets go at once, its queued hits are dropped, and it
    // no longer answers to this battle. Its body may stay on the floor.
    void takeRoleOutOfPlay(MatchstickPlayer* role);
    // Puts a fighter into the battle: listed (retained), delegate set, on the base layer at draw order 113.
    // The main flag makes it the player's fighter.
    void addRoleToBattle(MatchstickPlayer* role, bool isMain);
    // A hit queued for resolution in a later frame. The record keeps both fighters alive and owns a copy of
    // the attacker's skill as it was when the blow landed, so a fighter that leaves meanwhile is never reached
    // through a released pointer.
    struct QueuedHit {
        engine::RefPtr<MatchstickPlayer> attacker;
        engine::RefPtr<MatchstickPlayer> victim;
        std::unique_ptr<SkillInfo> skill;
        engine::Vec2 point;
    };

    // ---- Touch routing and the stick's moves (GameSceneTouches.cpp)
    // The all-at-once listener's callbacks: each touch goes, in the engine's order, to the handler of its
    // zone (x at most 0.3 × the window width: the stick; at least 0.5 ×: the attack handler).
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // While the pause view or the lose view covers the battle, the handlers take no new touch and no move:
    // a held stick lets go at the first move, and only a touch begun before the view may end in a handler.
    bool isTouchInputCovered() const;
    // The stick's gesture turned into walking, guarding, jumps, crouches, blocks and backflips; once per step.
    void dealWithMoveOpInfo(OpInfoStruct& op);
    // A dodge of a thrown weapon (or, outside dodgeOnly, a counter skill) for the main fighter; whether one
    // was chosen.
    bool useCounterSkillIfPossible(OpInfoStruct op, bool dodgeOnly);
    // ---- The single-touch scheme (GameSceneSingleTouch.cpp): one swallowing listener for the whole screen
    // with a light trail, item selection and the profile's gesture record, acted on when the finger lifts.
    // The battle installs the two-zone handlers instead; addHandleEvent offers this scheme to a caller.
    void addHandleEvent();
    bool onSingleTouchBegan(engine::Touch* touch, engine::Event* event);
    void onSingleTouchMoved(engine::Touch* touch, engine::Event* event);
    void onSingleTouchEnded(engine::Touch* touch, engine::Event* event);
    void dealWithTouchEnd(engine::Touch* touch, engine::Event* event);
    void selectAndHighlightGameItemIfPossible(engine::Vec2 point);
    GameItem* getNearestItemTouchedWithTags(engine::Vec2 point, const std::vector<std::string>& tags) const;
    void dealWithOpInfo(OpInfoStruct& op);
    void hideCurOpHintArrow();
    // TouchRange of the touch under way: 3 left of the main fighter, 4 right of it, 1/2 once it slid.
    int getPressType() const;
    bool isSingleTouching() const;
    GameItem* getSelectedGameItem() const;
    engine::MotionStreak* getTrack() const;
    void setItemSelectionSuspended(bool on);

    OpHandlerForMove* getMoveHandler() const;
    OpHandlerForAtk* getAtkHandler() const;
    const TouchGesture* getMoveGesture() const override;
    const TouchGesture* getAtkGesture() const override;
    float getTouchLeftBound() const;
    float getTouchRightBound() const;

    // ---- Skill grid panels (GameSceneSkillGrids.cpp)
    void addSkillOpGrid();
    void addSkillOpGrid2();
    void updateSkillGridPanelForSlide();
    SkillOpGridPanel* getLeftClickPanel() const { return leftClickPanel; }
    SkillOpGridPanel* getRightClickPanel() const override { return rightClickPanel; }
    SkillOpGridPanel* getSlidePanel() const override { return slidePanel; }
    // The ripple hook of taps and hand hints; it draws nothing.
    void addClickRipple(engine::Vec2, float) {}

    // ---- Attack hits and hit effects (GameSceneHits.cpp)
    // Resolves a queued fighter's hit: trade rule, HP, reaction, effects, combo, damage number.
    void cacheAttackAction(MatchstickPlayer* attacker, MatchstickPlayer* victim, SkillInfo* skill,
                           engine::Vec2 point);
    // A flying item's hit, applied at once; the caller stored it as the victim's last hit.
    void cacheGameItemAttackAction(FighterItem* item, MatchstickPlayer* victim, engine::Vec2 point) override;
    void roleReceiveAttack(SkillInfo* skill, MatchstickPlayer* victim, MatchstickPlayer* attacker,
                           bool fromBehind);
    void showBloodSplash(int direction, engine::Vec2 point);
    void showNormalHitEffect(int direction, engine::Vec2 point, const HitInfoStruct& hit);
    void showDamageLabel(MatchstickPlayer* victim);
    // Resolves the waiting hits in arrival order (the step's hit queue, one frame after the attack began).
    void resolveQueuedHits();
    // Drops every waiting hit and the fighters it kept.
    void clearQueuedHits();
    int getHeadATKCount() const { return HeadATKCount; }
    void addGameItem(GameItem* item);
    void processAndAddItemWithJsonData(Json::Value& desc, GameItem* item);

    // ---- Spawning by battle mode (GameSceneSpawn.cpp)
    void checkAndSpawnMainRoleForNormalMode();
    void checkAndSpawnMainRoleForDuelMode();
    void checkAndSpawnEnemyForNormalMode();
    void checkAndSpawnEnemyForByTimeMode(float dt);
    void checkAndSpawnEnemyForDuelMode();
    void checkAndSpawnEnemyForPkMode();
    // One boss in; a null record means the level's own boss.
    void bossComein(bool fromRight, bool withShow, BattleRoleInfo* record);
    void addOneFellowForMainRole(bool, bool);
    void addOnePlayer(MatchstickPlayer* role, engine::Vec2 position, bool faceRight);
    void delayTime(float);
    MatchstickPlayer* getLastFellow() const;
    bool isTaskScene() const { return TaskScene; }
    bool isLastStage() const;
    void setLastStage(bool on);

    // ---- Battle result, revive and continue (GameSceneResult.cpp)
    void battleLose();
    void battleWin();
    void processBattleWinData();
    void LoseViewShow();
    // The lose view's choice by button name.
    void onLoseViewChoice(const std::string& button);
    void continueGame(bool revive);
    void reviveTheMainRole();
    void addExtraBattleTime();
    void enableBattleButtons();
    void showReadyAnimExceptTheWinner(MatchstickPlayer* winner);
    void logModeEvent() {}
    bool getBeginReward() const { return BeginReward; }
    void setBeginReward(bool on) { BeginReward = on; }
    bool isWinViewShown() const { return winViewShown; }
    void setWinViewShown(bool shown) { winViewShown = shown; }
    const std::map<std::string, int>& getLoseStats() const { return loseStats; }
    bool isLoseViewShown() const { return loseViewShown; }
    engine::Node* getLoseView() const { return loseView.get(); }

    // ---- Entrances, Ready-Go and duel icons (GameSceneEntrance.cpp)
    // A boss or duel entrance plays (the step only refreshes targets and bars); a side's bar is drawn empty.
    bool isBossAppearInterval() const { return BossAppearInterval; }
    bool isLeftBarHidden() const { return leftBarHidden; }
    bool isRightBarHidden() const { return rightBarHidden; }
    void showRoleComeinAnim(MatchstickPlayer* role, bool withDelays);
    void showRoleComeinAnimForFightBossMode(MatchstickPlayer* boss);
    void readyGoShow();
    // Marks the duel icon of that side and index as beaten; makes the icon blink.
    void updateRolesIcon(bool self, int index);
    void imgBlink(bool self, int index);

    // ---- Hint overlays (GameSceneHints.cpp)
    // A text box near `pos` (to its left with flip); it replaces the box on screen. The int is unused.
    engine::Node* showHintText(const std::string& text, engine::Vec2 pos, bool flip = false,
                               int = 0) override;
    engine::Node* showHintTextWithRichText(const std::string& text, engine::Vec2 pos,
                                           const std::vector<RichTextInfoStruct>& parts);
    engine::Node* showHintText2(const std::string& text, engine::Vec2 pos, bool, int);
    // Removes the box on screen after `delay` seconds (a newer box takes the removal with the old one).
    void hideHintText(float delay);
    void showClickHint(engine::Vec2 pos, bool flip);
    void hideClickHint();
    void showPressHint(engine::Vec2 pos, bool flip);
    void hidePressHint();
    void beginShowRipple(engine::Vec2 pos, float interval);
    void showSlideHint(engine::Vec2 from, engine::Vec2 to, float time, bool flip, bool repeat,
                       std::function<void()> done);
    void hideSlideHint() override;
    void showComboClickHint(engine::Vec2 pos, bool flip, float taps, float step, float pause) override;
    void addClickHintForSkillGrid(engine::Vec2 pos, float time);
    void showUseThrowingWeaponHint();
    void hideUseThrowingWeaponHint() { hideClickHint(); }
    void showUseSummonFellowHint() {}
    void hideUseSummonFellowHint() { hideClickHint(); }
    engine::Node* addOneOpHintWithOpInfo(OpInfoStruct op, int drawOrder, bool withHand);
    void updateOneOpHintWithOpInfo(engine::Node* hint, OpInfoStruct op, bool withHand, bool mirrored,
                                   bool animateHand);
    void showCurOpHintArrowWithOpInfo();
    engine::Node* addSkillHintWithOpInfo2(OpInfoStruct op, SkillInfo* skill);
    void addOpInfoHintForAllSkills();
    // The skill hints of the fighter's skills whose standard gesture has `kind` (kAnyGestureKind: all).
    void addOpInfoHintForSkills(int kind);
    void cleanSkillHints();
    void updateSkillHintWithOpInfo(engine::Node* hint, OpInfoStruct op);
    bool checkIfItIsTimeForCastingWantedSkill(OpInfoStruct) { return false; }
    void showCounterSkillHint() { counterSkillNoticed = true; }
    void hideCounterSkillHint() { counterSkillNoticed = false; }
    static constexpr int kAnyGestureKind = -1000;
    engine::Node* getHintBox() const { return hintBox; }
    engine::Sprite* getHintHand() const { return hintHand; }
    engine::Sprite* getSlideHintArrow() const { return slideHintArrow; }
    engine::Label* getComboNumberLabel() const { return comboNumberLabel; }
    engine::Sprite* getClickNumToken() const { return clickNumToken; }
    engine::Node* getOpHintNode() const { return opHintNode; }
    const std::vector<engine::Node*>& getSkillHints() const { return skillHints; }
    void setOpHintActive(bool on) { opHintActive = on; }
    bool getCounterSkillNoticed() const { return counterSkillNoticed; }

    // ---- HUD while the fight runs (GameSceneHudOps.cpp)
    void initKungfuBagsUI();
    // The experience ring, the clock (the battle clock, or the time left of a timed battle) and the floor.
    void updateBattleTimeLabel();
    // Recreates the skill grid panels and fills their icons; after a book change also refreshes the skill
    // buttons and the kungfu icon. Nothing without the player's fighter.
    void setTheSkillPanels(bool bookChanged);
    // The enemy-count block of last-stand levels beside the pause button.
    void roleCount();
    // The block's by-time countdown and enemies still to come, kept current by the battle step.
    void updateRoleCountLabels();
    void debugBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchBlockButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The throw-weapon button: three knives thrown; an empty hand takes the throwing weapon in use first.
    void throwWeaponBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Every event on a tap button restarts its press animation; a release makes the fighter pick a skill.
    void clickHitBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void summonFellowBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The fighter takes orders and has a counter to its target's running skill.
    bool checkIfCanUseCounterSkill();
    void controlModeBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showPracticeEgBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onItemLabel(engine::Ref* item, float value);

    // ---- Developer panel and practice hint (GameSceneTestPanel.cpp); handlers act on release only
    void testModeBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void winBtnCallbak(engine::Ref*, engine::ui::Widget::TouchEventType) {}
    void nextSkillBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void resetSkillBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void gameSpeedBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type, float speed);
    void addRoleBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void roleAISwitchBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void weaponSwitchBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void changeSkillPrecisionBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type,
                                        bool raise);
    void updateCurSkillLabel();
    void updateCurSkillPrecisionLabel() override;
    void updatePracticeSkillOpHintSprite();
    void updateSummonFellowBtn() {}
    engine::Node* getDebugView() const { return debugView; }
    engine::Node* getPracticeOpHint() const { return practiceOpHint; }
    void onSkillMenuItem(engine::Ref*) {}
    void updateThrowWeaponBtn();
    void updateControlModeBtn() {}
    void logEvent() {}
    engine::Node* addSkillHintWithOpInfo(OpInfoStruct op, SkillInfo* skill, engine::Node* parent);
    void addTestGameItem(float x, const char* itemId);
    void setPressDef(bool on) { pressDef = on; }
    bool getPressDef() const { return pressDef; }
    bool isPracticeSkillRequested() const { return practiceSkillRequested; }
    float getTimeScaleBase() const { return timeScaleBase; }
    engine::Sprite* getRoleCountSprite() const;
    engine::Label* getRoleCountdownLabel() const;
    engine::Label* getRoleCountNumLabel() const;
    engine::ui::ScrollView* getKungfuBagView() const { return kungfuBagView; }
    engine::ui::ImageView* getKungfuIcon() const;
    engine::ui::TextBMFont* getTimeLabel() const;
    engine::ui::Text* getFloorLabel() const;
    engine::ProgressTimer* getExpProgressBar() const;

    // ---- HUD effects (GameSceneHudEffects.cpp)
    // The kungfu icon takes the book's picture and flashes.
    void refreshKungfuIcon(SkillBookInfo* book);
    void boxAn(engine::Ref* sender);
    void coolDown(engine::Ref* sender);
    void hourglassAnimation(engine::Ref* sender);
    engine::Sprite* spriteCreatrName(engine::Node* layout, const std::string& name);
    void setboxLayout(engine::Node* layout) { boxLayout = layout; }
    engine::Node* getboxLayout() const { return boxLayout; }
    // Box and cool-down effects under way (they share one counter); set back when a battle layer goes.
    static int prizeEffectsRunning();
    static void resetHudEffectCounters();

    // ---- Items (GameSceneItems.cpp)
    // A battle item of the item table's entry, added to the battlefield (hidden until someone shows it).
    GameItem* addGameItemWithItemConstId(const std::string& itemId) override;
    void addGameItemToList(GameItem* item);
    // Takes an item out of the battle's lists; every fighter forgets it first (targets, held items).
    // A bamboo stays in the battle for good.
    void removeGameItem(GameItem* item);

    // ---- Rewards and gold effects (GameSceneRewards.cpp)
    // Up to 2 (4 when big) ingots fly from a base-layer point to the HUD's gold button; the first to arrive
    // rolls the gold counter.
    void soldierTreasure(engine::Vec2 position, int amount, bool big) override;
    // The gold button rolls to the profile's gold ("99999+" above 99999) and its icon shakes.
    void IngotAnimation();
    // Three red blinks of the battle clock, only with a time limit.
    void startBlinkAnimation();
    // The call-for-support bubble over a soldier, which then runs away.
    void showAskForSupportAnim(MatchstickPlayer* soldier);
    int calculateCoins();
    int calculateExp();
    static engine::ActionInterval* createParabola(bool flip, float duration, engine::Vec2 start,
                                                  engine::Vec2 end, float height, float angle);
    engine::Node* getIngotButton();

    // ---- Pick-up hints and the kungfu bag (GameScenePickUp.cpp)
    // The pick-up button of a dropped book or skin, for 5 s; the record is kept until then or until it is
    // collected.
    void showUseGameItemHintAtPos(GameItemInfo* record, engine::Vec2 point, float scale, bool) override;
    void addKungfuToBag(const std::string& bookId);
    void switchKungfu(bool apply);
    std::vector<MatchstickPlayer*> getFellowsArrayForMainRole() const;
    // One side bar of the HUD, "leftBar" (the player's) or "rightBar" (the opponent's): HP with its trailing
    // bar, and power; without a fighter the whole bar is hidden.
    void updateTheHpBar(std::string barName, float hp, float maxHp, float power, float maxPower,
                        MatchstickPlayer* fighter, bool show, bool fast);
    // The fellows' HP and power bars, in the order of the fellows.
    void updateTheFellowHPBar();
    // The HUD bars the fellows are drawn on (the battle HUD has none of its own).
    void setFellowBars(std::vector<engine::ui::LoadingBar*> hpBars,
                       std::vector<engine::ui::LoadingBar*> powerBars) {
        fellowHpBars = std::move(hpBars);
        fellowPowerBars = std::move(powerBars);
    }
    void showUseComboHint() override;
    void hideUseComboHint();
    void NoviceArrowTimeout();
    const engine::Vector<engine::ui::Widget*>& getKungfuBagEntries() const { return kungfuBagEntries; }
    const std::string& getSelectedKungfuBookId() const { return selectedKungfuBookId; }
    int getPickedWeaponCount() const { return pickedWeaponCount; }

    // ---- Item queries for fighters (GameSceneItemQueries.cpp), in the item list's order
    std::vector<GameItem*> getItemOfFuncTypeNearRole(MatchstickPlayer* role, int functionalType, float range);
    std::vector<FighterItem*> getUsableItemForSkillNearRole(SkillInfo* skill, MatchstickPlayer* role,
                                                            bool checkDistance, float range, int side,
                                                            bool nearestOnly) override;
    // The signed walk (negative: to the left) that brings the fighter where it can use the item.
    float getNeedMoveDistToUseItemForSkill(MatchstickPlayer* role, SkillInfo* skill,
                                           FighterItem* item) override;
    // The first listed item with every tag within range of the point (not the nearest one).
    GameItem* getNearestItemWithTags(engine::Vec2 point, const std::vector<std::string>& tags,
                                     float range) override;
    // Free items near a flying one (by x only); {"canBeAttachedTo": true} asks for props it can stick into.
    std::vector<GameItem*> getItemOfAttriDictNearItem(GameItem* item, float range,
                                                      const Json::Value& attributes);

    // ---- Floor hooks (BaseGameScene fills them)
    virtual MatchstickPlayer* makeCPUPlayer(BattleRoleInfo*) { return nullptr; }
    virtual void loadLevelData() {}
    virtual void loadGameItems() {}
    virtual void willGoUPStairs() {}
    virtual void willGoDownStairs() {}
    virtual int getRestartFloor() { return 1; }
    // Moving to a special floor drops the waiting hits first; an override calls this one.
    virtual void willGoSpecialFloor(int) { clearQueuedHits(); }
    virtual void fixedSelectFloor() {}
    // The spawning of fighters by battle mode and the result check (GameSceneSpawn.cpp, GameSceneResult.cpp).
    virtual void checkAndSpawnRole(float dt);
    virtual void checkBattleResult(float dt);

    // ---- Tutorial hooks (empty here; the tower floor fills them)
    // A wrong gesture during a tutorial step froze the fighters; the right one, or the step's end, lets
    // them go again.
    bool isTutorialPaused() const { return tutorialPaused; }
    void unfreezeTutorialFighters();
    virtual void checkTutorialState() {}
    virtual void showTutorialIfNeeded() {}
    virtual void hideTutorialIfNeeded() {}
    virtual void prepareForNextTutorialIfNeeded() {}
    virtual void showAllTutorialFinishEffect() {}
    virtual void moveProperDistForNormalBattle() {}
    virtual void finishTutorialAndExit() {}
    void mainRoleHasChangedTarget(MatchstickPlayer*) {}
    virtual void GameItemReceivedAction(GameItem*) {}

    // ---- Accessors
    engine::Node* getBattleLayer() override { return this; }
    engine::Node* getbaseLayer() const override { return baseLayer; }
    engine::Node* getContentNode() const override { return ContentNode; }
    float getContentScale() const override { return contentScale; }
    MatchstickPlayer* getMainRole() const override { return mainRole; }
    MatchstickPlayer* getAimPlayer() const { return AimPlayer; }
    const engine::Vector<MatchstickPlayer*>& getPlayersArray() const { return PlayersArray; }
    const engine::Vector<MatchstickPlayer*>& getdeadPlayersArray() const { return deadPlayersArray; }
    const engine::Vector<GameItem*>& getGameItems() const { return itemList; }
    const engine::Vector<engine::Node*>& getPageList() const { return pageList; }
    const engine::Vector<engine::Node*>& getFrontList() const { return frontList; }
    const std::map<int, std::vector<MatchstickPlayer*>>& getTeams() const { return teams; }
    const std::vector<QueuedHit>& getQueuedHits() const { return queuedHits; }
    engine::Node* getHudRoot() const;
    engine::ui::TextBMFont* getGoldLabel() const;
    engine::ui::Widget* getPauseBtn() const;
    // The duel's icon rows: the player's line-up and the opponent's.
    const std::vector<engine::ui::ImageView*>& getSelfDuelIcons() const { return selfDuelIcons; }
    const std::vector<engine::ui::ImageView*>& getEnemyDuelIcons() const { return enemyDuelIcons; }
    void setFocusNode(engine::Node* node);
    void setAimPlayer(MatchstickPlayer* role);
    // Camera mode 6: the main fighter's x × factor + x × (1 - factor).
    void setCameraBlend(float x, float factor) override;
    void setTargetSize(int size) { TargetSize = size; }
    int getTargetSize() const { return TargetSize; }
    void setBossAppearInterval(bool on) override { BossAppearInterval = on; }
    bool isBattleDecided() const { return battleDecided; }
    void setBattleDecided(bool decided) { battleDecided = decided; }
    int getKillCount() const { return killCount; }
    float getBattleClock() const { return battleClock; }
    const std::string& getBossId() const { return BossId; }

    // The layer's properties as get/set pairs (the getters above that read them stay).
    void setbaseLayer(engine::Node* node) { baseLayer = node; }
    void setContentNode(engine::Node* node) { ContentNode = node; }
    void setPlayersArray(const engine::Vector<MatchstickPlayer*>& roles);
    void setdeadPlayersArray(const engine::Vector<MatchstickPlayer*>& roles);
    bool getShowingArrow() const { return ShowingArrow; }
    void setShowingArrow(bool on) { ShowingArrow = on; }
    bool getNeedFocal() const { return NeedFocal; }
    void setNeedFocal(bool on) { NeedFocal = on; }
    engine::Node* getSwipeLayer() const { return SwipeLayer; }
    void setSwipeLayer(engine::Node* node) { SwipeLayer = node; }
    bool getBossAppearInterval() const { return BossAppearInterval; }
    bool getLastStage() const;
    int getAtkInterval() const { return AtkInterval; }
    void setAtkInterval(int interval) { AtkInterval = interval; }
    bool getTaskScene() const { return TaskScene; }
    void setTaskScene(bool on) { TaskScene = on; }
    void setBossId(const std::string& id) { BossId = id; }
    void setPressType(int type);
    void setHeadATKCount(int count) { HeadATKCount = count; }
    // The item slot bar: a property the battle offers; no battle screen creates a bar for it.
    GameitemMenuBar* getItemMenuBar() const { return ItemMenuBar; }
    void setItemMenuBar(GameitemMenuBar* bar) { ItemMenuBar = bar; }
    void setExpProgressBar(engine::ProgressTimer* bar);
    engine::ui::TextBMFont* getLevelLabel() const;
    void setLevelLabel(engine::ui::TextBMFont* label);
    void setKungfuIcon(engine::ui::ImageView* icon);
    void setTimeLabel(engine::ui::TextBMFont* label);
    void setFloorLabel(engine::ui::Text* label);
    void setGoldLabel(engine::ui::TextBMFont* label);
    engine::Node* getSlotView() const { return SlotView; }
    void setSlotView(engine::Node* node) { SlotView = node; }
    engine::Node* getPlayerCountIcon() const { return PlayerCountIcon; }
    void setPlayerCountIcon(engine::Node* node) { PlayerCountIcon = node; }
    engine::Node* getPlayerCountLab() const { return PlayerCountLab; }
    void setPlayerCountLab(engine::Node* node) { PlayerCountLab = node; }
    void setPauseBtn(engine::ui::Widget* button);
    engine::Node* getIngot_btn() const { return Ingot_btn; }
    void setIngot_btn(engine::Node* node) { Ingot_btn = node; }
    void setKungfuBagView(engine::ui::ScrollView* view) { kungfuBagView = view; }
    void setTrack(engine::MotionStreak* streak);

    // A HUD child by name anywhere under `parent` (the HUD root by default), or null.
    engine::Node* findHudChild(const std::string& name, engine::Node* parent = nullptr) const;

protected:
    // Fighters, items and world.
    InPlayRef<MatchstickPlayer> mainRole;               // also listed
    engine::Vector<MatchstickPlayer*> PlayersArray;     // retained
    engine::Vector<MatchstickPlayer*> deadPlayersArray; // retained, at most kMaxBodies
    InPlayRef<MatchstickPlayer> AimPlayer;
    std::map<int, std::vector<MatchstickPlayer*>> teams;
    engine::Vector<GameItem*> itemList; // retained
    engine::Vector<GameItem*> pillars;
    std::map<std::string, std::unique_ptr<GroundInfo>> grounds;
    std::vector<PassageInfo> passages;
    std::vector<engine::Node*> foregroundProps; // fading props (no floor fills the list)
    int killCount = 0;
    float itemUseChance = 100.f;
    InPlayRef<MatchstickPlayer> tutorialPartner;
    Json::Value levelConfig;

    // Nodes and HUD (owned by the node tree).
    engine::Node* ContentNode = nullptr;
    engine::Node* baseLayer = nullptr;
    engine::Vector<engine::Node*> pageList;  // retained, left to right
    engine::Vector<engine::Node*> frontList; // retained, left to right
    std::vector<int> chestFloors;
    // The HUD of "GameUI.csb" and its readouts.
    std::unique_ptr<BattleHud> hud;
    float screenWidth = 0.f, screenHeight = 0.f;
    float contentScale = kContentScale;
    engine::Node* opHintNode = nullptr;
    engine::Node* debugView = nullptr;      // the developer panel, under the HUD's root
    engine::ui::Text* speedLabel = nullptr; // under debugView
    engine::ui::Text* curTestSkillLabel = nullptr;
    engine::ui::Text* curSoldierSkillPrecisionLabel = nullptr;
    engine::Node* practiceOpHint = nullptr;
    engine::Node* hintBox = nullptr;           // the text box on screen
    std::vector<engine::Node*> skillHints;     // children of the player's fighter
    engine::Node* gridClickHintPanels[2] = {}; // the grid click marker's panels; nothing sets them yet
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* slideHintArrow = nullptr;
    engine::Label* comboNumberLabel = nullptr;
    engine::Sprite* clickNumToken = nullptr;
    engine::ui::Widget* throwWeaponButton = nullptr;
    std::vector<engine::ui::ImageView*> selfDuelIcons, enemyDuelIcons;
    engine::Node* pauseView = nullptr;
    engine::LayerColor* floorChoiceLayer = nullptr;
    // The control schemes: the two zones the battle installs, and the single touch a caller may install.
    std::unique_ptr<TwoZoneTouchScheme> twoZone;
    std::unique_ptr<SingleTouchScheme> singleTouch;
    engine::Node* curOpHintArrow = nullptr;
    SkillOpGridPanel* leftClickPanel = nullptr;  // child
    SkillOpGridPanel* rightClickPanel = nullptr; // child
    SkillOpGridPanel* slidePanel = nullptr;      // child
    engine::Vec2 slidePanelOffset;
    engine::ui::ScrollView* kungfuBagView = nullptr; // in the HUD
    engine::Node* boxLayout = nullptr;               // the box effect's layout while it plays
    GameitemMenuBar* ItemMenuBar = nullptr;          // not owned; nothing fills it
    engine::Node* SwipeLayer = nullptr;              // nothing fills it
    engine::Node* SlotView = nullptr;                // nothing fills it
    engine::Node* PlayerCountIcon = nullptr;         // nothing fills it
    engine::Node* PlayerCountLab = nullptr;          // nothing fills it
    bool ShowingArrow = false, NeedFocal = false;
    int AtkInterval = 0;
    float timeScaleBase = 1.f;
    bool practiceSkillRequested = false;
    bool pressDef = false;
    engine::ui::ImageView* ExpProgressHolder = nullptr;
    engine::Label* roundLabel = nullptr;

    // State.
    bool battleRunning = false;
    bool battleDecided = false;
    bool decidedLabelShown = false;
    bool winViewShown = false;
    bool scenePaused = false;
    bool pauseItemsOnly = false;
    bool pauseViewShown = false;
    bool stepScheduled = false;
    float battleClock = 0.f;
    int shownBattleSecond = -1;
    int startGold = 0;
    std::unique_ptr<BattleCamera> camera;
    std::unique_ptr<BattleSpawner> spawner;
    std::vector<QueuedHit> queuedHits;
    std::vector<QueuedHit> resolvingHits; // kept to avoid allocating each frame
    bool hitsQueued = false;
    int hitQueueFrames = 0;
    int HeadATKCount = 0;
    bool opHintActive = false, counterSkillNoticed = false, weaponThreatNoticed = false;
    bool tutorialPaused = false;
    bool leftBarHidden = false, rightBarHidden = false;
    bool ignoreAttacks = false;
    int TargetSize = 10;
    bool BossAppearInterval = false;
    std::string BossId;
    int pendingDropCount = 0;
    std::function<void()> battleEndCallback;
    bool TaskScene = false;
    bool BeginReward = false;
    bool loseViewShown = false;
    engine::WeakRef<engine::Node> loseView; // the open lose view, a child
    int chestCount = 0;
    int pickedWeaponCount = 0;
    std::map<std::string, int> loseStats;
    engine::Node* Ingot_btn = nullptr; // the HUD's gold button, found on first use
    // The kungfu bag's entries (children of its view), the selected book and the books whose weapon broke in
    // this battle.
    engine::Vector<engine::ui::Widget*> kungfuBagEntries;
    std::string selectedKungfuBookId;
    std::map<std::string, bool> brokenWeaponBooks;
    // The fellows' bars (owned by the node tree); a bar's grandparent is its holder.
    std::vector<engine::ui::LoadingBar*> fellowHpBars, fellowPowerBars;

    // Slow motion: the shared state lives as long as the layer or its last worker.
    std::shared_ptr<SlowMotionState> slowMotionState;
    std::function<void()> slowMotionCallback;
    std::vector<int64_t> slowMotionStarts; // game-clock seconds of the last rate-limited phases, at most 2

    // Used by the step: snapshots retained for one walk, kept to avoid allocating each frame.
    std::vector<engine::RefPtr<MatchstickPlayer>> stepFighters;
    std::vector<engine::RefPtr<GameItem>> stepItems;

    // The per-frame battle step on and off (a floor change stops it while the floor moves).
    void scheduleStep();
    void unscheduleStep();

private:
    void runWinContinuationIfWaiting();
    float mainRoleHpShare() const;
    void pickUpDroppedWeapon(GameItem* item);
    void collectDroppedRecord(engine::Node* hint, engine::ui::Button* button,
                              std::shared_ptr<engine::RefPtr<GameItemInfo>> held);
    void showFloorChoice(int maxFloor);
    // A side bar drawn for a fighter, or empty (HP 0 of 10, power 10 of 10, no fighter) without one.
    void drawHpBar(const char* barName, MatchstickPlayer* role, bool fast);
};
