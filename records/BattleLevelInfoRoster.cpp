// The battle level's spawn roster: the tower roster (with the generated entries of an endless floor), the
// PvP opponent, the boss tuning, the non-tower roster, and the queries through which the battle sends
// enemies.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/RandomShuffle.h"
#include "engine/Random.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/ProfileFighter.h"
#include "records/RunningBattle.h"
#include "records/SkillBookInfo.h"

using GM::GameManager;

namespace {

uint32_t roll() {
    return engine::Random::arc4random();
}

constexpr const char* kGeneratedRoleId = "random_role_0001";
constexpr const char* kPkRoleId = "role_main_0001";
constexpr int kMaxPlayerLevel = 70;
constexpr int kMaxNonTowerSoldiers = 21;
constexpr int kSkinPartCount = 11;

// Soldiers together get at most 30 % of the budget while there are bosses.
float soldierShareOf(float budget, int bosses, int soldiers) {
    // With a budget of 1000 and one boss, 4 soldiers get 5 % each, 50 apiece. 10 soldiers would
    // pass the 30 % ceiling, so they get 0.3 / 10 of it, 30 apiece. A count of 0 does not reach
    // the division.
    if (bosses > 0) {
        const float e = static_cast<float>(soldiers);
        const float f = e * 0.05f > 0.3f ? 0.3f / e : 0.05f;
        return budget * f;
    }
    // Without bosses the soldiers split the whole budget evenly; the test guards the division when
    // there are none.
    return soldiers < 1 ? 0.f : budget / static_cast<float>(soldiers);
}

// Walks the roster entries, expanding group entries ("number" repetitions, each with its own index from 1);
// answers whether any entry was a group.
template <class Build> bool walkRosterEntries(const Json::Value& entries, Build build) {
    bool hadGroups = false;
    if (!entries.isArray()) return hadGroups;
    // The index runs on across group entries: one entry with number 2 followed by one with number
    // 3 uses 1 and 2, then 3 to 5. Index 0 is kept for soldiers outside any group, and the spawn
    // queries treat it differently.
    int group = 1;
    for (const Json::Value& entry : entries) {
        if (GM::jsonHasMember(entry, "groupRolesConfig")) {
            hadGroups = true;
            const int repeats = GM::jsonInt(GM::jsonMember(entry, "number"));
            const Json::Value& members = GM::jsonMember(entry, "groupRolesConfig");
            for (int i = 0; i < repeats; ++i, ++group) {
                if (!members.isArray()) continue;
                for (const Json::Value& member : members)
                    build(member, group);
            }
        } else {
            build(entry, 0);
        }
    }
    return hadGroups;
}

// What a roster entry sets on each role it adds, whichever roster builds it (one roll for the throw delay).
void applyRosterEntry(BattleRoleInfo& role, const Json::Value& entry, int groupIndex, int level,
                      int throwingWeaponNum) {
    auto real = [&entry](const char* key) { return GM::jsonFloat(GM::jsonMember(entry, key)); };
    // The level set below is provisional for soldiers and bosses, since both roster builders
    // overwrite it once the roster is complete. A support role keeps it.
    role.throwingWeaponNum = throwingWeaponNum;
    role.groupIndex = groupIndex;
    role.fleeAfterThrowWeapon = GM::jsonBool(GM::jsonMember(entry, "fleeAfterThrowWeapon"));
    role.fleeAfterEnterBattle = GM::jsonBool(GM::jsonMember(entry, "fleeAfterEnterBattle"));
    role.level = level;
    role.throwWeaponMinInterval = real("throwWeaponMinInterval");
    role.throwWeaponMaxInterval = real("throwWeaponMaxInterval");
    // The first delay lies between the two bounds: with 2 and 4, a roll of 50 gives 3. Rolling per
    // role keeps soldiers of one entry from throwing in step.
    role.throwWeaponCD =
        role.throwWeaponMinInterval + static_cast<float>(roll() % 100) / 100.f *
                                          (role.throwWeaponMaxInterval - role.throwWeaponMinInterval);
    role.hpAtkScale = real("hpAtkScale");
}

} // namespace

// ---- Builders ---------------------------------------------------------------------------------------------

void BattleLevelInfo::startBattle() {
    // The PvP branch has to reset explicitly, or a second start would add another opponent to the
    // list. The tower builder begins with its own reset.
    if (isPkLevel) {
        resetRolesToAddInfoData();
        initRolesToAddInfoForPk();
    } else {
        initSoldiersToAddIdArrayForTower();
    }
    // The battle is marked as running once the roster stands, and only if the profile has a game
    // scene.
    if (PlayerInfo* p = GM::profile())
        if (GameScene* scene = p->getRunningGameScene()) RunningBattle::setRunning(*scene, true);
}

