// The fighter's per-frame step (run from its skeleton's update listener with the scaled frame time): its
// timers, stamina and stagger, root motion and the push between opponents, the shadow, the hit checks of an
// open attack window or a body slam, the velocity estimate and HP regeneration; and the end of a fighter:
// experience, gold and equipment drops and its removal.
#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/Local.h"
#include "engine/ActionFade.h"
#include "engine/ActionInstants.h"
#include "engine/Blink.h"
#include "engine/MotionStreak.h"
#include "engine/Random.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterItem.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

namespace {
// A larger sideways root step within one frame is taken for a jump of the pose and dropped.
constexpr float kMaxRootStepX = 200.f;

// The root's x that an animation alone gives at its own time: the setup x plus its translate keys, without
// the blend from the animation before it.
float ownRootX(const skeleton::TrackEntry& entry, const skeleton::BoneData& root) {
    for (const skeleton::BoneTimeline& tl : entry.getAnimation().bones) {
        if (tl.bone != root.index || tl.translate.empty()) continue;
        const std::vector<skeleton::BoneKey>& keys = tl.translate;
        const float t = entry.getAnimationTime();
        // Before the first key its value holds, as the last key's does after the end.
        if (t <= keys.front().time) return root.x + keys.front().a;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t > keys[i].time) continue;
            const skeleton::BoneKey& a = keys[i - 1];
            const float span = keys[i].time - a.time;
            // A stepped key holds its value until the next one, and a zero span would divide by
            // zero. Otherwise it is linear: keys of 10 at 0.2 s and 50 at 0.6 s give u = 0.25 at
            // 0.3 s, so 20 is added to the setup x.
            const float u = a.stepped || span <= 0.f ? 0.f : (t - a.time) / span;
            return root.x + a.a + (keys[i].a - a.a) * u;
        }
        return root.x + keys.back().a;
    }
    // An animation that does not move the root leaves it at its setup position.
    return root.x;
}
constexpr float kMaxRootSpeedY = 5000.f;
constexpr int kBlockedFrames = 30;
constexpr float kContactSlack = 20.f;
constexpr float kShadowMaxHeight = 200.f;
constexpr float kFeetApartFrom = 80.f;
// Item cooldown at or below this counts as run out, since the countdown may end slightly off zero.
constexpr float kItemCDReady = 0.0001f;
constexpr float kLowStaminaFarAway = 600.f;
constexpr float kMarkerBlink = 0.15f;
constexpr int kMarkerBlinkTag = 0x5a17;
constexpr float kBlinkTime = 1.5f;
constexpr int kBlinks = 5;
// The remainders 0 to 19 pass, which is 20 of 100.
constexpr int kSkinDropChance = 19; // r % 100 at most this
constexpr const char* kRecoverStaminaStep = "recoverStamina";
constexpr const char* kStaminaBackHint = "体力值已恢复，可以进攻";

bool isPerformingAttack(const SkillInfo* skill) {
    return skill && skill->type == MatchstickPlayer::SkillTypeAttack && skill->needPerform;
}
} // namespace

void MatchstickPlayer::update(float dt) {
    // The step may take the fighter out of its parent or replace it; it stays alive until the step ends.
    engine::RefGuard keepSelf(this);
    engine::Node::update(dt);

    // Removal asked for during an earlier step or callback is carried out here, before anything
    // else touches the fighter, and the step ends at once.
    if (needDismissRole) {
        needDismissRole = false;
        dismissRole();
        if (delegate) delegate->removeRole(this, false);
        return;
    }
    endHurtByTimeIfDue(dt);
    playPendingStateSkillIfDue(dt);
    // A true result means the delegate was asked to put another fighter in this one's place, so
    // the rest of the step must not run.
    if (replaceBrokenWeaponIfDue()) return;

    bool refreshPose = false;
    // In show mode cooldowns, stamina, combo and getting up stand still.
    if (!getShowMode()) refreshPose = stepTimers(dt);
    // stepDying stands first in the expression so that it runs even when a refresh is already due.
    refreshPose = stepDying(dt) || refreshPose;

    if (walkPaceLeft < walkPace) walkPaceLeft += dt;
    decisions.growTurnTimer(dt);
    if (isPerformingAttack(curSkillInfo.get()) && allAttacksDone) ++attackPhaseFrames;
    decisions.stepApproachDelay(dt);
    // An update by zero time applies an animation that was just started, so the bones hold its
    // pose before the root motion reads them.
    if (refreshPose && SpinePlayer) SpinePlayer->update(0.f);

    stepRootMotion(dt);
    // The steps below use the delegate, partly without testing it again, so a fighter without one
    // stops here.
    if (!delegate) return;

    placeShadow();
    // Runs after the fighter has been moved and before curTime advances, so hits are judged at the
    // new position with the skill time from the start of the frame.
    stepHitChecks();
    stepVelocity(dt);
    if (curSkillInfo) curSkillInfo->curTime += dt;
    updateMoveTracks(dt);
    stepWalkBackTimeout(dt);
    stepHpRegeneration(dt);
}

