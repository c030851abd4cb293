// The battle tutorial: the profile's list of steps, each teaching one operation inside the battle. For the
// current step the partner fighter is set up (it walks into range or attacks), then the step's hint shows,
// input may be narrowed to the taught gesture and the battle may freeze until it comes; the operation done,
// the hint goes and the next step is prepared. After the last step a finishing effect plays and the battle
// goes on as an ordinary one. Every hook returns at once while the profile reports the tutorial finished.
#include <algorithm>
#include <cmath>

#include "battle/BaseGameScene.h"
#include "battle/BattleHud.h"
#include "battle/GameItem.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/SpriteOrBlank.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/RoleTask.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {
// The profile while a tutorial battle runs, else null.
PlayerInfo* tutorialProfile() {
    // Null both without a profile and once the tutorial is over; the hooks below rely on it to do
    // nothing in ordinary play.
    PlayerInfo* p = GM::profile();
    return p && !p->battleTutorialIsFinished() ? p : nullptr;
}
void setComputerFightersPaused(bool paused) {
    GM::GameManager::sharedManager()->m_bAIPaused = paused;
}
std::string local(const char* key) {
    return GM::Local::localString(key);
}

constexpr const char* kPartnerRoleId = "role_tutorial_0001";
// Queued in this order in the block lesson; the reach of the first sets the distance the partner
// walks to.
constexpr const char* kBlockLessonSkills[] = {"skill_0232", "skill_0201", "skill_0268"};
constexpr const char* kBackflipLessonSkill = "skill_0008";
constexpr const char* kCounterLessonSkill = "skill_0058";
constexpr const char* kCloseInSkill = "skill_0024";
constexpr const char* kDodgeLessonSkill = "skill_0031";
constexpr const char* kThrowingWeaponId = "item_throwingWeapon_0001";
constexpr const char* kFarReachSkill = "skill_0716";
constexpr const char* kBambooSkill = "skill_0276";
constexpr const char* kSteepSlideSkill = "skill_0297";
constexpr const char* kMaskImage = "tutorialMask.png";
constexpr int kMaskTag = 123;
constexpr int kMaskZ = 139;
constexpr int kStartIconZ = 134;
constexpr float kDefaultRange = 100.f;
constexpr float kFollowTolerance = 20.f;
constexpr float kNearPartnerX = 500.f;
constexpr float kMoveRightReach = 450.f;
constexpr float kMoveLeftDistance = 300.f;
constexpr float kTapFlashPeriod = 0.3f;
constexpr float kFinishDelay = 2.f;
constexpr float kFinishStamina = 9999.f;
constexpr int kFinishSoundGroup = 2;

// The lessons where the partner must first walk into reach; their hint appears from the follow
// task's callback.
bool isApproachLesson(const std::string& op) {
    return op == "hitLeg" || op == "hitHead" || op == "hitBody" || op == "slideToAttack" ||
           op == "clickToAttack" || op == "comboAttack" || op == "longDistAttack";
}
bool isPanelHint(const std::string& op) {
    return op == "slidePanelHint" || op == "clickPanelHint";
}
} // namespace

// ---- Helpers

engine::Vec2 BaseGameScene::tutorialSkillRange() const {
    PlayerInfo* p = GM::profile();
    const std::string skillId = p && p->curTutorialInfo ? p->curTutorialInfo->skillId : std::string();
    if (skillId.empty()) return {kDefaultRange, kDefaultRange};
    const GM::GameManager* man = GM::GameManager::sharedManager();
    return {man->getMaxAttackRange(skillId), man->getMaxAttackRangeY(skillId)};
}

engine::Vec2 BaseGameScene::mainRoleWorldPos() const {
    // World coordinates, because the hints are laid out on the screen while the fighter moves with
    // the scrolled layer. Without a fighter on a parent the result is 0, 0.
    if (!mainRole || !mainRole->getParent()) return {};
    return mainRole->getParent()->convertToWorldSpace(mainRole->getPosition());
}

void BaseGameScene::stopPartnerFollowing() {
    if (!tutorialPartner) return;
    // Tasks are only marked as cancelled; the queue itself is not changed while it is being
    // walked. Finished tasks keep their state.
    for (RoleTask* task : tutorialPartner->taskQueue)
        if (task->taskType == "Follow" && !task->isFinished()) task->state = RoleTask::StateCancelled;
}