// Returns the spawn state to empty before a roster is built. totalSoldierNum is left alone because
// initSoldiersToAddIdArray starts from its value; bossId stays as well, since that builder takes
// its boss from it.
void BattleLevelInfo::resetRolesToAddInfoData() {
    soldiersToAddArray.clear();
    bossesToAddArray.clear();
    setLastBossRoleInfo(nullptr);
    pkRoleInfo = nullptr;
    soldierToAddIndex = 0;
    soldiersToAddNum = 0;
    bossesToAddNum = 0;
    enemiesOnFieldNum = 0;
    throwingWeaponSoldiersLeft = 0;
    multiSpawnTimesLeft = 0;
}

// Builds the roster in two phases. Walking the entries creates the roles and counts them; then the
// power budget is divided by those counts and turned into attack and health. The second phase
// can't be merged into the first, because a share depends on the final numbers.
void BattleLevelInfo::initSoldiersToAddIdArrayForTower() {
    resetRolesToAddInfoData();
    PlayerInfo* p = GM::profile();
    float budget = scaledBattlePower;
    // Each endless floor after the first adds 1 % of the base power: floor 11 gives a factor of
    // 1.10.
    if (isInfiniteLevel && p) budget *= 1.f + 0.01f * static_cast<float>(p->curFloor - 1);
    // The counts start at zero here because dealWithRolesConfigDataForTower adds to them entry by
    // entry.
    soldiersToAddNum = totalSoldierNum = bossesToAddNum = 0;
    throwingWeaponSoldiersLeft = totalSoldierWithThrowingWeaponNum;
    multiSpawnTimesLeft = spawnMultiSoldierTimes;

    // Held by value, since the generated entries are a temporary and the configured ones a
    // reference.
    const Json::Value entries = isInfiniteLevel && battleMode == "normal" ? addRolesInfoForInfiniteLevel()
                                                                          : configValue("soldierConfigJson");
    const bool hadGroups = walkRosterEntries(entries, [this](const Json::Value& entry, int group) {
        dealWithRolesConfigDataForTower(entry, group);
    });

    const int s = static_cast<int>(soldiersToAddArray.size());
    const int b = bossesToAddNum;
    const float soldierShare = soldierShareOf(budget, b, totalSoldierNum);
    // What the soldiers leave is split among the bosses: 1000 with 10 soldiers at 30 and 2 bosses
    // leaves 350 for each boss.
    const float bossShare =
        b > 0 ? (budget - soldierShare * static_cast<float>(s)) / static_cast<float>(b) : 0.f;

    if (p && p->dataPlayer) ProfileFighter::setLevel(*p->dataPlayer.get(), expectedMainRoleLevel);
    for (BattleRoleInfo* boss : bossesToAddArray)
        configPropertyForBoss(boss, bossShare);

    for (BattleRoleInfo* soldier : soldiersToAddArray) {
        // With an expected level of 20, difficulty 1 gives 20 and difficulty 2 gives 30.
        soldier->level = expectedMainRoleLevel + 10 * diffLevel - 10;
        // The ratio is health per unit of attack. An entry's own hpAtkScale wins; otherwise
        // soldiers are frailer beside a boss and toughest when four or fewer fight alone.
        const float ratio = soldier->hpAtkScale > 0.f ? soldier->hpAtkScale
                            : b > 0                   ? 2.f
                            : s > 4                   ? 5.f
                                                      : 12.f;
        const float level = static_cast<float>(soldier->level);
        // A negative config value means that nothing has set it, so values given by the entry
        // survive this loop.
        if (soldier->configDefendProb < 0.f)
            soldier->configDefendProb = b > 0 ? level * 0.01f + 0.05f : level * 0.015f + 0.05f;
        // Attack and health are chosen so that their product equals the share: 32 with ratio 2
        // gives attack 4 and health 8. Attack must come first because health is derived from it.
        // The clamp keeps a negative share out of the square root.
        if (soldier->configAtkFac < 0.f)
            soldier->configAtkFac = std::sqrt(std::max(0.f, soldierShare / ratio));
        if (soldier->configHp < 0.f) soldier->configHp = ratio * soldier->configAtkFac;
        if (soldier->configAtkCD < 0.f) soldier->configAtkCD = 3.5f;
    }
    // Groups must stay contiguous, because getNewSoldiersRoleInfo sends the run of equal group
    // indices found at the current position. One group entry therefore turns shuffling off for the
    // whole roster.
    if (!hadGroups) GM::shuffleWithRandom(soldiersToAddArray);
}