bool MatchstickPlayer::replaceBrokenWeaponIfDue() {
    // The swap waits until the queue is empty and the fighter is free to take a command. Until
    // then the flag stays set and is tried again on each step.
    if (!weaponJustBroke || !taskQueue.empty() || !canAcceptManualCommand()) return false;
    weaponJustBroke = false;
    PlayerInfo* p = GM::profile();
    std::string book = kFallbackBookId;
    if (isMainRole) {
        if (delegate) delegate->mainRoleWeaponBroken(skillBookId);
        if (p && !p->lastUsedQuanSkillBookId.empty()) book = p->lastUsedQuanSkillBookId;
    } else if (p && skillBook && p->getOneSkillBookWithConstId(skillBook->id)) {
        const std::string weapon = GM::jsonString(GM::jsonMember(skillBook->jsonData, "defaultWeaponItemId"));
        const std::string category = GM::jsonString(GM::jsonMember(skillBook->jsonData, "categoryId"));
        if (weapon.empty() || category == "boxing") book = skillBook->id;
    }
    if (!delegate) return false;
    MatchstickPlayer* replacement = delegate->changeRoleSkillBook(this, book, isMainRole);
    if (replacement) replacement->showReadySkillAnim();
    return true;
}

bool MatchstickPlayer::stepTimers(float dt) {
    onGround = checkIfisOnGround();

    const bool attacking = isPerformingAttack(curSkillInfo.get());
    // The cooldown pauses during an attack. When it runs out, the queued skill loses its
    // needPerform flag.
    if (getCDInterval() > 0.f && !attacking) {
        setCDInterval(std::max(getCDInterval() - dt, 0.f));
        if (getCDInterval() <= 0.f) setNextSkillInfoNeedPerform(false);
    }
    setWaitCD(getCDInterval() > 0.f);

    if (getGameItemCD() > 0.f) setGameItemCD(getGameItemCD() - dt);
    if (roleInfo && roleInfo->throwWeaponCD > 0.f)
        roleInfo->throwWeaponCD = std::max(roleInfo->throwWeaponCD - dt, 0.f);
    if (moveCDLeft > 0.f) moveCDLeft = std::max(moveCDLeft - dt, 0.f);

    decisions.stepDefence(dt);

    stepStamina(dt, attacking);
    // Balance refills without the delay that stamina has, capped at its maximum.
    balance = std::min(balance + balanceRegenRate * dt, maxBalance);

    // The combo lapses when comboTimer reaches the timeout; count and timer then start from zero
    // together.
    if (comboCount >= 1 && comboTimer < comboTimeout) {
        comboTimer += dt;
        if (comboTimer >= comboTimeout) {
            comboCount = 0;
            comboTimer = 0.f;
        }
    }

    for (auto& [id, skill] : skillsById) {
        if (!skill) continue;
        if (skill->cdTimeLeft > 0.f) skill->cdTimeLeft -= dt;
        if (skill->staminaFactorTime > 0.f) skill->staminaFactorTime -= dt;
        // Once the time is up, the cost factor and use count go back to their defaults. This also
        // holds for a skill whose timer was not running, so a factor set without a time lasts
        // until this check.
        if (skill->staminaFactorTime <= 0.f) {
            skill->staminaFactorTime = 0.f;
            skill->staminaFactor = 1.f;
            skill->useCount = 0;
        }
    }

    bool refreshPose = false;
    // A living fighter in this hurt state gets up when its delay is over. The caller then
    // refreshes the pose, as the animation has changed.
    if (curHP > 0.f && hurtState == 2) {
        if (getUpDelay > 0.f) getUpDelay -= dt;
        if (getUpDelay <= 0.f) {
            recoverFromHit(false);
            refreshPose = true;
        }
    }

    if (SpinePlayer) {
        if (skeleton::TrackEntry* entry = SpinePlayer->getCurrent(0)) {
            // The animation on track 0 carries a skill id as its name, so the action type follows
            // what is being shown.
            setActionType(GM::GameManager::sharedManager()->getSkillType(entry->getAnimationName()));
            if (getActionType() == 0 && getBusying() && !getWaitCD()) setBusying(false);
        }
    }
    return refreshPose;
}

