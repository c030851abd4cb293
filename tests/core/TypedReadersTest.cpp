// The typed JSON readers and the container routines every record uses for its JSON form.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace {

using GM::GameManager;

// Feeds small JSON texts, turned into values by this helper, to GameManager's static readers and
// container routines. A reader returns whether it set its output and otherwise leaves the output
// alone, so the tests start from a recognisable value and check both the result and the return.
// The container tests use a small Record type to check saving, updating in place, creating missing
// entries and releasing. A text that fails to parse is reported with EXPECT, because ASSERT cannot
// be used in a function that returns a value.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

// One row of the table below: the document, the expected return value, and the expected output,
// which stays at -99 when nothing is set.
struct IntCase {
    const char* doc;
    bool set;
    int value; // expected output (starts at -99)
};

TEST(TypedReaders, IntReadsNumbersBoolsAndLeadingDecimalsOfTexts) {
    // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. A text without leading
    // digits still counts as set and gives 0, but an empty text, null, a list, an object or a
    // missing key sets nothing. Values outside the int range are clamped: 4294967295 is above
    // 2147483647 and becomes INT_MAX.
    const IntCase cases[] = {
        {R"({"a": 2.9})", true, 2},
        {R"({"a": -2.9})", true, -2},
        {R"({"a": true})", true, 1},
        {R"({"a": false})", true, 0},
        {R"({"a": "7"})", true, 7},
        {R"({"a": "2.5"})", true, 2},
        {R"({"a": "x"})", true, 0},
        {R"({"a": " 12abc"})", true, 12},
        {R"({"a": null})", false, -99},
        {R"({"a": ""})", false, -99},
        {R"({})", false, -99},
        {R"({"a": [1]})", false, -99},
        {R"({"a": {"b": 1}})", false, -99},
        {R"({"a": 1e30})", true, INT_MAX},
        {R"({"a": -1e30})", true, INT_MIN},
        {R"({"a": "99999999999999999999"})", true, INT_MAX},
        {R"({"a": 4294967295})", true, INT_MAX},
    };
    for (const IntCase& c : cases) {
        const Json::Value doc = parse(c.doc);
        // Reset for every case, so a value left from the previous row cannot pass for a result.
        int out = -99;
        EXPECT_EQ(GameManager::mySetIntValueWithJsonData(&out, doc, "a"), c.set) << c.doc;
        EXPECT_EQ(out, c.value) << c.doc;
    }
    // Reading never adds members, not even to a null document.
    const Json::Value null;
    int out = 3;
    EXPECT_FALSE(GameManager::mySetIntValueWithJsonData(&out, null, "a"));
    EXPECT_TRUE(null.isNull());
    // A list has no named members, so the reader refuses it instead of throwing.
    EXPECT_FALSE(GameManager::mySetIntValueWithJsonData(&out, parse("[1, 2]"), "a"));
}

TEST(TypedReaders, FloatBoolAndInt64) {
    // The same variable runs through all the float checks: the refused null must leave the 3 from
    // the read before it.
    float f = -1.f;
    EXPECT_TRUE(GameManager::mySetFloatValueWithJsonData(&f, parse(R"({"a": "0.35"})"), "a"));
    EXPECT_FLOAT_EQ(f, 0.35f);
    EXPECT_TRUE(GameManager::mySetFloatValueWithJsonData(&f, parse(R"({"a": 3})"), "a"));
    EXPECT_FLOAT_EQ(f, 3.f);
    EXPECT_FALSE(GameManager::mySetFloatValueWithJsonData(&f, parse(R"({"a": null})"), "a"));
    EXPECT_FLOAT_EQ(f, 3.f);

    // The output starts as true, so the rows that set nothing expect true.
    struct BoolCase {
        const char* doc;
        bool set;
        bool value;
    };
    // Texts are read as numbers: "1" is true, but "true" has no leading digits, reads as 0 and
    // becomes false. 0.5 is true, so the value is not cut to an integer first.
    const BoolCase bools[] = {
        {R"({"a": 0})", true, false},      {R"({"a": 0.5})", true, true},  {R"({"a": "1"})", true, true},
        {R"({"a": "true"})", true, false}, {R"({"a": true})", true, true}, {R"({"a": ""})", false, true},
        {R"({"a": null})", false, true},
    };
    for (const BoolCase& c : bools) {
        bool b = true;
        EXPECT_EQ(GameManager::mySetBoolValueWithJsonData(&b, parse(c.doc), "a"), c.set) << c.doc;
        EXPECT_EQ(b, c.value) << c.doc;
    }

    // The number used here needs more than 32 bits, so passing it through an int would lose it.
    int64_t big = 5;
    EXPECT_TRUE(GameManager::mySetInt64ValueWithJsonData(&big, parse(R"({"a": 1767225600123})"), "a"));
    EXPECT_EQ(big, 1767225600123);
    // Unlike the int reader, this one refuses a numeric text and keeps the old value.
    EXPECT_FALSE(GameManager::mySetInt64ValueWithJsonData(&big, parse(R"({"a": "12"})"), "a")); // no texts
    EXPECT_EQ(big, 1767225600123);
}

