// A skill's timeline: each skeleton event of the skill's track handles the next entry of the skill's event
// list. The entries open and close attack windows, raise and drop guards and dodges on body parts, throw and
// pick up items, play sounds, pause the fighter, lock its facing and switch off its body collision.
#include <cstdlib>

#include "core/GameGlobals.h"
#include "core/SoundManager.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"
#include "skeleton/SkeletonNode.h"

using namespace fighter_rules;

namespace {

constexpr const char* kMissSound = "sound_0023";
constexpr float kEventPause = 3.f;
constexpr float kThrowThreatRange = 400.f;
// Share of a grab's stamina cost given back when the grab strikes nobody.
constexpr float kGrabRefund = 0.8f;

// The parts a list of part names names; names that map to no part are skipped.
template <class F> void forEachPart(const std::vector<std::string>& names, F&& fn) {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    for (const std::string& name : names) {
        const int part = manager->getHitPartWithString(name);
        // Part 0 is the lookup's answer for an unknown name.
        if (part != 0) fn(static_cast<MatchstickPlayer::HitPart>(part));
    }
}

} // namespace

// The skeleton event itself is not read: entries are matched purely by count, so the track must
// fire its events in the order of the list. With lastEventIndex at 1, the next call handles entry
// 2 whatever the event is.
void MatchstickPlayer::respondCallback(const skeleton::Event&, std::string skillId) {
    if (curEventInfos.empty()) return;
    // A book change can dismiss this fighter in the middle of its own event.
    engine::RefGuard alive(this);
    // Copied before the index moves on, because the atkEnd branch decides on a miss by what the
    // entry just before it demanded.
    bool previousMustHit = false;
    std::string previousFallback;
    if (lastEventIndex >= 0 && lastEventIndex < eventCount) {
        if (const auto& previous = curEventInfos[lastEventIndex]) {
            previousMustHit = previous->mustHitForContinue;
            previousFallback = previous->skillToDoWhenNotHit;
        }
    }
    processedSkillId = skillId;
    ++lastEventIndex;
    // Events beyond the end of the list are ignored, although the skill id and the index have been
    // updated by then.
    if (lastEventIndex >= eventCount) return;
    // The copied pointer keeps the entry, and the name referenced below, alive through the whole
    // branch, even if starting another skill replaces the list.
    const std::shared_ptr<EventInfo> keep = curEventInfos[lastEventIndex];
    EventInfo* event = keep.get();
    if (!event) return;
    const std::string& name = event->name;

    // Does nothing when the fighter is already in the ready state, so the ready animation is not
    // restarted.
    auto backToReady = [this] {
        if (getActState() != MotionReady) {
            stopRoleAllActions();
            showReadySkillAnim();
            setActState(MotionReady);
            setNextSkillInfoNeedPerform(false);
        }
    };

    if (name == "opEnd") {
        // Applies to the player's fighter in manual mode only, and not while the tutorial holds
        // it; otherwise the animation simply plays on.
        if (isMainRole && GM::AtkMode == GM::HandleModeManual && !tutorialHold) {
            // One stored input pays for one continuation: with 2 stored, this event leaves 1 and
            // the track goes on into the next blow. With none left, the combo ends and the fighter
            // moves to a get-ready skill, or straight to the ready state if there is no candidate.
            if (pendingComboInputs >= 1) {
                --pendingComboInputs;
            } else {
                needCheckOpForCombo = false;
                hurtState = 3;
                if (SkillInfo* ready = getCandidateSkillInfoForGetReady()) {
                    prepareToUseSkill(ready->name, nullptr, true);
                    setActState(MotionExecutingSkill);
                    executeAction(false);
                } else {
                    backToReady();
                }
            }
        }
    } else if (name == "atkEnd") {
        // True for the last attack of the skill only: with three atkStart entries that is index 2.
        // Earlier atkEnd events close their own window but leave the attack phase running.
        if (curAttackIndex == atkStartCount - 1) {
            BattleLevelInfo* fought = currentBattleLevel();
            // The training log is closed only by the fighter it belongs to.
            if (fought && fought->skillTrainLog.selfRoleId == uniqueId) endSkillTrainLoggingIfNeeded(true);
            attackPhaseActive = false;
            allAttacksDone = true;
            needCheckOpForCombo = false;
        }
        // Saved before being overwritten, since the grab flag belongs to the event that was
        // current during the attack and not to this closing one.
        const EventInfo* before = curEvent;
        curEvent = event;
        // The struck record is cleared at each atkStart, so this asks about the blow just ended
        // and not about the whole skill.
        if (previousMustHit && hitTest.noneStruck()) {
            // A grab that cost 10 stamina and struck nobody gives back 8.
            if (before && before->isGrab && roleInfo)
                roleInfo->stamina += kGrabRefund * curSkillInfo->getStaminaCost();
            collisionIgnored = false;
            // A miss leads into the fallback skill if one is named; otherwise the fighter returns
            // to ready and the delegate is told that the round is over.
            if (!previousFallback.empty()) {
                prepareToUseSkill(previousFallback, nullptr, true);
            } else {
                backToReady();
                if (delegate) delegate->currentRoundCompleted(this, 2);
            }
        }
        hitWindowOpen = false;
    } else if (name == "defEnd") {
        curEvent = event;
        defendingByEvent = false;
        // The loop runs over a copy because endDefendingOfPart writes to the member map. It lowers
        // every guard still up, whichever parts this entry lists, whereas dodgeEnd ends only the
        // parts of its own entry.
        const std::map<int, int> parts = defendingParts;
        for (const auto& [part, state] : parts)
            if (state != 0) endDefendingOfPart(static_cast<HitPart>(part));
        defendingParts.clear();
    } else if (name == "atkStart") {
        attackPhaseActive = true;
        ++curAttackIndex;
        // Each blow starts with empty records. Without this, somebody struck by the first blow
        // would make a missed second one look like a hit.
        hitTest.clearStruck();
        hitItems.clear();
        attackingBones.clear();
        curEvent = event;
        for (const std::string& bone : event->atkSkels) {
            if (BoneInfo* info = getOneBoneInfoWithName(bone)) {
                // Forgets where the bone was before the window, so that old movement is not taken
                // for part of this blow.
                info->hasLastPosition = false;
                attackingBones.push_back(info);
            }
        }
        forEachPart(event->usedParts, [&](HitPart part) { startAttackingOfPart(part, event); });
        // An attack without a target is aimed at no bones: those of an earlier target may be gone.
        targetBones.clear();
        // The bones gathered below belong to this fighter, so their owner is recorded along with
        // them.
        targetBonesOwner = curTarget;
        if (curTarget) {
            for (const std::string& bone : event->targetSkels)
                if (BoneInfo* info = curTarget->getOneBoneForCheckWithName(bone)) targetBones.push_back(info);
            forEachPart(event->targetParts, [&](HitPart part) { setTargetBoneOfPart(part, event); });
        }
        // Opened only after the attacking and target bones are in place.
        hitWindowOpen = true;
        silentAttack = event->isSilentAtk;
    } else if (name == "defStart") {
        curEvent = event;
        defendingByEvent = true;
        forEachPart(event->defParts, [&](HitPart part) { startDefendingOfPart(part, event); });
    } else if (name == "dodgeEnd") {
        dodgingByEvent = false;
        curEvent = event;
        forEachPart(event->defParts, [&](HitPart part) { endDodgingOfPart(part); });
    } else if (name == "throwEnd") {
        curEvent = event;
        // With empty hands the event makes no sound and throws nothing.
        if (heldItem) {
            SoundManager::sharedManager()->playEventEffectWithFileName("throwItem.wav");
            throwItemInHand();
        }
    } else if (name == "playSound") {
        // The miss sound is for a blow that struck nobody.
        if (!muteEventSounds && !performing && (event->soundName != kMissSound || hitTest.noneStruck()))
            playEventSound(event->soundName);
    } else if (name == "pauseTime") {
        if (isMainRole) pauseForTime(kEventPause);
    } else if (name == "dodgeStart") {
        dodgingByEvent = true;
        curEvent = event;
        // Slow motion needs both a skill made for dodging thrown weapons and a reported threat
        // within the range; an ordinary dodge runs at normal speed.
        if (delegate && curSkillInfo->isOfSubType("dodgeThrowingWeapon") &&
            delegate->checkIfThereIsThrowingWeaponThreat(this, kThrowThreatRange) != 0.f) {
            std::function<void()> none = [] {};
            delegate->beginSlowMotion(true, 1.f, 0.05f, 0.2f, 1.f, 1.f, none);
        }
        forEachPart(event->defParts, [&](HitPart part) { startDodgingOfPart(part, event); });
    } else if (name == "throwStart") {
        curEvent = event;
    } else if (name == "pickUpItem") {
        curEvent = event;
        // The running skill is closed first, because the pick-up can change the skill book and
        // start another skill at once.
        curSkillFinished();
        // Nothing to pick up when the item went meanwhile.
        if (targetItem) pickUpAndUseOneWeaponIfPossible(targetItem);
    } else if (name == "canSkipAnim") {
        canSkipAnim = true;
    } else if (name == "changePoseState") {
        const int pose = GM::GameManager::sharedManager()->getPoseStateWithString(event->customData);
        // A known pose name wins, and -1 marks an unknown one, whose text is then read as a
        // number: "2" gives 2, and text that does not begin with a number gives 0.
        poseState = pose != -1 ? pose : std::atoi(event->customData.c_str());
    } else if (name == "keepDirectionEnd") {
        keepDirection = false;
    } else if (name == "ignoreCollisionEnd") {
        collisionIgnored = false;
    } else if (name == "keepDirectionStart") {
        keepDirection = true;
    } else if (name == "showWeaponTrackEnd") {
        setTrackVisible(false);
    } else if (name == "ignoreCollisionStart") {
        collisionIgnored = true;
    } else if (name == "showWeaponTrackStart") {
        setTrackVisible(true);
    }
}

