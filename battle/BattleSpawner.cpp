/*
 * Runs once per battle step as a check, not a schedule: checkAndSpawnRole picks a routine by the
 * level's spawn mode, and that routine compares the level's counters with the field and adds a
 * fighter when one is due. Progress is kept outside this class, in the level (enemiesOnFieldNum,
 * soldiersToAddNum, bossesToAddNum, hasBossBeenSent, duelEnemiesSentNum) and in the profile
 * (duelSelfSpawnedNum, the input locks), so a counter must change in the same step as the entry it
 * stands for. The player's fighter is checked before the enemies, which are placed relative to it
 * or to the camera's edges. Entrance shows are tagged action sequences whose last steps give back
 * the camera and, in duels, the controls.
 */
#include "battle/BattleSpawner.h"

#include <algorithm>

#include "battle/GameScene.h"
#include "battle/OpHandlerForAtk.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/ActionInstants.h"
#include "engine/ActionScale.h"
#include "engine/DelayTime.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"

namespace {
constexpr int kRoleZ = 113;
// Tag on ContentNode shared by the call-for-help show and the 1vN boss zoom. Both animate the
// node's scale, so starting one stops the other first.
constexpr int kCameraShowTag = 456;
// One tag for the entrances of both duel sides: an opponent's entrance replaces a player's
// entrance still running on ContentNode, and the other way round.
constexpr int kDuelEntranceTag = 789;
constexpr const char* kMainRoleId = "role_main_0001";
constexpr const char* kFellowRoleId = "role_main_fellow_0001";

bool isFirstLevel(const BattleLevelInfo* level) {
    return level->battleOrder == 1.f && !level->isInfiniteLevel;
}
// One enemy less to add: a soldier of the roster while any is left, else the level's boss.
void countOneEnemyAdded(BattleLevelInfo* level) {
    // With soldiersToAddNum at 2, two calls bring it to 0 and a third sets hasBossBeenSent. Call
    // it once per fighter that really entered, after creation succeeded.
    if (level->soldiersToAddNum > 0)
        --level->soldiersToAddNum;
    else
        level->hasBossBeenSent = true;
}
// Nothing is left to add (a line-up shorter than its counters promise).
void countNoEnemyLeft(BattleLevelInfo* level) {
    // All three change together, so that no later check finds an enemy still owed by one counter
    // after the others say the line-up is over.
    level->soldiersToAddNum = 0;
    level->bossesToAddNum = 0;
    level->hasBossBeenSent = true;
}
} // namespace

// Only byTime uses dt; the other modes react to the state of the field. duelFightTeam mixes two
// modes: the player's side comes from the duel books, the enemies from the normal waves. A mode
// not named here spawns nothing.
void BattleSpawner::checkAndSpawnRole(float dt) {
    BattleLevelInfo* level = currentBattleLevel();
    if (!level) return;
    const std::string& mode = level->spawnEnemyMode;
    if (mode == "normal" || mode == "pk" || mode == "byTime") {
        checkAndSpawnMainRoleForNormalMode();
        // The player's fighter is placed even while battleRunning is false; the enemies of these
        // modes wait until it is true.
        if (!battle.battleRunning) return;
        if (mode == "normal")
            checkAndSpawnEnemyForNormalMode();
        else if (mode == "pk")
            checkAndSpawnEnemyForPkMode();
        else
            checkAndSpawnEnemyForByTimeMode(dt);
    } else if (mode == "duel") {
        checkAndSpawnMainRoleForDuelMode();
        checkAndSpawnEnemyForDuelMode();
    } else if (mode == "duelFightTeam") {
        checkAndSpawnMainRoleForDuelMode();
        if (battle.battleRunning) checkAndSpawnEnemyForNormalMode();
    }
}

