#pragma once
// The interface through which a fighter queries and notifies the battle that holds it. The battle layer
// implements it as its second base; a fighter holds it (and the layer behind it) without owning it, and calls
// it only while one is set: preview and data-only fighters have none and behave as if the battle had answered
// nothing (no ground, no opponent, no items, false).
//
// The order of the operations is fixed: it is the order of the interface's virtual table.
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

class MatchstickPlayer;
class SkillInfo;
class FighterItem;
class GameItemInfo;
class GroundInfo;
class SkillOpGridPanel;
class TouchGesture;

// How the battle camera chooses the x it centres on.
enum CameraCenterType : int {
    CameraCenterBetweenRoles = 1, // between the main fighter and its opponent
    CameraCenterAheadOfMain = 2,  // 200 ahead of the main fighter
    CameraCenterMainTarget = 3,   // the main fighter's current target (2 without one)
    CameraCenterFocusNode = 4,    // a focus node
    CameraCenterMainAndFocus = 5, // between the main fighter and the focus node (or the opponent)
    CameraCenterBlendStoredX = 6, // the main fighter's x blended with a stored x
    CameraCenterFixed = 7,        // fixed
};

// Where a fighter should stand to use a scene item for a skill, and the item. `found` is false when the floor
// offers none.
struct UsableItemInfoStruct {
    float x = 0.f;
    float y = 0.f; // the y of the fighter's ground
    bool found = false;
    FighterItem* item = nullptr;
};

