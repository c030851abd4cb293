// The battle's answers to its fighters (their PlayerDelegate) and the world queries it offers them.
#include <cmath>

#include "battle/BattleCamera.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "engine/ui/Widget.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/PassageInfo.h"
#include "records/SkillInfo.h"

void GameScene::playerFleeFromGamescene(MatchstickPlayer* role) {
    spawner->noteFleeSide(role->getPosition());
}

// An unknown id gives null. The ground still belongs to the map, so callers must not delete it.
GroundInfo* GameScene::getGroundInfo(std::string groundId) {
    auto it = grounds.find(groundId);
    return it == grounds.end() ? nullptr : it->second.get();
}

bool GameScene::positionXIsInTheCameraRange(float x) {
    // Both edges are exclusive: a fighter exactly on the border counts as outside.
    const auto [left, right] = getCameraWidth();
    return left < x && x < right;
}

void GameScene::playerWillDeaded(MatchstickPlayer* role) {
    // Bosses and the main fighter are left out here, and a role already marked is not marked
    // again.
    if (role != mainRole && !role->getisBoss() && !role->getOvered()) role->setOvered(true);
}

void GameScene::playerDidDeaded(MatchstickPlayer* role) {
    role->setToBeDead(false);
    role->setDead(true);
}

// The opponent is simply the current target, so it may be null or already dead; battleLose checks
// for both.
MatchstickPlayer* GameScene::getOtherPlayer(MatchstickPlayer* role) {
    return role ? role->curTarget : nullptr;
}

std::vector<MatchstickPlayer*> GameScene::getNearbyPlayers(MatchstickPlayer* role) {
    return getNearbyPlayers(role, role->getPosition(), 800.f, false);
}

// Only the horizontal distance counts, and the range itself is excluded. A null role switches off
// the team test and returns fighters of both sides. Fighters that are dying but not yet dead are
// still included.
std::vector<MatchstickPlayer*> GameScene::getNearbyPlayers(MatchstickPlayer* role, engine::Vec2 point,
                                                           float range, bool) {
    std::vector<MatchstickPlayer*> nearby;
    for (MatchstickPlayer* other : PlayersArray) {
        if (other->getDead()) continue;
        if (role && other->teamId == role->teamId) continue;
        if (std::fabs(other->getPositionX() - point.x) < range) nearby.push_back(other);
    }
    return nearby;
}

std::vector<MatchstickPlayer*> GameScene::getPlayersOfDifferentTeam(MatchstickPlayer* role) {
    // Team 1 faces team 2, and any other team faces team 1. The result is a copy, so callers may
    // change it freely.
    auto it = teams.find(role->teamId == 1 ? 2 : 1);
    return it == teams.end() ? std::vector<MatchstickPlayer*>{} : it->second;
}

std::vector<FighterItem*> GameScene::getNearbyGameItems(MatchstickPlayer* role) {
    std::vector<FighterItem*> nearby;
    for (GameItem* item : itemList)
        if (std::fabs(item->getPositionX() - role->getPositionX()) < 150.f) nearby.push_back(item);
    return nearby;
}

// Acts only after battleWin has stopped the fight and stored its callback. With nothing dropped
// the ending goes on at once; otherwise clickDropedItem counts the pickups, so a book and a weapon
// need two.
void GameScene::stopWinSlowlyAction(bool bookDropped, bool skinDropped, bool weaponDropped) {
    if (battleRunning || !battleEndCallback) return;
    pendingDropCount = int(bookDropped) + int(skinDropped) + int(weaponDropped);
    if (pendingDropCount == 0) {
        // Emptied before the call, so that a second report cannot start the ending again.
        std::function<void()> callback = std::move(battleEndCallback);
        battleEndCallback = nullptr;
        callback();
    }
}

void GameScene::clickDropedItem() {
    // Clicks beyond the number of drops are ignored, so the count never falls below zero.
    if (battleRunning || pendingDropCount < 1) return;
    if (--pendingDropCount == 0 && battleEndCallback) {
        std::function<void()> callback = std::move(battleEndCallback);
        battleEndCallback = nullptr;
        callback();
    }
}

// A positive r looks ahead of the fighter and a negative one behind him. Facing right, 100 accepts
// distances above 0 up to 100; facing left the same value accepts -100 up to, but not including,
// 0. Someone at exactly the same x is never in range, and an r of 0 finds nobody.
bool GameScene::checkIfThereIsValidTargetWithinRangeOfRole(MatchstickPlayer* role, float r) {
    const bool right = role->getdirection() == MatchstickPlayer::DirectionRight;
    for (MatchstickPlayer* other : PlayersArray) {
        if (other->getDead() || other->teamId == role->teamId) continue;
        const float d = other->getPositionX() - role->getPositionX();
        bool inRange;
        if (right)
            inRange = r > 0.f ? (0.f < d && d <= r) : (r <= d && d < 0.f);
        else
            inRange = r >= 0.f ? (-r <= d && d < 0.f) : (0.f < d && d <= -r);
        if (inRange && r != 0.f) return true;
    }
    return false;
}

void GameScene::setAimPlayer(MatchstickPlayer* role) {
    AimPlayer = role;
}

