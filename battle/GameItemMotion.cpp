// The battle item's motion: its step each frame (life time, landing, the highlight pulse, following a bone,
// free flight under gravity with friction on the floor), its strikes on fighters and props, sticking, the
// kick and the reaction after a hit.
#include <algorithm>
#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/SceneObject.h"
#include "core/SoundManager.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterRolls.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr float kDegToRad = 3.14f / 180.f;
constexpr float kBoneTolerance = 0.1f;
constexpr float kBoneBand = 200.f;
const engine::Vec2 kStuckAnchor(1.0f, 0.5f);

// A blow of 50 does 100 to the head, 40 to a leg and 30 to an arm; a part without a case counts as
// the body.
float partFactor(int part) {
    switch (part) {
    case MatchstickPlayer::HitPartHead:
        return 2.0f;
    case MatchstickPlayer::HitPartBody:
        return 1.0f;
    case MatchstickPlayer::HitPartLeg:
        return 0.8f;
    case MatchstickPlayer::HitPartArm:
        return 0.6f;
    default:
        return 1.0f;
    }
}

bool tutorialFinished() {
    PlayerInfo* p = GM::profile();
    return !p || p->battleTutorialIsFinished();
}

} // namespace

void GameItem::update(float dt) {
    engine::Node::update(dt);
    engine::RefGuard keep(this); // removal below may drop the last reference

    if (lifeTime > 0.f) {
        lifeTime -= dt;
        if (lifeTime <= 0.f) {
            removeSelf();
            return;
        }
    }

    const engine::Vec2 p = getPosition();
    // Position is the item's middle: at y 120, with height 40 and baseLine 100, it stands at 0, on
    // the floor.
    heightAboveBase = p.y - height * 0.5f - baseLine;
    if (heightAboveBase == 0.f && removeWhenLanded) {
        removeSelf();
        return;
    }

    if (flashing) {
        flashValue += flashSpeed * dt;
        // Clamping before the turn keeps flashValue within 0 to 0.1; at the default speed of 0.2
        // it takes half a second each way.
        if (flashValue >= 0.1f) {
            flashValue = 0.1f;
            flashSpeed = -flashSpeed;
        } else if (flashValue <= 0.f) {
            flashValue = 0.f;
            flashSpeed = -flashSpeed;
        }
        setupShader(false, {0.f, 0.f, flashValue});
    }

    if (!needCheck && heightAboveBase == 0.f) return;

    if (BoneInfo* bone = holdingBone) {
        const engine::Vec2 b = bone->getWorldPosition();
        const float r = bone->getWorldRotation();
        // Mode 2 swings the item round the bone: the offset taken when it stuck is turned by what
        // the bone has turned since. From 10 to 100 degrees, an offset of (10, 0) becomes about
        // (0, 10). The other mode sits on the bone and ignores the offset.
        if (attachMode == 2) {
            const float diff = (r - attachBoneRot) * kDegToRad;
            const float c = std::cos(diff), s = std::sin(diff);
            setRotation(attachSelfRot - (r - attachBoneRot));
            setPosition(b + engine::Vec2(attachPosOffset.x * c - attachPosOffset.y * s,
                                         attachPosOffset.x * s + attachPosOffset.y * c));
        } else {
            setRotation(r - attachRotOffset);
            setPosition(b);
        }
        return;
    }
    // An item stuck in a prop does not move. When the prop is gone the watched pointer reads
    // empty, and free motion goes on from the speed left.
    if (attachedItem) return;

    // Free motion.
    if (std::fabs(angularSpeed) > kMinSpin) setRotation(getRotation() + angularSpeed * dt);
    engine::Vec2 n = p + speed * dt;
    heightAboveBase = std::max(0.f, n.y - height * 0.5f - baseLine);
    n.y = heightAboveBase + baseLine + height * 0.5f;
    if (heightAboveBase > 0.f && !ignoreGravity) speed.y -= kGravity * dt;
    flyDistance += (n - p).length();
    if (flyDistance > maxFlyDistance) {
        addDodgedThrowingWeaponNumIfNeeded();
        removeSelf();
        return;
    }
    setPosition(n);
    if (!needCheck) return;

    if (heightAboveBase == 0.f) {
        // The clamp at zero keeps friction from pushing the item backwards: speed 2 with a loss of
        // 2.5 in the frame gives 0.
        if (speed.x > 0.f)
            speed.x = std::max(0.f, speed.x - groundFriction * dt);
        else if (speed.x < 0.f)
            speed.x = std::min(0.f, speed.x + groundFriction * dt);
        // Only an item with a trigger breaks on landing; one merely standing there does not. The
        // fragments take over its parent and z order.
        if (trigger && SceneObject::canExploded(itemType)) {
            engine::Node* parent = getParent();
            const int z = getLocalZOrder();
            if (engine::Node* fragments = SceneObject::createObject(this, itemType); fragments && parent)
                parent->addChild(fragments, z);
            removeFromBattle();
            playSoundEffect(itemType);
            return;
        }
    }
    if (speed.x == 0.f) return;

    bool struckFighter = false;
    if (trigger && battleLayer) {
        checkAndUpdatePossibleHitRoles();
        MatchstickPlayer* thrower = trigger;
        for (MatchstickPlayer* role : battleLayer->getNearbyPlayers(nullptr, n, hitCheckRange, false)) {
            if (role == thrower || smashedRoleIds.count(role->uniqueId)) continue;
            HitInfoStruct h = role->checkGetHitByGameItem(this);
            if (h.hitPart == 0) continue;
            // Noted before the weapon is attached below, since addDodgedThrowingWeaponNumIfNeeded
            // looks for the main role among these ids and must not count a hit as a dodge.
            smashedRoleIds.insert(role->uniqueId);
            // Beyond 600 in either direction the blow knocks up and the item's own effect is
            // dropped; at exactly 600 it is kept.
            h.bonusEffect = std::fabs(speed.x) > kKnockUpSpeed ? std::string("knockUp") : bonusEffect;
            role->lastHitInfo = h;
            {
                engine::RefGuard keepRole(role);
                battleLayer->cacheGameItemAttackAction(this, role, h.hitPoint);
                // Ends the item's strikes: with the break below, one flight hits one fighter, and
                // later frames do not reach this loop.
                needCheck = false;
                if (canAttachToOtherItem) {
                    if (!holdingBone && tutorialFinished()) {
                        attachToAnotherBone(h.struckBone, kStuckAnchor);
                        // A weapon stays stuck in a beaten boss.
                        if (!(role->getCurHP() <= 0.f && role->getisBoss())) beginDisappear();
                    }
                } else {
                    runAnim();
                }
            }
            struckFighter = true;
            break;
        }
    }
    if (speed.x == 0.f || !trigger || flyDistance <= kStickDistance || struckFighter || !battleLayer) return;

    // Sticking into props.
    Json::Value wanted(Json::objectValue);
    wanted["canBeAttachedTo"] = true;
    for (GameItem* prop : battleLayer->getItemOfAttriDictNearItem(this, width, wanted)) {
        if (hitItemIds.count(prop->autoId)) continue;
        // Group 0 goes with any other: 3 and 0 or 3 and 3 may meet, 3 and 5 pass each other.
        if (throwGroup != 0 && prop->throwGroup != 0 && throwGroup != prop->throwGroup) continue;
        HitInfoStruct h = prop->checkGetHitByGameItem(this);
        if (h.hitPart == 0) continue;
        hitItemIds.insert(prop->autoId);
        SoundManager::sharedManager()->play(std::string("hitOnBamboo.wav"));
        const bool animated = !prop->animTexFile.empty();
        if (animated) prop->playShake();
        if (canAttachToOtherItem) {
            if (tutorialFinished()) {
                if (!animated) {
                    attachToAnotherItem(prop);
                } else if (!holdingBone) {
                    // Mode 2 lets the item swing with the shaken prop's bone. The loop has no
                    // break, so the holdingBone test keeps the first bone when several props are
                    // struck.
                    attachMode = 2;
                    attachToAnotherBone(h.struckBone, kStuckAnchor);
                }
            }
        } else {
            runAnim();
        }
    }
}

