#pragma once
// The game's reading of JSON members. Every int, float and bool read converts a text by its leading decimal
// number, as atoi/atof would ("12" -> 12, "2.5" -> 2 or 2.5, "abc" -> 0, "true" -> false as a bool), since
// documents and rosters hold some numbers as texts. Nothing here throws or adds members: a missing member,
// a null, an array or an object where a scalar is read gives 0, false or "".
#include <cstdint>
#include <string>
#include <string_view>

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
bool jsonBool(const Json::Value& value);

// Text to number in the manner of atoi/atof, clamped instead of overflowing.
int textToInt(std::string_view text);
float textToFloat(std::string_view text);

} // namespace GM