void BaseGameScene::partnerFollowsMainRole(float distance, std::function<void()> arrived) {
    stopPartnerFollowing();
    if (!tutorialPartner || !mainRole) {
        // With nobody to walk, the callback runs at once, otherwise the step's hint would wait for
        // an arrival that cannot happen.
        if (arrived) arrived();
        return;
    }
    RoleTaskFollow* follow =
        RoleTaskFollow::create(tutorialPartner, mainRole, distance, true, kFollowTolerance, false);
    if (!follow) return;
    follow->doneCallback = std::move(arrived);
    tutorialPartner->addOneRoleTask(follow);
}

// ---- Preparing a step

void BaseGameScene::prepareForNextTutorialIfNeeded() {
    PlayerInfo* p = tutorialProfile();
    if (!p) return;
    if (mainRole) mainRole->setCDTime(0.f);
    const std::string op = p->curTutorialId;
    TutorialInfo* step = p->curTutorialInfo;
    const std::string skillId = step ? step->skillId : std::string();
    const GM::GameManager* man = GM::GameManager::sharedManager();
    // The walk may end after the battle has gone, so the callback holds the battle weakly.
    engine::WeakRef<BaseGameScene> self(this);
    auto show = [self] {
        if (BaseGameScene* battle = self.get()) battle->showTutorialIfNeeded();
    };

    if (isApproachLesson(op)) {
        // The partner normally stops 5 short of the skill's reach. With a reach of 250 that is
        // 245, but 265 for hitHead and 215 for hitBody. Without a skill it is 95, 115 and 65, the
        // last raised to the minimum of 80. kFarReachSkill replaces the result with 200.
        float d = skillId.empty() ? 95.f : man->getMaxAttackRange(skillId) - 5.f;
        if (op == "hitHead") d += 20.f;
        if (op == "hitBody") d -= 30.f;
        float distance = std::max(d, 80.f);
        if (skillId == kFarReachSkill) distance = 200.f;
        partnerFollowsMainRole(distance, show);
    } else if (op == "moveLeft" || op == "moveRight") {
        setComputerFightersPaused(true);
        showTutorialIfNeeded();
    } else if (op == "useBlock") {
        // The follow task is queued first and the three blows after it, so the partner is told to
        // close in before striking.
        partnerFollowsMainRole(man->getMaxAttackRange(kBlockLessonSkills[0]), show);
        if (tutorialPartner) {
            RoleTaskDoSkill* last = nullptr;
            for (const char* skill : kBlockLessonSkills)
                last = tutorialPartner->addOneDoSkillTask(skill);
            // The lesson ends with the partner's last blow, landed or not.
            auto finished = [] {
                // The current step is checked again when the callback runs: by then another step
                // may be current, and that one must not be ended by this blow.
                if (PlayerInfo* pi = tutorialProfile(); pi && pi->curTutorialId == "useBlock") {
                    pi->curTutorialOpFinished();
                    pi->curTutorialFinished();
                }
            };
            if (last) last->doneCallback = last->cancelCallback = finished;
        }
    } else if (op == "useBackflip") {
        partnerFollowsMainRole(man->getMaxAttackRange(kBackflipLessonSkill), show);
        if (tutorialPartner) {
            auto finished = [] {
                if (PlayerInfo* pi = tutorialProfile(); pi && pi->curTutorialId == "useBackflip")
                    pi->curTutorialFinished();
            };
            // Both callbacks get the same function, so a cancelled skill ends the step too and the
            // lesson does not wait for a skill that was broken off.
            if (RoleTaskDoSkill* flip = tutorialPartner->addOneDoSkillTask(kBackflipLessonSkill))
                flip->doneCallback = flip->cancelCallback = finished;
        }
    } else if (op == "recoverStamina") {
        if (mainRole && mainRole->getRoleInfo()) {
            // These are the player's figures for this lesson. showAllTutorialFinishEffect() sets a
            // much higher maximum after tutorialPack5.
            mainRole->getRoleInfo()->maxStamina = 10.f;
            mainRole->getRoleInfo()->staminaRegRate = 3.f;
        }
        showTutorialIfNeeded();
    } else if (op == "useCounterSkill") {
        // The battle step shows this step once a counter against the partner's blow is available.
        if (tutorialPartner) tutorialPartner->setCurHP(1.f);
        // No callback is passed: arriving must not show the hint before there is a blow to
        // counter.
        partnerFollowsMainRole(man->getMaxAttackRange(kCounterLessonSkill), nullptr);
        if (tutorialPartner) tutorialPartner->addOneDoSkillTask(kCounterLessonSkill);
    } else if (op == "useItemForAttack") {
        prepareItemLesson(step);
    } else if (op == "dodgeThrowingWeapon") {
        prepareDodgeLesson();
    } else if (isPanelHint(op)) {
        showTutorialIfNeeded();
    }
}