TEST(TypedReaders, StringsAndArrays) {
    std::string s = "old";
    // For texts null counts as set and clears the old value, where the number readers skip it.
    EXPECT_TRUE(GameManager::mySetStringValueWithJsonData(s, parse(R"({"a": null})"), "a"));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(GameManager::mySetStringValueWithJsonData(s, parse(R"({"a": 12})"), "a"));
    EXPECT_EQ(s, "12");
    EXPECT_TRUE(GameManager::mySetStringValueWithJsonData(s, parse(R"({"a": false})"), "a"));
    EXPECT_EQ(s, "false");
    // A missing key and an object are both refused, so the "false" from the read before stays.
    EXPECT_FALSE(GameManager::mySetStringValueWithJsonData(s, parse(R"({})"), "a"));
    EXPECT_FALSE(GameManager::mySetStringValueWithJsonData(s, parse(R"({"a": {"b": 1}})"), "a"));
    EXPECT_EQ(s, "false");

    // Starts with one element so that an untouched list can be told from a cleared one.
    std::vector<float> floats = {9.f};
    EXPECT_FALSE(GameManager::mySetFloatArrayWithJsonData(floats, parse("{}"), "a"));
    EXPECT_EQ(floats.size(), 1u);
    // An empty list is a value: it clears the output, while the missing key above left it alone.
    EXPECT_TRUE(GameManager::mySetFloatArrayWithJsonData(floats, parse(R"({"a": []})"), "a"));
    EXPECT_TRUE(floats.empty());
    // The new list replaces the old one, and each element is converted on its own: the text "2.5"
    // gives 2.5 and true gives 1.
    EXPECT_TRUE(GameManager::mySetFloatArrayWithJsonData(floats, parse(R"({"a": [1, "2.5", true]})"), "a"));
    EXPECT_EQ(floats, (std::vector<float>{1.f, 2.5f, 1.f}));
    // One nested list makes the reader refuse the whole array, and the three earlier elements
    // stay.
    EXPECT_FALSE(GameManager::mySetFloatArrayWithJsonData(floats, parse(R"({"a": [[1]]})"), "a"));
    EXPECT_EQ(floats.size(), 3u);

    std::vector<std::string> texts = {"x"};
    EXPECT_TRUE(GameManager::mySetStringArrayWithJsonData(texts, parse(R"({"a": null})"), "a"));
    EXPECT_TRUE(texts.empty());
    // A null element becomes an empty text instead of being dropped, so the later positions do not
    // shift.
    EXPECT_TRUE(GameManager::mySetStringArrayWithJsonData(texts, parse(R"({"a": ["p", 3, null]})"), "a"));
    EXPECT_EQ(texts, (std::vector<std::string>{"p", "3", ""}));
}

TEST(TypedReaders, ValueMapsInsertMissingKeysOnly) {
    std::map<std::string, float> floats = {{"x", 1.f}};
    // The stored x keeps its 1 although the document says 5; only the missing y is added.
    GameManager::updateFloatValueMapWithJsonData(floats, parse(R"({"x": 5, "y": 2})"));
    EXPECT_EQ(floats, (std::map<std::string, float>{{"x", 1.f}, {"y", 2.f}}));
    std::map<std::string, int> ints = {{"k", 4}};
    GameManager::updateIntValueMapWithJsonData(ints, parse(R"({"k": 1, "n": "3"})"));
    EXPECT_EQ(ints, (std::map<std::string, int>{{"k", 4}, {"n", 3}}));
    // A document that is not an object changes nothing.
    GameManager::updateIntValueMapWithJsonData(ints, parse("[1]"));
    EXPECT_EQ(ints.size(), 2u);
}

