/*
 * Pins down how the variant type Value converts, reports its type, gives access to containers,
 * compares and moves. Scalar conversions run through a table with one row per input and a column
 * for each result. The container tests depend on the difference between const access, which leaves
 * the value alone, and non-const access, which turns a null value into the container asked for.
 * Equality takes the type into account, copies are independent, and moves hand over the storage.
 */
#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One input with the result expected from every scalar conversion. The float result has no column
// of its own, as it is worked out from asDouble.
struct Conversion {
    const char* what;
    Value value;
    int asInt;
    unsigned asUnsigned;
    double asDouble;
    bool asBool;
    const char* asString;
};

TEST(ValueTest, ConvertsEveryTypeSensibly) {
    // Rules the rows show: numbers out of range are clamped, so -42 gives 0 as unsigned and
    // 4000000000 gives INT_MAX as int. Fractions are cut toward zero, -7.9 to -7. Text is read up
    // to the first character that doesn't fit, "  -17abc" to -17. As bool, text is false when it
    // is empty, "0" or "false", and true otherwise, even for "abc". Containers give 0 as numbers,
    // and their bool tells whether they hold anything.
    const Conversion cases[] = {
        {"null", Value(), 0, 0u, 0.0, false, ""},
        {"true", Value(true), 1, 1u, 1.0, true, "true"},
        {"false", Value(false), 0, 0u, 0.0, false, "false"},
        {"int", Value(-42), -42, 0u, -42.0, true, "-42"},
        {"zero int", Value(0), 0, 0u, 0.0, false, "0"},
        {"unsigned above int", Value(4000000000u), INT_MAX, 4000000000u, 4000000000.0, true, "4000000000"},
        {"float", Value(2.5f), 2, 2u, 2.5, true, "2.5"},
        {"double truncates", Value(-7.9), -7, 0u, -7.9, true, "-7.9"},
        {"double shortest", Value(0.1), 0, 0u, 0.1, true, "0.1"},
        {"whole double", Value(2.0), 2, 2u, 2.0, true, "2"},
        {"huge double clamps", Value(1e20), INT_MAX, UINT_MAX, 1e20, true, "1e+20"},
        {"text int", Value("123"), 123, 123u, 123.0, true, "123"},
        {"text with blanks and tail", Value("  -17abc"), -17, 0u, -17.0, true, "  -17abc"},
        {"text real", Value("12.75"), 12, 12u, 12.75, true, "12.75"},
        {"text word", Value("abc"), 0, 0u, 0.0, true, "abc"},
        {"text zero", Value("0"), 0, 0u, 0.0, false, "0"},
        {"text false", Value("false"), 0, 0u, 0.0, false, "false"},
        {"empty text", Value(""), 0, 0u, 0.0, false, ""},
        {"text too big", Value("99999999999999"), INT_MAX, UINT_MAX, 99999999999999.0, true,
         "99999999999999"},
        {"empty vector", Value(ValueVector{}), 0, 0u, 0.0, false, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), 0, 0u, 0.0, true, ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        // Narrowed in the same way as the expected value and compared with a small tolerance, as
        // 0.1 has no exact float form.
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

// Casting NaN or an out-of-range double straight to int is undefined in C++, so the conversion
// must handle both before it casts. The literal check is here because a const char* converts to
// bool more readily than to std::string when overloads are chosen.
TEST(ValueTest, NanAndLiteralsAreSafe) {
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).asInt(), 0);
    EXPECT_EQ(Value(-1e300).asInt(), INT_MIN);
    // A literal must become text, not bool.
    EXPECT_EQ(Value("x").getType(), Value::Type::String);
    // The cast selects the text constructor with a null pointer, which must give empty text and
    // not read through the pointer.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
}

TEST(ValueTest, ReportsItsType) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(true).getType(), Value::Type::Bool);
    EXPECT_EQ(Value(1).getType(), Value::Type::Int);
    EXPECT_EQ(Value(1u).getType(), Value::Type::Unsigned);
    EXPECT_EQ(Value(1.0f).getType(), Value::Type::Float);
    EXPECT_EQ(Value(1.0).getType(), Value::Type::Double);
    EXPECT_EQ(Value(std::string("s")).getType(), Value::Type::String);
    EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::Vector);
    EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::Map);
    EXPECT_EQ(Value(engine::ValueMapIntKey{}).getType(), Value::Type::IntKeyMap);
    EXPECT_TRUE(Value(2.0).isNumber());
    EXPECT_FALSE(Value("2").isNumber());
}

TEST(ValueTest, ContainerAccessOnOtherTypes) {
    // Declared const so that the const accessors are chosen: on a value of another type they
    // return an empty container.
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_EQ(number.getType(), Value::Type::Int); // const access changes nothing

    // Writing through a null member builds the nested containers.
    Value root;
    // Each step builds the next: the null root becomes a map, operator[] inserts a null value
    // under "frames", and asValueMap() turns that one into a map too.
    root.asValueMap()["frames"].asValueMap()["a.png"] = Value(ValueMap{{"rotated", Value(false)}});
    root.asValueMap()["list"].asValueVector().push_back(Value(3));
    ASSERT_EQ(root.getType(), Value::Type::Map);
    // Reading through a const reference rules out that the checks themselves create the containers
    // they look for.
    const Value& constRoot = root;
    EXPECT_EQ(constRoot.asValueMap().at("frames").asValueMap().size(), 1u);
    EXPECT_EQ(constRoot.asValueMap().at("list").asValueVector().at(0).asInt(), 3);
    EXPECT_EQ(constRoot.asValueMap().find("frames")->second.asValueMap().count("a.png"), 1u);
}

TEST(ValueTest, EqualityComparesTypeAndContent) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(1.0)); // different types
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(), Value::Null);
    // Nested two levels deep, so the change to the copy further down reaches a vector inside a map
    // and would show up in the original if any level were shared.
    const Value a(ValueMap{{"k", Value(ValueVector{Value(1), Value("x")})}});
    Value b = a;
    EXPECT_EQ(a, b);
    b.asValueMap()["k"].asValueVector()[1] = Value("y");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.asValueMap().at("k").asValueVector()[1].asString(), "x"); // a copy is deep
}

TEST(ValueTest, MovesWithoutCopyingContainers) {
    ValueVector big(1000, Value(7));
    // Taken before the first move. A moved vector keeps its buffer, so the same address at the end
    // proves that none of the three moves copied the 1000 elements.
    const Value* data = big.data();
    Value a(std::move(big));
    Value b(std::move(a));
    Value c;
    c = std::move(b);
    EXPECT_EQ(c.asValueVector().data(), data);
}

} // namespace
