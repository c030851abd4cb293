// Fighters strike each other with circles around skeleton bones: the closest overlapping pair of an
// attacker's striking bones and a target's bones decides the hit, its point, part and direction, and the
// damage follows from the attack's event, the attacker's strength, guards, the part, the combo, the target's
// book defence and the attacker's weapon. Also the strikes of flying items and of a tumbling body, the weapon
// that wears out and breaks, and the pose comparison and ground test built on bone positions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/JsonRead.h"
#include "core/SoundManager.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonNode.h"

using namespace fighter_rules;

namespace {

// Starting value of the search for the nearest bone; real distances are expected to be below it.
constexpr float kNoBest = 99999.f;
// A guarded blow still worth this much after the guard's reduction breaks the guard, as does an
// attacker at least kGuardBreakLevelGap levels above the target.
constexpr float kGuardBreakDamage = 0.3f;
constexpr int kGuardBreakLevelGap = 6;
// The least a blow that is not a grab can do. It is applied after guards and defence, but before
// the weapon's share is added.
constexpr float kDamageFloor = 0.1001f;
constexpr float kWeaponAttackShare = 0.03f;
constexpr float kSmashRange = 200.f;
constexpr float kSmashRadius = 50.f;
constexpr float kSmashDamage = 0.1f;
constexpr float kSmashBonusValue = 300.f;
constexpr float kItemCooldown = 1.5f;
constexpr float kGroundTolerance = 50.f;
constexpr float kPropSmashReach = 100.f;
constexpr float kFragmentSpeed = 700.f;

// Factors for blows between fighters. Items use the separate table below, where the head counts
// double and an arm takes less than a leg.
float partFactor(int part) {
    switch (part) {
    case MatchstickPlayer::HitPartLeg:
    case MatchstickPlayer::HitPartArm:
        return 0.8f;
    case MatchstickPlayer::HitPartHead:
        return 1.2f;
    default:
        return 1.f;
    }
}

float itemPartFactor(int part) {
    switch (part) {
    case MatchstickPlayer::HitPartHead:
        return 2.f;
    case MatchstickPlayer::HitPartLeg:
        return 0.8f;
    case MatchstickPlayer::HitPartArm:
        return 0.6f;
    default:
        return 1.f;
    }
}

// Dodging shrinks the bone's circle by dodgeValue percent: a radius of 40 with a dodgeValue of 25
// counts as 30. At 100 nothing is left, and the item check skips such a bone.
float dodgedRadius(const BoneInfo* bone, float factor) {
    float r = bone->radius * factor;
    if (bone->dodging) r *= 1.f - bone->dodgeValue / 100.f;
    return r;
}

// Brings an angle into -180 to 180, both ends included: 270 becomes -90.
float wrapAngle(float a) {
    while (a > 180.f)
        a -= 360.f;
    while (a < -180.f)
        a += 360.f;
    return a;
}

// The angle of a blow's vector as the game measures it (3.14, not pi: the skills' hit angles were tuned so),
// seen from a fighter facing `dir`.
float blowAngle(engine::Vec2 v, MatchstickPlayer::DirectionType dir) {
    // Half a turn is added, so the result points to where the blow comes from. A blow moving
    // right, (1, 0), gives 180 for a fighter facing right, who is struck from behind, and 180 -
    // 180 = 0 for one facing left, who takes it in front.
    float a = static_cast<float>(std::atan2(v.y, v.x) / 3.14 * 180.0 + 180.0);
    if (dir == MatchstickPlayer::DirectionLeft) a = 180.f - a;
    return wrapAngle(a);
}

// Returns null both for no weapon and for a weapon without a record, so callers need one check.
// The pointer is borrowed from the weapon.
GameItemInfo* weaponRecord(FighterItem* weapon) {
    return weapon ? weapon->itemInfo : nullptr;
}

} // namespace

// ---- Fighter against fighter --------------------------------------------------------------------------

