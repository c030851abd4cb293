#pragma once
// The stick fighter: every combatant of the game is one (the player's fighter, fellows, soldiers, bosses, the
// PvP opponent, the demonstration figures of the kungfu screens, and the data-only fighter the profile uses
// to compute HP and battle power).
//
// A fighter is an engine node. It owns its skeleton node, its two working skill records, its skill copies,
// its bones, its HP bar, its task queue and a few marker sprites; it retains its role record and its kungfu
// book; it refers, without owning, to the battle (through its delegate) and to other fighters.
//
// References to objects the battle removes (the target, a skill's target, a held item, the equipped weapon)
// are weak handles: they answer null once their object is gone, so a fighter never reaches one through a
// stale pointer. The battle still calls `forgetRole` / `forgetGameItem` to drop them at once (a removed
// fighter's body may stay on the floor), and `setDelegate(nullptr)` when it goes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "core/InPlay.h"
#include "core/OpInfoStruct.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/WeakRef.h"
#include "fighter/FighterDecisions.h"
#include "fighter/FighterHitTest.h"
#include "fighter/FighterTaskQueue.h"
#include "fighter/HitInfoStruct.h"
#include "fighter/PlayerDelegate.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
class MotionStreak;
} // namespace engine
namespace skeleton {
class Bone;
class SkeletonNode;
class TrackEntry;
struct Event;
} // namespace skeleton

class BattleRoleInfo;
class BoneInfo;
class FighterItem;
class GameItemInfo;
class GroundInfo;
class RoleHpBar;
class RoleTask;
class RoleTaskDoSkill;
class RoleTaskMoveToPos;
struct PassageInfo;
struct AtkInfo;
struct OpInfoStruct;
class SkillBookInfo;
class SkillEffect;
class SkillInfo;
class SkillUsageInfo;
class SkinInfo;
struct EventInfo;

// Declares a field with a virtual getter and setter named after it (getX / setX).
#define MATCHSTICK_PROPERTY(type, name)                                                                      \
protected:                                                                                                   \
    type name;                                                                                               \
                                                                                                             \
public:                                                                                                      \
    virtual type get##name() const {                                                                         \
        return name;                                                                                         \
    }                                                                                                        \
    virtual void set##name(type value) {                                                                     \
        name = value;                                                                                        \
    }

class MatchstickPlayer : public engine::Node, public InPlay {
public:
    // What the fighter is doing now.
    enum MotionType : int {
        MotionNone = 0,
        MotionRun = 11,
        MotionClimbStair = 12,
        MotionBlinkOut = 17,
        MotionWalkForward = 19,
        MotionWalkBack = 20,
        MotionWaitToAttack = 21,
        MotionAttackStarted = 25,
        MotionHurt = 26,
        MotionReady = 30,
        MotionCrouch = 32,
        MotionJump = 33,
        MotionBackBow = 34,
        MotionBackflip = 35,
        MotionForwardJump = 36,
        MotionBackwardJump = 37,
        MotionBlockDown = 38,
        MotionDefensiveMove = 40,
        MotionDodge = 41,
        MotionExecutingSkill = 42,
    };
    // Facing: right draws the skeleton as authored, left mirrors it.
    enum DirectionType : int { DirectionRight = 1, DirectionLeft = 2 };
    // The "type" of a skill entry; -1 in a query means any kind. 4 and 6 occur in the table and are not
    // filed.
    enum SkillType : int {
        SkillTypeAny = -1,
        SkillTypeAttack = 1,
        SkillTypeSecondAttack = 2,
        SkillTypeHurt = 3,
        SkillTypeGetReady = 7,
    };
    // Body part of a bone or an attack (the names of the skeleton part data map onto these).
    enum HitPart : int {
        HitPartUnknown = 0,
        HitPartHead = 1,
        HitPartBody = 2,
        HitPartLeg = 3,
        HitPartArm = 4,
        HitPartLeftArm = 5,
        HitPartRightArm = 6,
        HitPartLeftLeg = 7,
        HitPartRightLeg = 8,
        HitPartThighs = 9, // no name in the part data; the fighter's bone table files the two thighs here
        HitPartWeapon = 11,
        HitPartWeaponUpperPart = 12,
        HitPartWeaponLowerPart = 13,
        HitPartItem = 14,
    };

    // The HP bar's place above the fighter and its images.
    static constexpr float kHpBarX = 0.f;
    static constexpr float kHpBarY = 200.f;
    // The fighter's standing height per unit of display scale.
    static constexpr double kStandHeightPerScale = 137.49999795109036;
    // The book a fighter of the role table falls back to when its own is not configured.
    static constexpr const char* kFallbackBookId = "whole_book_0001_1";

    explicit MatchstickPlayer(bool isCPU);
    ~MatchstickPlayer() override;

    // ---- Creation (two-phase: auto-released on success) ---------------------------------------------------
    // A fighter with the default skeleton and only the common skills; no role data, no delegate.
    static MatchstickPlayer* create();
    // The profile's fighter for statistics: role data at a level, no skeleton, no delegate, no battle.
    static MatchstickPlayer* createPlayerForData(std::string roleId, int level);
    // A fighter completed from a role record; null for a null record.
    static MatchstickPlayer* createRoleWithBattleRoleInfo(BattleRoleInfo* role, PlayerDelegate* delegate);
    static MatchstickPlayer* createRoleWithConfig(PlayerDelegate* delegate, bool isCPU, std::string bookId,
                                                  std::string roleId, int level, int teamId, bool isBoss,
                                                  bool isMainRole);
    // The player's own fighter.
    static MatchstickPlayer* createMainRole(PlayerDelegate* delegate, std::string bookId, std::string roleId);
    // The PvP opponent; null for a null record.
    static MatchstickPlayer* createPkRole(BattleRoleInfo* role, PlayerDelegate* delegate);
    // A computer soldier of the current battle level (`role` null: the level's next soldier). The text is not
    // used. Null when there is no record (none given and no soldier left, or no battle level).
    static MatchstickPlayer* createCPU(PlayerDelegate* delegate, BattleRoleInfo* role, std::string text);
    // A boss of the current battle level (`role` null: the level's last boss). Null when there is no record
    // (none given and no battle level or boss).
    static MatchstickPlayer* createBoss(BattleRoleInfo* role, PlayerDelegate* delegate);
    static MatchstickPlayer* createWithRoleId(std::string& roleId, bool isCPU, PlayerDelegate* delegate,
                                              int level);
    // A fighter of the player's role fighting with a kungfu book at a level: the book and the role record
    // take the level, the fighter stays at level 1 (ungrown HP, cooldown and chances).
    static MatchstickPlayer* createWithBookId(std::string bookId, int level, PlayerDelegate* delegate);