void BaseGameScene::prepareItemLesson(TutorialInfo* step) {
    SkillInfo* skill = nullptr;
    // The skill is looked up on the player's own fighter; an empty id or a failed lookup leaves no
    // skill, no item and, below, a hint without a walk.
    if (mainRole && step && !step->skillId.empty())
        skill = mainRole->getOneSkillInfoWithSkillId(step->skillId);
    std::vector<FighterItem*> items;
    if (mainRole && skill) items = getUsableItemForSkillNearRole(skill, mainRole, false, 0.f, 0, true);
    auto* item = static_cast<GameItem*>(items.empty() ? nullptr : items.front());
    // showTutorialIfNeeded() reads the item from the step to place its hint. Null is stored as
    // well, which clears an earlier target.
    if (step) step->targetItem = item;
    if (!item || !mainRole) {
        showTutorialIfNeeded();
        return;
    }
    // From here step cannot be null, since an item is searched for only with a skill, and the
    // skill comes from the step. The fighter stops on the near side of the item: at x 300 with the
    // item at 800 the target is 700, coming from 1200 it is 900. For the bamboo skill the gap is
    // 50 instead of 100.
    const float shortBy = step->skillId == kBambooSkill ? 50.f : 100.f;
    const float side = item->getPositionX() >= mainRole->getPositionX() ? 1.f : -1.f;
    const engine::Vec2 target(item->getPositionX() - side * shortBy, mainRole->getPositionY());
    engine::WeakRef<BaseGameScene> self(this);
    if (RoleTaskMoveToPos* walk = mainRole->addOneSimpleMoveTask(target)) {
        // The hint waits for the walk to end, so the fighter already stands by the item when the
        // tap is asked for.
        walk->doneCallback = [self] {
            BaseGameScene* battle = self.get();
            if (!battle) return;
            if (battle->tutorialPartner) battle->tutorialPartner->setReadyState();
            battle->showTutorialIfNeeded();
        };
    }
}

void BaseGameScene::prepareDodgeLesson() {
    MatchstickPlayer* partner = tutorialPartner;
    if (!partner || !mainRole) return;
    const std::vector<SkillInfo*> throws = partner->getSkillInfoArrayWithSubType("throwWeapon");
    // reach lies 100 inside the range of the partner's first throwing skill. With a range of 700
    // it is 600: below 600 the lesson's own skill is queued, from 600 to 900 the throwing skill,
    // and beyond 900 the partner walks up to 600. Without a throwing skill reach is 0, so the
    // first case cannot occur.
    const float reach =
        (throws.empty() ? kDefaultRange
                        : GM::GameManager::sharedManager()->getMaxAttackRange(throws.front()->name)) -
        100.f;
    const float distance = std::fabs(partner->getPositionX() - mainRole->getPositionX());
    // The battle step shows this step once a thrown weapon threatens the player's fighter.
    if (distance < reach) {
        partner->addOneDoSkillTask(kDodgeLessonSkill);
        partner->equipOneWeapon(kThrowingWeaponId);
    } else if (distance > reach + 300.f) {
        partnerFollowsMainRole(reach, nullptr);
    } else {
        if (!throws.empty()) partner->addOneDoSkillTask(throws.front()->name);
        partner->equipOneWeapon(kThrowingWeaponId);
    }
}

// ---- Showing a step