void MatchstickPlayer::stepStamina(float dt, bool attacking) {
    BattleRoleInfo* role = roleInfo;
    if (!role) return;
    // Stamina refills outside attacks, and not before staminaRegTimer has reached the delay; the
    // timer is only advanced here, not reset.
    if (role->stamina < role->maxStamina && !attacking) {
        if (role->staminaRegTimer >= role->staminaRegDelay)
            role->stamina = std::min(role->stamina + role->staminaRegRate * dt, role->maxStamina);
        else
            role->staminaRegTimer += dt;
    }
    PlayerInfo* p = GM::profile();
    // Read once before the lesson is completed below, so the hint at the end of this method can
    // still appear in the same step.
    const bool recoveryLesson =
        isMainRole && p && !p->battleTutorialIsFinished() && p->curTutorialId == kRecoverStaminaStep;
    // The lesson lowers the maximum below the recovery threshold, so a full stamina ends it as well.
    if (recoveryLesson && (role->stamina > role->offensiveStateStartStamina + 3.f * role->staminaRegRate ||
                           role->stamina >= role->maxStamina)) {
        if (delegate)
            delegate->showHintText(GM::Local::localString("体力值已恢复，可以进攻"), engine::Vec2(0.f, 0.f));
        p->curTutorialOpFinished();
    }
    // Two thresholds keep the state from flickering. If it starts at 60 and ends at 20, a fighter
    // at 40 stays in whichever state it is in.
    if (staminaState == 2) {
        if (role->stamina > role->offensiveStateEndStamina) return;
        staminaState = 1;
        // Leaving the offensive state shows the exhaustion animation and marker only when stamina
        // is also below tiredStamina.
        if (role->stamina >= role->tiredStamina) return;
        MatchstickPlayer* target = curTarget;
        const bool far = target && std::fabs(target->getPositionX() - getPositionX()) > kLowStaminaFarAway;
        addSkillAnimOfSubType(far ? "lowStamina" : "lowStaminaShort", false, true);
        if (lowStaminaMarker) {
            // Stops an earlier blink first, so that repeated exhaustion does not stack actions on
            // the marker.
            lowStaminaMarker->stopActionByTag(kMarkerBlinkTag);
            lowStaminaMarker->setVisible(true);
            engine::Action* blink =
                lowStaminaMarker->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::FadeIn::create(kMarkerBlink), engine::FadeOut::create(kMarkerBlink))));
            blink->setTag(kMarkerBlinkTag);
        }
    } else if (role->stamina >= role->offensiveStateStartStamina) {
        staminaState = 2;
        if (lowStaminaMarker) {
            lowStaminaMarker->stopActionByTag(kMarkerBlinkTag);
            lowStaminaMarker->setVisible(false);
        }
        if (engine::Node* layer = recoveryLesson && delegate ? delegate->getBattleLayer() : nullptr) {
            const engine::Size size = layer->getContentSize();
            delegate->showHintText(kStaminaBackHint, engine::Vec2(size.width * 0.5f, size.height * 0.7f));
        }
    }
}

bool MatchstickPlayer::stepDying(float dt) {
    if (!getToBeDead()) return false;
    dyingTime += dt;
    // Death takes effect after dyingDuration. The flag is then cleared, so the part below runs
    // once per death.
    if (dyingTime < dyingDuration) return false;
    setDead(true);
    setToBeDead(false);
    // A skill that ends in a pose other than 0 leads straight to the death animation and the
    // report to the delegate. Otherwise a randomly chosen hurt reaction plays first, and true asks
    // for a pose refresh.
    if (curSkillInfo && curSkillInfo->poseWhenSkillEnd != 0) {
        showRoleDieAnimIfNeeded();
        if (delegate) delegate->playerDidDeaded(this);
        return false;
    }
    hurtAction((engine::Random::rand() & 1) ? "skill_0195" : "skill_0194");
    return true;
}

