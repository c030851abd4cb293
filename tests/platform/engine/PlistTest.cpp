/*
 * Checks that value maps and vectors survive a trip through XML property lists, and that
 * hand-written, damaged or deeply nested input gives a defined result. Some tests write and read
 * real files through files(), others pass strings between PropertyList::toXml and parseDictionary.
 * A failed read shows as an empty container, so the tests compare whole containers, adding type
 * checks where a number could change kind.
 */
#include <string>

#include <gtest/gtest.h>

#include "StorageTestDirectory.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"

using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class PlistTest : public storage_test::StorageTest {};

TEST_F(PlistTest, NestedRoundTripKeepsEveryScalarType) {
    // The numbers sit where types are easily lost: INT_MIN, spelt as a subtraction because
    // 2147483648 does not fit an int; 4000000000, above INT_MAX; 5e-324, the smallest positive
    // double; and 3.0, which must not become an integer. The text needs XML escaping, and the
    // blank string would vanish if the reader trimmed it.
    const ValueMap record{
        {"int", Value(42)},
        {"negative", Value(-2147483647 - 1)},
        {"unsigned", Value(4000000000u)},
        {"double", Value(0.1)},
        {"tiny", Value(5e-324)},
        {"whole", Value(3.0)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"text", Value("<a href=\"x\">&amp; 'q'</a> \xE6\xAD\xA6")},
        {"blank", Value("  ")},
        {"empty", Value("")},
        {"emptyDict", Value(ValueMap{})},
        {"emptyArray", Value(ValueVector{})},
        {"frames",
         Value(ValueMap{
             {"hit_1.png", Value(ValueMap{{"frame", Value("{{0,0},{64,32}}")}, {"rotated", Value(false)}})},
             {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{Value(3.5), Value(true)}),
                                        Value(ValueMap{{"deep", Value(ValueMap{{"deeper", Value(-1)}})}})})},
         })},
    };
    const std::string file = writablePath("gameRecord2.txt");
    ASSERT_TRUE(files()->writeValueMapToFile(record, file));
    const ValueMap back = files()->getValueMapFromFile(file);
    EXPECT_EQ(back, record);
    EXPECT_EQ(back.at("unsigned").getType(), Value::Type::Unsigned);
    EXPECT_EQ(back.at("whole").getType(), Value::Type::Double);
    EXPECT_EQ(back.at("yes").getType(), Value::Type::Bool);

    // The file is an ordinary XML property list.
    const std::string xml = readRaw(file);
    // Searching backwards from position 0 can match only at the very start, so 0 means the file
    // begins with the declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<key>int</key>"), std::string::npos);
    EXPECT_NE(xml.find("<integer>42</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<real>0.1</real>"), std::string::npos);
}

TEST_F(PlistTest, FloatsComeBackAsEqualDoublesAndNullsAreLeftOut) {
    // A null is dropped wherever it stands: the key "gone" disappears, and the array {null, 1}
    // closes up to {1}.
    ValueMap in{{"f", Value(0.3f)}, {"gone", Value()}, {"arr", Value(ValueVector{Value(), Value(1)})}};
    const ValueMap back = PropertyList::parseDictionary(PropertyList::toXml(in));
    ASSERT_EQ(back.at("f").getType(), Value::Type::Double);
    // The double must carry enough digits of 0.3f that narrowing it gives the same float.
    EXPECT_EQ(back.at("f").asFloat(), 0.3f);
    EXPECT_EQ(back.count("gone"), 0u);
    EXPECT_EQ(back.at("arr"), Value(ValueVector{Value(1)}));

    // Property-list keys are text, so the integer key 7 returns as the string "7" in an ordinary
    // ValueMap.
    const ValueMap intKeys{{"m", Value(engine::ValueMapIntKey{{7, Value("seven")}})}};
    EXPECT_EQ(PropertyList::parseDictionary(PropertyList::toXml(intKeys)).at("m"),
              Value(ValueMap{{"7", Value("seven")}}));
}