void BaseGameScene::showTutorialIfNeeded() {
    PlayerInfo* p = tutorialProfile();
    // Both the walk's callback and the battle step can ask for the same hint; the flag lets the
    // first call through and drops the rest.
    if (!p || p->tutorialStepShown) return;
    p->tutorialStepShown = true;
    // From here to hideTutorialIfNeeded() a gesture is required, described by tutorialOpInfo. It
    // starts as a plain touch, and most branches narrow it through require().
    p->tutorialGestureRequired = true;
    p->tutorialOpInfo = OpInfoStruct::forTouch();
    p->inputLocked = false;
    setCameraCenterType(CameraCenterMainAndFocus);

    const std::string op = p->curTutorialId;
    TutorialInfo* step = p->curTutorialInfo;
    const std::string skillId = step ? step->skillId : std::string();
    const std::string stepText = step ? step->hintText : std::string();
    const bool phone = GM::Platform::isPhonePlatform();
    const float W = screenWidth, H = screenHeight;
    const engine::Vec2 range = tutorialSkillRange();
    const float R = range.x, Ry = range.y;
    const engine::Vec2 P = mainRoleWorldPos();
    auto require = [p](int kind, int direction) {
        p->tutorialOpInfo.opType = kind;
        p->tutorialOpInfo.direction = direction;
    };
    auto text = [this](const std::string& shown, engine::Vec2 at, bool mirroredBox = false) {
        showHintText(GM::Local::localString(shown), at, mirroredBox);
    };
    auto textOr = [&stepText](const char* fallback) { return stepText.empty() ? local(fallback) : stepText; };
    auto slide = [this](engine::Vec2 from, engine::Vec2 to, float seconds) {
        showSlideHint(from, to, seconds, false, true, nullptr);
    };
    auto freeze = [this] { pauseScene(true, false); };
    // Bone x relative to the partner, or 0 when there is no partner, skeleton or bone of that
    // name.
    auto partnerBoneX = [this](const char* bone) {
        skeleton::SkeletonNode* skeleton = tutorialPartner ? tutorialPartner->getSpinePlayer() : nullptr;
        skeleton::Bone* b = skeleton ? skeleton->findBone(bone) : nullptr;
        return b ? tutorialPartner->getLocalPosOfBone(b).x : 0.f;
    };

    // These three draw the slide from the fighter to the edge of the skill's reach. With a reach
    // of 250 by 60 the stroke ends 60 up for the head and 10 up for leg and body. The battle is
    // not frozen here and computer fighters are let go.
    if (op == "hitLeg" || op == "hitHead" || op == "hitBody") {
        const float dy = op == "hitHead" ? Ry : Ry - 50.f;
        slide(P, P + engine::Vec2(R, dy), 1.f);
        const char* bone = op == "hitLeg" ? "jiaozhang4" : op == "hitHead" ? "tou2" : "shenqu3";
        if (tutorialPartner)
            tutorialPartner->showHitPosHint(
                engine::Vec2(partnerBoneX(bone) - (op == "hitLeg" ? 20.f : 0.f), dy));
        const char* key = op == "hitLeg"    ? "向右下滑动攻击腿部"
                          : op == "hitHead" ? "向右上滑动攻击头部"
                                            : "向前滑动攻击腹部";
        text(key, P + engine::Vec2(R + 100.f, dy));
        setComputerFightersPaused(false);
        require(OpInfoStruct::kOpSlide, OpInfoStruct::kDirRight);
    } else if (op == "moveLeft") {
        showPressHint(engine::Vec2(450.f, 450.f), true);
        text("按住屏幕左侧向左移动", engine::Vec2(450.f, 480.f));
        setComputerFightersPaused(true);
        if (mainRole) mainRole->comboPracticeMode = false;
        freeze();
        require(OpInfoStruct::kOpPress, OpInfoStruct::kDirLeft);
    } else if (op == "useBlock") {
        if (tutorialPartner) {
            // The maximum is set to 10 but the share of HP stays: 50 of 200 becomes 2.5 of 10. A
            // maximum of 0 counts as full.
            const float maxHp = tutorialPartner->getMaxHP();
            const float share = maxHp > 0.f ? tutorialPartner->getCurHP() / maxHp : 1.f;
            tutorialPartner->setMaxHP(10.f);
            tutorialPartner->setCurHP(10.f * share);
        }
        showPressHint(engine::Vec2(450.f, 300.f), true);
        text("长按身后防守", engine::Vec2(400.f, 400.f));
        setComputerFightersPaused(true);
        freeze();
        require(OpInfoStruct::kOpPress, OpInfoStruct::kDirLeft);
    } else if (op == "moveRight") {
        // This step does not freeze the battle; it ends when checkTutorialState() finds the
        // fighter's target near enough.
        showPressHint(engine::Vec2(W - 450.f, 300.f), false);
        if (mainRole) {
            mainRole->setMaxHP(100.f);
            mainRole->setCurHP(100.f);
            mainRole->comboPracticeMode = false;
        }
        text("按住屏幕移动", engine::Vec2(W - 400.f, phone ? 400.f : 425.f), true);
        setComputerFightersPaused(true);
        require(OpInfoStruct::kOpPress, OpInfoStruct::kDirRight);
    } else if (op == "comboAttack") {
        const engine::Vec2 S(0.6f * W, H / 2.f);
        // The stroke takes the reach, less 20 in x, and lengthens it by a fifth: a reach of 220 by
        // 50 gives 240 by 60.
        slide(S, S + engine::Vec2((R - 20.f) * 1.2f, Ry * 1.2f), 0.7f);
        text("滑动屏幕发招", engine::Vec2(S.x - 450.f, phone ? 400.f : S.y - 245.f));
        if (mainRole) {
            mainRole->comboPracticeMode = true;
            mainRole->tutorialHold = false;
        }
        require(OpInfoStruct::kOpSlide, OpInfoStruct::kDirRight);
    } else if (op == "useBackflip") {
        slide(P, P - engine::Vec2(200.f, 0.f), 1.f);
        text("向后滑动拉开敌人距离", P - engine::Vec2(250.f, 0.f), true);
        setComputerFightersPaused(true);
        freeze();
        require(OpInfoStruct::kOpSlide, OpInfoStruct::kDirLeft);
    } else if (op == "slideToAttack") {
        if (slidePanel) {
            // The panel is made visible with its grid nodes hidden; hideTutorialIfNeeded()
            // reverses both.
            slidePanel->setVisible(true);
            slidePanel->setAllGridNodesVisibility(false);
        }
        const engine::Vec2 S(0.6f * W, H / 2.f - (phone ? 100.f : 0.f));
        engine::Vec2 v((R - 20.f) * 1.2f, Ry * 1.2f);
        // This skill's stroke gets a fixed slope: 0.7 of its width, up or down by the sign of the
        // reach. 240 across gives 168.
        if (skillId == kSteepSlideSkill) v.y = std::copysign(0.7f * std::fabs(v.x), Ry);
        slide(S, S + v, 0.7f);
        showHintText(textOr("滑动屏幕攻击"), engine::Vec2(S.x - 450.f, phone ? 400.f : S.y - 245.f));
        if (mainRole) mainRole->tutorialHold = true;
        require(OpInfoStruct::kOpSlide, OpInfoStruct::kDirRight);
    } else if (op == "clickToAttack" || op == "shortDistAttack") {
        if (rightClickPanel) {
            rightClickPanel->setVisible(true);
            rightClickPanel->showClickHintForSkillId(skillId, true);
            if (op == "clickToAttack") {
                rightClickPanel->setGridNodesVisibilityOfColAndRow(false, 2, -1);
                rightClickPanel->setGridNodesVisibilityOfColAndRow(false, 3, -1);
            }
        }
        const engine::Vec2 at(0.4f * W, phone ? 400.f : 500.f);
        if (op == "shortDistAttack" && step && !step->richTexts.empty())
            showHintTextWithRichText(textOr("点击使用近距离攻击"), at, step->richTexts);
        else
            showHintText(textOr("点击使用近距离攻击"), at);
        // clickToAttack sets tutorialHold on the fighter and leaves the battle running;
        // shortDistAttack freezes the battle instead.
        if (op == "clickToAttack") {
            if (mainRole) mainRole->tutorialHold = true;
        } else {
            freeze();
        }
        require(OpInfoStruct::kOpTap, p->tutorialOpInfo.direction);
    } else if (op == "longDistAttack") {
        if (slidePanel) {
            slidePanel->setVisible(true);
            slidePanel->showSlideHintForSkillId(skillId, true);
        }
        const engine::Vec2 at(0.4f * W, phone ? 400.f : 500.f);
        if (step && !step->richTexts.empty())
            showHintTextWithRichText(stepText, at, step->richTexts);
        else
            showHintText(stepText, at);
        if (mainRole) mainRole->tutorialHold = true;
        freeze();
        require(OpInfoStruct::kOpSlide, OpInfoStruct::kDirRight);
    } else if (op == "recoverStamina") {
        engine::Sprite* mask = spriteOrBlank(kMaskImage);
        mask->setOpacity(150);
        const float width = mask->getContentSize().width;
        // A blank sprite may stand in for the image and have no width; it then keeps its scale. A
        // screen of 1920 over a mask of 960 gives 2.
        if (width > 0.f) mask->setScale(W / width);
        mask->setPosition(engine::Vec2(W / 2.f, H / 2.f));
        mask->setTag(kMaskTag);
        addChild(mask, kMaskZ);
        text("体力值不足时不能进攻，需要回复体力", engine::Vec2(0.f, 0.f));
        // No gesture is set for this step, so input is locked while it shows. Showing the next
        // step clears the lock at the top of this method.
        p->inputLocked = true;
    } else if (isPanelHint(op)) {
        const bool slides = op == "slidePanelHint";
        if (SkillOpGridPanel* panel = slides ? slidePanel : rightClickPanel) {
            panel->setVisible(true);
            panel->showFlashEffect();
        }
        const engine::Vec2 at =
            phone ? engine::Vec2(0.4f * W, 400.f) : engine::Vec2((slides ? 0.5f : 0.6f) * W, 600.f);
        showHintText(stepText, at);
        freeze();
    } else if (op == "useCounterSkill") {
        showClickHint(engine::Vec2(1500.f, 300.f), false);
        text("出现'破'时，点击破解\n攻击招式", engine::Vec2(1300.f, 400.f));
        setComputerFightersPaused(true);
        freeze();
        require(OpInfoStruct::kOpTap, p->tutorialOpInfo.direction);
    } else if (op == "useItemForAttack") {
        GameItem* item = step ? step->targetItem.get() : nullptr;
        // Middle of the screen unless the step has an item on a parent. The hint then sits 10 left
        // of the item and 200 above it, for the bamboo skill 140 right and 250 above.
        engine::Vec2 at(W / 2.f, H / 2.f);
        if (item && item->getParent()) {
            at = item->getParent()->convertToWorldSpace(item->getPosition()) + engine::Vec2(-10.f, 200.f);
            if (skillId == kBambooSkill) at += engine::Vec2(150.f, 50.f);
            item->showFlashEffect(kTapFlashPeriod);
        }
        showClickHint(at, false);
        showHintText(textOr("点击竹子发出招式"), at + engine::Vec2(-450.f, 185.f));
        pauseScene(true, true);
        require(OpInfoStruct::kOpTap, p->tutorialOpInfo.direction);
    } else if (op == "dodgeThrowingWeapon") {
        slide(P, P - engine::Vec2(200.f, 0.f), 1.f);
        text("后滑躲飞刀", P + engine::Vec2(200.f, phone ? 100.f : 200.f), true);
        setComputerFightersPaused(true);
        freeze();
        require(OpInfoStruct::kOpSlide, OpInfoStruct::kDirLeft);
    }
}

