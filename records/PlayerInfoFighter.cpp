// What the fighters and their role records ask of the profile: the level, the weapon of a book, the skins and
// the item records of drops.
#include <cstdio>

#include "core/GameManager.h"
#include "engine/Random.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// The level-up table ends at this level; experience at or beyond its total stays there.
constexpr int kLevelWalkEnd = 70;

} // namespace

// The level is derived from curExp on each call, not stored. The walk pays for level 2, then 3 and
// so on until the remainder turns negative. If levels 2 and 3 need 100 and 150, 120 experience
// leaves 20, then -130, and the result is 2.
int PlayerInfo::getLevel() const {
    int64_t remaining = curExp;
    int level = 2;
    while (true) {
        // Single precision with truncation at each step, as in totalExpForLevel; change both
        // together or setLevel may land on another level.
        remaining = static_cast<int64_t>(static_cast<float>(remaining) -
                                         GM::GameManager::getLevelUpExpNeededForRoleLevel(level));
        if (remaining < 0) return level - 1;
        ++level;
        // Tested after the increment, so the need of level 70 is the last one read.
        if (level > kLevelWalkEnd) return kLevelWalkEnd;
    }
}

// Counts the battles before the current one over all rounds: index 4 in round 3 with 12 levels per
// round gives 4 + 2 * 12 = 28.
int PlayerInfo::getCurBattleEnemyBonusRoleLevel() const {
    return curBattleLevelIndex + (curGameRound - 1) * roundLevelNum;
}

SkinInfo PlayerInfo::getRandomSkinInfo() const {
    static constexpr int kParts[] = {8, 9, 11, 13};
    auto draw = [] { return kParts[engine::Random::rand() % 4]; };
    // Separate statements fix the order of the draws; as constructor arguments their order would
    // be unspecified.
    const int body = draw();
    const int leg = draw();
    const int arm = draw();
    return SkinInfo(body, leg, arm);
}

engine::RefPtr<GameItemInfo>
PlayerInfo::createOneSkillBookItemInfoWithSkillBookConstId(const std::string& bookId) const {
    SkillBookInfo* book = getOneSkillBookConstInfoWithConstId(bookId);
    if (!book) return nullptr;
    auto item = engine::makeRef<GameItemInfo>();
    item->id = bookId;
    item->realGameItemId = bookId;
    item->category = "skillbook";
    char icon[256];
    std::snprintf(icon, sizeof icon, "res/fragment/%s/%d.png", book->categoryId.c_str(),
                  static_cast<int>(book->skillSetIndex));
    item->iconFileName = icon;
    return item;
}

engine::RefPtr<GameItemInfo> PlayerInfo::createOneWeaponItemInfoWithId(const std::string& id) const {
    if (id.empty()) return nullptr;
    auto item = engine::makeRef<GameItemInfo>(id);
    item->iconFileName = "res/weaponIcon/" + item->iconFileName;
    return item;
}

engine::RefPtr<GameItemInfo> PlayerInfo::createOneSkinItemInfoWithId(const std::string& skinId) const {
    if (skinId.empty()) return nullptr;
    auto item = engine::makeRef<GameItemInfo>();
    item->realGameItemId = skinId;
    item->category = "skin";
    item->iconFileName = "res/skinIcon/" + skinId + ".png";
    return item;
}