// Turns one entry into count roles and files them by kind: bosses, support roles or soldiers. The
// order of entries matters, since a fellow copies the boss built last and an "amount" is measured
// against the soldiers counted so far.
void BattleLevelInfo::dealWithRolesConfigDataForTower(const Json::Value& entry, int groupIndex) {
    PlayerInfo* p = GM::profile();
    auto text = [&entry](const char* key) { return GM::jsonString(GM::jsonMember(entry, key)); };
    auto flag = [&entry](const char* key) { return GM::jsonBool(GM::jsonMember(entry, key)); };
    auto number = [&entry](const char* key) { return GM::jsonInt(GM::jsonMember(entry, key)); };
    auto real = [&entry](const char* key) { return GM::jsonFloat(GM::jsonMember(entry, key)); };

    const std::string roleId = text("roleId");
    bool hasWeapon = flag("hasWeapon");
    const bool isBoss = flag("isBoss");
    const bool isSupport = flag("isSupport");
    int hpBarNum = 1;
    GameManager::mySetIntValueWithJsonData(&hpBarNum, entry, "hpBarNum");
    int throwingWeaponNum = number("throwingWeaponNum");
    int level = number("level");
    // A level of 0 or none in the entry falls back to the level's soldierLevel.
    if (level == 0) level = soldierLevel;

    const std::string requiredUser = isBoss ? "" : "soldier";
    // A "bossFellow" copies the last boss's book family; with no boss built yet it is a plain random role.
    const bool fellowOfBoss = roleId == "bossFellow" && !bossId.empty() && lastBossRoleInfo;
    const bool generated = roleId == "random" || roleId == "bossFellow";
    std::string bookId;
    if (fellowOfBoss) {
        std::string category;
        if (const SkillBookInfo* bossBook = lastBossRoleInfo->skillBookInfo) {
            category = bossBook->categoryId;
            // The boss's book overrides the entry's own weapon flag, so that the fellow fights
            // with the same kind of weapon.
            hasWeapon = bossBook->hasWeapon;
        }
        if (p) {
            bookId = p->getOneSkillBookConstIdForRole(requiredUser, hasWeapon ? "1" : "0", category, false);
            // Fellows are soldiers, and soldier books cover few families: a fellow without a book would have
            // no skill at all, never fight or fall, and hold the boss back for good. It takes a soldier book
            // of the boss's weapon kind instead, else any soldier book.
            if (bookId.empty())
                bookId = p->getOneSkillBookConstIdForRole(requiredUser, hasWeapon ? "1" : "0", "", false);
            if (bookId.empty()) bookId = p->getOneSkillBookConstIdForRole(requiredUser, "", "", false);
        }
    } else if (generated) {
        if (p) bookId = p->getOneSkillBookConstIdForRole(requiredUser, hasWeapon ? "1" : "0", "", false);
    }

    int count = number("number");
    // Without a number, "amount" is a fraction of the soldiers counted by earlier entries: 0.5
    // after 10 soldiers gives 5. The cast drops any remainder.
    if (count == 0) count = static_cast<int>(real("amount") * static_cast<float>(soldiersToAddNum));
    count = std::max(count, 0);
    if (isBoss)
        bossesToAddNum += count;
    else if (!isSupport) {
        // Both counters rise together here, but soldiersToAddNum falls again as soldiers are sent
        // while totalSoldierNum keeps the full count. Support roles enter neither.
        soldiersToAddNum += count;
        totalSoldierNum += count;
    }

    std::string playerPart;
    // The leg part stands in when the player wears no body part. If both are empty, the draw below
    // excludes nothing.
    if (p) playerPart = p->skinInfo.body.empty() ? p->skinInfo.leg : p->skinInfo.body;

    for (int i = 0; i < count; ++i) {
        engine::RefPtr<BattleRoleInfo> role;
        if (generated) {
            std::string part;
            if (isBoss || !fellowOfBoss) {
                // Eleven parts: with the player's own part excluded at least ten remain, so the draw ends.
                do {
                    part = std::to_string(roll() % kSkinPartCount + 1);
                } while (!playerPart.empty() && part == playerPart);
            } else {
                // Fellows wear the boss's body part, so they look like its followers.
                part = lastBossRoleInfo->skinInfo.body;
            }
            SkinInfo skin = p ? p->createOneSkinInfoForRole(isBoss, part) : SkinInfo();
            role = engine::makeRef<BattleRoleInfo>(kGeneratedRoleId, bookId, &skin);
        } else {
            // Resolved inside the loop, so several soldiers of one pool entry can turn out as
            // different roles.
            role = engine::makeRef<BattleRoleInfo>(getActualRoleId(roleId));
        }

        if (!isBoss && !isSupport && throwingWeaponSoldiersLeft > 0) {
            --throwingWeaponSoldiersLeft;
            throwingWeaponNum = 1;
        }
        applyRosterEntry(*role, entry, groupIndex, level, throwingWeaponNum);
        role->hpBarNum = hpBarNum;

        GameManager::mySetFloatValueWithJsonData(&role->configHp, entry, "configHp");
        GameManager::mySetFloatValueWithJsonData(&role->configAtkFac, entry, "configAtkFac");
        // Both bounds are needed for a random cooldown: 2 and 5 with a draw of 0.5 give 3.5. With
        // one of them missing, the fixed configAtkCD applies.
        if (GM::jsonHasMember(entry, "skillCDMin") && GM::jsonHasMember(entry, "skillCDMax")) {
            const float lo = real("skillCDMin");
            const float hi = real("skillCDMax");
            role->configAtkCD = lo + (hi - lo) * static_cast<float>(engine::Random::uniform());
        } else {
            GameManager::mySetFloatValueWithJsonData(&role->configAtkCD, entry, "configAtkCD");
        }
        GameManager::mySetFloatValueWithJsonData(&role->configDefendProb, entry, "configDefendProb");
        GameManager::mySetFloatValueWithJsonData(&role->configStaminaRegRate, entry, "configStaminaRegRate");
        GameManager::mySetFloatValueWithJsonData(&role->configMaxStamina, entry, "configMaxStamina");
        GameManager::mySetFloatValueWithJsonData(&role->configOffensiveStateStartStamina, entry,
                                                 "configOffensiveStateStartStamina");
        GameManager::mySetFloatValueWithJsonData(&role->configOffensiveStateEndStamina, entry,
                                                 "configOffensiveStateEndStamina");
        GameManager::mySetBoolValueWithJsonData(&role->needAutoConfig, entry, "needAutoConfig");
        GameManager::mySetBoolValueWithJsonData(&role->spawnPosOutsideScreen, entry, "spawnPosOutsideScreen");
        // An empty text leaves the value that the role was built with.
        if (const std::string pos = text("spawnPosType"); !pos.empty()) role->spawnPosType = pos;
        if (const std::string anim = text("enterBattleAnim"); !anim.empty()) role->enterBattleAnim = anim;

        if (isBoss) {
            role->isCPU = true;
            role->isBoss = true;
            role->teamId = 2;
            role->level = expectedMainRoleLevel + 10 * diffLevel - 10;
            bossesToAddArray.push_back(role);
            // Recorded at once, so that a "bossFellow" entry further down finds this boss. With
            // several bosses, the last one built counts.
            bossId = role->roleId;
            setLastBossRoleInfo(role);
        } else if (isSupport) {
            // Support roles go to the profile and not into this level's roster, so they take no
            // part in the power budget.
            if (p) p->timeLimitSavedRoleArray.push_back(role);
        } else {
            soldiersToAddArray.push_back(role);
        }
    }
}