// ---- Ending a step

void BaseGameScene::hideTutorialIfNeeded() {
    PlayerInfo* p = tutorialProfile();
    if (!p) return;
    p->tutorialGestureRequired = false;
    // Done for every step, whether or not it froze the battle, so no branch below has to remember
    // it.
    resumeScene(true);
    unfreezeTutorialFighters();

    // Copied before curTutorialFinished() at the end, which may move the profile on to another
    // step.
    const std::string op = p->curTutorialId;
    TutorialInfo* step = p->curTutorialInfo;
    // The delay handed to hideHintText(): 1 by default, 0.5 after the block lesson, 3 after
    // slideToAttack, 0.2 after a panel hint.
    float textDelay = 1.f;
    if (op == "hitLeg" || op == "hitHead" || op == "hitBody") {
        hideSlideHint();
        if (tutorialPartner) tutorialPartner->hideHitPosHint();
        stopPartnerFollowing();
    } else if (op == "moveLeft" || op == "useBlock" || op == "moveRight") {
        hidePressHint();
        if (op == "useBlock") textDelay = 0.5f;
    } else if (op == "comboAttack" || op == "useBackflip" || op == "dodgeThrowingWeapon") {
        hideSlideHint();
    } else if (op == "slideToAttack") {
        hideSlideHint();
        if (slidePanel) {
            slidePanel->setAllGridNodesVisibility(true);
            slidePanel->setVisible(false);
        }
        textDelay = 3.f;
    } else if (op == "clickToAttack" || op == "shortDistAttack") {
        if (rightClickPanel) rightClickPanel->hideClickHint();
        // Remembered for showAllTutorialFinishEffect(), which shows the click panel only if this
        // was learnt.
        if (op == "clickToAttack") clickPanelLearnt = true;
        if (op == "shortDistAttack") stopPartnerFollowing();
    } else if (op == "longDistAttack") {
        if (slidePanel) slidePanel->hideSlideHint();
    } else if (op == "recoverStamina") {
        removeChildByTag(kMaskTag);
    } else if (isPanelHint(op)) {
        if (SkillOpGridPanel* panel = op == "slidePanelHint" ? slidePanel : rightClickPanel)
            panel->hideFlashEffect();
        textDelay = 0.2f;
    } else if (op == "useCounterSkill" || op == "useItemForAttack") {
        hideClickHint();
    }
    // keepText leaves the hint standing beyond its step.
    if (!step || !step->keepText) hideHintText(textDelay);
    // These steps ask for no particular gesture through require(), so taking the hint away is what
    // finishes them. The call stays last because it may change the current step.
    if (op == "recoverStamina" || isPanelHint(op)) p->curTutorialFinished();
}

