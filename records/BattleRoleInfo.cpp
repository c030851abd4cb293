/*
 * Builds a fighter's battle record from its role table entry, tunes its stamina and power, and
 * works out what it drops when beaten. Both constructors copy the entry first, and the steps after
 * that read from the copy. setStaminaData uses the level as it stands, so the level has to be set
 * before it. The drop methods combine the record with the profile and the current battle level,
 * and fall back to defaults or null when these are absent.
 */
#include "records/BattleRoleInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/Random.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// Gold of an ordinary enemy by battle order: orders 1-5, 6-10, ... 36-40.
constexpr int kSoldierGoldTable[] = {2, 4, 6, 8, 8, 9, 9, 9};
constexpr int kSoldierGoldTableSize = static_cast<int>(std::size(kSoldierGoldTable));

} // namespace

BattleRoleInfo::BattleRoleInfo() = default;

// The entry must be loaded before the book id can be read from it. The names step comes last
// because an "equippedWeaponId" in the entry replaces the book's default weapon; hasBookWeapon
// stays true in that case.
BattleRoleInfo::BattleRoleInfo(const std::string& id) {
    loadRoleEntry(id);
    GM::GameManager::mySetStringValueWithJsonData(skillBookConstId, roleConstJson, "skillBookConstId");
    const std::string weapon = takeConfiguredBook(skillBookConstId);
    if (!weapon.empty()) {
        equippedWeaponId = weapon;
        hasBookWeapon = true;
    }
    readSkinFromEntry();
    readNamesAndWeaponFromEntry();
}

BattleRoleInfo::BattleRoleInfo(const std::string& id, const std::string& bookId, SkinInfo* skin) {
    loadRoleEntry(id);
    skillBookConstId = bookId;
    const std::string weapon = takeConfiguredBook(skillBookConstId);
    if (!weapon.empty()) {
        // A weapon of the same family: "item_sword_0009" gives "item_sword_0001" .. "item_sword_0004".
        const std::size_t cut = weapon.rfind('_');
        // An id without an underscore is its own family, so "sword" with a random 6 becomes
        // "sword_0003" (6 % 4 + 1 = 3).
        const std::string family = cut == std::string::npos ? weapon : weapon.substr(0, cut);
        char number[16];
        std::snprintf(number, sizeof number, "_%04u", engine::Random::arc4random() % 4u + 1u);
        equippedWeaponId = family + number;
        hasBookWeapon = true;
    }
    if (skin) {
        skinInfo.updateWithSkinInfo(*skin);
        hasOwnSkin = true;
    } else {
        readSkinFromEntry();
    }
    readNamesAndWeaponFromEntry();
}

BattleRoleInfo::~BattleRoleInfo() = default;

void BattleRoleInfo::loadRoleEntry(const std::string& id) {
    roleId = id;
    roleConstJson = GM::GameManager::sharedManager()->getConstRoleInfo(id);
}

// An empty answer makes the constructors leave hasBookWeapon false. A book without a default
// weapon also answers empty, but it is still set as the record's book.
std::string BattleRoleInfo::takeConfiguredBook(const std::string& bookId) {
    if (bookId.empty()) return {};
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(bookId) : nullptr;
    if (!book) return {};
    setUsingSkillBookInfo(book);
    return book->defaultWeaponItemId;
}

void BattleRoleInfo::readSkinFromEntry() {
    if (!GM::jsonHasMember(roleConstJson, "roleSkinJson")) return;
    Json::Value skin = GM::jsonMember(roleConstJson, "roleSkinJson");
    // A value that is not an object leaves skinInfo untouched, while the flag below depends only
    // on the key being present.
    if (skin.isObject()) skinInfo.updateWithJsonData(skin);
    hasOwnSkin = true;
}

void BattleRoleInfo::readNamesAndWeaponFromEntry() {
    GM::GameManager::mySetStringValueWithJsonData(roleName, roleConstJson, "roleName");
    GM::GameManager::mySetStringValueWithJsonData(roleAvatar, roleConstJson, "roleAvatar");
    GM::GameManager::mySetStringValueWithJsonData(equippedWeaponId, roleConstJson, "equippedWeaponId");
}

// Repeats the defaults declared in the header, so a changed default has to be changed in both
// places. Strings, the role entry and skinInfo are kept.
void BattleRoleInfo::myInit() {
    setUsingSkillBookInfo(nullptr);
    hasBookWeapon = false;
    hasOwnSkin = false;
    level = 1;
    teamId = 0;
    isMainRole = false;
    isBoss = false;
    isCPU = true;
    groupIndex = 0;
    hpBarNum = 1;
    staminaGrowth = 2.f;
    stamina = 100.f;
    maxStamina = 100.f;
    staminaRegRate = 20.f;
    staminaRegDelay = 1.f;
    staminaRegTimer = 0.f;
    offensiveStateStartStamina = 50.f;
    offensiveStateEndStamina = 20.f;
    tiredStamina = 20.f;
    configHp = configAtkFac = configAtkCD = configDefendProb = kUnset;
    configStaminaRegRate = configMaxStamina = kUnset;
    configOffensiveStateStartStamina = configOffensiveStateEndStamina = kUnset;
    needAutoConfig = true;
    hpAtkScale = 0.f;
    throwingWeaponNum = 0;
    throwWeaponMinInterval = throwWeaponMaxInterval = throwWeaponCD = 0.f;
    fleeAfterThrowWeapon = false;
    fleeAfterEnterBattle = false;
    spawnPosOutsideScreen = true;
    solutionJson = nullptr;
}