HitInfoStruct MatchstickPlayer::getHitInfo(MatchstickPlayer* a, MatchstickPlayer* t) {
    // Works out a blow from a on t and applies its side effects: weapon wear, the strike noted in
    // a->hitTest and the training log. It is therefore to be called once per real strike;
    // attackCheckSuccess asks hasHittedRole first. The early returns hand back the hit as
    // constructed and leave both fighters' strike records untouched.
    HitInfoStruct hit;
    if (!a || !t) return hit;
    if (a->depthZ != t->depthZ || t->jumpingStair || a->teamId == t->teamId || !a->curEvent) return hit;
    const EventInfo* event = a->curEvent;

    // The list holds plain bone pointers, so it is emptied once its owner is gone and before
    // anything reads it.
    if (!a->targetBonesOwner) a->targetBones.clear();
    const bool targeted = !a->targetBones.empty();
    if (targeted) {
        // An attack aimed at chosen bones needs a standing target: poseState 0, on the ground, and
        // not in a get-hit animation whose skill ends in a state other than 0. Other attacks skip
        // this test and try all of the target's checkBones.
        const bool lying =
            t->isShowGetHitAnim() && GM::GameManager::sharedManager()->stateAtEnd(t->curSkillInfo->name) != 0;
        if (t->poseState != 0 || lying || !t->onGround) return hit;
    }
    const std::vector<BoneInfo*>& candidates = targeted ? a->targetBones : t->checkBones;

    const FighterHitTest::Contact contact = FighterHitTest::findContact(*a, *t, candidates, targeted, *event);
    if (!contact.struck) return hit;
    BoneInfo* bestStruck = contact.struck;
    BoneInfo* bestAttacking = contact.striking;

    hit.struckBone = bestStruck;
    hit.hitPart = bestStruck->hitPart;
    hit.hitPoint = contact.point;
    hit.attacker = a;
    hit.target = t;
    hit.attackingBone = bestAttacking;
    hit.isGrab = event->isGrab;
    setHitInfoAtkVecAndAngle(hit);

    // A factor of zero or more in the role's configuration replaces the attacker's own
    // attackFactor, so a configured 0 really means no strength. Without role information the unset
    // value lets attackFactor through.
    const float override = a->roleInfo ? a->roleInfo->configAtkFac : BattleRoleInfo::kUnset;
    float damage = (override >= 0.f ? override : a->attackFactor) * event->damage;
    if (t->defendingByEvent || bestStruck->guarding) {
        // Defending by event leaves a tenth, a guarding bone leaves 100 - guardValue percent. With
        // a guardValue of 50, a blow of 0.5 becomes 0.25 and is held; one of 0.7 becomes 0.35,
        // reaches the limit of 0.3, breaks the guard and is doubled back to 0.7.
        damage *= t->defendingByEvent ? 0.1f : 1.f - bestStruck->guardValue / 100.f;
        hit.isGuarded = true;
        if (damage >= kGuardBreakDamage || a->level - t->level >= kGuardBreakLevelGap) {
            damage *= 2.f;
            hit.isGuardBroken = true;
        }
    }
    damage *= partFactor(hit.hitPart);
    hit.isHeadHit = hit.hitPart == HitPartHead;
    // The second blow of a combo adds 1 percent, the eleventh 10, and from the forty-first on the
    // bonus stays at 40.
    if (a->comboCount >= 2) damage *= std::min(1.f + static_cast<float>(a->comboCount - 1) * 0.01f, 1.4f);
    // A book of a very high level would turn blows into healing: its defence stops at taking everything.
    if (t->skillBook) damage *= std::max(0.f, 1.f - t->skillBook->getCurDef() / 1000.f);
    // A target in a counter skill aimed at this very attacker takes a tenth of the blow.
    if (t->curSkillInfo->isCounter && t->curSkillInfo->target == a) damage *= 0.1f;
    if (!event->isGrab && damage < kDamageFloor) damage = kDamageFloor;
    // The weapon's share comes last, so guards, defence and the floor do not affect it: a
    // displayed attack of 10 adds 0.3.
    if (GameItemInfo* weapon = weaponRecord(a->equippedWeapon))
        damage += weapon->getWeaponAtkForDisplay() * kWeaponAttackShare;
    hit.damage = damage;

    // Only blows landed with the weapon bone wear the weapon, though its attack share above also
    // counts for blows of other bones.
    if (!a->weaponNeverWears && bestAttacking->hitPart == HitPartWeapon) {
        // Wear needs the weapon's record; a weapon bone without one does not wear. High book levels stop
        // the wear rather than mend the weapon.
        if (GameItemInfo* weapon = weaponRecord(a->equippedWeapon)) {
            const int bookLevel = a->skillBook ? a->skillBook->curLevel : 1;
            // Each book level above the first saves 5 percent of the wear: level 5 leaves 0.8 of
            // it, level 21 and above none. Wear follows the event's damage, not the damage dealt.
            const float share = std::max(0.f, 1.f - 0.05f * static_cast<float>(bookLevel - 1));
            weapon->curHp -= event->damage * share;
            if (weapon->curHp <= 0.f) a->breakWeaponAndUseHand(a->getPosOfBone(bestAttacking->bone));
        }
    }

    hit.hitEffect = event->getHitEffect;
    hit.hitEffectForKill = event->getHitEffectForKill;
    hit.bonusEffect = event->bonusEffect;
    hit.bonusEffectValue = event->bonusEffectValue;
    hit.canBeFinalHit = event->canBeFinalHit;
    // A counter skill can bring its own hit effects: a single one is used directly, several are
    // drawn from at random, and with none the event's usual effect stays.
    if (a->curSkillInfo->isCounter) {
        hit.isCounterHit = true;
        const auto& variants = event->getHitEffectForCounterSkill;
        if (variants.size() == 1)
            hit.hitEffect = variants.front();
        else if (!variants.empty())
            hit.hitEffect = variants[randomIndex(static_cast<int>(variants.size()))];
    }
    // Noting the strike is what makes hasHittedRole stop a second hit on this target. It stands
    // after all early returns, so an attack that has not touched yet may still do so.
    a->hitTest.noteStruck(t->uniqueId);
    BattleLevelInfo* fought = currentBattleLevel();
    // While the training log is open, only blows between its two recorded fighters count, each
    // lowering the value kept for the one struck.
    if (fought && fought->skillTrainLog.isOpen && hit.damage != 0.f) {
        auto& log = fought->skillTrainLog;
        if (a->uniqueId == log.selfRoleId && t->uniqueId == log.enemyRoleId) log.enemyValue -= hit.damage;
        if (a->uniqueId == log.enemyRoleId && t->uniqueId == log.selfRoleId) log.selfValue -= hit.damage;
    }
    // A dodge makes the blow miss, though it still counts as this attack's strike on the target.
    if (t->dodgingByEvent && hit.hitPart != 0 && !hit.isGuarded) hit.hitPart = 0;
    return hit;
}