void BaseGameScene::checkTutorialState() {
    PlayerInfo* p = tutorialProfile();
    if (!p || !mainRole) return;
    if (p->curTutorialId == "moveLeft") {
        // Done only beyond 300 left of the start: from 1000 the fighter has to get below 700.
        // Until then nothing changes and the next call tests again.
        if (mainRole->getPositionX() >= GM::MainRoleStartPosX - kMoveLeftDistance) return;
        p->curTutorialOpFinished();
        mainRole->prepareForFTG(false);
        p->curTutorialFinished();
    } else if (p->curTutorialId == "moveRight") {
        MatchstickPlayer* target = mainRole->curTarget;
        // Distance counts on either side, and exactly 450 is near enough. Without a target the
        // step goes on.
        if (!target || std::fabs(target->getPositionX() - mainRole->getPositionX()) > kMoveRightReach) return;
        p->curTutorialOpFinished();
        mainRole->setReadyState();
        p->curTutorialFinished();
    }
}

// ---- After the last step

void BaseGameScene::moveProperDistForNormalBattle() {
    if (!tutorialProfile()) return;
    MatchstickPlayer* partner = tutorialPartner;
    // From here each path leads to the finishing effect: directly when a fighter is missing or the
    // two are more than 500 apart, otherwise once the partner's closing skill ends or is
    // cancelled.
    if (!partner || !mainRole ||
        std::fabs(partner->getPositionX() - mainRole->getPositionX()) > kNearPartnerX) {
        showAllTutorialFinishEffect();
        return;
    }
    // The follow task is cancelled first, so the closing skill does not have to compete with it.
    stopPartnerFollowing();
    engine::WeakRef<BaseGameScene> self(this);
    auto finish = [self] {
        if (BaseGameScene* battle = self.get()) battle->showAllTutorialFinishEffect();
    };
    RoleTaskDoSkill* closeIn = partner->addOneDoSkillTask(kCloseInSkill);
    if (!closeIn) {
        finish();
        return;
    }
    // A skill the partner cannot perform still ends the tutorial.
    closeIn->doneCallback = closeIn->cancelCallback = finish;
}

