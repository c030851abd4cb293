// Who enters the battle and when, by the level's spawn mode: the player's fighter and its fellows, waves of
// soldiers on a clear field, bosses, soldiers by time, the two duel line-ups and the PvP opponent.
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
constexpr int kCameraShowTag = 456;
constexpr int kDuelEntranceTag = 789;
constexpr const char* kMainRoleId = "role_main_0001";
constexpr const char* kFellowRoleId = "role_main_fellow_0001";

PlayerInfo* profile() {
    return GM::GameManager::sharedManager()->getPlayerInfo();
}
BattleLevelInfo* currentLevel() {
    PlayerInfo* p = profile();
    return p ? p->curBattleLevelInfo : nullptr;
}
bool isFirstLevel(const BattleLevelInfo* level) {
    return level->battleOrder == 1.f && !level->isInfiniteLevel;
}
// One enemy less to add: a soldier of the roster while any is left, else the level's boss.
void countOneEnemyAdded(BattleLevelInfo* level) {
    if (level->soldiersToAddNum > 0)
        --level->soldiersToAddNum;
    else
        level->hasBossBeenSent = true;
}
// Nothing is left to add (a line-up shorter than its counters promise).
void countNoEnemyLeft(BattleLevelInfo* level) {
    level->soldiersToAddNum = 0;
    level->bossesToAddNum = 0;
    level->hasBossBeenSent = true;
}
} // namespace

void GameScene::checkAndSpawnRole(float dt) {
    BattleLevelInfo* level = currentLevel();
    if (!level) return;
    const std::string& mode = level->spawnEnemyMode;
    if (mode == "normal" || mode == "pk" || mode == "byTime") {
        checkAndSpawnMainRoleForNormalMode();
        if (!battleRunning) return;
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
        if (battleRunning) checkAndSpawnEnemyForNormalMode();
    }
}

void GameScene::checkAndSpawnMainRoleForNormalMode() {
    if (mainRole) return;
    BattleLevelInfo* level = currentLevel();
    MatchstickPlayer* role = MatchstickPlayer::createMainRole(this, "", kMainRoleId);
    if (!role) return;
    const float left = getCameraWidth().first;
    const float x = left + (level && level->battleMode == "fightBoss" ? 200.f : GM::MainRoleStartPosX);
    role->setPosition(engine::Vec2(x, GM::RolesPosY));
    mainRole = role;
    role->isMainRole = true;
    PlayersArray.pushBack(role);
    PlayerInfo* p = profile();
    role->setCurHP(level && level->isPkLevel ? role->getMaxHP() : (p ? p->getCurrentHP() : role->getMaxHP()));
    role->setColorAccordingToTeamId();
    for (int i = 0; level && i < level->totalFriendSoldierNum; ++i)
        addOneFellowForMainRole(false, false);
    TaskScene = GM::jsonBool(GM::jsonMember(levelConfig, "task"));
    if (baseLayer && !role->getParent()) baseLayer->addChild(role, kRoleZ);
    role->fixDirection(true);
    role->setDelegate(this);
    role->prepareForFTG(false);
}

void GameScene::addOneFellowForMainRole(bool, bool) {
    if (!mainRole) return;
    BattleLevelInfo* level = currentLevel();
    std::string book = mainRole->skillBookId;
    if (level && !level->selfFellowsSkillBookIdArray.empty())
        book = level->selfFellowsSkillBookIdArray.front();
    const int fellowLevel = std::max(mainRole->level, 3) - 2;
    MatchstickPlayer* fellow =
        MatchstickPlayer::createRoleWithConfig(this, true, book, kFellowRoleId, fellowLevel, 1, false, false);
    if (!fellow) return;
    lastFellow = fellow;
    fellow->setVisible(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { delayTime(0.5f); })));
    const bool right = mainRole->getdirection() == MatchstickPlayer::DirectionRight;
    const float x = mainRole->getPositionX() + (right ? 300.f : -300.f);
    addOnePlayer(fellow, engine::Vec2(x, GM::RolesPosY), x < mainRole->getPositionX());
    fellow->setColorAccordingToTeamId();
}

void GameScene::delayTime(float) {
    if (lastFellow) lastFellow->setVisible(true);
}

void GameScene::addOnePlayer(MatchstickPlayer* role, engine::Vec2 position, bool faceRight) {
    if (!role) return;
    role->setPosition(position);
    role->setDelegate(this);
    if (baseLayer && !role->getParent()) baseLayer->addChild(role, kRoleZ);
    role->fixDirection(faceRight);
    role->setReadyState();
    role->setColorAccordingToTeamId();
    PlayersArray.pushBack(role);
}

