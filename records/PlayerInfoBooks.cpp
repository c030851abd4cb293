// The profile's kungfu books: lookups, owning and assembling, the book in use, books for computer fighters,
// the battle-power estimate and the drop probabilities.
#include "core/GameManager.h"
#include "engine/Random.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/ProfileFighter.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

using GM::GameManager;

// Owned books live in skillBookInfoMap and configured ones in skillBookConstInfoMap. The result is
// null both when the id has no entry and when its entry holds no book, so callers treat the two
// cases alike as not owned.
SkillBookInfo* PlayerInfo::getOneSkillBookWithConstId(const std::string& id) const {
    auto it = skillBookInfoMap.find(id);
    return it == skillBookInfoMap.end() ? nullptr : it->second.get();
}

SkillBookInfo* PlayerInfo::getOneSkillBookConstInfoWithConstId(const std::string& id) const {
    auto it = skillBookConstInfoMap.find(id);
    return it == skillBookConstInfoMap.end() ? nullptr : it->second.get();
}

// Creates a fresh record from the configured data, so the owned book is a separate object from the
// one in skillBookConstInfoMap. Returns null, changing nothing, when the id is not configured or
// is already owned; null therefore does not mean that the player lacks the book.
SkillBookInfo* PlayerInfo::addSkillBook(const std::string& id, bool, bool) {
    if (!GameManager::sharedManager()->checkIfThereIsSkillBookConstInfo(id)) return nullptr;
    if (getOneSkillBookWithConstId(id)) return nullptr;
    auto book = engine::makeRef<SkillBookInfo>();
    book->updateWithJsonConstDataId(id);
    if (!book->defaultWeaponItemId.empty())
        if (GameItemInfo* weapon = addOneOwnedGameItemInfoWithId(book->defaultWeaponItemId))
            weapon->isBeingUsed = true;
    // The entry may already exist with a null book, which the ownership check above lets through;
    // indexing covers that case as well as a missing key.
    engine::RefPtr<SkillBookInfo>& slot = skillBookInfoMap[id];
    slot = std::move(book);
    return slot;
}

// Moves the given object itself into the owned map and puts a newly loaded record in the
// configured map, so the two maps do not end up sharing one object. Unlike addSkillBook it does
// not check ownership: an owned entry with the same id is replaced.
void PlayerInfo::assembleSkillBook(SkillBookInfo* book) {
    if (!book) return;
    const std::string id = book->id;
    // The given book is often the cached configured one that is about to be replaced: hold it first.
    engine::RefPtr<SkillBookInfo> held(book);

    auto fresh = engine::makeRef<SkillBookInfo>();
    fresh->updateWithJsonConstDataId(id);
    if (!fresh->defaultWeaponItemId.empty())
        if (GameItemInfo* weapon = addOneOwnedGameItemInfoWithId(fresh->defaultWeaponItemId))
            weapon->isBeingUsed = true;
    skillBookConstInfoMap[id] = std::move(fresh);
    skillBookInfoMap[id] = std::move(held);
}

void PlayerInfo::useOneSkillBookWithConstId(const std::string& id) {
    SkillBookInfo* book = getOneSkillBookWithConstId(id);
    if (!book) return;
    // Only books without a weapon are remembered here, so switching to a weapon book leaves the
    // last bare-handed choice intact.
    if (!book->hasWeapon) lastUsedQuanSkillBookId = id;
    usingSkillBook = book;
    // Runs last, so a handler that reads usingSkillBook already sees the new book.
    if (kungfuChangeHandler) kungfuChangeHandler(book);
}