void BaseGameScene::showAllTutorialFinishEffect() {
    PlayerInfo* p = tutorialProfile();
    if (!p) return;
    const bool lastPack = p->curTutorialPackId == "tutorialPack5";
    if (clickPanelLearnt && rightClickPanel) rightClickPanel->setVisible(true);
    if (lastPack && slidePanel) slidePanel->setVisible(true);
    if (p->curBattleLevelInfo) p->curBattleLevelInfo->mainRoleUseSkillBookId.clear();
    if (lastPack) {
        for (MatchstickPlayer* role : {mainRole, tutorialPartner}) {
            if (!role || !role->getRoleInfo()) continue;
            // Current stamina is set along with the maximum, since a higher maximum alone would
            // not fill it.
            role->getRoleInfo()->maxStamina = kFinishStamina;
            role->getRoleInfo()->stamina = kFinishStamina;
        }
    }
    if (hud->getPauseBtn()) hud->getPauseBtn()->setColor(engine::Color3B(255, 255, 255));
    updateControlModeBtn();
    SoundManager::sharedManager()->playRandom(kFinishSoundGroup, 0);

    engine::WeakRef<BaseGameScene> self(this);
    // Until this runs, the effect itself has not marked the tutorial as finished, so the hooks
    // stay active. It is due on the content node 2 s after the effect begins, while the flying
    // pictures need 2.1 s in all.
    auto done = [self] {
        BaseGameScene* battle = self.get();
        PlayerInfo* pi = GM::profile();
        if (!battle || !pi) return;
        if (pi->curTutorialPackId != "tutorialPack1" && battle->mainRole)
            battle->mainRole->tutorialHold = false;
        battle->setCameraCenterType(CameraCenterBetweenRoles);
        pi->allBattleTutorialFinished();
        battle->setBossAppearInterval(false);
        if (battle->mainRole) battle->mainRole->comboPracticeMode = true;
    };
    if (ContentNode)
        ContentNode->runAction(engine::Sequence::create(engine::DelayTime::create(kFinishDelay),
                                                        engine::CallFunc::create(done), nullptr));

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2.f, win.height / 2.f);
    // The two pictures cross: on a width of 1920 the icon goes from -800 over 960 to 2720 and the
    // background the other way. Each takes 0.3 s in, rests 1.5 s, takes 0.3 s out and then removes
    // itself.
    struct Piece {
        const char* image;
        float fromX, toX;
    } pieces[] = {{"battleStartIcon.png", -800.f, win.width + 800.f},
                  {"battleStartIconBg.png", win.width + 800.f, -800.f}};
    for (const Piece& piece : pieces) {
        engine::Sprite* sprite = spriteOrBlank(piece.image);
        sprite->setPosition(engine::Vec2(piece.fromX, centre.y));
        addChild(sprite, kStartIconZ);
        sprite->runAction(
            engine::Sequence::create(engine::MoveTo::create(0.3f, centre), engine::DelayTime::create(1.5f),
                                     engine::MoveTo::create(0.3f, engine::Vec2(piece.toX, centre.y)),
                                     engine::RemoveSelf::create(), nullptr));
    }
}

