#pragma once
// One fighter's battle parameters: which role of the role table it is, the kungfu book and weapon it fights
// with, its skin, level and side, its stamina model, the tuning values the fighter applies when it is made,
// its throwing-weapon behaviour, how it enters the battle, and what a defeated fighter of this kind drops.
//
// Reference counted: the battle level's roster lists hold one reference each, and every fighter retains the
// record it was made from. The record holds one reference to its book. Main thread only.
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "records/SkinInfo.h"

class SkillBookInfo;
class GameItemInfo;

class BattleRoleInfo : public engine::Ref {
public:
    // Unset marker of the config overrides below.
    static constexpr float kUnset = -1.f;

    BattleRoleInfo();
    // A role of the role table: its book (from the configured books), the book's default weapon, the role's
    // own skin and names.
    explicit BattleRoleInfo(const std::string& roleId);
    // A role with a chosen book (a random weapon of the book weapon's family) and, when `skin` is given, that
    // skin (copied).
    BattleRoleInfo(const std::string& roleId, const std::string& bookId, SkinInfo* skin);
    ~BattleRoleInfo() override;

    // Every numeric field and flag back to its default; the book reference is dropped.
    void myInit();
    // The book the fighter uses, retained (the previous one released).
    void setUsingSkillBookInfo(SkillBookInfo* book);

    // (staminaGrowth × (level - 1) + 120) × 3.
    float getMaxStaminaForLevel(int level);
    // stamina and maxStamina for the record's level; the regeneration rate a fifth of that.
    void setStaminaData();
    // The pause until the next throw: `seconds`, or for -1 a random pause within the throw interval.
    void setNewThrowWeaponCD(float seconds);
    // Fills the unset attack factor and HP from a battle power: atk = sqrt(power / ratio), hp = atk × ratio.
    void setRolePropertyWithBattlePower(float power, float ratio);

    // Drops of a defeated fighter of this kind on the current battle level.
    int getPossibleDropGoldAmount();
    float getPossibleDropExpAmount();
    // New records holding one reference the caller takes over, or null.
    engine::RefPtr<GameItemInfo> getPossibleDropSkillBookItemInfo(std::string bookId);
    engine::RefPtr<GameItemInfo> getPossibleDropWeaponItemInfo();
    engine::RefPtr<GameItemInfo> getPossibleDropSkinItemInfo();
    // Book, weapon and skin records that exist, auto-released, in that order.
    std::vector<engine::RefPtr<GameItemInfo>> getPossibleDropItemInfoArray();

    std::string roleId;
    Json::Value roleConstJson;
    std::string roleName;
    std::string roleAvatar;
    std::string skillBookConstId;
    engine::RefPtr<SkillBookInfo> skillBookInfo;
    std::string equippedWeaponId;
    bool hasBookWeapon = false;
    SkinInfo skinInfo;
    bool hasOwnSkin = false;
    int level = 1;
    int teamId = 0;
    bool isMainRole = false;
    bool isBoss = false;
    bool isCPU = true;
    int groupIndex = 0;
    int hpBarNum = 1;
    float staminaGrowth = 2.f;
    float stamina = 100.f;
    float maxStamina = 100.f;
    float staminaRegRate = 20.f;
    float staminaRegDelay = 1.f;
    float staminaRegTimer = 0.f;
    float offensiveStateStartStamina = 50.f;
    float offensiveStateEndStamina = 20.f;
    float tiredStamina = 20.f;
    float configHp = kUnset;
    float configAtkFac = kUnset;
    float configAtkCD = kUnset;
    float configDefendProb = kUnset;
    float configStaminaRegRate = kUnset;
    float configMaxStamina = kUnset;
    float configOffensiveStateStartStamina = kUnset;
    float configOffensiveStateEndStamina = kUnset;
    bool needAutoConfig = true;
    float hpAtkScale = 0.f;
    int throwingWeaponNum = 0;
    float throwWeaponMinInterval = 0.f;
    float throwWeaponMaxInterval = 0.f;
    float throwWeaponCD = 0.f;
    bool fleeAfterThrowWeapon = false;
    bool fleeAfterEnterBattle = false;
    std::string spawnPosType;
    std::string enterBattleAnim;
    bool spawnPosOutsideScreen = true;
    Json::Value* solutionJson = nullptr; // not owned: the profile's skill-training document

private:
    // roleId and the copy of its table entry.
    void loadRoleEntry(const std::string& id);
    // The configured book of that id (retained) and its default weapon; answers the book's default weapon id.
    std::string takeConfiguredBook(const std::string& bookId);
    // "roleSkinJson", then "roleName", "roleAvatar" and "equippedWeaponId" of the entry.
    void readSkinFromEntry();
    void readNamesAndWeaponFromEntry();
};