// Creates the fighter once per battle: a mainRole that is set, even a beaten one, ends the check.
// The duel counterpart differs, as it replaces a beaten fighter with the next.
void BattleSpawner::checkAndSpawnMainRoleForNormalMode() {
    if (battle.mainRole) return;
    BattleLevelInfo* level = currentBattleLevel();
    MatchstickPlayer* role = MatchstickPlayer::createMainRole(&battle, "", kMainRoleId);
    if (!role) return;
    const float left = battle.getCameraWidth().first;
    const float x = left + (level && level->battleMode == "fightBoss" ? 200.f : GM::MainRoleStartPosX);
    role->setPosition(engine::Vec2(x, GM::RolesPosY));
    // Set, and already positioned, before the fellows are added below: addOneFellowForMainRole
    // returns without a mainRole and reads its book, level, position and direction.
    battle.mainRole = role;
    role->isMainRole = true;
    battle.PlayersArray.pushBack(role);
    PlayerInfo* p = GM::profile();
    // A PvP level starts at full HP. Elsewhere the fighter goes on with the HP held by the
    // profile, or with full HP when there is no profile.
    role->setCurHP(level && level->isPkLevel ? role->getMaxHP() : (p ? p->getCurrentHP() : role->getMaxHP()));
    role->setColorAccordingToTeamId();
    for (int i = 0; level && i < level->totalFriendSoldierNum; ++i)
        addOneFellowForMainRole();
    battle.TaskScene = GM::jsonBool(GM::jsonMember(battle.levelConfig, "task"));
    if (battle.baseLayer && !role->getParent()) battle.baseLayer->addChild(role, kRoleZ);
    role->fixDirection(true);
    role->setDelegate(&battle);
    role->prepareForFTG(false);
}

// The fellow takes the first book of the level's fellow list, or the main fighter's own book when
// that list is empty. It is created hidden and shown by a delayed call on the battle layer.
void BattleSpawner::addOneFellowForMainRole() {
    if (!battle.mainRole) return;
    BattleLevelInfo* level = currentBattleLevel();
    std::string book = battle.mainRole->skillBookId;
    if (level && !level->selfFellowsSkillBookIdArray.empty())
        book = level->selfFellowsSkillBookIdArray.front();
    // Two levels below the main fighter but never below 1: level 10 gives 8, while levels 3, 2 and
    // 1 all give 1.
    const int fellowLevel = std::max(battle.mainRole->level, 3) - 2;
    MatchstickPlayer* fellow = MatchstickPlayer::createRoleWithConfig(&battle, true, book, kFellowRoleId,
                                                                      fellowLevel, 1, false, false);
    if (!fellow) return;
    lastFellow = fellow;
    fellow->setVisible(false);
    battle.runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::CallFunc::create([this] { showLastFellow(); })));
    const bool right = battle.mainRole->getdirection() == MatchstickPlayer::DirectionRight;
    // The fellow stands 300 in front of the main fighter, on the side it faces, and is turned back
    // towards it: with the main fighter at 500 facing right, it stands at 800 and faces left.
    const float x = battle.mainRole->getPositionX() + (right ? 300.f : -300.f);
    addOnePlayer(fellow, engine::Vec2(x, GM::RolesPosY), x < battle.mainRole->getPositionX());
    fellow->setColorAccordingToTeamId();
}

void BattleSpawner::showLastFellow() {
    if (lastFellow) lastFellow->setVisible(true);
}

// Shared last step for fellows, duel fighters and PvP opponents. It leaves enemiesOnFieldNum
// alone, so a caller adding an enemy must raise that itself. A role that already has a parent is
// not added to the layer again.
void BattleSpawner::addOnePlayer(MatchstickPlayer* role, engine::Vec2 position, bool faceRight) {
    if (!role) return;
    role->setPosition(position);
    role->setDelegate(&battle);
    if (battle.baseLayer && !role->getParent()) battle.baseLayer->addChild(role, kRoleZ);
    role->fixDirection(faceRight);
    role->setReadyState();
    role->setColorAccordingToTeamId();
    battle.PlayersArray.pushBack(role);
}