// ---- Bones of a part
// ---------------------------------------------------------------------------------------

void MatchstickPlayer::startAttackingOfPart(HitPart part, EventInfo*) {
    auto it = bonesByPart.find(part);
    if (it == bonesByPart.end()) return;
    for (BoneInfo* bone : it->second) {
        // As with bones named singly, the position from before the window is dropped. A part for
        // which this fighter has no bones adds nothing.
        bone->hasLastPosition = false;
        attackingBones.push_back(bone);
    }
}

void MatchstickPlayer::setTargetBoneOfPart(HitPart part, EventInfo*) {
    if (!curTarget) return;
    auto it = curTarget->bonesByPart.find(part);
    if (it == curTarget->bonesByPart.end()) return;
    // These pointers lead into the target's own bones, which is why the list is rebuilt at every
    // atkStart and not kept across targets.
    targetBones.insert(targetBones.end(), it->second.begin(), it->second.end());
}

void MatchstickPlayer::startDefendingOfPart(HitPart part, EventInfo* event) {
    auto it = bonesByPart.find(part);
    if (it == bonesByPart.end()) return;
    defendingParts[part] = 1;
    for (BoneInfo* bone : it->second) {
        bone->guardValue = event ? event->defense : 0.f;
        bone->guarding = true;
        // A guarding bone can be struck even if it normally cannot, so that the guard can meet the
        // blow. endDefendingOfPart restores the bone's default.
        bone->hittable = true;
    }
}

