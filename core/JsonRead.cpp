/*
 * Turns parsed JSON values into plain numbers, bools and texts, whatever kind of value a document
 * holds. Lookups go through jsonFind, which never inserts, and jsonMember turns a miss into a
 * shared null value that the conversions read as 0, false or an empty text. The conversions branch
 * on the stored type and clamp numbers that do not fit. The typed readers at the end first test
 * whether the value is of a kind they take, and leave the caller's field alone when it is not.
 */
#include "core/JsonRead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace GM {

namespace {

// One value serves the whole program, so a reference returned for a missing member does not depend
// on the document's lifetime.
const Json::Value& nullValue() {
    static const Json::Value kNull;
    return kNull;
}

// For int, 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647. NaN is tested first because it
// fails both comparisons and would reach the cast, which is undefined for it.
template <class Int> Int clampReal(double d) {
    if (std::isnan(d)) return 0;
    // For int64_t the maximum rounds up to 2^63 as a double, which no longer fits, so the test has
    // to be >= and not >.
    if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(d); // drops the fraction
}

} // namespace

const Json::Value& jsonMember(const Json::Value& object, std::string_view key) {
    const Json::Value* found = jsonFind(object, key);
    return found ? *found : nullValue();
}

bool jsonHasMember(const Json::Value& object, std::string_view key) {
    return jsonFind(object, key) != nullptr;
}

const Json::Value* jsonFind(const Json::Value& object, std::string_view key) {
    // JsonCpp's find fails on arrays and scalars, so they are turned away first.
    if (!object.isObject()) return nullptr;
    return object.find(key.data(), key.data() + key.size());
}

std::string jsonString(const Json::Value& value) {
    if (value.isArray() || value.isObject()) return {};
    return value.asString(); // scalars never throw
}

// Looks at the string's two ends in place instead of building a copy as jsonString would.
bool jsonHasText(const Json::Value& value) {
    if (value.isNull() || value.isArray() || value.isObject()) return false;
    if (value.isString()) {
        const char* begin = nullptr;
        const char* end = nullptr;
        return value.getString(&begin, &end) && begin != end;
    }
    return true; // numbers and bools always write as something
}

int textToInt(std::string_view text) {
    // strtol needs a terminated text, which a string_view does not promise.
    const std::string s(text);
    errno = 0;
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float textToFloat(std::string_view text) {
    const std::string s(text);
    const double d = std::strtod(s.c_str(), nullptr);
    // Clamped while still a double, since narrowing an out-of-range value to float is undefined:
    // "1e39" gives the largest float.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

int jsonInt(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
        // Any int survives the trip through double exactly, and values beyond int clamp anyway.
        return clampReal<int>(static_cast<double>(value.asInt64()));
    case Json::uintValue:
        return clampReal<int>(static_cast<double>(value.asUInt64()));
    case Json::realValue:
        return clampReal<int>(value.asDouble());
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::stringValue:
        return textToInt(value.asString());
    default:
        return 0;
    }
}

// Integer values stay integers throughout, since a double would lose digits above 2^53.
int64_t jsonInt64(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
        return value.asInt64();
    case Json::uintValue:
        return value.asUInt64() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(value.asUInt64());
    case Json::realValue:
        return clampReal<int64_t>(value.asDouble());
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

int64_t clampTime(int64_t seconds) {
    constexpr int64_t kLatest = 253402300799; // 9999-12-31 23:59:59 UTC
    return std::clamp<int64_t>(seconds, 0, kLatest);
}

int64_t jsonTime(const Json::Value& value) {
    return clampTime(jsonInt64(value));
}

float jsonFloat(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: {
        const double d = value.asDouble();
        if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
        if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
        return static_cast<float>(d);
    }
    case Json::booleanValue:
        return value.asBool() ? 1.f : 0.f;
    case Json::stringValue:
        return textToFloat(value.asString());
    default:
        return 0.f;
    }
}

bool jsonBool(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return value.asDouble() != 0.0;
    case Json::booleanValue:
        return value.asBool();
    case Json::stringValue:
        // The number 0.5 is true, but the text "0.5" is false, as only its leading integer 0 is
        // read.
        return textToInt(value.asString()) != 0;
    default:
        return false;
    }
}

namespace {

// Whether every element of an array is a scalar (arrays of arrays or objects are not read as lists).
bool allScalar(const Json::Value& array) {
    for (const Json::Value& e : array)
        if (e.isArray() || e.isObject()) return false;
    return true;
}

} // namespace

// Null and an empty text leave out alone; a text such as "abc" counts as a value and writes 0.
bool readInt(int& out, const Json::Value& value) {
    if (!jsonHasText(value)) return false;
    out = jsonInt(value);
    return true;
}

bool readFloat(float& out, const Json::Value& value) {
    if (!jsonHasText(value)) return false;
    out = jsonFloat(value);
    return true;
}

bool readBool(bool& out, const Json::Value& value) {
    if (!jsonHasText(value)) return false;
    out = jsonBool(value);
    return true;
}

// Null is accepted here and clears the text, where the number readers refuse it.
bool readText(std::string& out, const Json::Value& value) {
    if (value.isArray() || value.isObject()) return false;
    out = jsonString(value);
    return true;
}

bool readTextArray(std::vector<std::string>& out, const Json::Value& value) {
    // Checked before the clear, so a refused value leaves the list as it was.
    if (value.isObject() || (value.isArray() && !allScalar(value))) return false;
    out.clear();
    if (value.isArray()) {
        out.reserve(value.size());
        for (const Json::Value& e : value)
            out.push_back(jsonString(e));
    }
    return true;
}

bool readFloatArray(std::vector<float>& out, const Json::Value& value) {
    if (value.isObject() || (value.isArray() && !allScalar(value))) return false;
    out.clear();
    if (value.isArray()) {
        out.reserve(value.size());
        for (const Json::Value& e : value)
            out.push_back(jsonFloat(e));
    }
    return true;
}

} // namespace GM
