// What a fighter does with battle items in its hand: taking a throwing weapon, holding an item on a bone,
// throwing one or a volley, throwing an item by id.
#include <cmath>

#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/RoleTask.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"

namespace {

constexpr const char* kDefaultThrowingWeapon = "item_throwingWeapon_0001";
constexpr int kThrownItemZ = 111;
constexpr int kThrowGroups = 5;
constexpr float kVolleyStep = 400.f;
const engine::Vec2 kHoldAnchor(0.25f, 0.5f);

float withSign(float magnitude, float signOf) {
    return signOf < 0.f ? -magnitude : magnitude;
}

// A random height of -100 .. 98 units/s for a thrown item.
float throwRise() {
    return static_cast<float>(engine::Random::arc4random() % 100) / 100.f * 200.f - 100.f;
}

} // namespace

FighterItem* MatchstickPlayer::equipOneWeapon(std::string id) {
    if (heldItem) return nullptr;
    if (roleInfo) {
        roleInfo->setNewThrowWeaponCD(-1.f);
        // Callers check that one is left; the count still never goes below 0.
        if (roleInfo->throwingWeaponNum > 0) --roleInfo->throwingWeaponNum;
    }
    if (id.empty()) id = kDefaultThrowingWeapon;
    FighterItem* item = holdItemOnBoneWithConstId(id, rightHandBoneInfo);
    if (item) {
        item->functionalType = 2;
        heldItem = item;
    }
    return item;
}

FighterItem* MatchstickPlayer::holdItemOnBoneWithConstId(const std::string& id, BoneInfo* bone) {
    Json::Value d = GM::GameManager::sharedManager()->getGameItemConstInfo(id);
    if (!d.isObject()) d = Json::Value(Json::objectValue);
    d["hitEffectAnim"] = "bloodEffect";
    if (!delegate) return nullptr;
    FighterItem* item = delegate->addGameItemWithJsonData(d);
    if (!item) return nullptr;
    item->getHeldInAnotherBone(bone, kHoldAnchor);
    item->setTrigger(this);
    item->setdirection(getdirection());
    item->teamId = teamId;
    return item;
}

// The one throw both the single throw and each throw of a volley make: the item leaves the hand from the
// bone that held it, at `extra` units/s above its own line speed.
void MatchstickPlayer::launchItemInHand(FighterItem* item, float extra) {
    item->setLocalZOrder(kThrownItemZ);
    item->smashedRoleIds.clear();
    item->hitItemIds.clear();
    item->throwGroup = fighter_rules::randomIndex(kThrowGroups);
    if (engine::Node* picture = item->getPicture()) picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Vec2 at;
    if (item->holdingBone && item->holdingBone->bone) at = getPosOfBone(item->holdingBone->bone);
    item->setPosition(at);
    item->holdingBone = nullptr;
    item->speed = engine::Vec2(withSign(std::fabs(item->lineSpeed) + extra, item->lineSpeed), throwRise());
    item->setTrigger(this);
    heldItem = nullptr;
}

void MatchstickPlayer::throwItemInHandMultiTimes(int count) {
    if (count < 1) return;
    FighterItem* first = heldItem;
    const std::string id = first ? first->itemId : std::string();
    float extra = 0.f;
    for (int i = 0; i < count; ++i, extra += kVolleyStep) {
        FighterItem* item = heldItem;
        if (!item) {
            item = holdItemOnBoneWithConstId(id, rightHandBoneInfo);
            if (!item) continue;
            item->functionalType = 2;
            heldItem = item;
        }
        launchItemInHand(item, extra);
    }
}

void MatchstickPlayer::throwItemWithConstId(const std::string& id, engine::Vec2 position) {
    if (!delegate) return;
    Json::Value d = GM::GameManager::sharedManager()->getGameItemConstInfo(id);
    if (!d.isObject()) d = Json::Value(Json::objectValue);
    d["theDirection"] = static_cast<int>(getdirection());
    d["hitEffectAnim"] = "bloodEffect";
    FighterItem* item = delegate->addGameItemWithJsonData(d);
    if (!item) return;
    item->setPosition(position);
    item->speed.x = item->lineSpeed;
    item->setTrigger(this);
}

void MatchstickPlayer::fleeFromBattle() {
    // A fighter flees once: the last throw and the end of a get-up may both ask.
    if (fleeing) return;
    fleeing = true;
    if (!getDead() && killPending && teamId != 1) {
        killPending = false;
        if (BattleLevelInfo* fought = currentBattleLevel(); fought && fought->enemiesOnFieldNum >= 1) {
            --fought->enemiesOnFieldNum;
            if (delegate) delegate->hasKilledOneEnemy();
        }
    }
    MatchstickPlayer* target = curTarget;
    const float dx = target && target->getPositionX() > getPositionX() ? -3000.f : 3000.f;
    if (delegate) delegate->playerFleeFromGamescene(this);
    RoleTaskMoveToPos* run = addOneSimpleMoveTask(engine::Vec2(getPositionX() + dx, getPositionY()));
    run->keepWhenRemovingAll = true; // hits do not stop the flight
    std::function<void()> walked = run->doneCallback;
    // The task runner keeps the fighter alive through the callback; the battle's lists keep it after.
    run->doneCallback = [this, walked] {
        if (walked) walked();
        engine::RefPtr<MatchstickPlayer> self(this);
        if (FighterItem* item = heldItem) item->removeSelf();
        heldItem = nullptr;
        if (engine::Sprite* shadow = getShadowPic()) shadow->removeFromParent();
        setShadowPic(nullptr);
        if (indicator) indicator->removeFromParent();
        indicator = nullptr;
        removeFromParent();
        if (delegate) delegate->removeRole(this, false);
    };
}

RoleTaskMoveToPos* MatchstickPlayer::addOneSimpleMoveTask(engine::Vec2 target) {
    RoleTaskMoveToPos* task = RoleTaskMoveToPos::create(engine::Vec2(target.x, target.y - standFootOffset),
                                                        true, false, 30.f, 0.f, false);
    task->owner = this;
    addOneRoleTask(task);
    task->doneCallback = [this] {
        taskRunFlag = false;
        if (getActState() == MotionReady) return;
        stopAllActions();
        showReadySkillAnim();
        setActState(MotionReady);
        if (curSkillInfo) curSkillInfo->runFlag = false;
    };
    return task;
}