void BaseGameScene::finishTutorialAndExit() {
    pauseScene(false, false);
    // The tutorial is marked as finished before leaving, even if steps were still open. The
    // profile is fetched directly, so this does not depend on the tutorial still running.
    if (PlayerInfo* p = GM::profile()) p->allBattleTutorialFinished();
    exitToMainScene();
}

MatchstickPlayer* BaseGameScene::makeCPUPlayerForTutorial() {
    std::string roleId = kPartnerRoleId;
    PlayerInfo* p = GM::profile();
    // The partner gets the player's level, or 1 without a profile.
    MatchstickPlayer* partner = MatchstickPlayer::createWithRoleId(roleId, true, this, p ? p->getLevel() : 1);
    if (!partner) return nullptr;
    // Falls back to the start position when there is no player's fighter. With a screen width of
    // 2000 the partner stands 1600 to the right, so fixDirection() receives false.
    const float mainX = mainRole ? mainRole->getPositionX() : GM::MainRoleStartPosX;
    const float x = mainX + screenWidth * 0.8f;
    partner->setPosition(engine::Vec2(x, GM::RolesPosY));
    addRoleToBattle(partner, false);
    partner->fixDirection(x < mainX);
    partner->setReadyState();
    tutorialPartner = partner;
    return partner;
}