    // Completes a constructed fighter from a role record. A scale below 1 (a small preview) gets no team
    // look, no overrides and no HP bar.
    bool initWithBattleRoleInfo(BattleRoleInfo* role, PlayerDelegate* delegate, float scale);
    // Gives the fighter a kungfu book: attack factor, skeleton, bones and skills.
    bool initWithSkillBookInfo(SkillBookInfo* book);
    // Reads the role's table entry and applies the growth for `level`.
    void initRoleDataWithRoleConstId(std::string roleId);

    void setTheRoleInfo(BattleRoleInfo* role);
    void setTheSkillBookInfo(SkillBookInfo* book);
    BattleRoleInfo* getRoleInfo() const { return roleInfo; }
    SkillBookInfo* getSkillBook() const { return skillBook; }
    // Sets the level of the fighter and of its role record (no role record: the fighter's only).
    void setLevel(int level);
    // HP for the level (and full HP), stamina reset. The maximum HP depends on the level only, so calling it
    // again at the same level changes nothing.
    void updateDataForLevel();
    // A new pause between two fighting-stance walks: 1 + 2 × (r mod 100) / 100.
    void setNewMoveCD();
    // The fighter's skin and team tint.
    void setColorAccordingToTeamId();
    // Sets the current HP (capped at MaxHP); shows the HP bar of a fighter that is not the player's; at 0
    // plays the death sound once and counts an enemy's death once.
    void setCurHP(float hp);
    float getCurHP() const { return curHP; }
    void calculateCurBattlePower();
    // Adjusts a PvP opponent of `level` to the player's level (nothing for the player's own fighter).
    void processLevelDeltaWithPVPMode(int level);
    // 120 + the role record's staminaGrowth × (level - 1).
    float getMaxStaminaForLevel(int level);

    // ---- Battle -------------------------------------------------------------------------------------------
    void setDelegate(PlayerDelegate* delegate);
    PlayerDelegate* getDelegate() const { return delegate; }
    void resetGetHitAndPoseState();
    // The current skill is performing, or (without one) the get-up is due.
    bool isBusyDoingCurSkill() const;
    // Both fighters' current grounds have the same id.
    bool checkIfIsOnTheSameGroundWithRole(const MatchstickPlayer* other) const;
    // Turns toward the current target when the turn timer has reached its interval.
    void fixDirectionAccordingToCurTarget() { decisions.turnTowardTargetIfDue(); }

    // ---- Step, scene entry and the rest of the fighter ----------------------------------------------------
    // The per-frame step. The engine's scheduler never calls it: the skeleton's update listener does, with
    // the frame time × the skeleton's time scale, only when that is above 0.
    void update(float dt) override;
    // The shadow under the fighter and the team marker.
    void onEnter() override;

    // Skill run and events.
    std::vector<SkillInfo*> getSkillInfoArrayWithSubType(std::string subType);
    void modifySkillTimeLevelAndOpPos();
    // Declared only: built with the battle.
    void setCurPracticeSkillIndex(int index);
    float getSkelAnimDiffScore(SkillInfo* skill, int levels);
    float getHitAngleDiffScore(SkillInfo* skill, float angle);
    void showComboLabel(bool useHint, bool autoRemove);
    void startShowSkill();
    void repeatShowSkill();
    void stopShowSkill();

    // Guard, hit and bones.
    engine::Vec2 getPosOfBone(skeleton::Bone* bone);
    engine::Vec2 getLocalPosOfBone(skeleton::Bone* bone);
    engine::Vec2 getRoleRootPos();
    engine::Vec2 getPredictedPos(float t);
    void fixDirection(bool toRight);

    // Endings, drops and displays (MatchstickPlayerStep.cpp, MatchstickPlayerDrops.cpp).
    void setNeedDismissRole();
    // The held item, the shadow and the marker leave the scene, and the fighter its parent.
    void dismissRole();
    void dropCarriedExp();
    void blinkDismiss();
    void dropEquippedItems();
    // Each answers whether something dropped.
    bool dropEquippedSkillBook();
    bool dropEquippedSkin(bool showHint);
    bool dropEquippedWeapon();
    void showAddExpAnim(float amount);
    void updateMoveTracks(float dt);
    bool shouldCheckCollision() const;
    // The fighter runs 3000 away from its target and leaves the battle at the end (once only).
    void fleeFromBattle();
    // A walk to a point that ends in the ready pose.
    RoleTaskMoveToPos* addOneSimpleMoveTask(engine::Vec2 target);
    void removeWeaponInPackageIfNeeded();
    // Puts a weapon on the floor for pick-up.
    void dropOneWeaponOnGround(FighterItem* item);
    void replaceEquippedMeleeWeaponWithItem(FighterItem* item);
    // The pick-up effect, then the item's use.
    void showUseOneGameItemEffect(GameItemInfo* item);
    // A collected skin, weapon or book: the skin is worn, a weapon or book switches the fighter's book.
    void useOneGameItemWithItemInfo(GameItemInfo* item);
    // The effect gallery of the test panel, by the pressed button's name.
    void addPalyerEffect(engine::Ref* sender);
    void showAskForSupportAnim();
    void levelupEffect();
    // The revive: the level-up light, then the fighter gets up.
    void PlayResurgenceEffect();
    bool startSkillTrainLoggingIfPossible(SkillInfo* skill, SkillInfo* targetSkill) {
        return decisions.startSkillTrainLoggingIfPossible(skill, targetSkill);
    }