// A wave comes only onto a clear field. The order of the cases matters: 1vN bosses first, then the
// level's own boss once no soldier is left, then ordinary soldiers.
void BattleSpawner::checkAndSpawnEnemyForNormalMode() {
    BattleLevelInfo* level = currentBattleLevel();
    if (!level || level->enemiesOnFieldNum > 0) return;
    const auto [left, right] = battle.getCameraWidth();
    const float mainX = battle.mainRole ? battle.mainRole->getPositionX() : 0.f;
    // The enemy side is the one with more room in view. With the camera spanning 0 to 1000 and the
    // fighter at 300, 300 < 700 brings the boss from the right; at exactly 500 it comes from the
    // left.
    const bool fromRight = mainX - left < right - mainX;

    if (level->battleMode == "1vN" && level->bossesToAddNum > 0) {
        level->hasBossBeenSent = true;
        if (battle.getTimeLabel()) battle.updateBattleTimeLabel();
        // A copy holding its own references: each entry stays alive while it comes in.
        const std::vector<engine::RefPtr<BattleRoleInfo>> bosses = level->bossesToAddArray;
        // All bosses enter in this one step, each counted on the field, and only the first gets
        // the entrance show.
        for (std::size_t i = 0; i < bosses.size(); ++i) {
            ++level->enemiesOnFieldNum;
            --level->bossesToAddNum;
            bossComein(fromRight, i == 0, bosses[i]);
        }
        return;
    }
    if (!lastStage && level->soldiersToAddNum == 0 && !level->bossId.empty()) {
        if (level->hasBossBeenSent) return;
        // Counted before the boss exists, since bossComein may build it 1.5 seconds later. Until
        // then the raised count stops this method at its first test, so no wave slips in during
        // the delay.
        ++level->enemiesOnFieldNum;
        level->hasBossBeenSent = true;
        if (battle.getTimeLabel()) battle.updateBattleTimeLabel();
        if (level->bossesToAddNum > 0) --level->bossesToAddNum;
        // The null record asks for the level's own boss; the 1vN branch above passes explicit
        // records instead.
        bossComein(fromRight, true, nullptr);
        return;
    }
    for (BattleRoleInfo* record : level->getNewSoldiersRoleInfo()) {
        MatchstickPlayer* soldier = battle.makeCPUPlayer(record);
        if (!soldier) continue;
        // The show is for one case only: a soldier marked to flee, in the first level, when that
        // level is time-limited. Other soldiers need nothing beyond makeCPUPlayer.
        if (level->battleMode != "timeLimited" || !record->fleeAfterEnterBattle || !isFirstLevel(level))
            continue;
        // The first timed level: the soldier calls for help, in a camera show.
        if (!battle.ContentNode) continue;
        battle.BossAppearInterval = true;
        battle.ContentNode->stopActionByTag(kCameraShowTag);
        battle.setCameraCenterType(CameraCenterFixed);
        const float s = battle.contentScale;
        // The reference keeps the soldier alive for the callbacks, which run seconds later, when
        // it may already have left the field.
        engine::RefPtr<MatchstickPlayer> caller = soldier;
        // The steps add up to 6.5 seconds: 1 before the camera moves to the caller, 1 before the
        // zoom, 0.5 zooming to one and a half times the scale, 0.5 of rest, 2.5 for the call, 0.5
        // zooming back and 0.5 before the camera returns to the fighters. BossAppearInterval stays
        // raised until that last step.
        engine::Action* show = battle.ContentNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.f), engine::CallFunc::create([this, caller] {
                battle.setCameraBlend(caller->getPositionX(), 0.3f);
                battle.setCameraCenterType(CameraCenterBlendStoredX);
            }),
            engine::DelayTime::create(1.f), engine::ScaleTo::create(0.5f, s * 1.5f),
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([this, caller] { battle.showAskForSupportAnim(caller); }),
            engine::DelayTime::create(2.5f), engine::ScaleTo::create(0.5f, s),
            engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                battle.setCameraCenterType(CameraCenterBetweenRoles);
                battle.BossAppearInterval = false;
                battle.startBlinkAnimation();
            })));
        show->setTag(kCameraShowTag);
    }
}