// Draws count ids with replacement from the matching configured books, so ids can repeat: with
// count 3 and a single candidate, that id comes back three times. An empty weaponText or
// categoryId switches its filter off, but requiredUser must match exactly even when empty.
std::vector<std::string> PlayerInfo::getSkillBookConstIdArrayForRole(int count,
                                                                     const std::string& requiredUser,
                                                                     const std::string& weaponText,
                                                                     const std::string& categoryId,
                                                                     bool onlyUnowned) {
    // Points at the map's own keys to avoid copying them; this holds only while
    // skillBookConstInfoMap is not changed before the draws end.
    std::vector<const std::string*> candidates;
    for (const auto& [id, book] : skillBookConstInfoMap) {
        if (id.empty() || !book) continue;
        if (book->requiredUser != requiredUser) continue;
        // "1" selects books with a weapon, and any other non-empty text selects those without.
        if (!weaponText.empty() && book->hasWeapon != (weaponText == "1")) continue;
        if (!categoryId.empty() && book->categoryId != categoryId) continue;
        if (onlyUnowned && getOneSkillBookWithConstId(id)) continue;
        candidates.push_back(&id);
    }
    std::vector<std::string> out;
    // Must come before the reserve and the draws: a negative count would turn into a huge size,
    // and no candidates would mean a modulo by zero.
    if (candidates.empty() || count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(*candidates[engine::Random::arc4random() % candidates.size()]);
    return out;
}

std::string PlayerInfo::getOneSkillBookConstIdForRole(const std::string& requiredUser,
                                                      const std::string& weaponText,
                                                      const std::string& categoryId, bool onlyUnowned) {
    std::vector<std::string> ids =
        getSkillBookConstIdArrayForRole(1, requiredUser, weaponText, categoryId, onlyUnowned);
    return ids.empty() ? std::string() : ids.front();
}

void PlayerInfo::initSkillBookDropProbData() {
    for (const std::string& wholeId : wholeSkillBookIdArray) {
        const SkillBookInfo* whole = getOneSkillBookConstInfoWithConstId(wholeId);
        if (!whole) continue;
        // The five draws may repeat, so each whole book marks between zero and five distinct ids
        // from its category.
        for (const std::string& id : getSkillBookConstIdArrayForRole(5, "", "", whole->categoryId, false))
            skillDropProbMap[id] = 0.05f;
    }
    Json::Value probs(Json::objectValue);
    for (const auto& [id, prob] : skillDropProbMap)
        probs[id] = static_cast<double>(prob);
    // String keys need a JSON object, so any other kind of value is replaced by an empty one
    // first.
    if (!srcData.isObject()) srcData = Json::Value(Json::objectValue);
    srcData["skillDropProbMap"] = probs;
}

// Ids that were never given a reduced probability count as 1.
float PlayerInfo::getOneSkillBookDropProb(const std::string& id) const {
    auto it = skillDropProbMap.find(id);
    return it == skillDropProbMap.end() ? 1.f : it->second;
}

float PlayerInfo::getBattlePowerWithArgs(const std::string& roleId, int level, int bookLevel,
                                         const std::string& weaponId) {
    const float damage = SkillBookInfo::getDamageFactor(bookLevel);
    const MatchstickPlayer* fighter = ProfileFighter::createForData(roleId, level);
    if (!fighter) return 0.f;
    // Growth starts after level 1: base 10 with growth 2 gives 10 at level 1 and 16 at level 4.
    const float atk = ProfileFighter::roleAtkFactor(*fighter) +
                      ProfileFighter::roleAtkFactorGrowth(*fighter) * static_cast<float>(level - 1);
    float weaponFactor = 1.f;
    if (!weaponId.empty()) {
        // The weapon's "attack" as its item record reads it (the battle item made from the record adds
        // nothing).
        weaponFactor = 1.f + GameItemInfo(weaponId).attack;
    }
    // The book adds only its damage factor's excess over 1. With factor 1.2, attack 3, weapon
    // attack 0.5 and 100 HP, the result is (0.2 + 3) * 1.5 * 100 = 480.
    return (damage - 1.f + atk) * weaponFactor * ProfileFighter::maxHP(*fighter);
}

// ---- Packages, use counts and drops

namespace {

// One percentage roll in ten drops a book the player lacks.
constexpr uint32_t kNewBookDropPercent = 10;

} // namespace

// Adds the numbered parts, not the whole book itself: a total of 3 tries the suffixes _1, _2 and
// _3. Parts already owned or not configured are skipped by addSkillBook.
void PlayerInfo::addSkillBookPackage(const std::string& wholeBookId) {
    const SkillBookInfo* whole = getOneSkillBookConstInfoWithConstId(wholeBookId);
    if (!whole) return;
    for (int32_t i = 1; i <= whole->skillSetTotalNum; ++i)
        addSkillBook(wholeBookId + "_" + std::to_string(i), false, false);
}

SkillBookInfo* PlayerInfo::addGameItemWithSkillBook(const std::string& itemId, bool) {
    auto item = engine::makeRef<GameItemInfo>();
    item->initWithConstId(itemId);
    addOneRealGameItemWithItemInfo(item);
    return getOneSkillBookWithConstId(item->realGameItemId);
}

void PlayerInfo::useOneSkillBook(SkillBookInfo* book) {
    if (book) useOneSkillBookWithConstId(book->id);
}

std::string PlayerInfo::getCurUsingWeaponConstIdWithCurUsingSkillBook() const {
    return usingSkillBook ? getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBook) : std::string();
}

void PlayerInfo::addUsedSkillBookRecord(const std::string& id) {
    if (id.size() < SkillBookInfo::kWholeBookIdLength) return;
    // Ids sharing this prefix share one counter, which starts from zero on first use.
    ++usedSkillBookMap[id.substr(0, SkillBookInfo::kWholeBookIdLength)];
}

std::vector<std::string> PlayerInfo::getLockedGongfuArray() const {
    std::vector<std::string> locked;
    for (const std::string& id : wholeSkillBookIdArray)
        if (!getOneSkillBookWithConstId(id)) locked.push_back(id);
    return locked;
}

std::string PlayerInfo::getOneNewlyDroppedSkillBookConstIdIfPossible() const {
    // Remainders 0 to 9 pass and 10 to 99 end here, before the list of locked books is built.
    if (engine::Random::arc4random() % 100 >= kNewBookDropPercent) return {};
    const std::vector<std::string> locked = getLockedGongfuArray();
    if (locked.empty()) return {};
    if (locked.size() == 1) return locked.front();
    return locked[engine::Random::arc4random() % locked.size()];
}

void PlayerInfo::addTestBook() {
    // Ids are copied out first, so no addSkillBook call runs while the configured map is being
    // iterated.
    std::vector<std::string> ids;
    for (const auto& [id, book] : skillBookConstInfoMap)
        if (book && book->requiredUser.empty()) ids.push_back(id);
    for (const std::string& id : ids)
        addSkillBook(id, false, false);
}