void MatchstickPlayer::stepRootMotion(float dt) {
    const float nodeScaleX = SpinePlayer ? SpinePlayer->getScaleX() : displayScale;
    const float nodeScaleY = SpinePlayer ? SpinePlayer->getScaleY() : displayScale;
    engine::Vec2 move;
    // The first step merely records the root, because there is no earlier pose to measure a
    // movement from.
    if (!rootFollowStarted) {
        rootFollowStarted = true;
        // The root starts where the skeleton's first pose holds it (the rest point of the original art,
        // (18, 109.2 / scale), would make a fighter of our skeleton jump on its second frame).
        const engine::Vec2 root = rootBoneInfo && rootBoneInfo->bone ? getRoleRootPos() : engine::Vec2();
        lastRootX = root.x;
        lastRootY = root.y;
        if (!basePosTaken) {
            basePosTaken = true;
            // basePos leaves out the depth offset, which is added back whenever the node is
            // placed.
            basePos = getPosition() - engine::Vec2(0.f, GM::GameManager::getDeltaYFromDeltaZ(depthZ));
        }
    } else if (rootBoneInfo && rootBoneInfo->bone) {
        const engine::Vec2 root = getRoleRootPos();
        float dx = root.x - lastRootX;
        // While it strikes, the fighter follows its attack's own root motion, not the drawn root: when a walk
        // or a run gives way to the attack the drawn root blends back over the mix, and following that walked
        // the fighter back by the part of a cycle it had made, so a blow begun in reach struck from beyond it.
        const bool striking = curSkillInfo && (curSkillInfo->type == 1 || curSkillInfo->type == 4);
        skeleton::TrackEntry* entry = SpinePlayer ? SpinePlayer->getCurrent(0) : nullptr;
        // Forgetting the animation makes the next strike start from its own first pose, even if it
        // is the same one.
        if (!striking) rootMotionAnimation = nullptr;
        if (entry && striking) {
            const float own =
                ownRootX(*entry, rootBoneInfo->bone->getData()) * (SpinePlayer->getFlipX() ? -1.f : 1.f);
            // A new attack (another animation, or the same one started again) starts from its own first pose.
            if (rootMotionAnimation != &entry->getAnimation() || entry->getTrackTime() < rootMotionTime) {
                rootMotionAnimation = &entry->getAnimation();
                lastOwnRootX = own;
            }
            rootMotionTime = entry->getTrackTime();
            dx = own - lastOwnRootX;
            lastOwnRootX = own;
        }
        float dy = root.y - lastRootY;
        // While the filter is on, a vertical root speed above the limit is ignored: at 0.02 s per
        // frame that is a step of more than 100. With the once flag set, the filter ends at the
        // first frame below the limit.
        if (rootJumpFilter) {
            if (dt > 0.f && std::fabs(dy / dt) > kMaxRootSpeedY)
                dy = 0.f;
            else if (rootJumpFilterOnce)
                rootJumpFilter = rootJumpFilterOnce = false;
        }
        // Stored even when the step was dropped, so a skipped jump is not made up on the next
        // frame.
        lastRootX = root.x;
        lastRootY = root.y;
        move.x = followRootX && std::fabs(dx) <= kMaxRootStepX ? dx * nodeScaleX : 0.f;
        move.y = followRootY ? dy * nodeScaleY : 0.f;
        // Landed a floor higher: the root blending back from the jump's raised end is not a move down.
        if (rootHeightHeldFor > 0.f) {
            rootHeightHeldFor -= dt;
            move.y = 0.f;
        }
    }
    basePos += move;
    // The push below reads bodyHalfWidth and bodyHeight, so both must match this frame's pose.
    refreshBodyBox();
    // The counter falls only while the side is blocked. Without new contact the side opens again
    // on the 30th step.
    if (!rightRunAllowed && --rightBlockedFrames <= 0) rightRunAllowed = true;
    if (!leftRunAllowed && --leftBlockedFrames <= 0) leftRunAllowed = true;
    // May take back part of the movement in both basePos and move, so it has to run before the
    // node is placed and frameDisplacement is stored.
    pushApartFromTarget(move);

    const float depthOffset = GM::GameManager::getDeltaYFromDeltaZ(depthZ);
    if (getShowMode())
        setPositionY(basePos.y + depthOffset);
    else
        setPosition(basePos.x, basePos.y + depthOffset);
    frameDisplacement = move;
}

