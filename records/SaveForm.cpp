#include "records/SaveForm.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

namespace {

// Each setter keeps the member when it already holds the same value of the same JSON type (the type decides
// the text: 1 and 1.0 are different documents), and replaces it otherwise.
void put(Json::Value& slot, std::string_view text) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (slot.isString() && slot.getString(&begin, &end) &&
        std::string_view(begin, static_cast<std::size_t>(end - begin)) == text)
        return;
    slot = Json::Value(text.data(), text.data() + text.size());
}

void put(Json::Value& slot, int32_t n) {
    if (slot.type() == Json::intValue && slot.asLargestInt() == n) return;
    slot = n;
}

void put(Json::Value& slot, bool b) {
    if (slot.type() == Json::booleanValue && slot.asBool() == b) return;
    slot = b;
}

// Reals compare by their bits: -0.0 and 0.0 are written differently, and a NaN equals itself here.
void put(Json::Value& slot, double d) {
    if (slot.type() == Json::realValue && std::bit_cast<uint64_t>(slot.asDouble()) == std::bit_cast<uint64_t>(d))
        return;
    slot = d;
}

// Makes the slot an object that holds the form's keys (their values kept for the setters to check). An exact
// slot holding anything else is started again.
void shape(Json::Value& slot, std::initializer_list<const char*> keys, bool exact) {
    bool fits = slot.isObject() && (!exact || slot.size() == keys.size());
    if (fits && exact)
        for (const char* key : keys)
            if (!slot.isMember(key)) {
                fits = false;
                break;
            }
    if (!fits && (exact || !slot.isObject())) slot = Json::Value(Json::objectValue);
}

// An array with the non-null elements' forms in order.
template <class Record, class Write>
void writeArray(const std::vector<Record*>& records, Json::Value& slot, Write write) {
    Json::ArrayIndex count = 0;
    for (const Record* record : records)
        count += record != nullptr;
    if (!slot.isArray()) slot = Json::Value(Json::arrayValue);
    if (slot.size() != count) slot.resize(count);
    Json::ArrayIndex i = 0;
    for (Record* record : records)
        if (record) write(*record, slot[i++]);
}

template <class Record, class Write>
void writeMap(const std::map<std::string, Record*>& records, Json::Value& slot, Write write) {
    Json::ArrayIndex count = 0;
    for (const auto& [key, record] : records)
        count += record != nullptr;
    if (count == 0) {
        if (!slot.isNull()) slot = Json::Value();
        return;
    }
    if (!slot.isObject()) slot = Json::Value(Json::objectValue);
    for (const auto& [key, record] : records)
        if (record) write(*record, slot[key]);
    if (slot.size() == count) return;
    // Members of records that are gone.
    for (const std::string& key : slot.getMemberNames()) {
        auto it = records.find(key);
        if (it == records.end() || !it->second) slot.removeMember(key);
    }
}

} // namespace

void SaveForm::writeSkillBook(SkillBookInfo& book, Json::Value& slot, bool exact) {
    shape(slot,
          {"constId", "curLevel", "learnedSkillInfoArray", "customSkillInfoArray", "skillUsageInfoArray",
           "curSkillUsageInfoIndex", "isNew", "isComplete"},
          exact);
    // A skill's form also refreshes the skill's own mirror, as building it always has.
    auto writeSkill = [](SkillInfo& skill, Json::Value& s) { assignIfDifferent(s, skill.getJsonData()); };
    put(slot["constId"], book.id);
    put(slot["curLevel"], book.curLevel);
    writeArray(book.learnedSkillInfoArray, slot["learnedSkillInfoArray"], writeSkill);
    writeArray(book.customSkillInfoArray, slot["customSkillInfoArray"], writeSkill);
    writeArray(book.skillUsageInfoArray, slot["skillUsageInfoArray"],
               [](const SkillUsageInfo& usage, Json::Value& s) { writeSkillUsage(usage, s); });
    put(slot["curSkillUsageInfoIndex"], book.curSkillUsageInfoIndex);
    put(slot["isNew"], book.isNew);
    put(slot["isComplete"], book.isComplete);
}

void SaveForm::writeSkillUsage(const SkillUsageInfo& usage, Json::Value& slot, bool exact) {
    shape(slot, {"selfSkillId", "enemySkillId", "enemyRelativePosX", "resultScore"}, exact);
    put(slot["selfSkillId"], usage.selfSkillId);
    put(slot["enemySkillId"], usage.enemySkillId);
    put(slot["enemyRelativePosX"], static_cast<double>(usage.enemyRelativePosX));
    put(slot["resultScore"], static_cast<double>(usage.resultScore));
}

void SaveForm::writeGameItem(const GameItemInfo& item, Json::Value& slot) {
    shape(slot, {"isNew", "id", "isBeingUsed", "itemStatus"}, true);
    put(slot["isNew"], item.isNew);
    put(slot["id"], item.id);
    put(slot["isBeingUsed"], item.isBeingUsed);
    put(slot["itemStatus"], item.itemStatus);
}

void SaveForm::writeSkillBookMap(const std::map<std::string, SkillBookInfo*>& books, Json::Value& slot) {
    writeMap(books, slot, [](SkillBookInfo& book, Json::Value& s) { writeSkillBook(book, s); });
}

void SaveForm::writeGameItemMap(const std::map<std::string, GameItemInfo*>& items, Json::Value& slot) {
    writeMap(items, slot, writeGameItem);
}

void SaveForm::assignIfDifferent(Json::Value& slot, const Json::Value& value) {
    if (slot != value) slot = value;
}

void SaveForm::assignIfDifferent(Json::Value& slot, Json::Value&& value) {
    if (slot != value) slot = std::move(value);
}