void GameScene::checkAndSpawnEnemyForNormalMode() {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesOnFieldNum > 0) return;
    const auto [left, right] = getCameraWidth();
    const float mainX = mainRole ? mainRole->getPositionX() : 0.f;
    const bool fromRight = mainX - left < right - mainX;

    if (level->battleMode == "1vN" && level->bossesToAddNum > 0) {
        level->hasBossBeenSent = true;
        if (TimeLabel) updateBattleTimeLabel();
        // A copy: the bosses' entries stay with the level, which holds one reference to each.
        const std::vector<BattleRoleInfo*> bosses = level->bossesToAddArray;
        for (std::size_t i = 0; i < bosses.size(); ++i) {
            ++level->enemiesOnFieldNum;
            --level->bossesToAddNum;
            bossComein(fromRight, i == 0, bosses[i]);
        }
        return;
    }
    if (!LastStage && level->soldiersToAddNum == 0 && !level->bossId.empty()) {
        if (level->hasBossBeenSent) return;
        ++level->enemiesOnFieldNum;
        level->hasBossBeenSent = true;
        if (TimeLabel) updateBattleTimeLabel();
        if (level->bossesToAddNum > 0) --level->bossesToAddNum;
        bossComein(fromRight, true, nullptr);
        return;
    }
    for (BattleRoleInfo* record : level->getNewSoldiersRoleInfo()) {
        MatchstickPlayer* soldier = makeCPUPlayer(record);
        if (!soldier) continue;
        if (level->battleMode != "timeLimited" || !record->fleeAfterEnterBattle || !isFirstLevel(level))
            continue;
        // The first timed level: the soldier calls for help, in a camera show.
        if (!ContentNode) continue;
        BossAppearInterval = true;
        ContentNode->stopActionByTag(kCameraShowTag);
        setCameraCenterType(CameraCenterFixed);
        const float s = contentScale;
        engine::RefPtr<MatchstickPlayer> caller = soldier;
        engine::Action* show = ContentNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.f), engine::CallFunc::create([this, caller] {
                setCameraBlend(caller->getPositionX(), 0.3f);
                setCameraCenterType(CameraCenterBlendStoredX);
            }),
            engine::DelayTime::create(1.f), engine::ScaleTo::create(0.5f, s * 1.5f),
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([this, caller] { showAskForSupportAnim(caller); }),
            engine::DelayTime::create(2.5f), engine::ScaleTo::create(0.5f, s),
            engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                setCameraCenterType(CameraCenterBetweenRoles);
                BossAppearInterval = false;
                startBlinkAnimation();
            })));
        show->setTag(kCameraShowTag);
    }
}

void GameScene::bossComein(bool fromRight, bool withShow, BattleRoleInfo* record) {
    BattleLevelInfo* level = currentLevel();
    if (!level) return;
    LastStage = true;
    BossAppearInterval = true;
    if (PlayerInfo* p = profile()) p->inputLocked = true;
    setPressType(0); // the touch under way no longer counts
    if (opHintNode) opHintNode->setVisible(false);
    if (mainRole) mainRole->addReadySkillAnim();

    const bool oneVsMany = level->battleMode == "1vN";
    const bool first = isFirstLevel(level);
    float delay = level->battleMode == "fightBoss" ? 0.f : 1.5f;
    const float s = contentScale;
    if (oneVsMany && ContentNode) {
        ContentNode->stopActionByTag(kCameraShowTag);
        delay = 0.f;
        engine::Action* zoom;
        if (!first) {
            zoom = ContentNode->runAction(engine::Sequence::create(
                engine::DelayTime::create(2.f), engine::ScaleTo::create(0.5f, s * 1.7f),
                engine::DelayTime::create(2.5f), engine::ScaleTo::create(0.5f, s)));
        } else {
            ContentNode->setScale(s * 1.7f);
            zoom = ContentNode->runAction(
                engine::Sequence::create(engine::DelayTime::create(2.f), engine::ScaleTo::create(0.5f, s)));
        }
        zoom->setTag(kCameraShowTag);
    }

    engine::RefPtr<BattleRoleInfo> kept = record;
    auto enter = [this, fromRight, withShow, kept, oneVsMany, first, s] {
        BattleLevelInfo* current = currentLevel();
        if (!current) return;
        const float mainX = mainRole ? mainRole->getPositionX() : 0.f;
        float x;
        if (!oneVsMany) {
            const float r = static_cast<float>(engine::Random::rand() % 300);
            const float d = getContentSize().width * 0.8f / s + r;
            x = mainX + (fromRight ? d : -d);
        } else {
            const float r = static_cast<float>(engine::Random::rand() % 200);
            x = mainX + (first ? 500.f : 1500.f) + r;
        }
        MatchstickPlayer* boss = current->isPkLevel ? MatchstickPlayer::createPkRole(kept, this)
                                                    : MatchstickPlayer::createBoss(kept, this);
        if (!boss) return;
        AimPlayer = boss;
        boss->setPosition(engine::Vec2(x, GM::RolesPosY));
        boss->setDelegate(this);
        if (baseLayer && !boss->getParent()) baseLayer->addChild(boss, kRoleZ);
        PlayersArray.pushBack(boss);
        boss->fixDirection(x < mainX);
        if (mainRole && fromRight) mainRole->fixDirection(true);
        if (!withShow) {
            boss->setReadyState();
            return;
        }
        setCameraCenterType(CameraCenterFixed);
        if (current->battleMode == "fightBoss") {
            showRoleComeinAnimForFightBossMode(boss);
        } else if (oneVsMany) {
            setCameraCenterType(CameraCenterMainAndFocus);
            showRoleComeinAnim(boss, false);
        } else {
            showRoleComeinAnim(boss, true);
        }
    };
    if (delay <= 0.f) {
        enter();
        return;
    }
    engine::Action* entry = runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(enter)));
    entry->setTag(kBossEntryTag);
}