// A hitPart of 0 means that nothing was struck or the blow was dodged; the battle is then not
// told.
void MatchstickPlayer::attackCheckSuccess(MatchstickPlayer* target) {
    if (!target || hasHittedRole(target)) return;
    target->lastHitInfo = getHitInfo(this, target);
    if (target->lastHitInfo.hitPart != 0 && delegate)
        delegate->playerAttackDidReachBody(this, target, curSkillInfo.get(), target->lastHitInfo.hitPoint);
}

bool MatchstickPlayer::hasHittedRole(MatchstickPlayer* role) const {
    return role && hitTest.hasStruck(role->uniqueId);
}

// Needs both fighters to correct the vector, but can set the angle without an attacker. A caller
// that has its own vector, as for flying items, sets atkVecGiven and only the angle is derived.
void MatchstickPlayer::setHitInfoAtkVecAndAngle(HitInfoStruct& hit) {
    if (!hit.atkVecGiven) {
        hit.atkVec = hit.attackingBone ? hit.attackingBone->motionVector : engine::Vec2();
        if (hit.attacker && hit.target) {
            const float ax = hit.attacker->getPositionX();
            const float tx = hit.target->getPositionX();
            // A bone may be swinging back at the moment of contact, so the blow is made to point
            // from attacker to target. With the attacker at 100, the target at 200 and a motion of
            // (-3, 2), the vector becomes (1, 2); y is kept.
            if (ax < tx && hit.atkVec.x <= 0.f)
                hit.atkVec.x = 1.f;
            else if (ax > tx && hit.atkVec.x >= 0.f)
                hit.atkVec.x = -1.f;
        }
    }
    MatchstickPlayer* seenFrom = hit.target ? hit.target : this;
    hit.atkAngle = blowAngle(hit.atkVec, seenFrom->getdirection());
}

float MatchstickPlayer::getAtkAngleWithAtkVec(engine::Vec2 vec) {
    return blowAngle(vec, getdirection());
}

// The share of an item's damage that a defending fighter still takes: 0.5 at level 10, falling to
// 0.1 at level 50 and staying there.
float MatchstickPlayer::getDefenseDRValue() const {
    return std::max(0.1f, 0.6f - 0.01f * static_cast<float>(level));
}

// ---- The weapon breaks ------------------------------------------------------------------------------------