    // Look.
    // Paints the fighter with the skin; with `newShader` the skeleton gets a new program state.
    void setSkin(SkinInfo& skin, bool newShader);
    // The weapon drawn in the hand: "items/weapon/" + file; an empty name changes nothing.
    void setWeaponPicFile(const std::string& file);

    // ---- Movement poses (MatchstickPlayerPoses.cpp)
    // One-shot poses: ignored while the fighter is busy past its first timeline event or in a hurt
    // reaction, and while the pose already plays; each returns to the guard pose when it ends.
    void playCrouch();
    void playJump();
    void playBackBow();
    void playBackflip();
    void playForwardJump();
    void playBackwardJump();
    void playBlockDown();
    // Ends a crouch or a crouching block: actions stop, normal speed. Whether one was ended.
    bool stopBlockDownIfNeeded();
    // The backflip's bounce off a prop behind the fighter; whether it was queued.
    bool addBackFlipOnPillarTaskIfPossible();
    void runLeft(float unused);
    void runRight(float unused);
    // Runs the way the fighter faces.
    void moveForward();
    void forwardFTGWalk();
    void backFTGWalk(bool force);
    void setReadyState();
    void prepareForFTG(bool unused);
    bool isMoving() const;
    bool hasTaskToDo() const { return !taskQueue.empty(); }

    // ---- Manual control (MatchstickPlayerManualMode.cpp)
    // The player's last gesture on the attack side as the matching sees it; the default record without an
    // opponent.
    OpInfoStruct getOpInfoForManualMode(MatchstickPlayer* target);
    // The skill the gesture names on the skill grid among `skillIds` of `type` (-1 any), or empty.
    std::string getValidSkillIdForManualMode(std::vector<std::string>& skillIds, MatchstickPlayer* target,
                                             SkillType type);
    // Sorts the scored candidates and picks one of those within 0.1 of the best at random; null for none.
    SkillInfo* pickAmongNearBestSkills(std::vector<SkillInfo*>& candidates);
    // The grid score of a skill for the gesture's stored grid cell.
    float compareAndGetTheScoreForManualOpInfoAndSkillInfo(OpInfoStruct op, SkillInfo* skill);
    // One of the fighter's skills that reach both ways, or empty.
    std::string getOneSkillIdToHitBothSide();
    // Living opponents stand within 300 on both sides (an equal x counts as the right side).
    bool checkIfCanUseHitBothSideSkill();
    // The variant with angle, press and range terms.
    std::vector<std::string> getValidSkillIdsForManualMode2(std::vector<std::string>& skillIds,
                                                            MatchstickPlayer* target, SkillType type);
    // The skill buttons: makes the skill the next one when the fighter can take a command now.
    bool useOneSkillWithIdIfPossible(const std::string& skillId);
    bool useOneSkillIfPossible(SkillInfo* skill);
    // A skill of the player's fighter that still waits for its feature to be unlocked.
    bool checkIfOneSkillNeedUnlock(const std::string& skillId);
    // In manual mode the fighter walks up to its target before attacking instead of attacking at once.
    bool approachBeforeAttack = false;

    // ---- Skeleton, bones and skill lists (MatchstickPlayerSkeleton.cpp, MatchstickPlayerBones.cpp,
    // MatchstickPlayerSkills.cpp)
    // The role initialiser: a fighter of a role of the role table (the demonstration figures use it). The
    // flag is not used. False only when the node's own initialisation fails.
    bool initWithRoleId(bool flag, std::string roleId, float scale);
    // A skeleton node from the runtime's cache, its files read and deciphered through the file store.
    skeleton::SkeletonNode* createSpinePlayer(const std::string& jsonFile, const std::string& atlasFile);
    void initBoneArray(skeleton::SkeletonNode* skeletonNode);
    void initBoneWithJsonArray(const Json::Value& parts);
    std::vector<BoneInfo*> addBoneInfoWithBoneNameArray(const std::vector<std::string>& names, HitPart part,
                                                        bool isSharp, std::string hitSound,
                                                        std::string hitSoundWhenDefended);
    static std::vector<BoneInfo*> getMergedBoneInfoArrayWithArrays(const std::vector<BoneInfo*>& a,
                                                                   const std::vector<BoneInfo*>& b);
    BoneInfo* getOneBoneInfoWithName(const std::string& name) const;
    BoneInfo* getOneBoneForCheckWithName(const std::string& name) const;
    // speedFactor := factor; the skeleton runs at baseTimeScale × factor.
    void setTimeScale(float factor);
    void setRoleScale(float scale);
    void setVisibilityOfAttachment(const std::string& slot, bool visible);
    void initSkillsWithSkillBookInfo(SkillBookInfo* book);
    void initCommonSkillsAndSort();
    // Files a copy the fighter takes over; a copy of an id already filed is deleted.
    void addOneSkillInfoIfNeeded(std::unique_ptr<SkillInfo> skill);
    SkillInfo* addOneSkillInfoWithSkillIdIfNeeded(const std::string& skillId);
    void setSkillInfoWithSkillName(SkillInfo* skill, const std::string& skillId);
    SkillInfo* getOneSkillInfoWithSkillId(const std::string& skillId) const;
    float getTargetScoreForSkill(std::vector<MatchstickPlayer*> targets, SkillInfo* skill);
    void addExtraInfoView();
    static bool skillRangeComp(const std::string& a, const std::string& b);
    static bool skillSelectScoreComp(const SkillInfo* a, const SkillInfo* b);
    static bool skillSelectScoreCompReverseOrder(const SkillInfo* a, const SkillInfo* b);
    static bool skillModifyOrderComp(const SkillInfo* a, const SkillInfo* b);
    static bool skillPracticeOrderComp(const SkillInfo* a, const SkillInfo* b);