TEST_F(PlistTest, ReadsHandWrittenSheet) {
    writeRaw(resPath("battle/hitEffect.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <!-- made by hand -->
  <dict>
    <key>frames</key>
    <dict>
      <key>hitEffect_1.png</key>
      <dict><key>frame</key><string>{{2,2},{100,80}}</string><key>rotated</key><true/></dict>
      <key>hitEffect_2.png</key>
      <dict><key>frame</key><string>{{104,2},{100,80}}</string><key>rotated</key><false/></dict>
    </dict>
    <key>metadata</key>
    <dict>
      <key>format</key><integer> 2 </integer>
      <key>scale</key><real>0.5</real>
      <key>huge</key><integer>99999999999</integer>
      <key>made</key><date>2015-06-01T10:00:00Z</date>
      <key>thumb</key><data>
        aGVs
        bG8=
      </data>
      <key>orphan</key>
    </dict>
    <key>order</key>
    <array><string>a</string><integer>-3</integer><unknown>x</unknown><real>1e3</real></array>
  </dict>
</plist>)");
    // The bare name below resolves through this search path, as the sheet was written under
    // battle.
    files()->addSearchPath("battle");
    const ValueMap sheet = files()->getValueMapFromFile("hitEffect.plist");
    ASSERT_EQ(sheet.at("frames").asValueMap().size(), 2u);
    const ValueMap& first = sheet.at("frames").asValueMap().at("hitEffect_1.png").asValueMap();
    EXPECT_EQ(first.at("frame").asString(), "{{2,2},{100,80}}");
    EXPECT_TRUE(first.at("rotated").asBool());

    const ValueMap& meta = sheet.at("metadata").asValueMap();
    EXPECT_EQ(meta.at("format"), Value(2));
    EXPECT_EQ(meta.at("scale"), Value(0.5));
    // 99999999999 does not fit 32 bits, so it comes back as a double, which holds it exactly.
    EXPECT_EQ(meta.at("huge"), Value(99999999999.0));
    EXPECT_EQ(meta.at("made"), Value("2015-06-01T10:00:00Z"));
    // The base64 text is not decoded; only the whitespace that split it is removed.
    EXPECT_EQ(meta.at("thumb"), Value("aGVsbG8="));
    EXPECT_EQ(meta.count("orphan"), 0u);
    // The unknown element is skipped without ending the array, so the real after it still arrives.
    EXPECT_EQ(sheet.at("order"), Value(ValueVector{Value("a"), Value(-3), Value(1000.0)}));
}

TEST_F(PlistTest, MissingOrBrokenFilesGiveEmptyContainers) {
    EXPECT_TRUE(files()->getValueMapFromFile(writablePath("gameRecord2.txt")).empty());
    EXPECT_TRUE(files()->getValueMapFromFile("nowhere.plist").empty());

    // In the cut-short case a complete entry precedes the end of input, yet the partial dictionary
    // must be dropped. The array case is well formed and fails only for its top-level type.
    const struct {
        const char* what;
        const char* xml;
    } cases[] = {
        {"not xml", "this is not xml"},
        {"cut short", "<plist><dict><key>a</key><integer>1</integer>"},
        {"array at the top", "<plist><array><integer>1</integer></array></plist>"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(writablePath("bad.plist"), c.xml);
        EXPECT_TRUE(files()->getValueMapFromFile(writablePath("bad.plist")).empty());
    }
    // A bare <dict> without the wrapper is accepted.
    EXPECT_EQ(PropertyList::parseDictionary("<dict><key>a</key><true/></dict>"),
              (ValueMap{{"a", Value(true)}}));
}

TEST_F(PlistTest, ArraysReadAndWriteAtTheTop) {
    const ValueVector list{Value("a"), Value(ValueMap{{"k", Value(1)}}), Value(ValueVector{})};
    const std::string file = writablePath("list.plist");
    ASSERT_TRUE(files()->writeValueVectorToFile(list, file));
    EXPECT_EQ(files()->getValueVectorFromFile(file), list);
    EXPECT_TRUE(files()->getValueMapFromFile(file).empty()); // not a dictionary
    EXPECT_TRUE(files()->getValueVectorFromFile("missing.plist").empty());
}

TEST_F(PlistTest, HostileNestingIsBounded) {
    std::string xml = "<plist><dict><key>k</key>";
    for (int i = 0; i < 5000; ++i)
        xml += "<array>";
    for (int i = 0; i < 5000; ++i)
        xml += "</array>";
    xml += "</dict></plist>";
    const ValueMap map = PropertyList::parseDictionary(xml); // must not overflow the stack
    // Only the key's presence is checked, so the test does not fix how much of the nested value is
    // kept.
    EXPECT_EQ(map.count("k"), 1u);
}

} // namespace
