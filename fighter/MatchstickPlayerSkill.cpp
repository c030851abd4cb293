// How a skill becomes the fighter's next skill, how it is executed and finished, what starting any skill
// animation resets, and the poses and shows built on these (ready pose, entrance, greeting, perform shows,
// timed freezes of one fighter, the tutorial's hit-position marker).
#include <algorithm>
#include <utility>

#include "core/GameGlobals.h"
#include "core/Local.h"
#include "engine/ActionInstants.h"
#include "engine/ActionScale.h"
#include "engine/DelayTime.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/RoleTask.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"
#include "skeleton/SkeletonNode.h"

using namespace fighter_rules;

namespace {

constexpr const char* kReadySkill = "readySkill";
constexpr float kRepeatPenaltyWindow = 5.f;
constexpr double kRepeatPenaltyBase = 1.3;
constexpr double kRepeatPenaltyStep = 0.1;
constexpr float kGetUpDelay = 0.2f;
constexpr float kDefaultPause = 3.f;
constexpr float kHintPulseScale = 1.5f;
constexpr float kHintPulseTime = 0.5f;

} // namespace

// ---- Choosing and executing ------------------------------------------------------------------------------

SkillInfo* MatchstickPlayer::prepareToUseSkill(const std::string& skillId, MatchstickPlayer* target,
                                               bool flag) {
    // Fills the next slot in place and plays nothing; executeAction starts it. The returned
    // pointer is the slot itself, which the next call overwrites and which becomes the current
    // slot once the skill starts, so it should not be kept as a handle on this one choice. The
    // target may be null.
    chosenSkillId = skillId;
    setSkillName(skillId);
    setSkillInfoWithSkillName(nextSkillInfo.get(), skillId);
    nextSkillInfo->needPerform = true;
    nextSkillInfo->preparedWith = flag;
    nextSkillInfo->target = target;
    nextSkillInfo->isCounter = decisions.isCounterNext();
    if (isMainRole && nextSkillInfo->type == SkillTypeAttack) setCurPressedSkillID(skillId);
    return nextSkillInfo.get();
}

// Turns the prepared nextSkillInfo into the running skill: it charges stamina, starts the
// animation and leaves the clean-up to the end listener. The slot must have been filled by
// prepareToUseSkill first.
void MatchstickPlayer::executeAction(bool noReadyFollow) {
    if (nextSkillInfo->isOfSubType(kReadySkill) && curSkillInfo->isOfSubType(kReadySkill) &&
        curSkillInfo->needPerform) {
        // A ready pose is never restarted over a running one.
        nextSkillInfo->needPerform = false;
        return;
    }

    const bool attack = nextSkillInfo->type == SkillTypeAttack;
    if (isMainRole && GM::AtkMode == GM::HandleModeManual && attack) addOneSkillUsageInfo();
    if (attack && roleInfo) roleInfo->staminaRegTimer = 0.f;

    // The two halvings multiply: a boss on an easy floor pays 10 for a skill that costs 40. With 5
    // stamina left it still starts and ends at 0.
    float cost = nextSkillInfo->getStaminaCost();
    if (delegate && isEasyNormalFloor()) cost *= 0.5f;
    if (getisBoss()) cost *= 0.5f;
    // Stamina never blocks a skill; it only saturates at 0.
    if (roleInfo) roleInfo->stamina = std::max(0.f, roleInfo->stamina - cost);

    setHurting(false);
    // Busy is cleared on both ways out below, at once when there is no track entry and otherwise
    // in the end listener. A new early return after this line has to clear it too.
    setBusying(true);

    // The pointer and the name are taken before the start because setCurSkillInfoData swaps the
    // two slots when handed this object. Comparing the pointer with curSkillInfo afterwards tells
    // whether the swap has happened.
    SkillInfo* executed = nextSkillInfo.get();
    const std::string id = executed->name;
    skeleton::TrackEntry* entry = setAnimation(0, id, executed->isLooping, 0.f, executed);
    if (curSkillInfo.get() != executed) {
        // Not even the fallback animation exists: the skill still becomes current, so it can finish.
        std::swap(curSkillInfo, nextSkillInfo);
    }
    // After the swap nextSkillInfo is the former current object. Its flags are cleared so that the
    // leftover does not pass for a newly chosen skill; the isCounter of the running skill stays as
    // prepared.
    nextSkillInfo->needPerform = false;
    nextSkillInfo->isCounter = false;
    curSkillInfo->isRunning = true;

    if (!entry) {
        // Nothing will ever end this skill: finish it now rather than leave the fighter busy for ever.
        curSkillFinished();
        setActState(MotionNone);
        setBusying(false);
        return;
    }

    // Looked up by name before the end and captured by value, whereas the listener reads
    // curSkillInfo only when the animation ends.
    const int poseAtEnd = GM::GameManager::sharedManager()->stateAtEnd(id);
    setTrackEndListener(entry, [this, poseAtEnd](skeleton::TrackEntry*) {
        if (isMainRole && curSkillInfo->type == SkillTypeAttack) setCurExcuteSkillID(curSkillInfo->name);
        // A skill marked changesPose keeps whatever poseState is in force at its end; others take
        // the looked-up pose. Any pose but 0 then puts the fighter into hurtState 2 with a get-up
        // delay of 0.2 s.
        if (!curSkillInfo->changesPose) poseState = poseAtEnd;
        if (poseState != 0) {
            hurtState = 2;
            getUpDelay = kGetUpDelay;
        }
        curSkillFinished();
        setActState(MotionNone);
        setGoding(false);
        setBusying(false);
    });
    // The looping ready pose is queued behind the skill just started, and only if that skill ends
    // in pose 0. After another end pose it would play over the hurtState the listener has just
    // set.
    if (poseAtEnd == 0 && !noReadyFollow && !curSkillInfo->changesPose)
        addSkillAnimOfSubType(kReadySkill, true, false);
}