    // ---- Look and animation tracks (MatchstickPlayerLook.cpp)
    // HP for a level gained in a tower, keeping the HP already lost.
    void updateDataForLevelUpInTower();
    // The skill id to play after replacement and the "skill_0030" fallback.
    std::string getSkillNameWithConfig(const std::string& skillId);
    skeleton::TrackEntry* setAnimation(int track, const std::string& skillId, bool loop, float startTime,
                                       SkillInfo* info);
    skeleton::TrackEntry* addAnimation(int track, const std::string& skillId, bool loop,
                                       const std::string& tag, float delay);
    skeleton::TrackEntry* setAnimationForCalc(int track, const std::string& skillId, bool loop,
                                              float startTime);
    void setTrackEventListener(skeleton::TrackEntry* entry,
                               std::function<void(skeleton::TrackEntry*, const skeleton::Event&)> listener);
    void setTrackEndListener(skeleton::TrackEntry* entry,
                             std::function<void(skeleton::TrackEntry*)> listener);
    void setTrackCompleteListener(skeleton::TrackEntry* entry,
                                  std::function<void(skeleton::TrackEntry*, int)> listener);
    void setEventListener(std::function<void(skeleton::TrackEntry*, const skeleton::Event&)> listener);
    void setActState(MotionType motion) { actState = motion; }
    MotionType getActState() const { return actState; }
    void setNextSkillInfoNeedPerform(bool flag);
    void stopRoleAllActions();
    float getTimeScale() const { return speedFactor; }

    // ---- Skill start and execution (MatchstickPlayerSkill.cpp)
    // Makes the skill the chosen next skill (pending, the caller's flag, the target) and returns it.
    SkillInfo* prepareToUseSkill(const std::string& skillId, MatchstickPlayer* target, bool flag);
    // Starts the chosen next skill now: stamina, animation, the swap into curSkillInfo, its end.
    void executeAction(bool noReadyFollow);
    void attackAction(bool flag);
    // Resets the run state for a skill animation just set on track 0, with the cooldown and repeat penalty
    // of a battle, and hooks the entry's event and completion listeners.
    void setCurSkillInfoData(skeleton::TrackEntry* entry, const std::string& skillId, SkillInfo* info);
    SkillInfo* getOneRandomSkillInfoWithSubType(const std::string& subType, bool checkBook, int pose);
    skeleton::TrackEntry* showSkillAnimOfSubType(const std::string& subType, bool loop, int pose);
    skeleton::TrackEntry* addSkillAnimOfSubType(const std::string& subType, bool loop, bool asNextSkill);
    // Answers the ready pose's track entry (null without a ready skill).
    skeleton::TrackEntry* showReadySkillAnim();
    void addReadySkillAnim();
    void setNeedCheckOpForCombo(bool flag);
    void endDefendingOfAllParts();
    void endDodgingOfAllParts();
    void showEnterBattleAnim();
    void keepState(const std::string& skillId, float seconds);
    void pauseForTime(float seconds);
    void slowlyActionForTime(float factor, float seconds);
    void showGreetingPose();
    void TakePerformShows(int count);
    RoleTask* addOneRoleTask(RoleTask* task);
    void showHitPosHint(engine::Vec2 point);
    void hideHitPosHint();

    // ---- Hurt, guard, get-up, win and death (MatchstickPlayerReaction.cpp)
    void playNormalhurt(SkillInfo* attackerSkill, MatchstickPlayer* attacker, bool fromBehind);
    void playDefendingHurt();
    void playHurtWithNoAnim();
    void hurtAction(const std::string& hurtSkillId);
    SkillInfo* getCandidateSkillInfoForHitEffect(const std::vector<SkillInfo*>& hurtSkills, HitInfoStruct hit,
                                                 const std::string& bonus);
    void recoverFromHit(bool forcePlain);
    bool surrenderAndFleeIfNeeded();
    bool isAlwaysUseTheSameSkill();
    void showWinPose();
    bool showRoleDieAnimIfNeeded();
    void blinkDismissWithDelay(float seconds);
    void willDead();
    void playDefenseBegin(int kind);
    void playDefenseAccordingToTouchPos();
    void playDefenseEnd(bool flag);
    void endSkillTrainLoggingIfNeeded(bool record);
    void clearChosenSkillInfoArray() { decisions.clearDefenceSequence(); }
    void removeAllTasks();
    // Opens or closes the hit window.
    void setNeedCheckHit(bool flag) { hitWindowOpen = flag; }
    bool isShowGetHitAnim() const;
    bool isStandState() const;
    bool isUsingSkillOfType(int type) const;
    float getSkillPriorityValue(SkillInfo* skill) const;

    // ---- Skill event timeline (MatchstickPlayerTimeline.cpp)
    void respondCallback(const skeleton::Event& event, std::string skillId);
    void startAttackingOfPart(HitPart part, EventInfo* event);
    void setTargetBoneOfPart(HitPart part, EventInfo* event);
    void startDefendingOfPart(HitPart part, EventInfo* event);
    void endDefendingOfPart(HitPart part);
    void startDodgingOfPart(HitPart part, EventInfo* event);
    void endDodgingOfPart(HitPart part);
    void playEventSound(const std::string& soundId);
    void throwItemInHand();

    // Held and thrown items (MatchstickPlayerItems.cpp).
    // A throwing weapon in the hand (the default one for an empty id); nothing while the hand is full.
    FighterItem* equipOneWeapon(std::string id);
    FighterItem* holdItemOnBoneWithConstId(const std::string& id, BoneInfo* bone);
    // `count` throws in one go, each 400 units/s faster than the one before.
    void throwItemInHandMultiTimes(int count);
    void throwItemWithConstId(const std::string& id, engine::Vec2 position);