// Runs when a flight ends by range or by sticking, and counts a weapon that has not struck the
// main role.
void GameItem::addDodgedThrowingWeaponNumIfNeeded() {
    if (category != "weapon") return;
    MatchstickPlayer* main = battleLayer ? battleLayer->getMainRole() : nullptr;
    if (main && smashedRoleIds.count(main->uniqueId)) return;
    if (BattleLevelInfo* level = currentBattleLevel()) ++level->dodgedThrowingWeaponNum;
}

void GameItem::checkAndUpdatePossibleHitRoles() {
    if (category == "weapon" || ignoreHitCheck || !battleLayer) return;
    const float x = getPositionX();
    for (MatchstickPlayer* role : battleLayer->getNearbyPlayers(nullptr, getPosition(), kWarnRange, false)) {
        if (role->needCheckHit) continue;
        const float rx = role->getPositionX();
        // Warns fighters ahead of the item: moving right from x 100, one at 300 is marked and one
        // at 50 is not. Nothing here clears the mark.
        if ((speed.x > 0.f && rx >= x) || (speed.x < 0.f && rx <= x)) role->needCheckHit = true;
    }
}

HitInfoStruct GameItem::checkGetHitByGameItem(GameItem* thrown) {
    HitInfoStruct hit;
    if (!thrown || !thrown->needCheck) return hit;
    const engine::Vec2 f = thrown->getPosInSceneBaseLayer();
    const float R = thrown->hitCheckRange;
    if (boneMap.empty()) {
        if (R <= 0.f) return hit;
        const engine::Vec2 q = getPosInSceneBaseLayer();
        const float dy = std::fabs(q.y - f.y);
        // Without bones the prop's height counts but its width does not: range 40 and height 100
        // allow 40.1 across and 90 up or down.
        if (std::fabs(q.x - f.x) - R - kBoneTolerance <= 0.f && dy - height * 0.5f - R <= 0.f) {
            hit.hitPart = MatchstickPlayer::HitPartBody;
            hit.hitPoint = dy > 99999.f ? engine::Vec2() : (f + q) * 0.5f;
            hit.damage = thrown->damage;
        }
        return hit;
    }
    BoneInfo* best = nullptr;
    float bestDy = 0.f;
    for (auto& [boneName, bone] : boneMap) {
        if (!bone->hittable) continue;
        const engine::Vec2 d = bone->getWorldPosition() - f;
        // Dodging shrinks the slack: dodgeValue 50 leaves 0.05, and 100 leaves 0, which rules the
        // bone out whatever the distance.
        const float t = bone->dodging ? (1.f - bone->dodgeValue / 100.f) * kBoneTolerance : kBoneTolerance;
        if (std::fabs(d.y) > kBoneBand || t <= 0.f || R <= 0.f || std::fabs(d.x) - R - t > 0.f) continue;
        // The bone nearest in height wins; on a tie the later name in the map's order does.
        if (!best || std::fabs(d.y) <= bestDy) {
            best = bone.get();
            bestDy = std::fabs(d.y);
        }
    }
    if (!best) return hit;
    hit.hitPart = best->hitPart;
    hit.struckBone = best;
    hit.hitPoint = (f + best->getWorldPosition()) * 0.5f;
    float dmg = thrown->damage;
    if (best->guarding) {
        // The guard is taken off before the part factor: 50 against guardValue 40 leaves 30, and
        // 60 on the head.
        dmg *= 1.f - best->guardValue / 100.f;
        hit.isGuarded = true;
    }
    hit.damage = dmg * partFactor(hit.hitPart);
    return hit;
}