// Writes entries in the same shape as the configured roster, so the normal tower path can read
// them. Floor 12 yields one armed boss with 3 health bars, 17 soldiers and 2 armed soldiers.
// Without a profile it is built as floor 1.
Json::Value BattleLevelInfo::addRolesInfoForInfiniteLevel() {
    const PlayerInfo* p = GM::profile();
    const int n = p ? p->curFloor : 1;
    Json::Value entries(Json::arrayValue);
    Json::Value boss(Json::objectValue);
    boss["roleId"] = "random";
    boss["number"] = "1";
    boss["isBoss"] = "1";
    // The boss's weapon alternates by blocks of ten floors: none on 1 to 10, armed on 11 to 20,
    // none again on 21 to 30.
    boss["hasWeapon"] = ((n - 1) / 10) % 2;
    boss["hpBarNum"] = (n - 1) / 10 + 2;
    entries.append(boss);
    Json::Value soldiers(Json::objectValue);
    soldiers["roleId"] = "random";
    soldiers["number"] = n + 5;
    entries.append(soldiers);
    Json::Value armed(Json::objectValue);
    armed["roleId"] = "random";
    armed["number"] = (n - 1) / 5;
    armed["hasWeapon"] = "1";
    entries.append(armed);
    return entries;
}

// Completes a tower boss after the budget is split. Level and stamina are assigned outright, while
// cooldown, defence, attack and health are filled in just where they are still negative.
void BattleLevelInfo::configPropertyForBoss(BattleRoleInfo* role, float share) {
    if (!role) return;
    const PlayerInfo* p = GM::profile();
    role->isCPU = true;
    role->isBoss = true;
    role->teamId = 2;
    role->level = expectedMainRoleLevel + 10 * diffLevel - 10;
    if (role->configAtkCD < 0.f) {
        const int k = isLoopLevel && p ? p->curFloor : static_cast<int>(battleOrder);
        // The cooldown shrinks by 0.1 per floor or battle order: 1.5 at 20, and 0.8 from 27 on.
        role->configAtkCD = std::max(3.5f - 0.1f * static_cast<float>(k), 0.8f);
    }
    role->offensiveStateStartStamina = 100.f;
    role->maxStamina = 100.f;
    role->staminaRegRate = 20.f;
    // The integer division makes this fall in steps of 20 orders: at battle order 45 it is 80 - 40
    // = 40. It does not drop below tiredStamina.
    role->offensiveStateEndStamina =
        std::max(role->tiredStamina, 80.f - 20.f * static_cast<float>(static_cast<int>(battleOrder) / 20));
    if (role->configDefendProb < 0.f)
        role->configDefendProb = static_cast<float>(role->level) * 0.015f + 0.05f;
    // The same product rule as for soldiers, with ratio 12: a share of 300 gives attack 5 and
    // health 60.
    if (role->configAtkFac < 0.f) role->configAtkFac = std::sqrt(std::max(0.f, share / 12.f));
    if (role->configHp < 0.f) role->configHp = 12.f * role->configAtkFac;
}