void MatchstickPlayer::refreshBodyBox() {
    BoneInfo* head = headBoneInfo;
    BoneInfo* foot = leftFootBoneInfo;
    BoneInfo* foot1 = rightFootBoneInfo;
    // With a bone missing, the last measured box stays in use.
    if (!head || !foot || !foot1) return;
    const engine::Vec2 h = head->getWorldPosition();
    const engine::Vec2 f = foot->getWorldPosition();
    const engine::Vec2 f1 = foot1->getWorldPosition();
    // The larger head-to-foot distance counts, so a raised or stretched leg does not shrink the
    // box.
    bodyHeight = std::max(std::fabs(f.y - h.y), std::fabs(f1.y - h.y));
    bodyHalfWidth = std::max(std::fabs(f.x - h.x), std::fabs(f1.x - h.x));
}

bool MatchstickPlayer::shouldCheckCollision() const {
    return curHP > 0.f && !collisionIgnored && actState != MotionBackflip;
}

float MatchstickPlayer::getCollisionReach() const {
    // The push's own radius of this frame; the poses keep the fighter's stored radius for their own use.
    float radius = baseBodyRadius;
    // Later cases override earlier ones, so an attack's half radius wins over running. The
    // measured half width is the floor: base 60 in an attack gives 30, but a half width of 45
    // makes the reach 45.
    if (Goding) radius = baseBodyRadius * 0.8f;
    if (actState == MotionRun) radius = baseBodyRadius * 0.7f;
    if (attackPhaseActive) radius = baseBodyRadius * 0.5f;
    return std::max(radius * hitTest.getRadiusFactor(), bodyHalfWidth);
}

void MatchstickPlayer::pushApartFromTarget(engine::Vec2& move) {
    touching = false;
    MatchstickPlayer* target = curTarget;
    if (!delegate || !shouldCheckCollision() || !target) return;
    if (target->curHP > 0.f) {
        if (target->collisionIgnored || target->getActState() == MotionBackflip) return;
    } else {
        // A fallen target still blocks during an attack phase or once the battle has a result of 1
        // or 2; otherwise the fighter walks through it.
        BattleLevelInfo* fought = currentBattleLevel();
        const bool decided = fought && (fought->battleResult == 1 || fought->battleResult == 2);
        if (!attackPhaseActive && !decided) return;
    }
    const float contact = getCollisionReach() + target->getCollisionReach() - kContactSlack;
    const float distance = std::fabs(target->getPositionX() - basePos.x);
    const float height =
        std::fabs(target->getPositionY() - (basePos.y + GM::GameManager::getDeltaYFromDeltaZ(depthZ)));
    // Fighters far enough apart in height, such as one jumping over the other, do not push.
    if (distance >= contact || height >= (bodyHeight + target->bodyHeight) / 2.f) return;
    float overlap = contact - distance;
    // If the target has not registered contact itself, half is left for its own step. With contact
    // 100 and distance 80, this fighter gives back up to 10, and up to 20 if the target is already
    // touching.
    if (!target->touching) overlap /= 2.f;
    overlap = std::max(overlap, 0.f);
    touching = true;
    const bool targetOnRight = target->getPositionX() > basePos.x;
    if (targetOnRight) {
        if (move.x > 0.f) {
            // At most this frame's own advance is taken back, so contact stops a fighter but does
            // not shove it backwards.
            const float back = std::min(move.x, overlap);
            basePos.x -= back;
            move.x -= back;
        }
        rightRunAllowed = false;
        rightBlockedFrames = kBlockedFrames;
    } else {
        if (move.x < 0.f) {
            const float back = std::min(-move.x, overlap);
            basePos.x += back;
            move.x += back;
        }
        leftRunAllowed = false;
        leftBlockedFrames = kBlockedFrames;
    }
    // Running into the target ends the run, or the run animation would go on against it.
    if (actState == MotionRun) {
        setActState(MotionReady);
        showReadySkillAnim();
    }
}

