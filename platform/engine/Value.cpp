/*
 * Converts a tagged value to the type the caller asks for, falling back to zero, false or empty
 * instead of reporting an error. Scalar conversions branch on the stored type: numbers are cast,
 * with clamping for integer targets, and text goes through the leading-number parsers. Container
 * access has two sides: the const forms lend a shared empty container on a mismatch, while the
 * mutable forms replace the content with an empty container of the asked kind.
 */
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {

// Real to integer without the undefined behaviour of an out-of-range cast.
template <typename Int> Int clampToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, so it is answered first.
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    // For int, -3.7 gives -3, 3e9 gives 2147483647 and an infinity gives the nearer limit.
    // Equality is included because the maximum of a 64-bit type would round up in double, and
    // casting that rounded value would overflow.
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// Leading integer of a text, as atoi reads it (leading blanks, optional sign, digits), clamped.
long long leadingInteger(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    // strtoll stops at the first character that does not fit, so "1e3" gives 1 here while
    // leadingReal gives 1000. Text beyond the range of long long is held at its limits, and
    // clampInteger then narrows it.
    long long v = std::strtoll(p, &end, 10);
    return end == p ? 0 : v;
}

double leadingReal(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    double v = std::strtod(p, &end);
    return end == p ? 0.0 : v;
}

// The comparison is made in long long, which holds both int and unsigned values: -5 becomes 0 as
// unsigned, and 3000000000 becomes 2147483647 as int.
template <typename Int> Int clampInteger(long long v) {
    if (v < static_cast<long long>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (v > static_cast<long long>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// T selects the to_chars overload, which writes the shortest text that reads back as the same T:
// 0.1f gives "0.1", where widening it to double first would give "0.10000000149011612". to_chars
// adds no terminator, hence the range constructor.
template <typename T> std::string shortest(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

} // namespace

// Judges by the stored type alone, so the text "12" is no number although asInt reads 12 from it.
bool Value::isNumber() const {
    switch (getType()) {
    case Type::Bool:
    case Type::Int:
    case Type::Unsigned:
    case Type::Float:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Int:
        return std::get<int>(m_data);
    case Type::Unsigned:
        return clampInteger<int>(std::get<unsigned>(m_data));
    case Type::Float:
        return clampToInt<int>(std::get<float>(m_data));
    case Type::Double:
        return clampToInt<int>(std::get<double>(m_data));
    case Type::String:
        return clampInteger<int>(leadingInteger(std::get<std::string>(m_data)));
    default:
        return 0;
    }
}

unsigned Value::asUnsignedInt() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(m_data) ? 1u : 0u;
    case Type::Int:
        return clampInteger<unsigned>(std::get<int>(m_data));
    case Type::Unsigned:
        return std::get<unsigned>(m_data);
    case Type::Float:
        return clampToInt<unsigned>(std::get<float>(m_data));
    case Type::Double:
        return clampToInt<unsigned>(std::get<double>(m_data));
    case Type::String:
        return clampInteger<unsigned>(leadingInteger(std::get<std::string>(m_data)));
    default:
        return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(m_data) ? 1.0 : 0.0;
    case Type::Int:
        return std::get<int>(m_data);
    case Type::Unsigned:
        return std::get<unsigned>(m_data);
    case Type::Float:
        return std::get<float>(m_data);
    case Type::Double:
        return std::get<double>(m_data);
    case Type::String:
        return leadingReal(std::get<std::string>(m_data));
    default:
        return 0.0;
    }
}

float Value::asFloat() const {
    if (getType() == Type::Float) return std::get<float>(m_data);
    return static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(m_data);
    case Type::Int:
        return std::get<int>(m_data) != 0;
    case Type::Unsigned:
        return std::get<unsigned>(m_data) != 0;
    case Type::Float:
        return std::get<float>(m_data) != 0.0f;
    case Type::Double:
        // NaN differs from zero and so reads as true, although asInt answers 0 for it.
        return std::get<double>(m_data) != 0.0;
    case Type::String: {
        const std::string& s = std::get<std::string>(m_data);
        // The match is exact: "False", "0.0" and " 0" read as true, even though asInt gives 0 for
        // them.
        return !(s.empty() || s == "0" || s == "false");
    }
    case Type::Vector:
        return !std::get<ValueVector>(m_data).empty();
    case Type::Map:
        return !std::get<ValueMap>(m_data).empty();
    case Type::IntKeyMap:
        return !std::get<ValueMapIntKey>(m_data).empty();
    default:
        return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(m_data) ? "true" : "false";
    case Type::Int:
        return shortest(std::get<int>(m_data));
    case Type::Unsigned:
        return shortest(std::get<unsigned>(m_data));
    case Type::Float:
        return shortest(std::get<float>(m_data));
    case Type::Double:
        return shortest(std::get<double>(m_data));
    case Type::String:
        return std::get<std::string>(m_data);
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    const auto* v = std::get_if<ValueVector>(&m_data);
    return v ? *v : empty;
}

ValueVector& Value::asValueVector() {
    // A mismatch throws the old content away: an Int 5 becomes an empty list. On a non-const Value
    // this overload is chosen even for reading, so read through a const reference when the content
    // must survive.
    if (!std::holds_alternative<ValueVector>(m_data)) m_data = ValueVector();
    return std::get<ValueVector>(m_data);
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    const auto* v = std::get_if<ValueMap>(&m_data);
    return v ? *v : empty;
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(m_data)) m_data = ValueMap();
    return std::get<ValueMap>(m_data);
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    static const ValueMapIntKey empty;
    const auto* v = std::get_if<ValueMapIntKey>(&m_data);
    return v ? *v : empty;
}

ValueMapIntKey& Value::asIntKeyMap() {
    // An existing int-keyed map is kept; a string-keyed ValueMap is another kind and is discarded,
    // not converted.
    if (!std::holds_alternative<ValueMapIntKey>(m_data)) m_data = ValueMapIntKey();
    return std::get<ValueMapIntKey>(m_data);
}

} // namespace engine