void MatchstickPlayer::endDefendingOfPart(HitPart part) {
    auto it = bonesByPart.find(part);
    if (it == bonesByPart.end()) return;
    // The entry stays in the map with state 0, so readers must test the state and not merely
    // whether the part is present.
    defendingParts[part] = 0;
    for (BoneInfo* bone : it->second) {
        bone->guardValue = 0.f;
        bone->guarding = false;
        bone->hittable = bone->defaultHittable;
    }
}

void MatchstickPlayer::startDodgingOfPart(HitPart part, EventInfo* event) {
    auto it = bonesByPart.find(part);
    if (it == bonesByPart.end()) return;
    dodgingParts[part] = 1;
    for (BoneInfo* bone : it->second) {
        // Unlike a guard, a dodge leaves the hittable flag alone. Without an event the value is 0,
        // yet the bones are still marked as dodging.
        bone->dodgeValue = event ? event->dodge : 0.f;
        bone->dodging = true;
    }
}

void MatchstickPlayer::endDodgingOfPart(HitPart part) {
    auto it = bonesByPart.find(part);
    if (it == bonesByPart.end()) return;
    dodgingParts[part] = 0;
    for (BoneInfo* bone : it->second) {
        bone->dodgeValue = 0.f;
        bone->dodging = false;
    }
}

void MatchstickPlayer::playEventSound(const std::string& soundId) {
    eventSoundId = SoundManager::sharedManager()->playEventEffect(soundId);
}

// ---- Throwing, finishing, picking up ------------------------------------------------------------------

void MatchstickPlayer::throwItemInHand() {
    // From a count of 2 upwards the volley routine takes over completely, and the flee check below
    // is not reached from here. A count of 0 or 1 means a single throw.
    if (throwCount >= 2) {
        throwItemInHandMultiTimes(throwCount);
        return;
    }
    FighterItem* item = heldItem;
    if (!item) return;
    // The item leaves at its own line speed (with a random rise), as each throw of a volley does.
    launchItemInHand(item, 0.f);
    // Looked at after the launch: a fighter with no throwing weapons left runs away if its record
    // says so.
    if (roleInfo && roleInfo->throwingWeaponNum <= 0 && roleInfo->fleeAfterThrowWeapon) fleeFromBattle();
}

