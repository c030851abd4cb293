#pragma once
// The game's reading of JSON members. Every int, float and bool read converts a text by its leading decimal
// number, as atoi/atof would ("12" -> 12, "2.5" -> 2 or 2.5, "abc" -> 0, "true" -> false as a bool), since
// documents and rosters hold some numbers as texts. Nothing here throws or adds members: a missing member,
// a null, an array or an object where a scalar is read gives 0, false or "".
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <json/value.h>

namespace GM {

// The member `key` of `object`, or a null value when object is not an object or lacks the key. Never
// inserts a member (unlike Json::Value's non-const operator[]).
const Json::Value& jsonMember(const Json::Value& object, std::string_view key);
bool jsonHasMember(const Json::Value& object, std::string_view key);
// The member `key` of `object`, or null when object is not an object or lacks the key: one lookup answers
// both whether the member is there and what it holds.
const Json::Value* jsonFind(const Json::Value& object, std::string_view key);

// The value's text form as the JSON library writes it ("" for null, "true"/"false", numbers written out),
// and "" for arrays and objects.
std::string jsonString(const Json::Value& value);
// Whether the value is a scalar whose text form is non-empty (so null and "" are not).
bool jsonHasText(const Json::Value& value);

// Conversions of one value. Reals drop their fraction when read as ints; out-of-range numbers clamp.
int jsonInt(const Json::Value& value);
int64_t jsonInt64(const Json::Value& value); // texts are not converted: 0
float jsonFloat(const Json::Value& value);
// A stored or received time in seconds (an epoch time or a duration): as jsonInt64, then clamped to
// 0 ... the end of the year 9999, so that any sum or difference of two of them, or of one and the clock, fits.
int64_t jsonTime(const Json::Value& value);
int64_t clampTime(int64_t seconds);
bool jsonBool(const Json::Value& value);

// Text to number in the manner of atoi/atof, clamped instead of overflowing.
int textToInt(std::string_view text);
float textToFloat(std::string_view text);

// The typed readers (GameManager::mySet...WithJsonData) for a member already found: each writes `out` and
// answers true when the value is of a kind it reads. Numbers and bools: a value with text. Text: any scalar
// (null reads as ""). Arrays: an array of scalars, or a scalar (which empties the list).
bool readInt(int& out, const Json::Value& value);
bool readFloat(float& out, const Json::Value& value);
bool readBool(bool& out, const Json::Value& value);
bool readText(std::string& out, const Json::Value& value);
bool readTextArray(std::vector<std::string>& out, const Json::Value& value);
bool readFloatArray(std::vector<float>& out, const Json::Value& value);

// A record's configuration keys, each with the field it fills (or a function for a key that needs more than
// one field). `read` walks an entry's members once and reads each member the table names exactly as the typed
// readers read it key by key; keys the entry lacks leave their fields alone. Records built by the hundred at
// boot read a dozen members against a table of two dozen keys or more: one pass instead of a lookup per key.
template <class T> class JsonFieldTable {
public:
    using Field =
        std::variant<std::string T::*, int T::*, float T::*, bool T::*, std::vector<std::string> T::*,
                     std::vector<float> T::*, void (*)(T&, const Json::Value&)>;
    struct Entry {
        std::string_view key;
        Field field;
    };

    JsonFieldTable(std::initializer_list<Entry> entries) : m_entries(entries) {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    void read(T& record, const Json::Value& entry) const {
        if (!entry.isObject()) return;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const char* end = nullptr;
            const char* begin = it.memberName(&end);
            const std::string_view name(begin, static_cast<std::size_t>(end - begin));
            const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                                [](const Entry& e, std::string_view k) { return e.key < k; });
            if (found == m_entries.end() || found->key != name) continue;
            readOne(record, found->field, *it);
        }
    }

    // Copies every field the table fills from one record to another, as reading the same entry into both
    // would. A key read through a function fills fields the table does not know: such entries are not copied.
    void copyFields(T& to, const T& from) const {
        for (const Entry& entry : m_entries)
            std::visit(
                [&](auto member) {
                    if constexpr (!std::is_same_v<decltype(member), void (*)(T&, const Json::Value&)>)
                        to.*member = from.*member;
                },
                entry.field);
    }

private:
    static void readOne(T& record, const Field& field, const Json::Value& value) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, void (*)(T&, const Json::Value&)>) {
                    member(record, value);
                } else {
                    auto& out = record.*member;
                    using F = std::remove_reference_t<decltype(out)>;
                    if constexpr (std::is_same_v<F, std::string>)
                        readText(out, value);
                    else if constexpr (std::is_same_v<F, int>)
                        readInt(out, value);
                    else if constexpr (std::is_same_v<F, float>)
                        readFloat(out, value);
                    else if constexpr (std::is_same_v<F, bool>)
                        readBool(out, value);
                    else if constexpr (std::is_same_v<F, std::vector<std::string>>)
                        readTextArray(out, value);
                    else
                        readFloatArray(out, value);
                }
            },
            field);
    }

    std::vector<Entry> m_entries;
};

} // namespace GM