void MatchstickPlayer::attackAction(bool) {
    decisions.armDefenceDecision();
    // A main role under manual control gets an interval of 0, so the player's next input is not
    // held back by the cooldown time other fighters wait.
    setCDInterval(isMainRole && GM::AtkMode == GM::HandleModeManual ? 0.f : getCDTime());
    setWaitCD(true);
    setActState(MotionAttackStarted);
    executeAction(false);
    if (delegate) delegate->onPlayerAttackBegin(this);
    // This has to follow executeAction, which makes the chosen skill current; earlier,
    // curSkillInfo would still be the previous move. If a combo window is already open it is left
    // alone, and the inputs counted so far are kept.
    if (curSkillInfo->opEndCount >= 1 && !needCheckOpForCombo) {
        setNeedCheckOpForCombo(true);
        pendingComboInputs = 0;
    }
}

// ---- Starting a skill animation ---------------------------------------------------------------------------

void MatchstickPlayer::setCurSkillInfoData(skeleton::TrackEntry* entry, const std::string& skillId,
                                           SkillInfo* info) {
    // Three kinds of info arrive here. The next slot is swapped in, a foreign record is copied
    // into the current slot, and null means the slot is refilled by skillId. Passing curSkillInfo
    // itself leaves its data as it stands.
    if (info == nextSkillInfo.get()) {
        // The chosen skill becomes current; the old current object becomes the next slot.
        std::swap(curSkillInfo, nextSkillInfo);
        curSkillInfo->startPosX = getPositionX();
    } else if (info && info != curSkillInfo.get()) {
        curSkillInfo->initWithSkillInfo(*info);
        curSkillInfo->startPosX = getPositionX();
    } else if (!info) {
        setSkillInfoWithSkillName(curSkillInfo.get(), skillId);
    }

    // The penalty goes to the fighter's own skill record, not to the slot, because the slot is
    // overwritten by later skills. Without a delegate no record is touched.
    if (SkillInfo* own = delegate ? getOneSkillInfoWithSkillId(curSkillInfo->name) : nullptr) {
        // The repeat penalty: the cost of this start was taken from the copy, before this update.
        own->cdTimeLeft = own->cdTime;
        own->staminaFactorTime = kRepeatPenaltyWindow;
        // From a factor of 1 and a count of 0, the first start gives 1.3, the second 1.3 * 1.4 =
        // 1.82 and the third 1.82 * 1.5 = 2.73. Each start also sets the window back to a full 5
        // s.
        own->staminaFactor = static_cast<float>((own->useCount * kRepeatPenaltyStep + kRepeatPenaltyBase) *
                                                static_cast<double>(own->staminaFactor));
        own->useCount += 1;
        // Up to floor 3 of the normal mode the growth is undone at once, so repeating a move there
        // does not become dearer.
        if (levelModeIs("normal") && GM::profile() && GM::profile()->getFloorForScene(0) <= 3) {
            own->staminaFactor = 1.f;
            own->useCount = 1;
        }
    }
    curSkillInfo->cdTimeLeft = curSkillInfo->cdTime;

    // An index of -1 stands before the first entry, so the new timeline is read from its
    // beginning.
    lastEventIndex = -1;
    curAttackIndex = -1;
    curEvent = nullptr;
    canSkipAnim = false;
    attackPhaseActive = false;
    allAttacksDone = false;
    // A guard, dodge, aim or facing lock that a broken-off skill raised does not outlive it. The body's
    // collision switch stays: the item skills, the climb and the stair jump switch it off just before they
    // start, and their own ends (or the finish of the skill) switch it on again.
    hitWindowOpen = false;
    // The guarding and dodging parts too: a block cut short by the next move before its own "defEnd" would
    // otherwise leave the legs guarding for the rest of the floor.
    endDefendingOfAllParts();
    endDodgingOfAllParts();
    keepDirection = false;
    silentAttack = false;
    attackPhaseFrames = 0;
    uninterruptible = false;
    // The timeline comes from curSkillInfo and so must be read after the slot was settled above.
    // eventCount includes null entries, which the loop below skips: three entries of which two are
    // named atkStart give 3 and 2.
    curEventInfos = curSkillInfo->eventArrayInfo;
    eventCount = static_cast<int>(curEventInfos.size());
    atkStartCount = 0;
    for (const auto& e : curEventInfos)
        if (e && e->name == "atkStart") ++atkStartCount;

    // Without an entry all the resets above still hold; only the listeners need one.
    if (!entry) return;
    // Both the delegate and the skill name are read when the event fires, not when the listener is
    // set, so a delegate that has gone by then is simply skipped.
    entry->setEventListener([this](skeleton::TrackEntry*, const skeleton::Event& event) {
        if (delegate) respondCallback(event, curSkillInfo->name);
    });
    // Each loop of a looping animation replays the timeline from its first entry.
    entry->setCompleteListener([this](skeleton::TrackEntry*, int) {
        lastEventIndex = -1;
        canSkipAnim = false;
    });
}