void MatchstickPlayer::curSkillFinished() {
    collisionIgnored = false;
    attackOverpowered = false;
    curSkillInfo->setFinished(true);
    curSkillInfo->needPerform = false;
    curSkillInfo->isCounter = false;
    curSkillInfo->runFlag = false;
    if (curSkillInfo->finishCallback) {
        // The callback is moved out and the member cleared before the call. It therefore runs
        // once, and a new callback set from inside it is not wiped afterwards.
        std::function<void()> once = std::move(curSkillInfo->finishCallback);
        curSkillInfo->finishCallback = nullptr;
        once();
    }
    hitTest.clearStruck();
    setTrackVisible(false);
    checkTutorialStepOfFinishedSkill(*curSkillInfo);
}

// A finished skill of the player's fighter may end the tutorial step that asked for it.
void MatchstickPlayer::checkTutorialStepOfFinishedSkill(const SkillInfo& skill) {
    PlayerInfo* p = GM::profile();
    if (!isMainRole || !p || p->battleTutorialIsFinished()) return;
    static const char* const attackSteps[] = {"hitLeg",         "hitHead",         "hitBody",
                                              "comboAttack",    "slideToAttack",   "clickToAttack",
                                              "longDistAttack", "shortDistAttack", "useItemForAttack"};
    const std::string& step = p->curTutorialId;
    bool finished = false;
    // Any skill of type 1 ends any of the listed attack steps, whichever one is current. The dodge
    // and counter steps are looked at only for skills of other types.
    if (skill.type == 1) {
        for (const char* name : attackSteps)
            finished = finished || step == name;
    } else if (step == "dodgeThrowingWeapon") {
        finished = skill.isOfSubType("dodgeThrowingWeapon");
    } else if (step == "useCounterSkill") {
        finished = skill.type == 4;
    }
    if (finished) p->curTutorialFinished();
}

// Returns true only when the player's fighter really changed its book and took the weapon. Other
// outcomes with an item still hide it but return false.
bool MatchstickPlayer::pickUpAndUseOneWeaponIfPossible(FighterItem* item) {
    if (!item) return false;
    bool used = false;
    std::string bookId = item->equipRequiredSkillBookConstId;
    if (!bookId.empty()) {
        // The book the item's record asks for, when the player owns it, is the one to fight with.
        const std::string recordBook = item->itemInfo ? item->itemInfo->equipRequiredSkillBookConstId : "";
        if (!recordBook.empty() && GM::profile() && GM::profile()->hasOwnedSkillbook(recordBook))
            bookId = recordBook;
        if (isMainRole && delegate) {
            // The fighter handed back may be a different object from this one, so the weapon,
            // colour and follow-up skill all go to the returned role.
            MatchstickPlayer* role = delegate->changeRoleSkillBook(this, bookId, true);
            if (role) {
                // The old weapon leaves the scene before its pointer is replaced. The comparison
                // prevents an item that is already equipped from being removed and then equipped
                // again.
                if (role->equippedWeapon && role->equippedWeapon != item)
                    role->equippedWeapon->removeFromParent();
                role->equippedWeapon = item;
                role->setColorAccordingToTeamId();
                // The way the weapon was picked up names the move that brings it into play at once.
                if (!item->pickMode.empty())
                    if (SkillInfo* use = role->getOneRandomSkillInfoWithSubType(item->pickMode, false, -1)) {
                        role->addOneDoSkillTask(use->name);
                        // Running the queue with zero time starts the skill within this call
                        // instead of waiting for the next frame.
                        role->doTaskIfNeeded(0.f);
                    }
                used = true;
            }
        }
    }
    // Hidden on every path, the empty-book one included: the item has been taken off the floor.
    item->setVisible(false);
    return used;
}

SkillInfo* MatchstickPlayer::getCandidateSkillInfoForGetReady() {
    SkillInfo* best = nullptr;
    for (SkillInfo* skill : getReadySkillInfos) {
        if (!skill) continue;
        // The score has to be written before the comparison, which works on the skills themselves;
        // any earlier score is overwritten. An empty list gives null, which the opEnd branch
        // answers by going straight to ready.
        skill->selectScore = getSkelAnimDiffScore(skill, 10);
        if (!best || skillSelectScoreComp(skill, best)) best = skill;
    }
    return best;
}

void MatchstickPlayer::addOneSkillUsageInfo() {
    // Only an exchange with an opponent is worth a record: a position of 0 would bias the prefer scores.
    if (!curTarget || !skillBook) return;
    auto record = std::make_unique<SkillUsageInfo>();
    // The record names the upcoming skill and not the current one, so nextSkillInfo must be set by
    // the time of the call.
    record->selfSkillId = nextSkillInfo->name;
    float dx = curTarget->getPositionX() - getPositionX();
    // Mirrored so that positive means in front: a fighter at 500 facing left with its target at
    // 400 records 100, not -100.
    if (getdirection() == DirectionLeft) dx = -dx;
    record->enemyRelativePosX = dx;
    skillBook->addOneSkillUsageInfo(std::move(record));
}
