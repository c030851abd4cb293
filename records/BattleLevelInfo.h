#pragma once
// One battle level (tower floor, endless floor, map level, duel, PvP fight or tutorial level).
//
// For now the fields the fighter's creation and the battle role record read, and the roster's next-soldier
// query; the battle-level issue builds the whole record (configuration, modes, roster, rewards) on this.
#include <string>
#include <vector>

class BattleRoleInfo;

class BattleLevelInfo {
public:
    BattleLevelInfo() = default;
    ~BattleLevelInfo();
    BattleLevelInfo(const BattleLevelInfo&) = delete;
    BattleLevelInfo& operator=(const BattleLevelInfo&) = delete;

    // The role at soldierToAddIndex, advancing the index; null at the end of the list.
    BattleRoleInfo* getOneNewSoldierRoleInfo();
    // Appends a soldier to the roster; the level takes one reference.
    void addSoldierRoleInfo(BattleRoleInfo* role);
    // The boss the battle sends; the level holds one reference to it.
    void setLastBossRoleInfo(BattleRoleInfo* role);

    std::string id;
    std::string mainRoleUseSkillBookId;
    int mainRoleUseSkillBookLevel = 0;
    std::string requireMainRoleSkillBookId;
    std::string battleMode; // "normal", "practice", "pk", ...
    bool isSpecial = false;
    bool isPkLevel = false;
    int soldierLevel = 1;
    float battleOrder = 0.f;

    std::vector<BattleRoleInfo*> soldiersToAddArray; // one reference each
    int soldierToAddIndex = 0;
    int soldiersToAddNum = 0;
    int bossesToAddNum = 0;
    int enemiesOnFieldNum = 0;
    BattleRoleInfo* lastBossRoleInfo = nullptr; // one reference
};
