#pragma once
// Anything the player can own or be rewarded with apart from kungfu books themselves: a weapon, a skin, a
// colour, an amount of money, or a book or fragment handed out as an item. Filled from "res/itemConfig.json"
// by id; the player's copy saves {"isNew", "id", "isBeingUsed", "itemStatus"}. Shared by reference counting.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "records/InfoWithJsonData.h"

class GameItemInfo : public engine::Ref, public InfoWithJsonData {
public:
    // The durability a weapon carries into battle is this share of the table's "maxHp".
    static constexpr double kMaxHpFactor = 0.35;
    // The HP shown for a weapon is its durability times this.
    static constexpr float kDisplayHpFactor = 10.f;

    GameItemInfo() = default;
    explicit GameItemInfo(const std::string& itemId);
    ~GameItemInfo() override = default;

    // amount 0, id the argument, then the configuration from the table entry of that id (an id the table
    // lacks leaves a record with that id, a null mirror and new-record values).
    void initWithConstId(const std::string& itemId);
    // The configuration from an entry; the mirror becomes a copy of it. Filling twice from an entry without
    // "maxHp" scales the durability again.
    void updateWithConstJsonData(const Json::Value& entry);

    // {"isNew", "id", "isBeingUsed", "itemStatus"}; the mirror is not touched.
    Json::Value getJsonData() override;
    // The id (when present), then the table's current configuration for it, then the saved state on top.
    void updateWithJsonData(Json::Value& json) override;

    float getWeaponAtkForDisplay() const { return attack; }
    float getWeaponHpForDisplay() const { return maxHp * kDisplayHpFactor; }

    // Money granted by this item: lo + (r mod (hi - lo + 1)) for a random r, where [lo, hi] are the two
    // entries of valueRangeArray truncated to whole numbers; 0 without exactly two entries, and lo when hi is
    // below lo. Stored as amount and answered.
    int32_t rollMoneyAmount();

    struct Color3 {
        float r = 0.f;
        float g = 0.f;
        float b = 0.f;
    };

    std::string id;
    std::string realGameItemId; // the thing the item stands for: a book id, a skin package, "<part>_arm" …
    std::string name;
    std::string category; // "weapon", "skin", "color", "money", "skillbook" (and "itemGroup" for packages)
    std::string type;     // weapon family; for money "gold" or another currency
    std::string equipRequiredSkillBookConstId;
    std::vector<float> valueRangeArray; // money: inclusive [low, high]
    float amount = 0.f;
    std::string iconFileName;
    std::string bgFileName;
    std::string equipTexFileName;
    bool isNew = false;
    bool droppedInBattle = false; // dropped by a beaten fighter in the running battle
    bool isBeingUsed = false;
    float prob = 0.f; // a reward's drop probability, set by the reward readers
    std::vector<std::string> includedItemIdArray;
    Color3 color;
    bool ignoreDamage = false;
    float maxHp = 0.f;
    float curHp = 0.f;
    float attack = 0.f;
    float bonusAtkFactor = 0.f;
    float basicAtkFactor = 0.f;
    int32_t requiredRoleLevel = 0;
    float price = 0.f;
    int32_t qualityLevel = 0;
    int32_t requiredStarNum = 0;
    int32_t itemStatus = 0;
};