// Four placeholder ids stand for pools from which one role is drawn; any other id is returned as
// it is.
std::string BattleLevelInfo::getActualRoleId(const std::string& roleId) {
    const std::vector<std::string>* pool = nullptr;
    if (roleId == "role_soldier_random")
        pool = &soldierIdPool;
    else if (roleId == "role_soldier_elite_random")
        pool = &eliteSoldierIdPool;
    else if (roleId == "role_soldier_boss_fellow")
        pool = &bossFellowIdPool;
    else if (roleId == "role_soldier_boss_elite_fellow")
        pool = &bossEliteFellowIdPool;
    // An empty pool returns the placeholder itself, which also keeps the modulo below from
    // dividing by zero.
    if (!pool || pool->empty()) return roleId;
    if (pool->size() == 1) return pool->front();
    return (*pool)[roll() % pool->size()];
}

void BattleLevelInfo::initRolesToAddInfoForPk() {
    engine::RefPtr<BattleRoleInfo> pk = dealWithPkRoleJsonData(specialModeJson);
    // Stored before the next line moves the reference away. If the description is unusable,
    // pkRoleInfo stays null and the boss count becomes 0.
    pkRoleInfo = pk;
    if (pk) bossesToAddArray.push_back(std::move(pk));
    bossesToAddNum = static_cast<int>(bossesToAddArray.size());
}

// Answers the opponent's book id if the game's configuration knows it, and an empty string for
// anything missing, of the wrong type or unknown.
std::string BattleLevelInfo::pkOpponentBookId(const Json::Value& data) {
    if (!data.isObject() || data.empty()) return std::string();
    const Json::Value* bookData = &GM::jsonMember(data, "skillBook");
    // Both spellings of the key are accepted, with "skillBook" taking precedence.
    if (bookData->isNull()) bookData = &GM::jsonMember(data, "skillbook");
    if (!bookData->isObject()) return std::string();
    const Json::Value& constId = GM::jsonMember(*bookData, "constId");
    if (!constId.isString()) return std::string();
    const std::string id = constId.asString();
    return GameManager::sharedManager()->checkIfThereIsSkillBookConstInfo(id) ? id : std::string();
}

