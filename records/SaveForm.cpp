#include "records/SaveForm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/CompactJsonWriter.h"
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
    if (slot.type() == Json::realValue &&
        std::bit_cast<uint64_t>(slot.asDouble()) == std::bit_cast<uint64_t>(d))
        return;
    slot = d;
}

// The members of a form, in the order the document keeps an object's members (by key). Filled by walking the
// slot's members side by side with the keys, so an unchanged form costs no key searches; a slot holding other
// members is started again (exact) or has the missing members added (a mirror, which keeps other members).
template <std::size_t N> using Keys = std::array<std::string_view, N>;
template <std::size_t N> using Members = std::array<Json::Value*, N>;

template <std::size_t N> Members<N> members(Json::Value& slot, const Keys<N>& keys, bool exact) {
    Members<N> out{};
    if (slot.isObject() && slot.size() == N) {
        std::size_t i = 0;
        for (auto it = slot.begin(), end = slot.end(); it != end; ++it, ++i) {
            const char* nameEnd = nullptr;
            const char* name = it.memberName(&nameEnd);
            if (std::string_view(name, static_cast<std::size_t>(nameEnd - name)) != keys[i]) break;
            out[i] = &*it;
        }
        if (i == N) return out;
    }
    if (exact || !slot.isObject()) slot = Json::Value(Json::objectValue);
    for (std::size_t i = 0; i < N; ++i)
        out[i] = &slot[std::string(keys[i])];
    return out;
}

constexpr Keys<8> kBookKeys{"constId",    "curLevel", "curSkillUsageInfoIndex", "customSkillInfoArray",
                            "isComplete", "isNew",    "learnedSkillInfoArray",  "skillUsageInfoArray"};
constexpr Keys<4> kUsageKeys{"enemyRelativePosX", "enemySkillId", "resultScore", "selfSkillId"};
constexpr Keys<4> kItemKeys{"id", "isBeingUsed", "isNew", "itemStatus"};
static_assert(std::is_sorted(kBookKeys.begin(), kBookKeys.end()) &&
              std::is_sorted(kUsageKeys.begin(), kUsageKeys.end()) &&
              std::is_sorted(kItemKeys.begin(), kItemKeys.end()));

// An array with the non-null elements' forms in order.
template <class Records, class Write>
void writeArray(const Records& records, Json::Value& slot, Write write) {
    Json::ArrayIndex count = 0;
    for (const auto& record : records)
        count += record != nullptr;
    if (!slot.isArray()) slot = Json::Value(Json::arrayValue);
    if (slot.size() != count) slot.resize(count);
    // The elements are walked in order beside the records (an index search each cost more than the compare
    // of an unchanged element); an element missing from a sparse array is made where it belongs.
    auto it = slot.begin();
    const auto end = slot.end();
    Json::ArrayIndex i = 0;
    for (const auto& record : records) {
        if (!record) continue;
        if (it != end && it.index() == i) {
            write(*record, *it);
            ++it;
        } else {
            write(*record, slot[i]);
        }
        ++i;
    }
}

