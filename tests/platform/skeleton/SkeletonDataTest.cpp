// Loading: the formats, the cache, and malformed documents giving null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/SkeletonCache.h"
#include "skeleton/SkeletonData.h"
#include "support/EngineHarness.h"

using skeleton::SkeletonCache;
using skeleton::SkeletonData;

// Feeds skeleton and atlas text to SkeletonData::parse and checks the bones, animations and
// regions that come back, the effect of the scale, and that a malformed document gives null
// instead of partial data. A further document repeats members and sets some to null to pin down
// which value counts. The last test loads through SkeletonNode::createWithFile with a reader that
// logs each name, which shows when the cache answers without reading. That test uses the shared
// cache instance, so it clears it at both ends.
TEST(SkeletonData, ParsesTheFixtureWithSortedEventsAndDurations) {
    auto data = SkeletonData::parse(skeleton_test::kArmSkeleton, skeleton_test::kArmAtlas);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getBones().size(), 5u);
    // A bone refers to its parent by index, not by name or pointer.
    EXPECT_EQ(data->findBone("lower")->parent, data->findBone("upper")->index);
    const auto* swing = data->findAnimation("swing");
    ASSERT_TRUE(swing);
    EXPECT_FLOAT_EQ(swing->duration, 1.f); // the last key
    ASSERT_EQ(swing->events.size(), 2u);
    // The file lists the event at 0.75 first, so finding 0.25 at position 0 shows that loading
    // sorts events by time.
    EXPECT_FLOAT_EQ(swing->events[0].time, 0.25f);
    EXPECT_EQ(swing->events[0].intValue, 7);
    EXPECT_FLOAT_EQ(swing->events[0].floatValue, 1.5f);
    EXPECT_EQ(swing->events[0].stringValue, "x");
    EXPECT_FLOAT_EQ(data->findAnimation("raise")->duration, 0.5f); // explicit
    EXPECT_EQ(data->findRegion("smile")->image, "face.png");
    EXPECT_FLOAT_EQ(data->findRegion("smile")->x, 8.f);
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
}

TEST(SkeletonData, ScaleAppliesToLengthsPositionsAndTranslations) {
    auto data = SkeletonData::parse(skeleton_test::kArmSkeleton, "", 2.f);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->findBone("lower")->x, 20.f);
    EXPECT_FLOAT_EQ(data->findBone("lower")->length, 20.f);
    // The timelines follow bone order, so entry 1 is lower, after upper. Its b value is the y of
    // the translation: 10 in the file, 20 at scale 2.
    EXPECT_FLOAT_EQ(data->findAnimation("raise")->bones[1].translate[0].b, 20.f);
    EXPECT_FLOAT_EQ(data->findBone("head")->rotation, 90.f); // angles are not scaled
}

// nested(3) gives "[[[]]]".
std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