engine::RefPtr<BattleRoleInfo> BattleLevelInfo::dealWithPkRoleJsonData(const Json::Value& data) {
    // A received description is outside input: every member is type-checked and nothing indexes by it.
    if (!data.isObject() || data.empty()) return nullptr;
    auto text = [&data](const char* key) {
        // Numbers are turned into text as well; objects, arrays, booleans and null become an empty
        // string.
        const Json::Value& v = GM::jsonMember(data, key);
        return v.isString() || v.isNumeric() ? GM::jsonString(v) : std::string();
    };
    // Brings the level into 1 to 70: 0 becomes 1 and 500 becomes 70.
    const int level = std::clamp(GM::jsonInt(GM::jsonMember(data, "level")), 1, kMaxPlayerLevel);
    pkRoleData["uid"] = text("uid");
    pkRoleData["token"] = text("token");
    pkRoleData["lev"] = std::to_string(level);
    pkRoleData["name"] = text("name");

    const Json::Value* bookData = &GM::jsonMember(data, "skillBook");
    if (bookData->isNull()) bookData = &GM::jsonMember(data, "skillbook");
    const Json::Value* skinData = &GM::jsonMember(data, "skinInfo");
    if (skinData->isNull()) skinData = &GM::jsonMember(data, "skininfo");

    auto role = engine::makeRef<BattleRoleInfo>();
    role->roleId = kPkRoleId;
    role->isMainRole = false;
    role->isBoss = true;
    role->isCPU = true;
    role->level = level;
    role->teamId = 2;

    GameManager* man = GameManager::sharedManager();
    // pkOpponentBookId looks up the same member in the same order, so a non-empty answer also
    // proves that bookData is an object. Keep the two lookups alike.
    if (!pkOpponentBookId(data).empty()) {
        auto book = engine::makeRef<SkillBookInfo>(true);
        Json::Value form = *bookData;
        book->updateWithJsonData(form);
        role->setUsingSkillBookInfo(book);
    }
    const std::string weapon = text("weapon");
    // A weapon id without an item description is ignored, and the role keeps the weapon setting it
    // was built with.
    if (!weapon.empty() && man->getGameItemConstInfo(weapon).isObject()) role->equippedWeaponId = weapon;
    role->setStaminaData();
    if (skinData->isObject()) {
        Json::Value skin = *skinData;
        // Parts that are neither text nor number are removed from a local copy before the skin
        // reads it. The member test must come first, because indexing a non-const Json::Value with
        // an absent key would insert a null member.
        for (const char* key : {"body", "leg", "arm"})
            if (GM::jsonHasMember(skin, key) && !skin[key].isString() && !skin[key].isNumeric())
                skin.removeMember(key);
        role->skinInfo.updateWithJsonData(skin);
    }
    role->hasOwnSkin = true;
    return role;
}

// The counterpart of the tower builder for other levels. Its boss comes from bossId and not from a
// roster entry, and its starting count grows with the player's progress.
void BattleLevelInfo::initSoldiersToAddIdArray() {
    resetRolesToAddInfoData();
    PlayerInfo* p = GM::profile();
    const float budget = scaledBattlePower;

    const Json::Value& bossEntry = GameManager::sharedManager()->getConstRoleInfo(bossId);
    // The fellow pools are filled before the walk because getActualRoleId draws from them for each
    // soldier.
    GameManager::mySetStringArrayWithJsonData(bossFellowIdPool, bossEntry, "fellowsIdArray");
    GameManager::mySetStringArrayWithJsonData(bossEliteFellowIdPool, bossEntry, "eliteFellowsIdArray");

    const int index = p ? p->curBattleLevelIndex : 0;
    const int round = p ? p->curGameRound : 0;
    const int roundLength = p ? p->roundLevelNum : 0;
    // Two more soldiers per level passed: from 5, index 3 in round 1 gives 11. With 10 levels per
    // round, the same index in round 2 would give 31 and is held at 21.
    soldiersToAddNum =
        isSpecial ? 0
                  : std::min(kMaxNonTowerSoldiers, totalSoldierNum + 2 * (index + roundLength * (round - 1)));
    soldiersToAddNum = std::max(soldiersToAddNum, 0);
    // Round 1 adds nothing, and each later round adds two throwers.
    throwingWeaponSoldiersLeft = totalSoldierWithThrowingWeaponNum + 2 * round - 2;
    multiSpawnTimesLeft = spawnMultiSoldierTimes;

    const bool hadGroups =
        walkRosterEntries(configValue("soldierConfigJson"), [this](const Json::Value& entry, int group) {
            dealWithRolesConfigData(entry, group);
        });

    const int b = bossesToAddNum;
    const int s = static_cast<int>(soldiersToAddArray.size());
    const float soldierShare = soldierShareOf(budget, b, totalSoldierNum);
    const float bossBudget = budget - soldierShare * static_cast<float>(s);

    float cooldown = 0.2f;
    if (const MatchstickPlayer* probe = ProfileFighter::createForData(kPkRoleId, expectedMainRoleLevel))
        cooldown = std::max(ProfileFighter::cdTime(*probe), 0.2f);

    for (BattleRoleInfo* soldier : soldiersToAddArray) {
        soldier->level = expectedMainRoleLevel + 10 * diffLevel - 10;
        // Here the ratio looks at bossId, since this roster's boss is not created until after the
        // soldiers are tuned.
        const float ratio = soldier->hpAtkScale > 0.f ? soldier->hpAtkScale
                            : !bossId.empty()         ? 2.f
                            : s > 4                   ? 5.f
                                                      : 54.8f;
        const float level = static_cast<float>(soldier->level);
        soldier->configDefendProb = b >= 1 ? level * 0.015f + 0.05f : level * 0.01f + 0.05f;
        if (soldier->configAtkFac < 0.f)
            soldier->configAtkFac = std::sqrt(std::max(0.f, soldierShare / ratio));
        if (soldier->configHp < 0.f) soldier->configHp = ratio * soldier->configAtkFac;
        if (b >= 1) {
            const bool gentleStart = diffLevel == 1 && battleOrder <= 10.f && !disableMainRoleAttack &&
                                     battleMode != "timeLimited";
            soldier->configAtkCD = gentleStart ? 3.5f : cooldown;
        }
    }

    // This boss is reached through lastBossRoleInfo and is not put into bossesToAddArray;
    // getEnemiesToAddNum counts it through bossId.
    if (!bossId.empty()) {
        auto boss = engine::makeRef<BattleRoleInfo>(bossId);
        boss->isCPU = true;
        boss->isBoss = true;
        boss->teamId = 2;
        boss->level = expectedMainRoleLevel + 10 * diffLevel - 10;
        // A trial boss keeps the stamina and cooldown values that its record was built with.
        if (!isTrial) {
            boss->offensiveStateStartStamina = 100.f;
            boss->maxStamina = 100.f;
            boss->staminaRegRate = 20.f;
            // A slower attack for the first six orders at difficulty 1; beyond that the value is
            // 0.
            boss->configAtkCD = battleOrder <= 6.f && diffLevel == 1 ? 3.f : 0.f;
            boss->offensiveStateEndStamina = std::max(
                boss->tiredStamina, 80.f - 20.f * static_cast<float>(static_cast<int>(battleOrder) / 20));
        }
        boss->configDefendProb = static_cast<float>(boss->level) * 0.015f + 0.05f;
        // bossBudget goes to this boss undivided, as there is just one.
        if (boss->configAtkFac < 0.f) boss->configAtkFac = std::sqrt(std::max(0.f, bossBudget / 12.f));
        if (boss->configHp < 0.f) boss->configHp = 12.f * boss->configAtkFac;
        setLastBossRoleInfo(boss);
    }
    if (!hadGroups) GM::shuffleWithRandom(soldiersToAddArray);
}