template <class Record, class Write>
void writeMap(const std::map<std::string, engine::RefPtr<Record>>& records, Json::Value& slot, Write write) {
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

// The texts of the forms above, member for member in the same order.
void skillText(const SkillInfo& skill, GM::CompactJsonWriter& out) {
    out.raw("{\"learningStatus\":");
    out.number(static_cast<int64_t>(skill.learningStatus));
    out.raw(",\"name\":");
    out.text(skill.name);
    out.raw('}');
}

void usageText(const SkillUsageInfo& usage, GM::CompactJsonWriter& out) {
    out.raw("{\"enemyRelativePosX\":");
    out.real(static_cast<double>(usage.enemyRelativePosX));
    out.raw(",\"enemySkillId\":");
    out.text(usage.enemySkillId);
    out.raw(",\"resultScore\":");
    out.real(static_cast<double>(usage.resultScore));
    out.raw(",\"selfSkillId\":");
    out.text(usage.selfSkillId);
    out.raw('}');
}

template <class Records, class Write>
void arrayText(const Records& records, GM::CompactJsonWriter& out, Write write) {
    out.raw('[');
    bool first = true;
    for (const auto& record : records) {
        if (!record) continue;
        if (!first) out.raw(',');
        first = false;
        write(*record, out);
    }
    out.raw(']');
}

void bookText(const SkillBookInfo& book, GM::CompactJsonWriter& out) {
    out.raw("{\"constId\":");
    out.text(book.id);
    out.raw(",\"curLevel\":");
    out.number(static_cast<int64_t>(book.curLevel));
    out.raw(",\"curSkillUsageInfoIndex\":");
    out.number(static_cast<int64_t>(book.curSkillUsageInfoIndex));
    out.raw(",\"customSkillInfoArray\":");
    arrayText(book.customSkillInfoArray, out, skillText);
    out.raw(",\"isComplete\":");
    out.number(static_cast<int64_t>(book.isComplete));
    out.raw(",\"isNew\":");
    out.number(static_cast<int64_t>(book.isNew));
    out.raw(",\"learnedSkillInfoArray\":");
    arrayText(book.learnedSkillInfoArray, out, skillText);
    out.raw(",\"skillUsageInfoArray\":");
    arrayText(book.skillUsageInfoArray, out, usageText);
    out.raw('}');
}

void itemText(const GameItemInfo& item, GM::CompactJsonWriter& out) {
    out.raw("{\"id\":");
    out.text(item.id);
    out.raw(",\"isBeingUsed\":");
    out.boolean(item.isBeingUsed);
    out.raw(",\"isNew\":");
    out.boolean(item.isNew);
    out.raw(",\"itemStatus\":");
    out.number(static_cast<int64_t>(item.itemStatus));
    out.raw('}');
}

// A map form's text: null when no record is there.
template <class Record, class Write>
void mapText(const std::map<std::string, engine::RefPtr<Record>>& records, GM::CompactJsonWriter& out,
             Write write) {
    bool first = true;
    for (const auto& [key, record] : records) {
        if (!record) continue;
        out.raw(first ? '{' : ',');
        first = false;
        out.text(key);
        out.raw(':');
        write(*record, out);
    }
    out.raw(first ? std::string_view("null") : std::string_view("}"));
}

} // namespace

void SaveForm::writeSkillBook(SkillBookInfo& book, Json::Value& slot, bool exact) {
    const auto m = members(slot, kBookKeys, exact);
    // A skill's form also refreshes the skill's own mirror, as building it always has.
    auto writeSkill = [](SkillInfo& skill, Json::Value& s) { assignIfDifferent(s, skill.getJsonData()); };
    put(*m[0], book.id);
    put(*m[1], book.curLevel);
    put(*m[2], book.curSkillUsageInfoIndex);
    writeArray(book.customSkillInfoArray, *m[3], writeSkill);
    put(*m[4], book.isComplete);
    put(*m[5], book.isNew);
    writeArray(book.learnedSkillInfoArray, *m[6], writeSkill);
    writeArray(book.skillUsageInfoArray, *m[7],
               [](const SkillUsageInfo& usage, Json::Value& s) { writeSkillUsage(usage, s); });
}

void SaveForm::writeSkillUsage(const SkillUsageInfo& usage, Json::Value& slot, bool exact) {
    const auto m = members(slot, kUsageKeys, exact);
    put(*m[0], static_cast<double>(usage.enemyRelativePosX));
    put(*m[1], usage.enemySkillId);
    put(*m[2], static_cast<double>(usage.resultScore));
    put(*m[3], usage.selfSkillId);
}

void SaveForm::writeGameItem(const GameItemInfo& item, Json::Value& slot) {
    const auto m = members(slot, kItemKeys, true);
    put(*m[0], item.id);
    put(*m[1], item.isBeingUsed);
    put(*m[2], item.isNew);
    put(*m[3], item.itemStatus);
}

void SaveForm::writeSkillBookMap(const std::map<std::string, engine::RefPtr<SkillBookInfo>>& books,
                                 Json::Value& slot) {
    writeMap(books, slot, [](SkillBookInfo& book, Json::Value& s) { writeSkillBook(book, s); });
}

void SaveForm::writeGameItemMap(const std::map<std::string, engine::RefPtr<GameItemInfo>>& items,
                                Json::Value& slot) {
    writeMap(items, slot, writeGameItem);
}

void SaveForm::assignIfDifferent(Json::Value& slot, const Json::Value& value) {
    if (slot != value) slot = value;
}

void SaveForm::assignIfDifferent(Json::Value& slot, Json::Value&& value) {
    if (slot != value) slot = std::move(value);
}

void SaveForm::writeSkillBookMapText(const std::map<std::string, engine::RefPtr<SkillBookInfo>>& books,
                                     GM::CompactJsonWriter& out) {
    mapText(books, out, bookText);
}

void SaveForm::writeGameItemMapText(const std::map<std::string, engine::RefPtr<GameItemInfo>>& items,
                                    GM::CompactJsonWriter& out) {
    mapText(items, out, itemText);
}