void GameItem::runAnim() {
    if (!hitSound.empty()) SoundManager::sharedManager()->playEventEffectWithFileName(hitSound);
    if (category == "bamboo") {
        playShake();
        return;
    }
    engine::Node* parent = getParent();
    engine::RefGuard keep(this);
    if (engine::Node* fragments = SceneObject::createObject(this, itemType)) {
        removeFromBattle();
        if (parent) parent->addChild(fragments, kBreakZ);
        playSoundEffect(itemType);
        return;
    }
    // This type bounces: speed 500 turns into -50, gravity pulls again and it fades away.
    if (itemType == 42) {
        ignoreGravity = false;
        speed.x *= -0.1f;
        beginDisappear();
    }
}

// Sets the time scale back to 1, as a bamboo's skeleton is created stopped.
void GameItem::playShake() {
    if (spinePlayer) {
        spinePlayer->setAnimation(0, "shake", false);
        spinePlayer->setTimeScale(1.f);
    }
    if (battleLayer) battleLayer->GameItemReceivedAction(this);
}

void GameItem::forceSpeed(MatchstickPlayer* role, engine::Vec2 v) {
    // A kick counts only for an item nobody has set off yet; a bamboo clears its trigger after 3
    // seconds and can be struck again.
    if (flying || trigger) return;
    trigger = role;
    if (role && !role->getisCPU())
        if (PlayerInfo* p = GM::profile()) {
            Json::Value& kicks = p->getRecordData()["RD07"];
            kicks = Json::Value::UInt64(kicks.isNumeric() ? kicks.asUInt64() + 1 : 1);
        }
    if (category == "bamboo") {
        playShake();
        scheduleOnce([this](float) { trigger = nullptr; }, 3.f, kTrimTimer);
        return;
    }
    if (needSpecifyProcess(v.x > 0.f ? 1 : -1, v)) return;
    speed = v;
    if (SceneObject::canExploded(itemType)) angularSpeed = v.x > 0.f ? kKickSpin : -kKickSpin;
    if (SceneObject::isParentContentsType(itemType)) breakChildren();
}