void MatchstickPlayer::breakWeaponAndUseHand(engine::Vec2 point) {
    // The flag lets the break happen once; further calls would scatter fragments and take a weapon
    // from the player's package again.
    if (weaponBroken) return;
    weaponBroken = true;
    weaponJustBroke = true;
    GameItemInfo* record = weaponRecord(equippedWeapon);
    const std::string itemId =
        record ? record->id : (equippedWeapon ? equippedWeapon->itemId : std::string());
    const Json::Value& config = GM::GameManager::sharedManager()->getGameItemConstInfo(itemId);

    std::string texture = GM::jsonString(GM::jsonMember(config, "breakTexFileName"));
    // Without a configured texture the name is built from the item id, and ".png" is added only
    // where it is absent.
    if (texture.empty()) texture = itemId + "_broken";
    if (texture.find(".png") == std::string::npos) texture += ".png";
    setWeaponPicFile(texture);
    const std::string sound = GM::jsonString(GM::jsonMember(config, "breakSoundFileName"));
    if (!sound.empty()) SoundManager::sharedManager()->playEventEffectWithFileName(sound);

    for (int i = 1; i <= 3; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "%s_frag%d.png", itemId.c_str(), i);
        if (FighterItem* fragment = addOneFragItemWithPicFileName(name, point)) {
            fragment->lifeTime = 3.f;
            fragment->removeWhenLanded = true;
        }
    }
    // This reads the record of the equipped weapon, so the weapon must still be equipped here.
    removeWeaponInPackageIfNeeded();
}

FighterItem* MatchstickPlayer::addOneFragItemWithPicFileName(const std::string& file, engine::Vec2 point) {
    if (!delegate) return nullptr;
    // A copy is taken because the texture name is written into it and the shared configuration
    // must stay unchanged. Data that is not an object is replaced by an empty one, as a named
    // member cannot be set on a value such as a number.
    Json::Value data = GM::GameManager::sharedManager()->getGameItemConstInfo("item_weapon_frag");
    if (!data.isObject()) data = Json::Value(Json::objectValue);
    data["texFileName"] = file;
    FighterItem* fragment = delegate->addGameItemWithJsonData(data);
    if (!fragment) return nullptr;
    fragment->setTrigger(this);
    fragment->direction = getdirection();
    fragment->teamId = teamId;
    fragment->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    fragment->setPosition(point);
    fragment->holdingBone = nullptr;
    // The launch angle lies between 20 and 79 degrees at a fixed speed of 700: at 60 degrees about
    // 350 forwards and 606 upwards. It is mirrored for a fighter facing left.
    const double angle = static_cast<double>(randomIndex(60) + 20) * 3.1415 / 180.0;
    float vx = static_cast<float>(std::cos(angle) * kFragmentSpeed);
    if (getdirection() == DirectionLeft) vx = -vx;
    fragment->speed = engine::Vec2(vx, static_cast<float>(std::sin(angle) * kFragmentSpeed));
    // With needCheck off, the item checks below ignore the fragment, so flying splinters strike
    // nobody.
    fragment->needCheck = false;
    fragment->trigger = this;
    return fragment;
}

void MatchstickPlayer::removeWeaponInPackageIfNeeded() {
    PlayerInfo* player = GM::profile();
    GameItemInfo* record = weaponRecord(equippedWeapon);
    // Only the main fighter's weapon belongs to the player's package. Gloves and the default
    // weapon of the current book are kept even when they break.
    if (!isMainRole || !player || !record) return;
    const std::string type = GM::jsonString(
        GM::jsonMember(GM::GameManager::sharedManager()->getGameItemConstInfo(record->id), "type"));
    if (type == "gloves") return;
    if (skillBook && record->id == skillBook->defaultWeaponItemId) return;
    player->removeOneOwnedGameItemInfoWithId(record->id);
}

// ---- Items against fighters -------------------------------------------------------------------------------