// Starts the boss phase at once, though the boss itself may follow later. It does not touch
// enemiesOnFieldNum: checkAndSpawnEnemyForNormalMode raises it before each call.
void BattleSpawner::bossComein(bool fromRight, bool withShow, BattleRoleInfo* record) {
    BattleLevelInfo* level = currentBattleLevel();
    if (!level) return;
    lastStage = true;
    battle.BossAppearInterval = true;
    if (PlayerInfo* p = GM::profile()) p->inputLocked = true;
    battle.setPressType(0); // the touch under way no longer counts
    if (battle.opHintNode) battle.opHintNode->setVisible(false);
    if (battle.mainRole) battle.mainRole->addReadySkillAnim();

    const bool oneVsMany = level->battleMode == "1vN";
    const bool first = isFirstLevel(level);
    // fightBoss enters at once and other modes wait 1.5 seconds. 1vN drops the wait below when
    // there is a ContentNode to zoom, so its zoom and its bosses start together.
    float delay = level->battleMode == "fightBoss" ? 0.f : 1.5f;
    const float s = battle.contentScale;
    if (oneVsMany && battle.ContentNode) {
        // Several 1vN bosses call this in the same step; stopping the tagged action leaves a
        // single zoom running instead of one per boss.
        battle.ContentNode->stopActionByTag(kCameraShowTag);
        delay = 0.f;
        engine::Action* zoom;
        // Later levels wait 2 seconds, zoom in, hold for 2.5 and zoom out, 5.5 seconds in all. The
        // first level starts already zoomed in, holds for 2 seconds and only zooms out, 2.5 in
        // all.
        if (!first) {
            zoom = battle.ContentNode->runAction(engine::Sequence::create(
                engine::DelayTime::create(2.f), engine::ScaleTo::create(0.5f, s * 1.7f),
                engine::DelayTime::create(2.5f), engine::ScaleTo::create(0.5f, s)));
        } else {
            battle.ContentNode->setScale(s * 1.7f);
            zoom = battle.ContentNode->runAction(
                engine::Sequence::create(engine::DelayTime::create(2.f), engine::ScaleTo::create(0.5f, s)));
        }
        zoom->setTag(kCameraShowTag);
    }

    // Holds the record until the delayed entry has run; it stays null for the level's own boss.
    engine::RefPtr<BattleRoleInfo> kept = record;
    auto enter = [this, fromRight, withShow, kept, oneVsMany, first, s] {
        // Level and fighter position are read again here, because with a delay the battle has
        // moved on since bossComein was called.
        BattleLevelInfo* current = currentBattleLevel();
        if (!current) return;
        const float mainX = battle.mainRole ? battle.mainRole->getPositionX() : 0.f;
        float x;
        if (!oneVsMany) {
            const float r = static_cast<float>(engine::Random::rand() % 300);
            // The content width is divided by the scale to get a distance in the zoomed layer.
            // With width 1000 and scale 0.8 the boss appears 1000 to 1299 away from the fighter,
            // on the chosen side.
            const float d = battle.getContentSize().width * 0.8f / s + r;
            x = mainX + (fromRight ? d : -d);
        } else {
            const float r = static_cast<float>(engine::Random::rand() % 200);
            // 1vN bosses come in on the right whatever fromRight says: 500 to 699 away in the
            // first level, 1500 to 1699 in later ones. The random part spreads out bosses entering
            // in the same step.
            x = mainX + (first ? 500.f : 1500.f) + r;
        }
        MatchstickPlayer* boss = current->isPkLevel ? MatchstickPlayer::createPkRole(kept, &battle)
                                                    : MatchstickPlayer::createBoss(kept, &battle);
        if (!boss) return;
        battle.AimPlayer = boss;
        boss->setPosition(engine::Vec2(x, GM::RolesPosY));
        boss->setDelegate(&battle);
        if (battle.baseLayer && !boss->getParent()) battle.baseLayer->addChild(boss, kRoleZ);
        battle.PlayersArray.pushBack(boss);
        // Turns the boss towards the player's fighter: one standing to its left faces right.
        boss->fixDirection(x < mainX);
        if (battle.mainRole && fromRight) battle.mainRole->fixDirection(true);
        if (!withShow) {
            boss->setReadyState();
            return;
        }
        battle.setCameraCenterType(CameraCenterFixed);
        if (current->battleMode == "fightBoss") {
            battle.showRoleComeinAnimForFightBossMode(boss);
        } else if (oneVsMany) {
            battle.setCameraCenterType(CameraCenterMainAndFocus);
            battle.showRoleComeinAnim(boss, false);
        } else {
            battle.showRoleComeinAnim(boss, true);
        }
    };
    if (delay <= 0.f) {
        enter();
        return;
    }
    engine::Action* entry = battle.runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(enter)));
    // The tag lets the pending entry be found on the battle layer by GameScene::kBossEntryTag
    // while the delay runs.
    entry->setTag(GameScene::kBossEntryTag);
}