void GameItem::breakChildren() {
    if (contentItems.empty()) return;
    SoundManager::sharedManager()->play(20);
    engine::Node* parent = getParent();
    // The copy keeps the children alive through the loop, and the member is emptied first so that
    // a second call finds nothing to break.
    engine::Vector<GameItem*> children = contentItems;
    contentItems.clear();
    for (GameItem* child : children) {
        engine::Node* fragments = SceneObject::createObject(child, child->getItemType());
        if (fragments && parent) parent->addChild(fragments, kBreakZ);
        child->removeFromBattle();
    }
}

void GameItem::getHeldInAnotherBone(BoneInfo* bone, engine::Vec2 anchor) {
    if (!bone) return;
    if (picture) picture->setAnchorPoint(anchor);
    setPosition(bone->getWorldPosition());
    // Being 90 degrees behind the bone, the item gets an attachRotOffset of 90, which update takes
    // off again: bone at 30, item at -60.
    setRotation(bone->getWorldRotation() - 90.f);
    holdingBone = bone;
    const float boneRot = bone->getWorldRotation();
    attachRotOffset = boneRot - getRotation();
    attachPosOffset = getPosition() - bone->getWorldPosition();
    attachBoneRot = boneRot;
    attachSelfRot = getRotation();
}

// An angle within the limits stays. Outside them a random one is taken: between -90 and -10, a
// draw of 50 gives -50, and the upper limit is never drawn.
float GameItem::attachRotationInRange(float r) const {
    if (r > maxAttachRot || r < minAttachRot)
        r = minAttachRot +
            static_cast<float>(engine::Random::arc4random() % 100) / 100.f * (maxAttachRot - minAttachRot);
    return r;
}

void GameItem::attachToAnotherBone(BoneInfo* bone, engine::Vec2 anchor) {
    if (!bone) return;
    holdingBone = bone;
    if (bone->ownerNode)
        setLocalZOrder(bone->ownerNode->getLocalZOrder() - 1);
    else if (bone->ownerPlayer)
        setLocalZOrder(bone->ownerPlayer->getLocalZOrder() - 1);
    const float r = attachRotationInRange(getRotation());
    if (picture) picture->setAnchorPoint(anchor);
    setRotation(r);
    setPosition(engine::Vec2(bone->getWorldPosition().x, getPositionY()));
    const float boneRot = bone->getWorldRotation();
    attachSelfRot = r;
    attachRotOffset = boneRot - r;
    attachPosOffset = getPosition() - bone->getWorldPosition();
    attachBoneRot = boneRot;
    addDodgedThrowingWeaponNumIfNeeded();
}

void GameItem::attachToAnotherItem(GameItem* prop, engine::Vec2) {
    if (!prop) return;
    attachedItem = prop;
    setLocalZOrder(prop->getLocalZOrder() - 1);
    const float r = attachRotationInRange(getRotation());
    setRotation(r);
    // The cap at 60 degrees keeps the offset from shrinking to nothing for a steep item: width 100
    // at -60 gives about 23.75. It is set back against the flight.
    const float a = std::min(std::fabs(r), 60.f);
    float off = width * 0.5f * std::fabs(std::cos(a * kDegToRad)) * 0.95f;
    if (speed.x > 0.f) off = -off;
    const float propX = battleLayer ? prop->getPosInSceneBaseLayer().x : 0.f;
    setPosition(engine::Vec2(propX + off, getPositionY()));
    addDodgedThrowingWeaponNumIfNeeded();
}

// Distance is taken between the two positions, with exactly 100 still counting.
void GameItem::checkHitWithGameItem(GameItem* other) {
    if (other && (other->getPosition() - getPosition()).length() <= 100.f) other->receiveSmash(1);
}
