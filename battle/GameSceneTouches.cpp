// The battle's touches: routing by screen zone to the movement stick and the attack handler, the stick's
// gesture turned into the main fighter's moves every step, and the dodge of a thrown weapon.
#include "battle/GameScene.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/OpHandlerForMove.h"
#include "battle/TwoZoneTouchScheme.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "engine/Random.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace {
// Shortest stickLength that sets off a sector move in dealWithMoveOpInfo. Walking has no such
// minimum: a slide of 100 to the right walks forward but never jumps.
constexpr float kJumpLength = 160.f;
constexpr float kThrowThreatRange = 1000.f;
} // namespace

bool GameScene::isTouchInputCovered() const {
    return pauseViewShown || loseView.get() != nullptr;
}

void GameScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    twoZone->onTouchesBegan(touches, isTouchInputCovered());
}

void GameScene::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    twoZone->onTouchesMoved(touches, isTouchInputCovered());
}

void GameScene::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    twoZone->onTouchesEnded(touches, isTouchInputCovered());
}

void GameScene::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    twoZone->onTouchesCancelled(touches, isTouchInputCovered());
}

void GameScene::addMultiTouchesHandler() {
    twoZone->install();
}

OpHandlerForMove* GameScene::getMoveHandler() const {
    return twoZone->getMoveHandler();
}

OpHandlerForAtk* GameScene::getAtkHandler() const {
    return twoZone->getAtkHandler();
}

// The gesture is the handler itself seen through its base type, so it is the same object
// getMoveHandler returns, not a copy.
const TouchGesture* GameScene::getMoveGesture() const {
    return getMoveHandler();
}

const TouchGesture* GameScene::getAtkGesture() const {
    return getAtkHandler();
}

float GameScene::getTouchLeftBound() const {
    return twoZone->getLeftBound();
}

float GameScene::getTouchRightBound() const {
    return twoZone->getRightBound();
}

// Turns the stick's current state into at most one walk plus one dodge or sector move. Held poses
// are settled first, because a role in one refuses other commands; then a released stick, then
// direction, and only then sector and length.
void GameScene::dealWithMoveOpInfo(OpInfoStruct& op) {
    MatchstickPlayer* role = mainRole;
    PlayerInfo* p = GM::profile();
    // A missing profile doesn't stop the stick; only a present one with inputLocked set does.
    if (battleDecided || !role || role->getDead() || (p && p->inputLocked)) return;
    const bool slide = op.opType == OpInfoStruct::kOpSlide;
    if (!role->canAcceptManualCommand()) {
        // While the role refuses commands the stick can only end a held pose. Block down lasts as
        // long as the slide stays in sector -3, crouch as long as it stays in 4; another sector or
        // a released stick ends it.
        if (role->getActState() == MatchstickPlayer::MotionBlockDown) {
            if (!(slide && op.stickSector == -3)) role->stopBlockDownIfNeeded();
        } else if (role->getActState() == MatchstickPlayer::MotionCrouch) {
            if (!(slide && op.stickSector == 4)) role->stopBlockDownIfNeeded();
        }
        // The new direction is not acted on in this call, even when the pose was just stopped; a
        // later call picks it up once the role accepts commands.
        return;
    }
    if (GM::AtkMode != GM::HandleModeManual || role->isBusyDoingCurSkill()) return;
    if (op.opType == OpInfoStruct::kOpNone) {
        // A released stick drops the defence, then returns the role to its stance unless it is
        // still walking up to an attack.
        role->playDefenseEnd(true);
        if (!role->approachBeforeAttack && !role->isBusyDoingCurSkill()) role->prepareForFTG(false);
        return;
    }
    if (!slide) return;
    if (op.relativeDirection == OpInfoStruct::kDirRight) {
        role->playDefenseEnd(true);
        role->moveForward();
    } else if (op.relativeDirection == OpInfoStruct::kDirLeft) {
        // Sector -2 defends and walks back in the same call. It has no case in the switch below,
        // so length adds nothing to it.
        if (op.stickSector == -2) role->playDefenseAccordingToTouchPos();
        role->backFTGWalk(false);
    }
    // A dodge is tried after the walk but before the length test, so even a short slide can dodge,
    // and a dodge that starts replaces the jump, flip, crouch or block.
    if (useCounterSkillIfPossible(op, true)) return;
    if (op.stickLength < kJumpLength) return;
    switch (op.stickSector) {
    case 0:
        role->playJump();
        break;
    case 1:
        role->playForwardJump();
        break;
    case -1:
        role->playBackflip();
        break;
    case 4:
        role->playCrouch();
        break;
    case -3:
        role->playBlockDown();
        break;
    default:
        break;
    }
}

// Starts a dodge or counter skill on the main role and returns true only if one was started. A
// dodge needs a slide and a weapon threat; with dodgeOnly set, nothing else is tried.
bool GameScene::useCounterSkillIfPossible(OpInfoStruct op, bool dodgeOnly) {
    MatchstickPlayer* role = mainRole;
    if (!role) return false;
    MatchstickPlayer* target = role->curTarget;
    PlayerInfo* p = GM::profile();
    if (op.opType == OpInfoStruct::kOpSlide &&
        checkIfThereIsThrowingWeaponThreat(role, kThrowThreatRange) > 0.f) {
        // Dodges that ask for a particular counter operation never qualify: nothing gives the gesture one.
        std::vector<SkillInfo*> dodges;
        for (SkillInfo* skill : role->getSkillInfoArrayWithSubType("dodgeThrowingWeapon"))
            if (GM::GameManager::sharedManager()->getCastCounterSKillOperationType(skill->name) == 0)
                dodges.push_back(skill);
        // With two or more candidates one is drawn at random; a single one is taken without using
        // up a random number. An empty list falls through to the counter part.
        if (!dodges.empty()) {
            SkillInfo* dodge = dodges.size() == 1
                                   ? dodges.front()
                                   : dodges[static_cast<std::size_t>(engine::Random::rand()) % dodges.size()];
            // The tutorial step is closed and the frozen fighters released before the skill is
            // prepared, and only if this very step is the current one.
            if (p && p->curTutorialId == "dodgeThrowingWeapon") {
                p->curTutorialOpFinished();
                unfreezeTutorialFighters();
            }
            role->prepareToUseSkill(dodge->name, target, false);
            return true;
        }
    }
    if (dodgeOnly) return false;
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    // Checked after the dodge, so a level that disables the main role's attacks still lets it
    // dodge.
    if (level && level->disableMainRoleAttack) return false;
    // A counter against the target's current blow (only the single-touch scheme asks for one).
    const std::string counter = role->getCounterSkillForTarget(target, -1);
    if (counter.empty()) return false;
    role->decisions.setCounterNext(true);
    if (p && p->curTutorialId == "useCounterSkill") {
        p->curTutorialOpFinished();
        unfreezeTutorialFighters();
    }
    role->prepareToUseSkill(counter, target, false);
    return true;
}