void BattleSpawner::checkAndSpawnEnemyForByTimeMode(float dt) {
    BattleLevelInfo* level = currentBattleLevel();
    if (!level || level->soldiersToAddNum < 1) return;
    // The countdown holds soldiers back only while the field is full. With maxEnemyNum 3 and an
    // interval of 10, two enemies on the field bring new soldiers on the next step and reset the
    // countdown to 10; with three, nothing comes until it has run down, and the step after that
    // spawns even though the field is full.
    bool due = true;
    if (level->byTimeSpawnCountdown > 0.f) {
        level->byTimeSpawnCountdown -= dt;
        due = false;
    }
    if (!due && level->enemiesOnFieldNum >= level->maxEnemyNum) return;
    level->byTimeSpawnCountdown = level->spawnEnemyInterval;
    for (BattleRoleInfo* record : level->getNewSoldiersRoleInfo())
        battle.makeCPUPlayer(record);
}

// Sends the next fighter of the player's line-up when there is none yet or the present one is
// beaten. duelSelfSpawnedNum is both the count of fighters sent and the index of the next book.
void BattleSpawner::checkAndSpawnMainRoleForDuelMode() {
    BattleLevelInfo* level = currentBattleLevel();
    PlayerInfo* p = GM::profile();
    if (!level || !p) return;
    if (battle.mainRole && battle.mainRole->getCurHP() > 0.f && !battle.mainRole->getDead()) return;
    const int n = level->getAvailableRoleNumForDuel(1);
    if (n < 1) return;
    const int i = p->duelSelfSpawnedNum;
    const std::vector<std::string> books = level->getSelfRolesSkillBookIdArrayForDuelMode();
    if (i < 0 || static_cast<std::size_t>(i) >= books.size()) return;
    const float s = battle.contentScale;
    // Distance outside the camera's left edge. The first fighter's is divided by the scale, so 400
    // at scale 0.8 becomes 500; later ones use a fixed 600.
    const float offset = i == 0 ? 400.f / s : 600.f;
    MatchstickPlayer* role =
        MatchstickPlayer::createMainRole(&battle, books[static_cast<std::size_t>(i)], kMainRoleId);
    // Nothing has been locked or counted yet, so a failed creation is simply tried again with the
    // same book on the next step.
    if (!role) return;
    // True for the last fighter available to the player's side.
    role->keepBody = n < 2;
    addOnePlayer(role, engine::Vec2(battle.getCameraWidth().first - offset, GM::RolesPosY), true);
    battle.mainRole = role;
    role->isMainRole = true;
    if (i >= 1) battle.leftBarHidden = true;

    p->inputLocked = true;
    p->stickLocked = true;
    battle.BossAppearInterval = true;
    if (battle.ContentNode) {
        battle.ContentNode->stopActionByTag(kDuelEntranceTag);
        battle.setCameraCenterType(CameraCenterFixed);
        engine::RefPtr<MatchstickPlayer> kept = role;
        // The first fighter's entrance takes 1.3 seconds. Later ones take 4.3: 2 seconds first for
        // the knock-out effect started below, then the beaten fighter's icon (i - 1) is updated,
        // and 1 more second passes before the pose.
        engine::Action* entrance = battle.ContentNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(i >= 1 ? 2.f : 0.f), engine::CallFunc::create([this, i] {
                if (i > 0) {
                    battle.updateRolesIcon(true, i - 1);
                    // The buttons take the moves of the book the next fighter fights with.
                    if (OpHandlerForAtk* atk = battle.getAtkHandler()) atk->updateSkillBtns();
                }
            }),
            engine::DelayTime::create(0.3f),
            engine::CallFunc::create([this, i] { battle.imgBlink(true, i); }),
            engine::DelayTime::create(i >= 1 ? 1.f : 0.f), engine::CallFunc::create([kept] {
                kept->showSkillAnimOfSubType("entrancePoseShortDist", false, -1);
                kept->addSkillAnimOfSubType("readySkill", true, false);
            }),
            engine::DelayTime::create(1.f), engine::CallFunc::create([this, i, kept] {
                battle.leftBarHidden = false;
                PlayerInfo* profileNow = GM::profile();
                if (i == 0) {
                    // This flag lets checkAndSpawnEnemyForDuelMode begin. The controls stay locked
                    // here on purpose of order: the first opponent's entrance releases them at its
                    // end, while later fighters release them themselves.
                    if (profileNow) profileNow->duelFirstSelfRoleEntered = true;
                } else {
                    battle.setCameraCenterType(CameraCenterBetweenRoles);
                    if (profileNow) profileNow->inputLocked = profileNow->stickLocked = false;
                }
                battle.BossAppearInterval = false;
                battle.drawHpBar("leftBar", kept, false);
            })));
        entrance->setTag(kDuelEntranceTag);
    }
    if (i >= 1) battle.showKORoleEffect(2.f, nullptr);
    p->duelSelfSpawnedNum = i + 1;
}