    void curSkillFinished();
    void checkTutorialStepOfFinishedSkill(const SkillInfo& skill);
    bool pickUpAndUseOneWeaponIfPossible(FighterItem* item);
    SkillInfo* getCandidateSkillInfoForGetReady();
    void addOneSkillUsageInfo();

    // ---- Hit test and damage (MatchstickPlayerHit.cpp)
    HitInfoStruct getHitInfo(MatchstickPlayer* attacker, MatchstickPlayer* target);
    void attackCheckSuccess(MatchstickPlayer* target);
    void setHitInfoAtkVecAndAngle(HitInfoStruct& hit);
    float getAtkAngleWithAtkVec(engine::Vec2 vec);
    // Once per fighter: the broken weapon in the hand, its sound, three fragments, the player's item gone.
    void breakWeaponAndUseHand(engine::Vec2 point);
    FighterItem* addOneFragItemWithPicFileName(const std::string& file, engine::Vec2 point);
    float getDefenseDRValue() const;
    bool hasAvailableHurt() const { return lastHitInfo.damage > 0.f; }
    bool hasHittedRole(MatchstickPlayer* role) const;
    // The sound of the last blow taken (MatchstickPlayerComboLabel.cpp, with the combo label).
    void playGetHitSound();
    void hideComboLabel();
    void checkSmashOtherRoles();
    // A flying body's smash into a movable prop within 100 (the prop's own smash reaction).
    void checkSmashGameItem(FighterItem* item);
    HitInfoStruct checkGetHitByGameItem(FighterItem* item);
    void checkHitWithGameItem(FighterItem* item);
    bool canAcceptManualCommand();
    static float getRotationOfBone(skeleton::Bone* bone);
    static float getBonesRotScoreWithCalcLevels(int levels, skeleton::Bone* a, skeleton::Bone* b,
                                                float weight, bool skipFirst);
    engine::Vec2 getRoleFootCenterPos();
    bool checkIfisOnGround();

    // ---- Movement poses, continued (MatchstickPlayerPoses.cpp)
    void setRoleFlipX(bool flipped, bool apply);
    // The climbing pose of a stair climb.
    void climbStair(bool up);
    // Queues a stair jump at the fighter's place; the mode picks the jump skill.
    void jumpStair(int mode, std::function<void()> done);
    bool isReadyState() const { return actState == MotionReady; }

    // ---- The task queue (MatchstickPlayerTasks.cpp)
    bool doTaskIfNeeded(float dt);
    bool isDoingOneTaskOfType(const std::string& type) const;
    bool isDoingOneTask() const { return isDoingOneTaskOfType(""); }
    RoleTask* getOneRoleTaskOfType(const std::string& type) const;
    RoleTaskMoveToPos* addOneMoveTask(engine::Vec2 target, bool ignoreCollision, bool adjustHeight,
                                      float tolerance, float depth, bool finishAtDepth);
    RoleTaskDoSkill* addOneDoSkillTask(const std::string& skillId);
    void addUsePassageTask(PassageInfo* passage);
    bool checkIfShouldCancelUsePassageTask();
    bool addJumpStairTaskIfPossible();
    void addMoveToCenterOfCurGroundTask();
    bool addBackFlipAttackOnPillarTaskIfPossible();
    // Walks to where one of its item skills reaches the item and performs it; whether it was queued.
    bool addUseItemAttackTaskIfPossible(FighterItem* item);
    void removeNeedsRemovingTasksIfNeeded();
    void cancelAllUndoneTasks();
    void setGroundYAccordingToFoot();
    bool checkIfIsOnTheSameGroundWithCurTarget() const;
    std::string checkIfNeedGoToAnotherGroundForCurTarget() const;
    // Places the node at a display position and depth; with `correct` the y drops by the depth's offset.
    void mySetRoleDisPos(engine::Vec2 position, float z, bool correct);

    // ---- Skill lookup and scoring (MatchstickPlayerSkillLookup.cpp)
    SkillInfo* getOneRandomSkillInfoBelongsToSubTypes(const std::vector<std::string>& subTypes, int pose);
    std::string getRandomSkillForDistance(float distance);
    std::string getCounterSkillForTarget(MatchstickPlayer* target, int type);
    std::vector<std::string> getCounterSkillIdArrayIfPossible(SkillInfo* attackerSkill,
                                                              const std::vector<std::string>& ids, int type);
    std::string getDefensiveSkillForTarget(MatchstickPlayer* target);
    float getDistSuitScoreToUseSkill(SkillInfo* skill);
    int checkIfDistIsSuitableToUseSkill(SkillInfo* skill);
    int checkIfDistIsSuitableToUseNextSkill();
    void setSkillPreferScoreForSkills();
    std::vector<std::string> getSkillIdArrayForShowIconInSkillPanel(int page);
    void modifySkillOpPos(const std::vector<SkillInfo*>& skills);

    // ---- Computer decisions (FighterDecisions): the names the battle, the tasks and the touches call
    void chooseNextSkillIfNeeded(float) { decisions.chooseNextSkillIfNeeded(); }
    void doNextSkillIfPossible(float) { decisions.doNextSkillIfPossible(); }
    bool doDefensiveSkillIfNeeded() { return decisions.doDefensiveSkillIfNeeded(); }
    void decideIfCanChooseDefSkillIfNeeded() { decisions.decideIfCanChooseDefSkillIfNeeded(); }
    void chooseDefendingSkill(SkillInfo* attackerSkill, AtkInfo* nextAttack) {
        decisions.chooseDefendingSkill(attackerSkill, nextAttack);
    }
    bool checkIfNeedWaitToAttack() { return decisions.checkIfNeedWaitToAttack(); }
    bool moveAwayFromTargetIfNeeded() { return decisions.moveAwayFromTargetIfNeeded(); }
    void doWaitAttackAction() { decisions.doWaitAttackAction(); }
    std::string getRandomSkill(float) { return decisions.getRandomSkill(); }
    std::string getRandomSkillForTarget(MatchstickPlayer* target, int type) {
        return decisions.getRandomSkillForTarget(target, type);
    }
    std::string getOffensiveSkillForTarget(MatchstickPlayer* target) {
        return decisions.getOffensiveSkillForTarget(target);
    }
    std::string getValidAtkSkillIdForAIControl(const std::vector<std::string>& ids,
                                               MatchstickPlayer* target) {
        return decisions.getValidAtkSkillIdForAIControl(ids, target);
    }
    float getCurDefendingRoleAttackAngle() const { return decisions.getCurDefendingRoleAttackAngle(); }
    // The target's x minus the fighter's (its size with `bySize`); 0 without a target.
    float getDistFromCurTargetRole(bool bySize);
    bool isUsingSkillOfName(const std::string& name) const;