// The short form of the tower version: every role built here is a soldier, and boss, support and
// random entries get no special treatment.
void BattleLevelInfo::dealWithRolesConfigData(const Json::Value& entry, int groupIndex) {
    auto real = [&entry](const char* key) { return GM::jsonFloat(GM::jsonMember(entry, key)); };
    const std::string roleId = GM::jsonString(GM::jsonMember(entry, "roleId"));
    int count = GM::jsonInt(GM::jsonMember(entry, "number"));
    if (count == 0) count = static_cast<int>(real("amount") * static_cast<float>(soldiersToAddNum));
    count = std::max(count, 0);
    int throwingWeaponNum = GM::jsonInt(GM::jsonMember(entry, "throwingWeaponNum"));
    int level = GM::jsonInt(GM::jsonMember(entry, "level"));
    if (level == 0) level = soldierLevel;
    soldiersToAddNum += count;
    for (int i = 0; i < count; ++i) {
        auto role = engine::makeRef<BattleRoleInfo>(getActualRoleId(roleId));
        if (throwingWeaponSoldiersLeft > 0) {
            --throwingWeaponSoldiersLeft;
            throwingWeaponNum = 1;
        }
        applyRosterEntry(*role, entry, groupIndex, level, throwingWeaponNum);
        soldiersToAddArray.push_back(std::move(role));
    }
}

// ---- Spawn queries ----------------------------------------------------------------------------------------