void BattleSpawner::checkAndSpawnEnemyForDuelMode() {
    BattleLevelInfo* level = currentBattleLevel();
    PlayerInfo* p = GM::profile();
    // No opponent enters before the player's first fighter has finished its entrance, nor while
    // another enemy is on the field.
    if (!level || !p || level->enemiesOnFieldNum > 0 || !p->duelFirstSelfRoleEntered) return;
    // Soldiers of the roster come before the boss line-up; the line-up starts once
    // soldiersToAddNum has reached 0.
    if (level->soldiersToAddNum > 0) {
        for (BattleRoleInfo* record : level->getNewSoldiersRoleInfo())
            battle.makeCPUPlayer(record);
        return;
    }
    const int k = level->duelEnemiesSentNum;
    const float s = battle.contentScale;
    float offset = 600.f;
    if (k == 0) {
        offset = 400.f / s;
        // Done before bossesToAddArray is indexed below, and only ahead of the first opponent, so
        // the line-up is not refreshed halfway through a duel.
        if (level->battleOrder > 1.f) battle.refreshBossDuelPlayers();
    }
    if (level->getAvailableRoleNumForDuel(2) < 1) return;
    // An opponent the line-up promises but does not hold counts as none left.
    if (k < 0 || static_cast<std::size_t>(k) >= level->bossesToAddArray.size()) {
        level->duelEnemiesSentNum = level->enemyRoleNum;
        level->bossesToAddNum = 0;
        level->hasBossBeenSent = true;
        return;
    }
    MatchstickPlayer* role = MatchstickPlayer::createRoleWithBattleRoleInfo(
        level->bossesToAddArray[static_cast<std::size_t>(k)], &battle);
    // All counters are still untouched, so the same opponent is tried again on the next step.
    if (!role) return;
    role->skillPrecision = 1.f;
    role->calculateCurBattlePower();
    ++level->enemiesOnFieldNum;
    addOnePlayer(role, engine::Vec2(battle.getCameraWidth().second + offset, GM::RolesPosY), false);

    battle.BossAppearInterval = true;
    p->inputLocked = true;
    p->stickLocked = true;
    if (battle.ContentNode) {
        battle.ContentNode->stopActionByTag(kDuelEntranceTag);
        engine::RefPtr<MatchstickPlayer> kept = role;
        // The first opponent's entrance takes 2.5 seconds, later ones 4.5 because of the 2 seconds
        // left to the knock-out effect. Its last step unlocks the controls, including the lock
        // left by the player's first entrance.
        engine::Action* entrance = battle.ContentNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(k >= 1 ? 2.f : 0.f), engine::CallFunc::create([this, k] {
                if (k > 0) battle.updateRolesIcon(false, k - 1);
            }),
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([this, k] { battle.imgBlink(false, k); }),
            engine::DelayTime::create(1.f), engine::CallFunc::create([kept] {
                kept->showSkillAnimOfSubType("entrancePoseShortDist", false, -1);
                kept->addSkillAnimOfSubType("readySkill", true, false);
            }),
            engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
                battle.setCameraCenterType(CameraCenterBetweenRoles);
                battle.BossAppearInterval = false;
                if (PlayerInfo* profileNow = GM::profile())
                    profileNow->inputLocked = profileNow->stickLocked = false;
            })));
        entrance->setTag(kDuelEntranceTag);
    }
    if (k >= 1) {
        // The camera looks ahead of the player's fighter during a later opponent's entrance, until
        // the sequence's last step sets it between the fighters again.
        battle.setCameraCenterType(CameraCenterAheadOfMain);
        battle.showKORoleEffect(2.f, nullptr);
    }
    level->duelEnemiesSentNum = k + 1;
    if (level->bossesToAddNum > 0) --level->bossesToAddNum;
    // The duel's opponents are the level's bosses: once the last has entered, none is left to add, so beating
    // it wins the duel (the boss the roster names would otherwise count as still to come, and a duel the
    // player won would never be decided).
    if (level->getAvailableRoleNumForDuel(2) < 1) level->hasBossBeenSent = true;
}