    // ---- Practice scores, combo label, trails (MatchstickPlayerPractice.cpp)
    bool isDoingCombo() const;
    float getHitPartDiffScore(SkillInfo* skill, HitPart part);
    float getHitPartDiffScore(SkillInfo* skill, const HitInfoStruct& hit);
    void saveRoleCustomData(const std::string& fileName);
    void loadRoleCustomData(const std::string& fileName);
    std::vector<SkillInfo*> getSkillInfoArrayForPractice() const;
    engine::MotionStreak* addMoveTrack(const std::string& name, engine::Color3B colour);
    void removeMoveTrack(const std::string& name);
    engine::Node* addSkillOpGrid();
    engine::Node* addSkillHintWithOpInfo(OpInfoStruct op, SkillInfo* skill);

    // Decision and movement state.
    float standFootOffset = 0.f; // from the node's position down to the feet
    bool taskRunFlag = false;    // a walk task is still short of its x
    bool jumpFlag = false;       // a stair jump is under way
    int testSkillIndex = 0;

protected:
    // The one-shot pose gate and its end; the walk-step timer of the decisions.
    bool startOneShotPose(MotionType motion);
    void finishOneShotPose(skeleton::TrackEntry* entry, bool clearChosen);
    bool walkStepDue();
    void launchItemInHand(FighterItem* item, float extra);
    // Parts of the per-frame step (MatchstickPlayerStep.cpp).
    bool replaceBrokenWeaponIfDue();
    bool stepTimers(float dt);
    void stepStamina(float dt, bool attacking);
    bool stepDying(float dt);
    void stepRootMotion(float dt);
    void refreshBodyBox();
    float getCollisionReach() const;
    void pushApartFromTarget(engine::Vec2& move);
    void placeShadow();
    void stepHitChecks();
    void stepVelocity(float dt);
    void stepWalkBackTimeout(float dt);
    void stepHpRegeneration(float dt);
    // Parts of the per-frame step the reactions rely on.
    void endHurtByTimeIfDue(float dt);
    // The end of a living or dead fighter's hurt (by its animation's end or by its time).
    void endHurtReaction(int poseAtEnd);
    void playPendingStateSkillIfDue(float dt);
    // Living fighters of other teams whose x lies within `range` of this fighter's, as the battle finds them.
    std::vector<MatchstickPlayer*> getNearbyEnemies(float range);
    // A fighter of the battle by its unique id, or null.
    MatchstickPlayer* findRoleOfId(const std::string& roleId);

public:
    // ---- Property block -----------------------------------------------------------------------------------
protected:
    engine::RefPtr<skeleton::SkeletonNode> SpinePlayer;

public:
    virtual skeleton::SkeletonNode* getSpinePlayer() const { return SpinePlayer; }
    // Retains the new node and releases the old one.
    virtual void setSpinePlayer(skeleton::SkeletonNode* node);

    MATCHSTICK_PROPERTY(bool, isCPU)
    MATCHSTICK_PROPERTY(bool, Dead)
    MATCHSTICK_PROPERTY(bool, ToBeDead)
    MATCHSTICK_PROPERTY(DirectionType, direction)
    MATCHSTICK_PROPERTY(bool, ATKBreak)
    MATCHSTICK_PROPERTY(bool, Busying)
    MATCHSTICK_PROPERTY(int, ActionType)
    MATCHSTICK_PROPERTY(bool, Comboing)
    MATCHSTICK_PROPERTY(bool, Goding)
    MATCHSTICK_PROPERTY(int, ComboLimit)
    MATCHSTICK_PROPERTY(int, FireFrame)
    MATCHSTICK_PROPERTY(bool, Interrupt)
    MATCHSTICK_PROPERTY(bool, Overed)
    MATCHSTICK_PROPERTY(bool, Hurting)
    MATCHSTICK_PROPERTY(int, HurtFlag)
    MATCHSTICK_PROPERTY(float, WaitHurt)
    MATCHSTICK_PROPERTY(int, WaitHurtState)
    MATCHSTICK_PROPERTY(float, GameItemCD)
    MATCHSTICK_PROPERTY(float, CDTime)
    MATCHSTICK_PROPERTY(float, CDInterval)
    MATCHSTICK_PROPERTY(bool, WaitCD)
    MATCHSTICK_PROPERTY(std::string, SkillName)
    MATCHSTICK_PROPERTY(std::string, CurExcuteSkillID)
    MATCHSTICK_PROPERTY(std::string, CurPressedSkillID)
    MATCHSTICK_PROPERTY(bool, JumpEdging)
    MATCHSTICK_PROPERTY(int, IndexTag)
    MATCHSTICK_PROPERTY(bool, FTGState)
    MATCHSTICK_PROPERTY(float, MaxHP)
    MATCHSTICK_PROPERTY(bool, isBoss)
    MATCHSTICK_PROPERTY(bool, TrackVisible)
    MATCHSTICK_PROPERTY(float, VisionRange)
    MATCHSTICK_PROPERTY(bool, Active)
    MATCHSTICK_PROPERTY(bool, Defending)
    MATCHSTICK_PROPERTY(int, ZombieFrame)
    MATCHSTICK_PROPERTY(engine::Sprite*, ShadowPic)
    MATCHSTICK_PROPERTY(bool, ShowMode)
    MATCHSTICK_PROPERTY(engine::Node*, WeaponTrack)
    MATCHSTICK_PROPERTY(SkillEffect*, skillView)