HitInfoStruct MatchstickPlayer::checkGetHitByGameItem(FighterItem* item) {
    // Tests an item's circle against this fighter's bones and fills in the hit without storing it
    // or marking the item; that is left to the caller. The hit carries no attacker, and its
    // direction is the item's speed.
    HitInfoStruct hit;
    hit.atkVecGiven = true;
    PlayerInfo* player = GM::profile();
    if (!item || (player && !player->itemCanHitRoles) || depthZ != 0.f || jumpingStair || !item->needCheck)
        return hit;
    // Both must match for the item to pass through: the same team and the same direction. An item
    // of the fighter's own team flying against its facing still hits.
    if (item->direction == getdirection() && item->teamId == teamId) return hit;

    float best = kNoBest;
    BoneInfo* struck = nullptr;
    engine::Vec2 point;
    const engine::Vec2 itemPos = item->getPosition();
    for (BoneInfo* bone : checkBones) {
        // A weapon bone can stop an item only while the fighter defends or that bone guards.
        if (bone->hitPart == HitPartWeapon && !getDefending() && !bone->guarding) continue;
        const float rb = dodgedRadius(bone, 1.f);
        if (item->hitCheckRange <= 0.f || rb <= 0.f) continue;
        const engine::Vec2 q = getPosOfBone(bone->bone);
        // The gap between the two circles: a distance of 60 with an item range of 50 and a bone
        // radius of 20 gives -10. The lowest gap wins, and 0, a bare touch, still counts as a hit.
        const float value = (q - itemPos).length() - item->hitCheckRange - rb;
        if (value < best) {
            best = value;
            struck = bone;
            point = (q + itemPos) * 0.5f;
        }
    }
    if (!struck || best > 0.f) return hit;
    hit.hitPart = struck->hitPart;
    hit.struckBone = struck;
    hit.hitPoint = point;
    hit.target = this;
    hit.atkVec = item->speed;
    setHitInfoAtkVecAndAngle(hit);

    float damage = item->damage;
    // A guarding bone takes precedence over general defence, so the two reductions never add up.
    // The minimum of 0.1 applies before the part factor: damage 1 against a defending fighter of
    // level 10 becomes 0.5, and 0.4 on the leg.
    if (struck->guarding) {
        damage *= 1.f - struck->guardValue / 100.f;
        hit.isGuarded = true;
    } else if (getDefending()) {
        damage = std::max(damage * getDefenseDRValue(), 0.1f);
    }
    hit.damage = damage * itemPartFactor(hit.hitPart);
    return hit;
}

// Treats the flying body as an item: bodyItem is given the fighter's position, speed and a radius,
// then tested against nearby enemies like any thrown item. These fields are refreshed on each
// call, before the loop uses them.
void MatchstickPlayer::checkSmashOtherRoles() {
    FighterItem* smash = bodyItem;
    if (!smash || !delegate) return;
    smash->setPosition(getPosition());
    smash->needCheck = true;
    smash->teamId = 0;
    smash->hitCheckRange = kSmashRadius;
    smash->damage = kSmashDamage;
    smash->speed = engine::Vec2(velocityX, velocityY);
    const MatchstickPlayer* lastAttacker = lastHitInfo.attacker;
    for (MatchstickPlayer* other : getNearbyEnemies(kSmashRange)) {
        // The last attacker is left out, so the one who sent this fighter flying is not struck by
        // it.
        if (!other || other == this || other == lastAttacker) continue;
        if (smash->smashedRoleIds.count(other->uniqueId)) continue;
        HitInfoStruct hit = other->checkGetHitByGameItem(smash);
        if (hit.hitPart == 0) continue;
        // The id is stored before the roll below, so a failed roll also uses up this enemy's only
        // chance.
        smash->smashedRoleIds.insert(other->uniqueId);
        // Most touches only brush the other fighter; it is not touched again during this slam.
        if (percentRoll() > 29) continue;
        hit.bonusEffect = "knockUp";
        hit.bonusEffectValue = kSmashBonusValue;
        other->lastHitInfo = hit;
        if (delegate) delegate->cacheGameItemAttackAction(smash, other, hit.hitPoint);
    }
}

// The body pushes a movable item within 100 units, measured between positions and not bones.
// Unlike the other item checks, this one does nothing without a player profile.
void MatchstickPlayer::checkSmashGameItem(FighterItem* item) {
    PlayerInfo* player = GM::profile();
    if (!item || !player || !player->itemCanHitRoles || !item->canBeMoved) return;
    if ((item->getPosition() - getPosition()).length() > kPropSmashReach) return;
    item->receiveSmash(getHurtFlag());
    setGameItemCD(kItemCooldown);
}