// Sends one opponent at a time, the next only when the field is clear. duelEnemiesSentNum serves
// as the roster index here too.
void BattleSpawner::checkAndSpawnEnemyForPkMode() {
    BattleLevelInfo* level = currentBattleLevel();
    if (!level || level->enemiesOnFieldNum > 0 || level->getEnemiesToAddNum() < 1) return;
    const int k = level->duelEnemiesSentNum;
    // The PvP battle's opponent is the received description; an ordinary floor of the mode takes its roster.
    const std::vector<engine::RefPtr<BattleRoleInfo>>& roster =
        level->isPkLevel ? level->bossesToAddArray : level->soldiersToAddArray;
    if (k < 0 || static_cast<std::size_t>(k) >= roster.size()) {
        countNoEnemyLeft(level);
        return;
    }
    MatchstickPlayer* role = MatchstickPlayer::createPkRole(roster[static_cast<std::size_t>(k)], &battle);
    if (!role) {
        // Unlike the duel, a failed creation is not tried again: the line-up is closed, so the
        // battle does not wait for an opponent that cannot be built.
        countNoEnemyLeft(level);
        return;
    }
    ++level->enemiesOnFieldNum;
    countOneEnemyAdded(level);
    addOnePlayer(role,
                 engine::Vec2(battle.getCameraWidth().second + 600.f / battle.contentScale, GM::RolesPosY),
                 false);
    battle.setCameraCenterType(CameraCenterAheadOfMain);
    if (k >= 1) {
        if (PlayerInfo* p = GM::profile()) p->inputLocked = true;
        battle.BossAppearInterval = true;
        role->showEnterBattleAnim();
        engine::RefPtr<MatchstickPlayer> kept = role;
        // A later opponent's entrance show starts from the knock-out effect's callback, so the two
        // do not overlap; the captured reference keeps the fighter alive until then. The first
        // opponent has no knock-out to wait for and is shown at once.
        battle.showKORoleEffect(2.f, [this, kept] { battle.showRoleComeinAnim(kept, true); });
    } else {
        battle.showRoleComeinAnim(role, true);
    }
    level->duelEnemiesSentNum = k + 1;
}