    // ---- Plain fields -------------------------------------------------------------------------------------
public:
    engine::Sprite* hitPosHint = nullptr; // child
    float lastPosX = 0.f, velocityX = 0.f, lastPosY = 0.f, velocityY = 0.f;
    bool velocitySampled = false;
    float bodyRadius = 60.f, baseBodyRadius = 60.f;
    bool leftRunAllowed = true, rightRunAllowed = true;
    bool performing = false;
    int guardKind = 0; // 0 none, 1 standing guard, 2 crouching block
    int poseState = 0;
    int hurtState = 0;                        // 0 none, 1 hurt animation, 2 down, 3 getting up
    std::unique_ptr<SkillInfo> curSkillInfo;  // the working record of the skill under way
    std::unique_ptr<SkillInfo> nextSkillInfo; // the working record of the skill chosen next
    std::string chosenSkillId;
    int curTrainSkillIndex = 0;
    SkillInfo* curPracticeSkill = nullptr;
    int teamId = 0;
    bool rootJumpFilter = false, rootJumpFilterOnce = false;
    bool followRootX = true, followRootY = true;
    float groundY = 0.f;
    engine::WeakRef<GroundInfo> curGround; // the battle's; null once the battle has gone
    std::string targetGroundId;
    bool jumpingStair = false;
    float walkPace = 0.5f, walkPaceLeft = 0.5f;
    std::vector<std::string> attackSkillIds;
    std::vector<std::string> typeTwoSkillIds;
    std::vector<std::string> bookSkillIds;
    std::vector<std::string> hitBothSidesSkillIds;
    std::vector<std::string> poseSkillIds;
    std::vector<std::string> skillIds;
    std::vector<SkillInfo*> practiceSkillInfos;
    std::map<std::string, std::unique_ptr<SkillInfo>> skillsById; // the fighter's own skill copies
    std::map<std::string, std::string> replacedSkillMap;
    std::map<std::string, std::vector<SkillInfo*>> skillsBySubType;
    // The steps the fighter works through before it decides anything else.
    FighterTaskQueue taskQueue;
    // What the fighter does next when no task holds it: the skill choice, its defences, waits and turns.
    FighterDecisions decisions{*this};
    float bodyHeight = 0.f;
    skeleton::SkeletonNode* calcSkeleton = nullptr; // child
    PlayerDelegate* delegate = nullptr;             // not owned
    engine::RefPtr<engine::Sprite> indicator;
    float maxAttackReach = 0.f, minAttackReach = 0.f;
    // The bone-circle hit test and the fighters the running attack has struck.
    FighterHitTest hitTest;
    std::string uniqueId;
    bool facingRight = false;
    bool lastPhaseHit = false;
    // Run state of the current skill, reset whenever a skill animation starts.
    int lastEventIndex = -1;
    int eventCount = 0;
    int curAttackIndex = -1;
    int atkStartCount = 0;
    bool attackPhaseActive = false;
    int attackPhaseFrames = 0;
    bool canSkipAnim = false;
    std::string roleName, roleAvatar, skillBookConstId;
    Json::Value roleConfig;
    float attackFactor = 1.f;
    float roleAtkFactor = 1.f, roleAtkFactorGrowth = 0.f;
    int lyingHitCount = 0;
    float displayScale = 1.f;
    float roleScale = 1.f;
    engine::Sprite* defIcon = nullptr; // child
    float balance = 100.f, maxBalance = 100.f, balanceRegenRate = 20.f;
    RoleHpBar* hpBar = nullptr; // child
    engine::RefPtr<BattleRoleInfo> roleInfo;
    engine::RefPtr<FighterItem> bodyItem; // the fighter's own
    bool needCheckOpForCombo = false;
    int comboCount = 0;
    float comboTimer = 0.f;
    bool canFlee = false;
    bool entranceDone = true;
    bool isLastEnemy = false;
    Json::Value customData;
    SkillInfo* manualSkillSource = nullptr;
    SkillInfo* pendingStateSkill = nullptr;
    float hp = 5.f, hpGrowth = 0.f;
    float curHP = 0.f;
    bool deathSoundPending = true;
    bool keepBody = false;
    bool dismissScheduled = false;
    bool isPkRole = false;
    float skillPrecision = 1.f;
    float useCounterSkillProb = 1.f, useDefensiveSkillProb = 1.f;
    engine::RefPtr<SkillBookInfo> skillBook;
    bool attackOverpowered = false;
    HitInfoStruct lastHitInfo;
    float baseTimeScale = 1.5f;
    bool shadowVisible = true;
    engine::ParticleSystem* spawnEffect = nullptr; // child
    float moveCD = 0.f;
    float dyingTime = 0.f;
    bool isMainRole = false;
    bool killPending = true;
    float battlePower = 0.f;
    InPlayRef<MatchstickPlayer> curTarget; // null once the target left play
    float rootOffsetY = 0.f;
    engine::Vec2 basePos;
    bool basePosTaken = false;
    float standHeight = 0.f;
    float getUpDelay = 0.f;
    float speedFactor = 1.f;
    int level = 1;
    engine::Label* debugStateLabel = nullptr; // child
    engine::Label* debugSkillLabel = nullptr; // child
    std::vector<BoneInfo*> attackingBones;
    std::vector<BoneInfo*> targetBones;
    // The fighter the target bones belong to: once it is gone its bones are too, and the attack is no
    // longer aimed.
    engine::WeakRef<MatchstickPlayer> targetBonesOwner;
    std::vector<BoneInfo*> checkBones;
    std::map<std::string, std::unique_ptr<BoneInfo>> bonesByName; // every bone; the lists refer into it
    std::map<int, std::vector<BoneInfo*>> bonesByPart;
    std::map<int, int> defendingParts, dodgingParts;
    BoneInfo* rootBoneInfo = nullptr;
    BoneInfo* headBoneInfo = nullptr;
    BoneInfo* leftHandBoneInfo = nullptr;
    BoneInfo* rightHandBoneInfo = nullptr;
    BoneInfo* leftFootBoneInfo = nullptr;
    BoneInfo* rightFootBoneInfo = nullptr;
    skeleton::Bone* roleBone = nullptr;
    skeleton::Bone* calcRootBone = nullptr;
    skeleton::Bone* calcHeadBone = nullptr;
    std::vector<std::shared_ptr<EventInfo>> curEventInfos;
    EventInfo* curEvent = nullptr;
    // The hit window of the running skill: open from an attack's "atkStart" to its "atkEnd", while the
    // fighter's step tests its blows.
    bool hitWindowOpen = false;
    // The battle's per-frame hit flag: cleared by the battle every frame, raised by a flying item heading
    // for the fighter. Not the hit window: the fighter never reads it.
    bool needCheckHit = false;
    std::string showSkillName;
    float lastAnimationStartTime = 0.f;
    InPlayRef<FighterItem> heldItem;       // null once the item left play
    InPlayRef<FighterItem> equippedWeapon; // null once the item left play
    std::string skillBookId;
    bool rootFollowStarted = false;
    // Seconds during which the root's vertical motion is not followed: after a stair jump, while the skeleton
    // blends from the jump's raised end back to a pose on the ground of the new floor.
    float rootHeightHeldFor = 0.f;
    float lastRootX = 0.f, lastRootY = 0.f;
    bool needDismissRole = false;
    bool removedFromBattle = false; // the battle took it out of play (its body may stay)
    std::vector<SkillInfo*> hurtSkillInfos;
    std::vector<SkillInfo*> getReadySkillInfos;
    engine::Node* comboLabel = nullptr;
    bool comboPracticeMode = false;
    bool weaponBroken = false;
    // Skill event timeline (reset when a skill animation starts, except where noted).
    bool allAttacksDone = false;
    // Some part guards or dodges by the skill's events: the hit test reads these two, and the skill's start,
    // the ready pose, a hurt and a guard's end clear them.
    bool defendingByEvent = false, dodgingByEvent = false;
    bool collisionIgnored = false, keepDirection = false, silentAttack = false;
    unsigned int eventSoundId = 0;
    bool muteEventSounds = false; // preview figures
    bool tutorialHold = true;     // cleared only by the battle tutorial; "opEnd" waits while set
    int pendingComboInputs = 0;
    int throwCount = 0;
    InPlayRef<FighterItem> targetItem; // null once the item left play
    // Hit test: the depth the fighter stands at, whether it stands on its ground, its move of this frame.
    float depthZ = 0.f;
    bool onGround = true;
    engine::Vec2 frameDisplacement;
    bool weaponNeverWears = false, weaponJustBroke = false;
    // The blow that struck last was the last of its attack; while `noDamage` is set blows take no HP.
    bool struckByLastAttack = false;
    bool noDamage = false;
    // The step's own state the battle and the tests read: stamina state (2 may attack, 1 exhausted) and its
    // marker, the push between opponents, the drop of a beaten boss.
    int staminaState = 2;
    engine::Node* lowStaminaMarker = nullptr; // child, when the fighter has one
    bool touching = false;
    bool dropEquipment = false;
    bool walkBackByGesture = false; // the player's walk-back gesture is held (manual mode)

protected:
    // Builds the skeleton node (and its measuring twin) from the book's files, hooks its update listener to
    // the per-frame step and files the book's bones and skills. A skeleton that cannot be loaded leaves the
    // fighter without one (a data-only body).
    void installSkeletonWithSkillBookInfo(SkillBookInfo* book);