void MatchstickPlayer::placeShadow() {
    engine::Sprite* shadow = getShadowPic();
    if (!shadow) return;
    shadow->setVisible(shadowVisible);
    // Ground by preference: the one the fighter stands on, the battle's main floor, then the
    // stored groundY.
    const GroundInfo* ground =
        curGround ? curGround.get() : (delegate ? delegate->getGroundInfo("floor1") : nullptr);
    const float groundHeight = ground ? ground->rect.origin.y : groundY;
    const float y = groundHeight + GM::GameManager::getDeltaYFromDeltaZ(depthZ);
    shadow->setPosition(getPositionX(), y);
    if (indicator) indicator->setPositionX(getPositionX());
    // Height shrinks the shadow from full size to half at 200 and above; at 100 the factor is
    // 0.75.
    const float h = std::clamp(getPositionY() - y, 0.f, kShadowMaxHeight);
    const float f = 1.f - h / 400.f;
    if (bodyHalfWidth > kFeetApartFrom) {
        shadow->setScaleY(f);
        // A wide stance stretches the shadow sideways, at most to double: a half width of 170
        // gives 1.5, and 260 reaches the cap.
        shadow->setScaleX(f * std::min(2.f, std::max(1.f, (bodyHalfWidth - kFeetApartFrom) / 180.f + 1.f)));
    } else {
        shadow->setScale(f);
    }
}

void MatchstickPlayer::stepHitChecks() {
    if (hitWindowOpen && !delegate->ignoreAttackAction()) {
        if (getGameItemCD() <= kItemCDReady)
            for (FighterItem* item : delegate->getNearbyGameItems(this))
                checkHitWithGameItem(item);
        // A computer-run fighter other than the main role can strike just its current target,
        // while the others test every nearby fighter.
        if (getisCPU() && !isMainRole) {
            if (MatchstickPlayer* target = curTarget) attackCheckSuccess(target);
        } else {
            for (MatchstickPlayer* other : delegate->getNearbyPlayers(this))
                attackCheckSuccess(other);
        }
        // An open attack window excludes the body slam below.
        return;
    }
    // The slam needs a fighter that is reacting to a hit and off the ground.
    if (!getHurting() || onGround) return;
    // A body flying from a blow smashes the props it passes and slams its neighbours.
    if (getGameItemCD() < kItemCDReady) {
        for (FighterItem* item : delegate->getNearbyGameItems(this)) {
            // Props held or attached elsewhere are passed over, as are weapons and those marked to
            // ignore hits.
            if (!item->needCheck || item->holdingBone || item->getAttachedItem()) continue;
            if (item->category == "weapon" || item->ignoreHitCheck) continue;
            checkSmashGameItem(item);
        }
    }
    checkSmashOtherRoles();
}

void MatchstickPlayer::stepVelocity(float dt) {
    const engine::Vec2 position = getPosition();
    // The first sample has no earlier position to compare with, and a zero dt would divide by
    // zero.
    if (velocitySampled && dt > 0.f) {
        // Each frame mixes in a fifth of the new speed, which smooths out jitter. From rest, 5
        // units in 0.02 s is a speed of 250 and yields 50, then 90 on the next equal frame.
        velocityX = 0.8f * velocityX + 0.2f * (position.x - lastPosX) / dt;
        velocityY = 0.8f * velocityY + 0.2f * (position.y - lastPosY) / dt;
        // The value feeds into its own next estimate, so a NaN would stay for good if it were not
        // cleared.
        if (std::isnan(velocityX)) velocityX = 0.f;
        if (std::isnan(velocityY)) velocityY = 0.f;
    }
    velocitySampled = true;
    lastPosX = position.x;
    lastPosY = position.y;
}

void MatchstickPlayer::updateMoveTracks(float) {
    const bool show = isPerformingAttack(curSkillInfo.get());
    for (auto& [name, track] : moveTracks) {
        if (!track) continue;
        auto it = bonesByName.find(name);
        if (it == bonesByName.end() || !it->second) continue;
        track->setVisible(show);
        // Placed on the bone while hidden too, so a trail that reappears starts at the bone and
        // not where it was last shown.
        track->setPosition(it->second->getWorldPosition());
    }
}

void MatchstickPlayer::stepWalkBackTimeout(float dt) {
    if (actState != MotionWalkBack || !taskQueue.empty()) return;
    // Under manual control the player decides how long to walk back; the limit applies there only
    // if a gesture began the walk.
    if (isMainRole && GM::AtkMode == GM::HandleModeManual && !walkBackByGesture) return;
    readyPoseTime += dt;
    if (readyPoseTime <= readyPoseTimeLimit) return;
    readyPoseTime = 0.f;
    setNextSkillInfoNeedPerform(false);
    stopRoleAllActions();
    showReadySkillAnim();
    setActState(MotionReady);
}

