#include "records/PlayerInfo.h"

#include "core/GameManager.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

using GM::GameManager;

PlayerInfo::PlayerInfo() = default;

PlayerInfo::~PlayerInfo() {
    newChipArray.clear();
    // Books first: they point into the skill cache.
    GameManager::releaseStdMap(skillBookInfoMap);
    GameManager::releaseStdMap(skillBookConstInfoMap);
    GameManager::cleanUpStdMap(skillInfoCacheMap);
}

SkillBookInfo* PlayerInfo::getOneSkillBookWithConstId(const std::string& id) const {
    auto it = skillBookInfoMap.find(id);
    return it == skillBookInfoMap.end() ? nullptr : it->second;
}

SkillBookInfo* PlayerInfo::getOneSkillBookConstInfoWithConstId(const std::string& id) const {
    auto it = skillBookConstInfoMap.find(id);
    return it == skillBookConstInfoMap.end() ? nullptr : it->second;
}

SkillBookInfo* PlayerInfo::cacheSkillBookConstInfo(const std::string& id) {
    if (SkillBookInfo* cached = getOneSkillBookConstInfoWithConstId(id)) return cached;
    auto* book = new SkillBookInfo();
    book->updateWithJsonConstDataId(id);
    skillBookConstInfoMap[id] = book;
    return book;
}

void PlayerInfo::assembleSkillBook(SkillBookInfo* book) {
    if (!book) return;
    const std::string id = book->id;
    // The given book is often the cached configured one that is about to be replaced: hold it first.
    book->retain();

    auto* fresh = new SkillBookInfo();
    fresh->updateWithJsonConstDataId(id);
    SkillBookInfo*& configured = skillBookConstInfoMap[id];
    if (configured) configured->release();
    configured = fresh;

    SkillBookInfo*& owned = skillBookInfoMap[id];
    if (owned) owned->release();
    owned = book;
}