// ---- Skills by subtype ------------------------------------------------------------------------------------

std::vector<SkillInfo*> MatchstickPlayer::getSkillInfoArrayWithSubType(std::string subType) {
    // Uses find, so asking for an unknown subtype does not add an empty list to the map. The
    // vector is a copy, but its pointers lead to the shared skill records.
    auto it = skillsBySubType.find(subType);
    return it == skillsBySubType.end() ? std::vector<SkillInfo*>{} : it->second;
}

SkillInfo* MatchstickPlayer::getOneRandomSkillInfoWithSubType(const std::string& subType, bool checkBook,
                                                              int pose) {
    // Ready poses are always matched against the skill book, even for callers that pass false, as
    // showSkillAnimOfSubType and addSkillAnimOfSubType do. A pose of -1 accepts skills from any
    // starting pose.
    if (subType == kReadySkill) checkBook = true;
    const std::string category = skillBook ? skillBook->categoryId : std::string();
    std::vector<SkillInfo*> kept;
    for (SkillInfo* skill : getSkillInfoArrayWithSubType(subType)) {
        if (!skill) continue;
        if (pose != -1 && skill->poseWhenSkillStart != pose) continue;
        if (checkBook && !skill->satisfySkillBookCategoryRequirement(category)) continue;
        kept.push_back(skill);
    }
    if (kept.empty()) return nullptr;
    if (kept.size() == 1) return kept.front();
    return kept[randomIndex(static_cast<int>(kept.size()))];
}

skeleton::TrackEntry* MatchstickPlayer::showSkillAnimOfSubType(const std::string& subType, bool loop,
                                                               int pose) {
    // Null info makes the start refill the current slot by name, so a skill waiting in
    // nextSkillInfo is not consumed. Since executeAction is bypassed, no stamina is charged.
    SkillInfo* pick = getOneRandomSkillInfoWithSubType(subType, false, pose);
    if (!pick) return nullptr;
    return setAnimation(0, pick->name, loop, 0.f, nullptr);
}

skeleton::TrackEntry* MatchstickPlayer::addSkillAnimOfSubType(const std::string& subType, bool loop,
                                                              bool asNextSkill) {
    SkillInfo* pick = getOneRandomSkillInfoWithSubType(subType, false, -1);
    if (!pick) return nullptr;
    const std::string id = pick->name;
    // This branch queues no animation and returns null even when it succeeds, so null from this
    // method does not by itself mean that no skill was found.
    if (asNextSkill) {
        prepareToUseSkill(id, nullptr, false);
        return nullptr;
    }
    return addAnimation(0, id, loop, subType, 0.f);
}

// ---- Ready pose and guards --------------------------------------------------------------------------------