void MatchstickPlayer::stepHpRegeneration(float dt) {
    if (curHP > 0.f && hpRegenPerSecond > 0.f && curHP < getMaxHP()) {
        // Capped at the maximum, where the condition above ends the regeneration.
        setCurHP(std::min(curHP + hpRegenPerSecond * dt, getMaxHP()));
        if (!hpRegenMarker) return;
        hpRegenMarkerTimer -= dt;
        if (hpRegenMarkerTimer > 0.f) return;
        const bool shown = !hpRegenMarker->isVisible();
        hpRegenMarker->setVisible(shown);
        // The marker blinks by swapping its visibility each time the timer runs out, with separate
        // lengths for the shown and hidden parts.
        hpRegenMarkerTimer = shown ? hpRegenMarkerShown : hpRegenMarkerHidden;
        return;
    }
    if (hpRegenMarker) hpRegenMarker->setVisible(false);
    // Starts the next regeneration with a hidden interval.
    hpRegenMarkerTimer = hpRegenMarkerHidden;
}

// ---- Removal and drops -------------------------------------------------------------------------------------

void MatchstickPlayer::setNeedDismissRole() {
    // Only raises a flag, so it can be called from an action's callback; update does the removal
    // on its next step.
    needDismissRole = true;
}

void MatchstickPlayer::dismissRole() {
    if (FighterItem* item = heldItem) {
        // Holds the item while it leaves its parent, which may drop the last other reference to
        // it.
        engine::RefGuard keep(item);
        item->removeFromParent();
        heldItem = nullptr;
    }
    if (engine::Sprite* shadow = getShadowPic()) {
        shadow->removeFromParent();
        setShadowPic(nullptr);
    }
    if (indicator) indicator->removeFromParent();
    // Comes last because the parent may hold the final reference; in update, keepSelf keeps the
    // fighter alive through this call.
    removeFromParent();
}

void MatchstickPlayer::dropCarriedExp() {
    PlayerInfo* player = GM::profile();
    if (!roleInfo || !player) return;
    const int amount = static_cast<int>(roleInfo->getPossibleDropExpAmount());
    // The animation is shown on the main role if there is one; the profile gets the experience
    // either way.
    if (delegate)
        if (MatchstickPlayer* main = delegate->getMainRole())
            main->showAddExpAnim(static_cast<float>(amount));
    player->addExp(amount);
}

void MatchstickPlayer::blinkDismiss() {
    PlayerInfo* player = GM::profile();
    // Gold is paid before the keepBody check, so a fighter whose body stays behind still yields
    // it.
    if (getisCPU() && !isMainRole && roleInfo && player) {
        const int gold = roleInfo->getPossibleDropGoldAmount();
        player->addGold(gold);
        if (delegate) delegate->soldierTreasure(getPosition(), gold, false);
    }
    if (keepBody) return;
    setActState(MotionBlinkOut);
    runAction(
        engine::Sequence::create(engine::Blink::create(kBlinkTime, kBlinks), engine::CallFunc::create([this] {
                                     // A blink can end on a hidden frame, so visibility is
                                     // restored first. The drops come before the dismissal because
                                     // they still need the fighter's position and equipment.
                                     setVisible(true);
                                     dropEquippedItems();
                                     setNeedDismissRole();
                                 })));
}

void MatchstickPlayer::dropEquippedItems() {
    if (isMainRole) return;
    bool book = false, skin = false, weapon = false;
    if (getisBoss()) {
        if (dropEquipment) {
            book = dropEquippedSkillBook();
            // The argument tells the skin drop whether the book drop failed.
            if (engine::Random::rand() % 100 <= kSkinDropChance) skin = dropEquippedSkin(!book);
            if (delegate) {
                delegate->setCameraBlend(getPositionX(), 0.3f);
                delegate->setCameraCenterType(CameraCenterBlendStoredX);
            }
            // Set once a boss has gone through its drops, even if none of them yielded anything.
            if (BattleLevelInfo* fought = currentBattleLevel()) fought->hasDroppedEquippedItems = true;
        }
    } else {
        weapon = dropEquippedWeapon();
    }
    // Reached for every fighter but the main role, with all three flags false when nothing
    // dropped, so the delegate hears of each such end.
    if (delegate) delegate->stopWinSlowlyAction(book, skin, weapon);
}