// A saved record as the records are: a JSON form out, and filled from one.
struct Record : engine::Ref {
    int value = 0;
    // Counts calls, so a test can tell a record that was never touched from one updated to the
    // same value.
    int updates = 0;
    // This method and updateWithJsonData are the two the container routines need from a record
    // type.
    Json::Value getJsonData() const {
        Json::Value v;
        v["value"] = value;
        return v;
    }
    void updateWithJsonData(Json::Value& json) {
        ++updates;
        GameManager::mySetIntValueWithJsonData(&value, json, "value");
    }
};

TEST(ContainerRoutines, SaveFormsOfEmptyContainers) {
    // Empty containers differ in their saved form: a map gives null, a list gives []. The
    // simple-value versions below follow the same split.
    EXPECT_EQ(
        GameManager::getStringWithJsonData(GameManager::getJsonDataWithMap(std::map<std::string, Record*>{})),
        "null");
    EXPECT_EQ(GameManager::getStringWithJsonData(GameManager::getJsonDataWithArray(std::vector<Record*>{})),
              "[]");
    EXPECT_TRUE(GameManager::getJsonDataWithSimpleValueMap(std::map<std::string, float>{}).isNull());
    EXPECT_TRUE(GameManager::getJsonDataWithSimpleValueArray(std::vector<std::string>{}).isArray());

    Record a, b;
    a.value = 1;
    b.value = 2;
    // The entry with the null pointer is left out, so the saved map has one member rather than
    // two.
    const Json::Value map =
        GameManager::getJsonDataWithMap(std::map<std::string, Record*>{{"a", &a}, {"n", nullptr}});
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["a"]["value"].asInt(), 1);
    const Json::Value array = GameManager::getJsonDataWithArray(std::vector<Record*>{&a, &b});
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[1]["value"].asInt(), 2);
    const Json::Value simple =
        GameManager::getJsonDataWithSimpleValueMap(std::map<std::string, float>{{"p", 0.5f}});
    EXPECT_TRUE(simple["p"].isDouble());
}

TEST(ContainerRoutines, UpdateArrayGrowsAndKeepsExtras) {
    std::vector<std::unique_ptr<Record>> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(std::make_unique<Record>());
    records[4]->value = 44;
    // Two entries meet five records: the first two are updated in place, the third has never been
    // called, and the marked fifth keeps its 44.
    GameManager::updateArrayWithJsonData(records, parse(R"([{"value": 10}, {"value": 11}])"));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]->value, 10);
    EXPECT_EQ(records[1]->value, 11);
    EXPECT_EQ(records[2]->updates, 0);
    EXPECT_EQ(records[4]->value, 44);
    GameManager::cleanUpStdVector(records);
    EXPECT_TRUE(records.empty());

    // The list is empty after the clean-up, so both records have to be created by the update
    // itself.
    GameManager::updateArrayWithJsonData(records, parse(R"([{"value": 1}, {"value": 2}])"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->value, 2);
    // An object in place of a list is ignored, so the first record keeps 1 and does not become 7.
    GameManager::updateArrayWithJsonData(records, parse(R"({"value": 7})")); // not an array
    EXPECT_EQ(records[0]->value, 1);
    GameManager::cleanUpStdVector(records);
}

TEST(ContainerRoutines, UpdateMapCreatesMissingAndKeepsUnnamed) {
    std::map<std::string, engine::RefPtr<Record>> books;
    books["kept"] = engine::makeRef<Record>();
    books["kept"]->value = 5;
    engine::RefPtr<Record> kept = books["kept"]; // a second holder sees the release
    // The document names only "new": that record is created and filled, while "kept" stays in the
    // map with its 5.
    GameManager::updateMapWithJsonData(books, parse(R"({"new": {"value": 3}})"));
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books["new"]->value, 3);
    // A count of 1 means the map is the sole holder of the created record; a higher count would
    // keep it alive after the release.
    EXPECT_EQ(books["new"]->getReferenceCount(), 1u);
    EXPECT_EQ(books["kept"]->value, 5);
    GameManager::updateMapWithJsonData(books, parse("[1]"));
    EXPECT_EQ(books.size(), 2u);
    GameManager::releaseStdMap(books);
    EXPECT_TRUE(books.empty());
    // The count is back to 1 because the release dropped the map's reference and only this local
    // holder remains.
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    std::map<std::string, std::unique_ptr<Record>> owned;
    owned["a"] = std::make_unique<Record>();
    // An owned entry may be null, and the clean-up has to get past it and still empty the map.
    owned["b"] = nullptr;
    GameManager::cleanUpStdMap(owned);
    EXPECT_TRUE(owned.empty());
}

} // namespace