void MatchstickPlayer::endDefendingOfAllParts() {
    // The loop walks a copy, so endDefendingOfPart is free to change defendingParts without
    // breaking the iteration. Parts whose state is already 0 are passed over.
    const std::map<int, int> parts = defendingParts;
    for (const auto& [part, state] : parts)
        if (state != 0) endDefendingOfPart(static_cast<HitPart>(part));
    defendingByEvent = false;
    defendingParts.clear();
}

void MatchstickPlayer::endDodgingOfAllParts() {
    const std::map<int, int> parts = dodgingParts;
    for (const auto& [part, state] : parts)
        if (state != 0) endDodgingOfPart(static_cast<HitPart>(part));
    dodgingByEvent = false;
}

// Cuts in on track 0 at once and resets guard, dodge, pose and hurt state. addReadySkillAnim
// merely queues the same kind of pose behind the running animation and leaves those states alone.
skeleton::TrackEntry* MatchstickPlayer::showReadySkillAnim() {
    readyPoseTime = 0.f;
    needCheckOpForCombo = false;
    endDefendingOfAllParts();
    endDodgingOfAllParts();
    poseState = 0;
    hurtState = 0;
    setActState(MotionReady);
    return showSkillAnimOfSubType(kReadySkill, true, -1);
}

void MatchstickPlayer::addReadySkillAnim() {
    addSkillAnimOfSubType(kReadySkill, true, false);
}

void MatchstickPlayer::setNeedCheckOpForCombo(bool flag) {
    needCheckOpForCombo = flag;
    // For other fighters and outside manual control the flag is all that changes; the rest is
    // guidance for the player.
    if (!flag || !isMainRole || GM::AtkMode != GM::HandleModeManual) return;
    // The combo lesson stops the battle on the opened window and shows where to tap.
    if (PlayerInfo* p = GM::profile();
        p && !p->battleTutorialIsFinished() && p->curTutorialId == "comboAttack") {
        if (!delegate || !delegate->getBattleLayer()) return;
        delegate->hideSlideHint();
        showComboLabel(true, false);
        delegate->pauseScene(true, false);
        const std::string text = p->curTutorialInfo ? p->curTutorialInfo->hintText : std::string();
        delegate->showHintText(GM::Local::localString(text), engine::Vec2(1050.f, 445.f), false, 1);
        delegate->showComboClickHint(engine::Vec2(1500.f, 300.f), false, 3.f, 0.15f, 0.8f);
        // The lesson leaves here, so the slow motion of practice mode is not started on top of the
        // paused scene.
        return;
    }
    if (comboPracticeMode && delegate) {
        std::function<void()> none;
        delegate->beginSlowMotion(false, 0.3f, 10.5f, 0.03f, 1.f, 1.f, none);
        if (delegate) delegate->showUseComboHint();
    }
}

// ---- Entering a battle, holding and freezing ----------------------------------------------------------

void MatchstickPlayer::showEnterBattleAnim() {
    // entranceDone stays false until the chosen entrance sets it. The choices are tried in order:
    // ready pose for timed levels, held start pose, then a roll; a branch that finds no skill
    // falls through to the next.
    entranceDone = false;
    BattleLevelInfo* fought = currentBattleLevel();
    if (levelModeIs("timeLimited")) {
        if (SkillInfo* ready = getOneRandomSkillInfoWithSubType(kReadySkill, true, -1)) {
            keepState(ready->name, 0.1f);
            return;
        }
    }
    const bool holdsStartPose =
        isMainRole || getisBoss() || (roleInfo && roleInfo->enterBattleAnim == "keepState") ||
        (fought && fought->disableMainRoleAttack) || levelModeIs("dodgeThrowingWeapon");
    if (holdsStartPose) {
        if (SkillInfo* start = getOneRandomSkillInfoWithSubType("startPose", true, -1)) {
            keepState(start->name, 1.5f);
            return;
        }
    }
    // With the tutorial done, a roll of 7 holds the start pose, 25 runs up to an opponent and 60
    // plays the entrance pose. Before that the first limit is 100, so any roll below 100 holds the
    // start pose.
    const int r = percentRoll();
    const bool tutorialDone = !GM::profile() || GM::profile()->battleTutorialIsFinished();
    const int first = tutorialDone ? 10 : 100;
    if (r < first) {
        if (SkillInfo* start = getOneRandomSkillInfoWithSubType("startPose", true, -1))
            keepState(start->name, 1.f);
        return;
    }
    const int second = tutorialDone ? 40 : 130;
    if (r < second) {
        if (!curTarget && delegate) curTarget = delegate->getBestFTGPlayer(this);
        if (MatchstickPlayer* target = curTarget) {
            // Runs up to its opponent and stops there.
            RoleTaskFollow* run = RoleTaskFollow::create(
                this, target, 800.f + static_cast<float>(randomIndex(200)), false, 55.f, true);
            if (run) {
                // On this path the entrance counts as done when the run has finished, not when it
                // is added. If there is no target or no task, control drops to the entrance pose
                // below.
                run->doneCallback = [this] {
                    showSkillAnimOfSubType("runStop", false, -1);
                    entranceDone = true;
                    addReadySkillAnim();
                };
                addOneRoleTask(run);
                return;
            }
        }
    }
    showSkillAnimOfSubType("entrancePose", false, -1);
    // Set as the pose starts, unlike in keepState, so the fighter counts as entered while it is
    // still playing.
    entranceDone = true;
    addReadySkillAnim();
}