// objects(2) gives {"k":{"k":1}}, so the depth comes from objects instead of lists.
std::string objects(int levels) {
    std::string out;
    for (int i = 0; i < levels; ++i)
        out += "{\"k\":";
    return out + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

// Parses each broken document and expects null, then parses close relatives that must load, so
// that a parser refusing too much fails here as well.
TEST(SkeletonData, MalformedDocumentsGiveNull) {
    // Holds one member without the enclosing braces, so a case can append further members before
    // closing the object.
    const std::string bones = R"("bones": [ { "name": "root" }, { "name": "a", "parent": "root" } ])";
    struct Case {
        const char* what;
        std::string skeleton;
        std::string atlas;
    };
    // The nesting cases differ in depth and in what hides it. 200 lists are refused where bones or
    // an atlas region belong, and 1001 levels go past the reader's limit. The last two put a quote
    // inside a comment: a depth count that took this quote for the start of a text would skip the
    // 1200 brackets after it and see a shallow document.
    const std::vector<Case> cases = {
        {"not JSON", "{ bones: ", ""},
        {"not an object", "[1, 2]", ""},
        {"no bones", R"({ "slots": [] })", ""},
        {"bones not a list", R"({ "bones": { "name": "root" } })", ""},
        {"bone without a name", R"({ "bones": [ { "x": 1 } ] })", ""},
        {"duplicate bone", R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })", ""},
        {"parent after child", R"({ "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })", ""},
        {"number as text", R"({ "bones": [ { "name": "a", "x": "3" } ] })", ""},
        {"slot on unknown bone", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "zz" } ] })", ""},
        {"setup attachment missing",
         "{" + bones + R"(, "slots": [ { "name": "s", "bone": "a", "attachment": "q" } ] })", ""},
        {"attachments of unknown slot", "{" + bones + R"(, "attachments": { "s": { "q": {} } } })", ""},
        {"animation of unknown bone",
         "{" + bones + R"(, "animations": { "x": { "bones": { "zz": { "rotate": [ { "time": 0 } ] } } } } })",
         ""},
        {"negative key time",
         "{" + bones + R"(, "animations": { "x": { "bones": { "a": { "rotate": [ { "time": -1 } ] } } } } })",
         ""},
        {"key not an object",
         "{" + bones + R"(, "animations": { "x": { "bones": { "a": { "rotate": [ 3 ] } } } } })", ""},
        {"undeclared event",
         "{" + bones + R"(, "animations": { "x": { "events": [ { "time": 0, "name": "e" } ] } } })", ""},
        {"events not names", "{" + bones + R"(, "events": [ 1 ] })", ""},
        {"stepped not a flag",
         "{" + bones +
             R"(, "animations": { "x": { "bones": { "a": { "rotate": [ { "time": 0, "stepped": 1 } ] } } } } })",
         ""},
        {"number beyond a float", R"({ "bones": [ { "name": "a", "x": 1e39 } ] })", ""},
        {"animation named twice",
         "{" + bones + R"(, "animations": { "x": { "duration": 1 }, "x": { "duration": 2 } } })", ""},
        {"attachment named twice",
         "{" + bones +
             R"(, "slots": [ { "name": "s", "bone": "a" } ], "attachments": { "s": { "q": {}, "q": {} } } })",
         ""},
        {"nested far deeper than a skeleton",
         R"({ "bones": )" + std::string(200, '[') + std::string(200, ']') + "}", ""},
        {"comment", "{" + bones + " /* c */ }", ""},
        {"atlas not JSON", "{" + bones + "}", "{ oops"},
        {"atlas nested far deeper", "{" + bones + "}",
         R"({ "r": )" + std::string(200, '[') + std::string(200, ']') + "}"},
        {"atlas rect short", "{" + bones + "}", R"({ "r": { "image": "a.png", "rect": [ 1, 2 ] } })"},
        {"atlas region not an object", "{" + bones + "}", R"({ "r": 3 })"},
        {"bones nested past the reader's limit", "{\"bones\":" + nested(1001) + "}", ""},
        {"objects nested past the limit", "{" + bones + ",\"x\":" + objects(1001) + "}", ""},
        {"a comment holding a quote", "{" + bones + ",\"x\":/*\"*/" + nested(1200) + "/*\"*/}", ""},
        {"a line comment holding a quote", "{" + bones + ",\"x\"://\"\n" + nested(1200) + "}", ""},
    };
    // EXPECT lets the loop run on after a failure, and the printed label tells which document was
    // accepted.
    for (const Case& c : cases)
        EXPECT_EQ(SkeletonData::parse(c.skeleton, c.atlas), nullptr) << c.what;
    // Shows that the shared bones text loads by itself, so a null from a case built on it is due
    // to what that case adds.
    EXPECT_TRUE(SkeletonData::parse("{" + bones + "}", "")) << "the base case itself is well formed";
    EXPECT_TRUE(SkeletonData::parse(
        "{" + bones + R"(, "extra": )" + std::string(20, '[') + std::string(20, ']') + "}", ""))
        << "an unknown member nested well past a skeleton's own depth is still ignored";
    // The counterpart of the quoted comments above: 3000 brackets inside a real text must not
    // count as depth.
    EXPECT_TRUE(SkeletonData::parse("{" + bones + ",\"x\":\"" + std::string(3000, '[') + "\"}", ""))
        << "brackets in a text do not nest";
}