void GameScene::checkAndSpawnEnemyForByTimeMode(float dt) {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->soldiersToAddNum < 1) return;
    bool due = true;
    if (level->byTimeSpawnCountdown > 0.f) {
        level->byTimeSpawnCountdown -= dt;
        due = false;
    }
    if (!due && level->enemiesOnFieldNum >= level->maxEnemyNum) return;
    level->byTimeSpawnCountdown = level->spawnEnemyInterval;
    for (BattleRoleInfo* record : level->getNewSoldiersRoleInfo())
        makeCPUPlayer(record);
}

void GameScene::checkAndSpawnMainRoleForDuelMode() {
    BattleLevelInfo* level = currentLevel();
    PlayerInfo* p = profile();
    if (!level || !p) return;
    if (mainRole && mainRole->getCurHP() > 0.f && !mainRole->getDead()) return;
    const int n = level->getAvailableRoleNumForDuel(1);
    if (n < 1) return;
    const int i = p->duelSelfSpawnedNum;
    const std::vector<std::string> books = level->getSelfRolesSkillBookIdArrayForDuelMode();
    if (i < 0 || static_cast<std::size_t>(i) >= books.size()) return;
    const float s = contentScale;
    const float offset = i == 0 ? 400.f / s : 600.f;
    MatchstickPlayer* role =
        MatchstickPlayer::createMainRole(this, books[static_cast<std::size_t>(i)], kMainRoleId);
    if (!role) return;
    role->keepBody = n < 2;
    addOnePlayer(role, engine::Vec2(getCameraWidth().first - offset, GM::RolesPosY), true);
    mainRole = role;
    role->isMainRole = true;
    if (i >= 1) leftBarHidden = true;

    p->inputLocked = true;
    p->stickLocked = true;
    BossAppearInterval = true;
    if (ContentNode) {
        ContentNode->stopActionByTag(kDuelEntranceTag);
        setCameraCenterType(CameraCenterFixed);
        engine::RefPtr<MatchstickPlayer> kept = role;
        engine::Action* entrance = ContentNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(i >= 1 ? 2.f : 0.f), engine::CallFunc::create([this, i] {
                if (i > 0) {
                    updateRolesIcon(true, i - 1);
                    // The buttons take the moves of the book the next fighter fights with.
                    if (OpHandlerForAtk* atk = getAtkHandler()) atk->updateSkillBtns();
                }
            }),
            engine::DelayTime::create(0.3f), engine::CallFunc::create([this, i] { imgBlink(true, i); }),
            engine::DelayTime::create(i >= 1 ? 1.f : 0.f), engine::CallFunc::create([kept] {
                kept->showSkillAnimOfSubType("entrancePoseShortDist", false, -1);
                kept->addSkillAnimOfSubType("readySkill", true, false);
            }),
            engine::DelayTime::create(1.f), engine::CallFunc::create([this, i, kept] {
                leftBarHidden = false;
                PlayerInfo* profileNow = profile();
                if (i == 0) {
                    if (profileNow) profileNow->duelFirstSelfRoleEntered = true;
                } else {
                    setCameraCenterType(CameraCenterBetweenRoles);
                    if (profileNow) profileNow->inputLocked = profileNow->stickLocked = false;
                }
                BossAppearInterval = false;
                drawHpBar("leftBar", kept, false);
            })));
        entrance->setTag(kDuelEntranceTag);
    }
    if (i >= 1) showKORoleEffect(2.f, nullptr);
    p->duelSelfSpawnedNum = i + 1;
}