// Starts the animation and freezes it straight away, which holds its opening pose for the given
// seconds. Then it plays out, and its end sets entranceDone. With 1.5 s and an animation of 1 s at
// normal speed that comes after about 2.5 s.
void MatchstickPlayer::keepState(const std::string& skillId, float seconds) {
    skeleton::TrackEntry* entry = setAnimation(0, skillId, false, 0.f, nullptr);
    if (entry) {
        setTrackEndListener(entry, [this](skeleton::TrackEntry*) {
            curSkillFinished();
            entranceDone = true;
        });
    } else {
        // With no entry there is no listener to set the flag later, so it is set here.
        entranceDone = true;
    }
    pauseForTime(seconds);
}

void MatchstickPlayer::pauseForTime(float seconds) {
    // A negative time means the default of 3 s, while exactly 0 means no pause at all.
    if (seconds < 0.f) seconds = kDefaultPause;
    if (seconds <= 0.f) return;
    slowlyActionForTime(0.f, seconds);
}

void MatchstickPlayer::slowlyActionForTime(float factor, float seconds) {
    speedFactor = factor;
    if (skeleton::SkeletonNode* node = getSpinePlayer()) node->setTimeScale(baseTimeScale * factor);
    // The delay runs as an action of the fighter, not on the skeleton's time scale, so it still
    // elapses at a factor of 0. Its end sets the speed to 1 whatever factor was in force before
    // the call.
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this] {
                                           speedFactor = 1.f;
                                           if (skeleton::SkeletonNode* node = getSpinePlayer())
                                               node->setTimeScale(baseTimeScale);
                                       })));
}

// ---- Shows ------------------------------------------------------------------------------------------------

void MatchstickPlayer::showGreetingPose() {
    recoverFromHit(false);
    showSkillAnimOfSubType("greetingPose", false, -1);
    addReadySkillAnim();
}

void MatchstickPlayer::TakePerformShows(int count) {
    performing = true;
    setShowMode(true);
    // A mix of 0 makes one shown move switch to the next without blending.
    if (skeleton::SkeletonNode* node = getSpinePlayer()) node->setDefaultMix(0.f);
    if (count < 2) {
        // A single show prefers the pose skills and falls back on attack skills; longer shows use
        // attack skills alone.
        const std::vector<std::string>& ids = poseSkillIds.empty() ? attackSkillIds : poseSkillIds;
        // A fighter without pose and attack skills has nothing to show.
        if (ids.empty()) return;
        setAnimation(0, ids[randomIndex(static_cast<int>(ids.size()))], false, 0.f, nullptr);
        return;
    }
    if (attackSkillIds.empty()) return;
    const int n = static_cast<int>(attackSkillIds.size());
    // The first move replaces what is on the track and the rest queue behind it: a count of 3 is
    // one set and two added. The picks are independent, so a move may come up twice.
    setAnimation(0, attackSkillIds[randomIndex(n)], false, 0.f, nullptr);
    for (int i = 1; i < count; ++i)
        addAnimation(0, attackSkillIds[randomIndex(n)], false, "", 0.f);
}

RoleTask* MatchstickPlayer::addOneRoleTask(RoleTask* task) {
    return taskQueue.add(task, this);
}

void MatchstickPlayer::showHitPosHint(engine::Vec2 point) {
    hitPosHint->setPosition(point);
    hitPosHint->setVisible(true);
    // One pulse takes a second, 0.5 s up to 1.5 times the size and 0.5 s back to 1.
    hitPosHint->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kHintPulseTime, kHintPulseScale),
                                 engine::ScaleTo::create(kHintPulseTime, 1.f))));
}

void MatchstickPlayer::hideHitPosHint() {
    hitPosHint->setVisible(false);
    // The repeating pulse has no end of its own; hiding the marker would leave it running.
    hitPosHint->stopAllActions();
}