class PlayerDelegate {
public:
    // 0: while true the fighter's step makes no hit checks against items or fighters.
    virtual bool ignoreAttackAction() = 0;
    // 1: a fighter ran off the battlefield.
    virtual void playerFleeFromGamescene(MatchstickPlayer* role) = 0;
    // 2: once per enemy put out of the fight (killed, or fled).
    virtual void hasKilledOneEnemy() = 0;
    // 3: the ground of that id ("floor1" is the floor), or null.
    virtual GroundInfo* getGroundInfo(std::string groundId) = 0;
    // 4: a pillar to bounce off in a backflip, or null.
    virtual FighterItem* getNearestPillar() = 0;
    // 5: a scene item the skill can use and the point to walk to.
    virtual UsableItemInfoStruct getUsableItemInfoForSkill(MatchstickPlayer* role, SkillInfo* skill) = 0;
    // 6: the x lies inside the visible camera range.
    virtual bool positionXIsInTheCameraRange(float x) = 0;
    // 7: creates a battle item (held weapon, thrown weapon, weapon fragment) on the battlefield.
    virtual FighterItem* addGameItemWithJsonData(Json::Value& data) = 0;
    // 8: a debug status line; may be ignored.
    virtual void printfDebugText(std::string text) = 0;
    // 9: a fighter starts an attack.
    virtual void onPlayerAttackBegin(MatchstickPlayer* role) = 0;
    // 10: a confirmed hit; the battle makes the victim react later.
    virtual void playerAttackDidReachBody(MatchstickPlayer* attacker, MatchstickPlayer* victim,
                                          SkillInfo* skill, engine::Vec2& hitPoint) = 0;
    // 11: an action round ended (2 after an attack with no follow-up, 0 after a hurt reaction ran out).
    virtual void currentRoundCompleted(MatchstickPlayer* role, int code) = 0;
    // 12: a fighter's HP changed.
    virtual void currentHPDidChanged(MatchstickPlayer* role) = 0;
    // 13: the fighter is about to die.
    virtual void playerWillDeaded(MatchstickPlayer* role) = 0;
    // 14: the fighter died.
    virtual void playerDidDeaded(MatchstickPlayer* role) = 0;
    // 15: the fighter is about to be knocked out.
    virtual void playerWillBeKnockedOut(MatchstickPlayer* role) = 0;
    // 16: the fighter's current opponent as the battle sees it, or null.
    virtual MatchstickPlayer* getOtherPlayer(MatchstickPlayer* role) = 0;
    // 17: the enemies near the fighter.
    virtual std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer* role) = 0;
    // 18: every fighter of the other side.
    virtual std::vector<MatchstickPlayer*> getPlayersOfDifferentTeam(MatchstickPlayer* role) = 0;
    // 19: the battle items near the fighter.
    virtual std::vector<FighterItem*> getNearbyGameItems(MatchstickPlayer* role) = 0;
    // 20: a combo step ended.
    virtual void playerComboAtkStepFinished(MatchstickPlayer* role) = 0;
    // 21: starts a slow-motion phase; the callback runs when it ends.
    virtual void beginSlowMotion(bool flag, float a, float b, float c, float d, float e,
                                 std::function<void()>& onEnd) = 0;
    // 22: seconds until an enemy's thrown weapon reaches the fighter, 0 when none threatens.
    virtual float checkIfThereIsThrowingWeaponThreat(MatchstickPlayer* role, float range) = 0;
    // 23: ends slow motion at once.
    virtual void stopSlowMotion() = 0;
    // 24: the knock-out slow motion, then the callback.
    virtual void showKORoleEffect(float duration, std::function<void()> onEnd) = 0;
    // 25: the victory slow motion, then the callback.
    virtual void startWinSlowlyAction(std::function<void()> onEnd) = 0;
    // 26: holds the battle's end until that many dropped items are collected.
    virtual void stopWinSlowlyAction(bool bookDropped, bool skinDropped, bool weaponDropped) = 0;
    // 27: one dropped item was collected.
    virtual void clickDropedItem() = 0;
    // 28, 29: the win and the lose views.
    virtual void showBattleWinView() = 0;
    virtual void showBattleLoseView() = 0;
    // 30: how the camera centres.
    virtual void setCameraCenterType(CameraCenterType type) = 0;
    // 31: a living enemy stands within the range ahead of the fighter (a negative range looks behind).
    virtual bool checkIfThereIsValidTargetWithinRangeOfRole(MatchstickPlayer* role, float range) = 0;
    // 32: replaces the fighter by a new one using another kungfu book and returns the new fighter.
    virtual MatchstickPlayer* changeRoleSkillBook(MatchstickPlayer* role, std::string bookId,
                                                  bool isPlayer) = 0;
    // 33: the pick-up button for a dropped weapon.
    virtual void showUseItemHintAtPos(FighterItem* item, engine::Vec2 position) = 0;
    // 34: takes a finished fighter out of play; fighters pass false.
    virtual void removeRole(MatchstickPlayer* role, bool flag) = 0;
    // 35: in practice mode, shows and plays the current practice skill.
    virtual void showAndUseCurPracticeSkill() = 0;
    // 36: the player's weapon broke (with the kungfu book's id).
    virtual void mainRoleWeaponBroken(std::string& bookId) = 0;

    // ---- The battle layer as its fighters see it: its nodes, its fighters and items, its hints and lessons.
    // 37: the battle layer itself (points in its space, its size), or null.
    virtual engine::Node* getBattleLayer() = 0;
    // 38, 39: the scrolling layer the fighters stand on and the node the camera scales; 40: that scale.
    virtual engine::Node* getbaseLayer() const = 0;
    virtual engine::Node* getContentNode() const = 0;
    virtual float getContentScale() const = 0;
    // 41: the player's fighter, or null.
    virtual MatchstickPlayer* getMainRole() const = 0;
    // 42: the fighter of that unique id, or null.
    virtual MatchstickPlayer* getOneRoleOfId(const std::string& roleId) const = 0;
    // 43: the enemy the fighter should fight, or null.
    virtual MatchstickPlayer* getBestFTGPlayer(MatchstickPlayer* role) = 0;
    // 44: the enemies within the range of the point.
    virtual std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer* role, engine::Vec2 point,
                                                            float range, bool unused) = 0;
    // 45: the movement stick's and 46: the attack side's last gesture in manual mode, or null.
    virtual const TouchGesture* getMoveGesture() const = 0;
    virtual const TouchGesture* getAtkGesture() const = 0;
    // 47, 48: the skill grids of manual mode (taps and slides), or null.
    virtual SkillOpGridPanel* getRightClickPanel() const = 0;
    virtual SkillOpGridPanel* getSlidePanel() const = 0;
    // 49: a battle item built from its record id (a fighter's equipped weapon), or null.
    virtual FighterItem* addGameItemWithItemConstId(const std::string& itemId) = 0;
    // 50: the items a skill can use near the fighter.
    virtual std::vector<FighterItem*> getUsableItemForSkillNearRole(SkillInfo* skill, MatchstickPlayer* role,
                                                                    bool checkDistance, float range, int side,
                                                                    bool nearestOnly) = 0;
    // 51: the signed walk (negative: to the left) that brings the fighter where it can use the item.
    virtual float getNeedMoveDistToUseItemForSkill(MatchstickPlayer* role, SkillInfo* skill,
                                                   FighterItem* item) = 0;
    // 52: the first listed item with every tag within range of the point, or null.
    virtual FighterItem* getNearestItemWithTags(engine::Vec2 point, const std::vector<std::string>& tags,
                                                float range) = 0;
    // 53: an item's blow on a fighter, resolved with the battle's hits.
    virtual void cacheGameItemAttackAction(FighterItem* item, MatchstickPlayer* victim,
                                           engine::Vec2 point) = 0;
    // 54: the pick-up button for a dropped book or skin.
    virtual void showUseGameItemHintAtPos(GameItemInfo* record, engine::Vec2 point, float scale,
                                          bool showHint) = 0;
    // 55: the gold a beaten soldier leaves.
    virtual void soldierTreasure(engine::Vec2 position, int amount, bool big) = 0;
    // 56: slow motion is running.
    virtual bool getSlowMotion() const = 0;
    // 57: the camera blends the main fighter's x with this x.
    virtual void setCameraBlend(float x, float factor) = 0;
    // 58: while on, no boss enters.
    virtual void setBossAppearInterval(bool on) = 0;
    // 59, 60: a lesson stops the battle and lets it go on.
    virtual void pauseScene(bool keepUpdate, bool itemsOnly) = 0;
    virtual void resumeScene(bool keepUpdate) = 0;
    // 61: a hint line on the battle layer; the hint's node, or null.
    virtual engine::Node* showHintText(const std::string& text, engine::Vec2 pos, bool flip = false,
                                       int kind = 0) = 0;
    // 62: the slide lesson's hint goes; 63: the tapping hand of the combo lesson; 64: the combo button hint.
    virtual void hideSlideHint() = 0;
    virtual void showComboClickHint(engine::Vec2 pos, bool flip, float taps, float step, float pause) = 0;
    virtual void showUseComboHint() = 0;
    // 65: the skill training's precision readout.
    virtual void updateCurSkillPrecisionLabel() = 0;

protected:
    PlayerDelegate() = default;
    // Not deleted through the interface: the battle layer owns its own lifetime.
    ~PlayerDelegate() = default;
};