void BattleRoleInfo::setUsingSkillBookInfo(SkillBookInfo* book) {
    skillBookInfo = book;
}

// Level 1 gives 120 × 3 = 360; with the default growth of 2, level 10 gives (18 + 120) × 3 = 414.
float BattleRoleInfo::getMaxStaminaForLevel(int forLevel) {
    return (staminaGrowth * static_cast<float>(forLevel - 1) + 120.f) * 3.f;
}

void BattleRoleInfo::setStaminaData() {
    stamina = maxStamina = getMaxStaminaForLevel(level);
    staminaRegRate = maxStamina / 5.f;
}

void BattleRoleInfo::setNewThrowWeaponCD(float seconds) {
    if (seconds == -1.f) {
        const uint32_t r = engine::Random::arc4random();
        // The fraction runs from 0 to 0.99, so an interval of 2 to 4 with a remainder of 50 gives
        // a pause of 3.
        throwWeaponCD = throwWeaponMinInterval + static_cast<float>(r % 100u) / 100.f *
                                                     (throwWeaponMaxInterval - throwWeaponMinInterval);
    } else {
        throwWeaponCD = seconds;
    }
}

void BattleRoleInfo::setRolePropertyWithBattlePower(float power, float ratio) {
    // The factor comes first because HP is derived from it. With neither configured, their product
    // equals the power: 400 with ratio 4 gives 10 and 40. A configured factor is kept and HP
    // follows it. The ratio must be above zero.
    if (configAtkFac < 0.f) configAtkFac = std::sqrt(power / ratio);
    if (configHp < 0.f) configHp = configAtkFac * ratio;
}

int BattleRoleInfo::getPossibleDropGoldAmount() {
    BattleLevelInfo* fought = currentBattleLevel();
    // Order 0 stands in when there is no current level, which makes a boss worth 45 and an
    // ordinary enemy 2.
    const int o = fought ? static_cast<int>(fought->battleOrder) : 0;
    if (isBoss) return 5 * o + 45;
    // The table covers battle orders up to 40; later (and nonsensical negative) orders keep its ends.
    const int index = std::clamp((o - 1) / 5, 0, kSoldierGoldTableSize - 1);
    return kSoldierGoldTable[index];
}

float BattleRoleInfo::getPossibleDropExpAmount() {
    BattleLevelInfo* fought = currentBattleLevel();
    const float o = fought ? static_cast<float>(static_cast<int>(fought->battleOrder)) : 0.f;
    PlayerInfo* p = GM::profile();
    const int scene = p ? static_cast<int>(p->curScene) : 0;
    float exp = 0.f;
    // A missing profile counts as scene 0 and takes the default formulas. Scene 5 shares the
    // default's ordinary formula but not its boss one: an ordinary enemy of order 11 gives 10 ×
    // 0.2 + 5 = 7, or 8.75 with a book weapon.
    switch (scene) {
    case 5:
        exp = isBoss ? 10.f * o + 315.f : (o - 1.f) * 0.2f + 5.f;
        break;
    case 10:
        exp = isBoss ? 10.f * o + 970.f : (o + 42.f) * 0.2f + 40.f;
        break;
    case 15:
        exp = isBoss ? 6.f * o + 446.f : (o + 66.f) * 0.2f + 5.f;
        break;
    case 20:
        exp = isBoss ? 5.f * o + 400.f : (o + 70.f) * 0.2f + 5.f;
        break;
    default:
        exp = isBoss ? 10.f * o + 40.f : (o - 1.f) * 0.2f + 5.f;
        break;
    }
    if (hasBookWeapon) exp *= 1.25f;
    return exp;
}

engine::RefPtr<GameItemInfo> BattleRoleInfo::getPossibleDropSkillBookItemInfo(std::string bookId) {
    // The record must hold a book even when bookId names another one.
    if (!skillBookInfo) return nullptr;
    PlayerInfo* p = GM::profile();
    if (!p) return nullptr;
    return p->createOneSkillBookItemInfoWithSkillBookConstId(bookId.empty() ? skillBookInfo->id : bookId);
}

engine::RefPtr<GameItemInfo> BattleRoleInfo::getPossibleDropWeaponItemInfo() {
    PlayerInfo* p = GM::profile();
    if (!p || equippedWeaponId.empty()) return nullptr;
    return p->createOneWeaponItemInfoWithId(equippedWeaponId);
}

engine::RefPtr<GameItemInfo> BattleRoleInfo::getPossibleDropSkinItemInfo() {
    PlayerInfo* p = GM::profile();
    if (!p) return nullptr;
    return p->createOneSkinItemInfoWithId(skinInfo.body.empty() ? skinInfo.leg : skinInfo.body);
}

std::vector<engine::RefPtr<GameItemInfo>> BattleRoleInfo::getPossibleDropItemInfoArray() {
    std::vector<engine::RefPtr<GameItemInfo>> out;
    // Made in this order: the book, the weapon, the skin.
    engine::RefPtr<GameItemInfo> made[] = {getPossibleDropSkillBookItemInfo(""),
                                           getPossibleDropWeaponItemInfo(), getPossibleDropSkinItemInfo()};
    // The braced list above is evaluated left to right, which fixes the order; null drops are left
    // out here.
    for (engine::RefPtr<GameItemInfo>& item : made)
        if (item) out.push_back(std::move(item));
    return out;
}