// Members are read in one pass over each object; what that pass keeps must be what a lookup by name gives:
// the first member of a name, a null one standing for "absent", timelines in bone order whatever the file's.
TEST(SkeletonData, TheFirstMemberOfANameCountsAndNullIsAbsent) {
    // Where a name is repeated, the second value would change a result checked below or make the
    // load fail. The setup attachment "unknown", for instance, does not exist in slot s, and a
    // missing setup attachment gives null.
    const char* text = R"({
      "bones": [ { "name": "root", "x": 1, "x": 2 }, { "name": "a", "parent": "root", "length": null } ],
      "slots": [ { "name": "s", "bone": "a", "attachment": "q", "attachment": "unknown" } ],
      "attachments": { "s": { "q": { "region": null, "width": 2 }, "r": {} } },
      "events": [ "e" ],
      "animations": {
        "z": { "duration": null,
               "bones": { "a": { "rotate": [ { "time": 2, "angle": 3 } ], "rotate": [ { "time": 9 } ] },
                          "root": { "translate": [ { "time": 1, "x": 4 } ] } },
               "slots": { "s": { "attachment": [ { "time": 0.5, "name": "r" } ], "attachment": [] } },
               "events": [ { "time": 0.5, "name": "e", "int": null, "time": 0.7 } ],
               "duration": 5 }
      }
    })";
    auto data = SkeletonData::parse(text, "");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->findBone("root")->x, 1.f);
    // A null length reads as 0, just as if the member were left out.
    EXPECT_FLOAT_EQ(data->findBone("a")->length, 0.f);
    const auto* slot = data->findSlot("s");
    ASSERT_EQ(slot->attachments.size(), 2u);
    // The setup attachment is kept as an index into the slot's own list, where q comes first and r
    // second.
    EXPECT_EQ(slot->attachment, 0);
    // With a null region, the attachment's own name serves as the region name.
    EXPECT_EQ(slot->attachments[0].region, "q");
    const auto* z = data->findAnimation("z");
    ASSERT_TRUE(z);
    // The keys kept are at 2, 1 and 0.5, with an event at 0.5, so the duration is 2. Reading the
    // second rotate list would give 9, the second duration 5.
    EXPECT_FLOAT_EQ(z->duration, 2.f) << "a null duration is the last key's time, not a later duration";
    ASSERT_EQ(z->bones.size(), 2u);
    // The file keys "a" before "root", yet root's timeline comes first because it is the earlier
    // bone.
    EXPECT_EQ(z->bones[0].bone, data->findBone("root")->index);
    ASSERT_EQ(z->bones[1].rotate.size(), 1u);
    EXPECT_FLOAT_EQ(z->bones[1].rotate[0].time, 2.f);
    ASSERT_EQ(z->slots.size(), 1u);
    // The empty second attachment list neither replaces nor clears the first.
    ASSERT_EQ(z->slots[0].keys.size(), 1u);
    EXPECT_EQ(z->slots[0].keys[0].attachment, 1);
    ASSERT_EQ(z->events.size(), 1u);
    EXPECT_FLOAT_EQ(z->events[0].time, 0.5f);
    EXPECT_EQ(z->events[0].intValue, 0);
}

TEST(SkeletonCache, ParsesOncePerFilePairAndCachesNoFailure) {
    support::EngineHarness harness;
    SkeletonCache& cache = SkeletonCache::getInstance();
    // The cache is one instance for the whole process, so entries left by earlier tests could hide
    // a read.
    cache.clear();
    std::vector<std::string> reads;
    std::string skeletonText = "{ broken";
    // Captures by reference: changing skeletonText later changes what the next read of arm.json
    // returns, and each request is logged even when it has no text to give.
    auto reader = [&](const std::string& name) -> std::string {
        reads.push_back(name);
        if (name == "arm.json") return skeletonText;
        if (name == "arm.atlas") return skeleton_test::kArmAtlas;
        return "";
    };
    EXPECT_EQ(skeleton::SkeletonNode::createWithFile("arm.json", "arm.atlas", 1.f, reader), nullptr);
    EXPECT_FALSE(cache.contains("arm.json", "arm.atlas"));

    // The same file pair now has good text. Had the failure been remembered, this second attempt
    // would still give null.
    skeletonText = skeleton_test::kArmSkeleton;
    auto* a = skeleton::SkeletonNode::createWithFile("arm.json", "arm.atlas", 1.f, reader);
    ASSERT_TRUE(a);
    // Taken as a baseline instead of a fixed number, so the test does not depend on how many reads
    // one load needs.
    const std::size_t readsAfterFirst = reads.size();
    auto* b = skeleton::SkeletonNode::createWithFile("arm.json", "arm.atlas", 1.f, reader);
    ASSERT_TRUE(b);
    EXPECT_EQ(reads.size(), readsAfterFirst);
    // Compares addresses: both nodes use one parsed object, not equal copies.
    EXPECT_EQ(&a->getData(), &b->getData());
    EXPECT_EQ(skeleton::SkeletonNode::createWithFile("missing.json", "arm.atlas", 1.f, reader), nullptr);
    cache.clear();
}