std::vector<BattleRoleInfo*> BattleLevelInfo::getNewSoldiersRoleInfo() {
    // Answers the soldiers to send now and books them as sent. The roster itself keeps its
    // entries; what moves is soldierToAddIndex, so an empty answer means that the roster is used
    // up or the field is full.
    std::vector<BattleRoleInfo*> out;
    int limit = maxEnemyNum;
    // The limit is drawn anew on each call: 5 with a variance of 2 gives 5, 6 or 7.
    if (maxEnemyNumVariance > 0)
        limit += static_cast<int>(roll() % static_cast<uint32_t>(maxEnemyNumVariance + 1));
    auto roleAt = [this](int index) -> BattleRoleInfo* {
        return index >= 0 && index < static_cast<int>(soldiersToAddArray.size()) ? soldiersToAddArray[index]
                                                                                 : nullptr;
    };
    BattleRoleInfo* role = roleAt(soldierToAddIndex);
    if (!role) return out;
    // Keeps the waiting count, the field count and the position in step; a role handed out without
    // all three would upset later calls.
    auto take = [this, &out](BattleRoleInfo* r) {
        out.push_back(r);
        soldiersToAddNum = std::max(soldiersToAddNum - 1, 0);
        ++enemiesOnFieldNum;
        ++soldierToAddIndex;
    };
    // In this mode one soldier leaves per call and the field limit is not consulted.
    if (spawnEnemyMode == "byTime") {
        take(role);
        return out;
    }
    const int group = role->groupIndex;
    // A group enters whole, even past the limit. Ungrouped soldiers fill the field up to it: with
    // limit 5 and 3 on the field, two enter and a third needs the extra chance.
    while (soldiersToAddNum > 0 && role && role->groupIndex == group) {
        if (group == 0 && enemiesOnFieldNum >= limit) {
            // Rolls 0 to 19 pass, a 20 % chance, and each success uses up one of the level's
            // multi-spawn allowances.
            if (!(multiSpawnTimesLeft > 0 && roll() % 100 <= 19)) break;
            --multiSpawnTimesLeft;
        }
        take(role);
        role = roleAt(soldierToAddIndex);
    }
    return out;
}

// Advances the position but changes neither soldiersToAddNum nor enemiesOnFieldNum, unlike
// getNewSoldiersRoleInfo.
BattleRoleInfo* BattleLevelInfo::getOneNewSoldierRoleInfo() {
    if (soldierToAddIndex < 0 || soldierToAddIndex >= static_cast<int>(soldiersToAddArray.size()))
        return nullptr;
    return soldiersToAddArray[soldierToAddIndex++];
}

// Looks at the next soldier without taking it; null once the roster is used up.
BattleRoleInfo* BattleLevelInfo::getCurSoldierRoleInfoToAdd() {
    if (soldierToAddIndex < 0 || soldierToAddIndex >= static_cast<int>(soldiersToAddArray.size()))
        return nullptr;
    return soldiersToAddArray[soldierToAddIndex];
}

// The spawn rule for a single soldier, with the limit supplied by the caller. It is not a pure
// query: past the limit, a yes costs one multi-spawn allowance, so asking twice can spend two.
bool BattleLevelInfo::checkIfCanSpawnNewSoldierForNormalMode(int maxOnField, BattleRoleInfo* role,
                                                             int groupIndex) {
    if (!role || soldiersToAddNum <= 0 || role->groupIndex != groupIndex) return false;
    if (groupIndex != 0 || enemiesOnFieldNum < maxOnField) return true;
    if (multiSpawnTimesLeft > 0 && roll() % 100 <= 19) {
        --multiSpawnTimesLeft;
        return true;
    }
    return false;
}

// A boss that has not been sent counts as one more enemy: 4 waiting soldiers and such a boss give
// 5.
int BattleLevelInfo::getEnemiesToAddNum() const {
    return soldiersToAddNum + (!bossId.empty() && !hasBossBeenSent ? 1 : 0);
}

// Side 1 is the player's: 3 chosen books with 1 fighter already spawned leave 2. Any other value
// asks about the enemies.
int BattleLevelInfo::getAvailableRoleNumForDuel(int side) const {
    if (side == 1) {
        const PlayerInfo* p = GM::profile();
        if (!p) return 0;
        return static_cast<int>(p->selfRolesSkillBookIdArrayForDuelMode.size()) - p->duelSelfSpawnedNum;
    }
    return enemyRoleNum - duelEnemiesSentNum;
}

std::vector<std::string> BattleLevelInfo::getSelfRolesSkillBookIdArrayForDuelMode() const {
    const PlayerInfo* p = GM::profile();
    return p ? p->selfRolesSkillBookIdArrayForDuelMode : std::vector<std::string>{};
}

// A role without a book contributes an empty string, so positions match those in bossesToAddArray.
std::vector<std::string> BattleLevelInfo::getEnemyRolesSkillBookIdArrayForDuelMode() const {
    std::vector<std::string> ids;
    for (const BattleRoleInfo* role : bossesToAddArray)
        ids.push_back(role && role->skillBookInfo ? role->skillBookInfo->id : std::string());
    return ids;
}

// Appended at the end, behind the soldiers already waiting; the counters are not changed. A null
// role is ignored.
void BattleLevelInfo::addSoldierRoleInfo(BattleRoleInfo* role) {
    if (!role) return;
    soldiersToAddArray.push_back(role);
}

void BattleLevelInfo::setLastBossRoleInfo(BattleRoleInfo* role) {
    lastBossRoleInfo = role;
}
