#include "records/BattleLevelInfo.h"

#include "records/BattleRoleInfo.h"

BattleLevelInfo::~BattleLevelInfo() {
    for (BattleRoleInfo* role : soldiersToAddArray)
        role->release();
    setLastBossRoleInfo(nullptr);
}

BattleRoleInfo* BattleLevelInfo::getOneNewSoldierRoleInfo() {
    if (soldierToAddIndex < 0 || soldierToAddIndex >= static_cast<int>(soldiersToAddArray.size()))
        return nullptr;
    return soldiersToAddArray[soldierToAddIndex++];
}

void BattleLevelInfo::addSoldierRoleInfo(BattleRoleInfo* role) {
    if (!role) return;
    role->retain();
    soldiersToAddArray.push_back(role);
}

void BattleLevelInfo::setLastBossRoleInfo(BattleRoleInfo* role) {
    if (role == lastBossRoleInfo) return;
    if (role) role->retain();
    if (lastBossRoleInfo) lastBossRoleInfo->release();
    lastBossRoleInfo = role;
}