void GameScene::checkAndSpawnEnemyForDuelMode() {
    BattleLevelInfo* level = currentLevel();
    PlayerInfo* p = profile();
    if (!level || !p || level->enemiesOnFieldNum > 0 || !p->duelFirstSelfRoleEntered) return;
    if (level->soldiersToAddNum > 0) {
        for (BattleRoleInfo* record : level->getNewSoldiersRoleInfo())
            makeCPUPlayer(record);
        return;
    }
    const int k = level->duelEnemiesSentNum;
    const float s = contentScale;
    float offset = 600.f;
    if (k == 0) {
        offset = 400.f / s;
        if (level->battleOrder > 1.f) refreshBossDuelPlayers();
    }
    if (level->getAvailableRoleNumForDuel(2) < 1) return;
    // An opponent the line-up promises but does not hold counts as none left.
    if (k < 0 || static_cast<std::size_t>(k) >= level->bossesToAddArray.size()) {
        level->duelEnemiesSentNum = level->enemyRoleNum;
        level->bossesToAddNum = 0;
        return;
    }
    MatchstickPlayer* role = MatchstickPlayer::createRoleWithBattleRoleInfo(
        level->bossesToAddArray[static_cast<std::size_t>(k)], this);
    if (!role) return;
    role->skillPrecision = 1.f;
    role->calculateCurBattlePower();
    ++level->enemiesOnFieldNum;
    addOnePlayer(role, engine::Vec2(getCameraWidth().second + offset, GM::RolesPosY), false);

    BossAppearInterval = true;
    p->inputLocked = true;
    p->stickLocked = true;
    if (ContentNode) {
        ContentNode->stopActionByTag(kDuelEntranceTag);
        engine::RefPtr<MatchstickPlayer> kept = role;
        engine::Action* entrance = ContentNode->runAction(engine::Sequence::create(
            engine::DelayTime::create(k >= 1 ? 2.f : 0.f), engine::CallFunc::create([this, k] {
                if (k > 0) updateRolesIcon(false, k - 1);
            }),
            engine::DelayTime::create(0.5f), engine::CallFunc::create([this, k] { imgBlink(false, k); }),
            engine::DelayTime::create(1.f), engine::CallFunc::create([kept] {
                kept->showSkillAnimOfSubType("entrancePoseShortDist", false, -1);
                kept->addSkillAnimOfSubType("readySkill", true, false);
            }),
            engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
                setCameraCenterType(CameraCenterBetweenRoles);
                BossAppearInterval = false;
                if (PlayerInfo* profileNow = profile())
                    profileNow->inputLocked = profileNow->stickLocked = false;
            })));
        entrance->setTag(kDuelEntranceTag);
    }
    if (k >= 1) {
        setCameraCenterType(CameraCenterAheadOfMain);
        showKORoleEffect(2.f, nullptr);
    }
    level->duelEnemiesSentNum = k + 1;
    if (level->bossesToAddNum > 0) --level->bossesToAddNum;
}

void GameScene::checkAndSpawnEnemyForPkMode() {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesOnFieldNum > 0 || level->getEnemiesToAddNum() < 1) return;
    const int k = level->duelEnemiesSentNum;
    // The PvP battle's opponent is the received description; an ordinary floor of the mode takes its roster.
    const std::vector<BattleRoleInfo*>& roster =
        level->isPkLevel ? level->bossesToAddArray : level->soldiersToAddArray;
    if (k < 0 || static_cast<std::size_t>(k) >= roster.size()) {
        countNoEnemyLeft(level);
        return;
    }
    MatchstickPlayer* role = MatchstickPlayer::createPkRole(roster[static_cast<std::size_t>(k)], this);
    if (!role) {
        countNoEnemyLeft(level);
        return;
    }
    ++level->enemiesOnFieldNum;
    countOneEnemyAdded(level);
    addOnePlayer(role, engine::Vec2(getCameraWidth().second + 600.f / contentScale, GM::RolesPosY), false);
    setCameraCenterType(CameraCenterAheadOfMain);
    if (k >= 1) {
        if (PlayerInfo* p = profile()) p->inputLocked = true;
        BossAppearInterval = true;
        role->showEnterBattleAnim();
        engine::RefPtr<MatchstickPlayer> kept = role;
        showKORoleEffect(2.f, [this, kept] { showRoleComeinAnim(kept, true); });
    } else {
        showRoleComeinAnim(role, true);
    }
    level->duelEnemiesSentNum = k + 1;
}