    // The role entry's "hp" before growth, so the growth can be applied again for another level without
    // piling up.
    float baseHp = 5.f;

private:
    // State only the fighter's own code reads and writes.
    MotionType actState = MotionNone;    // getActState / setActState
    bool showSkillRunning = false;       // a skill demonstration runs (startShowSkill until stopShowSkill)
    engine::Node* skillOpGrid = nullptr; // child
    float readyPoseTime = 0.f, readyPoseTimeLimit = 3.f;
    int stepHitCount = 0;
    std::map<std::string, int> hitItems;
    bool uninterruptible = false;
    std::string roleConstId;
    float comboTimeout = 2.5f;
    std::vector<std::unique_ptr<SkillUsageInfo>> skillUsages;
    float pendingStateSkillTimer = 0.f;
    float attackCD = 0.f, attackCDGrowth = 0.f;
    float skillPrecisionGrowth = 0.f;
    float useCounterSkillProbGrowth = 0.f, useDefensiveSkillProbGrowth = 0.f;
    std::vector<std::string> roleAttachments;
    float moveCDLeft = 0.f;
    float dyingDuration = 3.f;
    skeleton::Bone* calcRoleBone = nullptr;
    unsigned int lastHitSound = 0;
    std::map<std::string, engine::MotionStreak*> moveTracks;
    engine::Vec2 lastStepPos;
    // The attack animation whose own root motion the fighter follows, its track time and the root x it gave
    // last frame.
    const void* rootMotionAnimation = nullptr;
    float lastOwnRootX = 0.f, rootMotionTime = 0.f;
    bool fleeing = false; // running off the field; a second flee does nothing
    std::string processedSkillId;
    // The step's own: the body's half-width, the frames a side stayed blocked, HP regeneration and its marker.
    float bodyHalfWidth = 0.f;
    int leftBlockedFrames = 0, rightBlockedFrames = 0;
    float hpRegenPerSecond = 0.f;
    engine::Node* hpRegenMarker = nullptr; // child, when the fighter has one
    float hpRegenMarkerHidden = 3.f, hpRegenMarkerShown = 2.f, hpRegenMarkerTimer = 3.f;
};

#undef MATCHSTICK_PROPERTY