void MatchstickPlayer::checkHitWithGameItem(FighterItem* item) {
    PlayerInfo* player = GM::profile();
    if (!item || (player && !player->itemCanHitRoles) || !item->needCheck) return;
    // An item already struck, by itemId, is passed over before any bone is tested.
    if (hitItems.count(item->itemId)) return;
    const engine::Rect box = item->getBoundingBox();
    for (BoneInfo* bone : attackingBones) {
        if (!box.containsPoint(getPosOfBone(bone->bone))) continue;
        hitItems[item->itemId] = 1;
        if (item->canBeMoved) {
            // A roll from 0 to 1 gives a sideways speed of 300 to 900, 600 at one half, in the
            // direction the fighter faces. An item that cannot be moved is still marked and starts
            // the cooldown.
            float x = static_cast<float>((unitRoll() * 2.0 + 1.0) * 300.0);
            if (getdirection() == DirectionLeft) x = -x;
            item->forceSpeed(this, engine::Vec2(x, 600.f));
        }
        setGameItemCD(kItemCooldown);
        // One bone inside the box is enough; going on would push the item again for each further
        // bone.
        return;
    }
}

// ---- Commands, poses and the ground -----------------------------------------------------------------------

bool MatchstickPlayer::canAcceptManualCommand() {
    if (!taskQueue.empty()) return false;
    if (isShowGetHitAnim()) return false;
    if (nextSkillInfo->needPerform && nextSkillInfo->type == 4) return false;
    if ((curSkillInfo->type == 0 || !curSkillInfo->needPerform) && hurtState != 2) return true;
    if (canSkipAnim) return true;
    if (curSkillInfo->type == 6) return true;
    return curSkillInfo->type == SkillTypeSecondAttack && atkStartCount >= 1 && allAttacksDone;
}

float MatchstickPlayer::getRotationOfBone(skeleton::Bone* bone) {
    if (!bone) return 0.f;
    float r = 0.f;
    if (bone->getRotation() != 0.f) r += bone->getRotation();
    for (skeleton::Bone* b = bone; b; b = b->getParent())
        r += b->getRotation();
    return r;
}

// Compares two poses as a weighted sum of angle differences, where 0 means equal. Children are
// paired by index and count a tenth of their parent. A levels value of 1 compares this pair alone,
// 2 adds the children, and 0 or less goes down to the last bones. skipFirst leaves out the top
// pair only.
float MatchstickPlayer::getBonesRotScoreWithCalcLevels(int levels, skeleton::Bone* a, skeleton::Bone* b,
                                                       float weight, bool skipFirst) {
    if (!a || !b) return 0.f;
    float score = 0.f;
    if (!skipFirst) {
        // Takes the shorter way round: rotations of 350 and 10 differ by 340, which becomes 20.
        // The negative remainder that fmod can return is lifted first.
        float d = std::fmod(getRotationOfBone(a) - getRotationOfBone(b), 360.f);
        if (d < 0.f) d += 360.f;
        if (d > 180.f) d = 360.f - d;
        score += d * weight;
    }
    if (levels == 1) return score;
    const auto& childrenA = a->getChildren();
    const auto& childrenB = b->getChildren();
    for (size_t i = 0; i < childrenA.size(); ++i) {
        // A child the other skeleton lacks scores nothing.
        skeleton::Bone* other = i < childrenB.size() ? childrenB[i] : nullptr;
        score += getBonesRotScoreWithCalcLevels(levels - 1, childrenA[i], other, weight * 0.1f, false);
    }
    return score;
}

engine::Vec2 MatchstickPlayer::getRoleFootCenterPos() {
    const engine::Vec2 left = leftFootBoneInfo ? leftFootBoneInfo->getWorldPosition() : engine::Vec2();
    const engine::Vec2 right = rightFootBoneInfo ? rightFootBoneInfo->getWorldPosition() : engine::Vec2();
    return (left + right) * 0.5f;
}

// One foot near the ground is enough, so a fighter in mid-step still counts as standing. With the
// ground at 120, a foot at 160 is on it and one at 175 is not.
bool MatchstickPlayer::checkIfisOnGround() {
    const float left = leftFootBoneInfo ? leftFootBoneInfo->getWorldPosition().y : 0.f;
    const float right = rightFootBoneInfo ? rightFootBoneInfo->getWorldPosition().y : 0.f;
    // The ground the fighter stands on (a floor climb moves it), else the battle's main one. A fighter
    // outside a battle has no ground to leave.
    const GroundInfo* on =
        curGround ? curGround.get() : (delegate ? delegate->getGroundInfo("floor1") : nullptr);
    if (!on) return true;
    // The skeleton stands its feet on the ground's line (its hips sit high enough above the fighter's origin).
    const float ground = on->rect.origin.y + GM::GameManager::getDeltaYFromDeltaZ(depthZ);
    return std::fabs(left - ground) <= kGroundTolerance || std::fabs(right - ground) <= kGroundTolerance;
}
