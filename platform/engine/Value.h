#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;

// Ordered containers: a dictionary written back to a property list comes out in a stable key order, and
// `std::less<>` lets lookups take a string_view or a literal without building a std::string.
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;
using ValueMapIntKey = std::map<int, Value>;

// The engine's variant: what property lists, sprite sheets and the game record hold. Conversions never fail;
// a value that has no sensible reading in the asked type answers 0, false or an empty text.
class Value {
public:
    enum class Type { Null, Bool, Int, Unsigned, Float, Double, String, Vector, Map, IntKeyMap };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(v) {}
    Value(unsigned v) : m_data(v) {}
    Value(float v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    // Without this a literal would pick the bool constructor.
    Value(const char* v) : m_data(std::string(v ? v : "")) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueVector v) : m_data(std::move(v)) {}
    Value(ValueMap v) : m_data(std::move(v)) {}
    Value(ValueMapIntKey v) : m_data(std::move(v)) {}

    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    ~Value() = default;

    static const Value Null;

    Type getType() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return getType() == Type::Null; }
    // Bool, Int, Unsigned, Float or Double.
    bool isNumber() const;

    // Text is read as a leading number ("123" -> 123, "12.7" -> 12 for asInt, "abc" -> 0). Real values are
    // truncated toward zero and clamped to the target's range.
    int asInt() const;
    unsigned asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers: not zero. Text: false for "", "0" and "false", true otherwise. Containers: not empty.
    bool asBool() const;
    // Numbers in their shortest exact decimal form ("1.5", "2", "-3"); bool as "true"/"false"; null and
    // containers as "".
    std::string asString() const;

    // The const forms answer an empty container when the value holds something else. The mutable forms make
    // the value an empty container of that kind first when it holds something else (as a null member of a
    // dictionary becomes one when written to).
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    void clear() { m_data = std::monostate{}; }

    // Same type and equal content; an int 1 and a double 1.0 differ.
    bool operator==(const Value& other) const { return m_data == other.m_data; }
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    // Alternatives in the order of Type.
    std::variant<std::monostate, bool, int, unsigned, float, double, std::string, ValueVector, ValueMap,
                 ValueMapIntKey>
        m_data;
};

} // namespace engine