// Finds the nearest enemy but prefers to stay with the current target, so that fighters do not
// keep switching between two foes.
MatchstickPlayer* GameScene::getBestFTGPlayer(MatchstickPlayer* role) {
    const bool busy = role->isBusyDoingCurSkill();
    MatchstickPlayer* best = nullptr;
    float bestDistance = 999999.f;
    for (MatchstickPlayer* other : PlayersArray) {
        if (other->getDead() || other->teamId == role->teamId) continue;
        // Dying enemies are passed over, unless the role is in the middle of a skill that may
        // still be landing on them.
        if (other->getToBeDead() && !busy) continue;
        float d = std::fabs(other->getPositionX() - role->getPositionX());
        // The penalty ranks other grounds last: a foe 50 away on another ground counts as 10050
        // and loses to one 900 away on the same ground.
        if (!role->checkIfIsOnTheSameGroundWithRole(other)) d += 10000.f;
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    MatchstickPlayer* cur = role->curTarget;
    MatchstickPlayer* result;
    if (!cur || cur->getDead() || (cur->getToBeDead() && !busy)) {
        result = best ? best : cur;
    } else {
        result = cur;
        const float curDistance = std::fabs(cur->getPositionX() - role->getPositionX());
        // A living target is given up only when it is at least 300 away and the other is less than
        // half as far. At 700 a foe at 300 takes over, one at 400 does not.
        if (best && curDistance >= 300.f && curDistance / 2 > bestDistance) result = best;
    }
    // The fallback above can be a dead target, so the result is tested once more; bosses are
    // exempt and stay targets.
    if (result && (result->needDismissRole || result->getDead()) && !result->getisBoss()) return nullptr;
    return result;
}

MatchstickPlayer* GameScene::getOneRoleOfId(const std::string& roleId) const {
    for (MatchstickPlayer* role : PlayersArray)
        if (role->uniqueId == roleId) return role;
    return nullptr;
}

std::vector<MatchstickPlayer*> GameScene::getPlayersWithTeamId(int team, bool aliveOnly) const {
    std::vector<MatchstickPlayer*> found;
    for (MatchstickPlayer* role : PlayersArray)
        if (role->teamId == team && !(aliveOnly && role->getDead())) found.push_back(role);
    return found;
}

// Passages are one-way entries: from and to must match in that order. Distance is measured in both
// axes, ties keep the earlier entry, and null means no usable passage closer than 9999.
PassageInfo* GameScene::getOneNearestPassageInfoForRole(MatchstickPlayer* role, const std::string& fromGround,
                                                        const std::string& toGround) {
    PassageInfo* best = nullptr;
    float bestDistance = 9999.f;
    for (PassageInfo& passage : passages) {
        if (passage.fromGroundId != fromGround || passage.toGroundId != toGround || !passage.node) continue;
        const float d = passage.node->getPosition().distance(role->getPosition());
        if (d < bestDistance) {
            bestDistance = d;
            best = &passage;
        }
    }
    return best;
}

// The throw button is only greyed, while the pause button also stops taking presses.
// enableBattleButtons undoes both.
void GameScene::disableBattleButtons() {
    const engine::Color3B grey(170, 170, 170);
    if (throwWeaponButton) throwWeaponButton->setColor(grey);
    if (hud->getPauseBtn()) {
        hud->getPauseBtn()->setColor(grey);
        hud->getPauseBtn()->setEnabled(false);
    }
}

// A removed fighter stays in PlayersArray as a body until more than kMaxBodies have gathered; then
// the oldest one leaves. Loops over PlayersArray must therefore expect dead roles.
void GameScene::removeRole(MatchstickPlayer* role, bool) {
    role->setToBeDead(false);
    role->setDead(true);
    role->removedFromBattle = true;
    deadPlayersArray.pushBack(role);
    if (deadPlayersArray.size() <= static_cast<std::size_t>(kMaxBodies)) return;
    MatchstickPlayer* oldest = deadPlayersArray.front();
    // Erasing from the arrays may drop the last references, so the guard keeps the fighter valid
    // until the end.
    engine::RefGuard keep(oldest);
    takeRoleOutOfPlay(oldest);
    PlayersArray.eraseObject(oldest);
    deadPlayersArray.erase(static_cast<std::size_t>(0));
}

// Queued hits that name the fighter as attacker or victim are dropped, so none is carried out
// after he has left. The delegate is cleared last, so leavePlay can still reach the battle.
void GameScene::takeRoleOutOfPlay(MatchstickPlayer* role) {
    role->leavePlay();
    std::erase_if(queuedHits, [role](const QueuedHit& hit) {
        return hit.attacker.get() == role || hit.victim.get() == role;
    });
    role->setDelegate(nullptr);
}

void GameScene::addRoleToBattle(MatchstickPlayer* role, bool isMain) {
    if (!role) return;
    role->setDelegate(this);
    // A role that already has a parent keeps it, since a node can hang in one place only.
    if (baseLayer && !role->getParent()) baseLayer->addChild(role, 113);
    PlayersArray.pushBack(role);
    if (isMain) {
        mainRole = role;
        role->isMainRole = true;
    }
}
