// The saved-record base and its simplest records: the skin, the feature and level unlock states and the
// tutorial entry.
#include <gtest/gtest.h>
#include <json/json.h>

#include <type_traits>

#include "records/GameFeatureInfo.h"
#include "records/InfoWithJsonData.h"
#include "records/LevelInfo.h"
#include "records/SkinInfo.h"
#include "records/TutorialInfo.h"
#include "support/GameHarness.h"

namespace {

// Deleting a record through the base would skip the record's own destructor; the base forbids it.
static_assert(!std::is_destructible_v<InfoWithJsonData>);
static_assert(std::is_destructible_v<SkinInfo>);

// The reader's result and error text are not looked at, so the literals passed in must be valid
// JSON.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

class SmallRecordsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own harness,
    // which outlives the records declared in the test body.
    support::GameHarness game;
};

TEST_F(SmallRecordsTest, SkinFromPartNumbersWritesTextsAndABlackStartColour) {
    SkinInfo skin(11, 8, 13);
    Json::Value json = skin.getJsonData();
    EXPECT_EQ(json["body"], "11");
    EXPECT_EQ(json["leg"], "8");
    EXPECT_EQ(json["arm"], "13");
    for (const char* key : {"startColorX", "startColorY", "startColorZ"}) {
        // isDouble holds for numbers and not for text, which sets the colour components apart from
        // the part numbers above, saved as strings.
        EXPECT_TRUE(json[key].isDouble()) << key;
        EXPECT_EQ(json[key].asDouble(), 0.0) << key;
    }
    // Three part texts and three colour components. Reading a missing key through json[key] would
    // insert it, but all six were compared above, so this count catches extra keys.
    EXPECT_EQ(json.size(), 6u);
    EXPECT_TRUE(skin.jsonData.isNull()); // the save form leaves the mirror alone
    // The number becomes text with its sign; a negative part is not clamped.
    EXPECT_EQ(SkinInfo(-3, 0, 7).body, "-3");

    const SkinInfo fresh;
    EXPECT_EQ(fresh.body, "2");
    EXPECT_EQ(fresh.leg, "2");
    EXPECT_EQ(fresh.arm, "2");
}

TEST_F(SmallRecordsTest, SkinSetIdIsTheBodyOrElseTheLeg) {
    SkinInfo skin;
    skin.body = "";
    skin.leg = "9";
    EXPECT_EQ(skin.getCurSkinSetId(), "9");
    // The leg is still "9" here, so a body that is not empty wins over it.
    skin.body = "4";
    EXPECT_EQ(skin.getCurSkinSetId(), "4");
}

TEST_F(SmallRecordsTest, SkinReadsOnlyTheKeysPresentAndRoundTripsItsColourExactly) {
    SkinInfo skin;
    // 0.1f, 0.7f and a third have no exact binary form, so a loss of precision on the way to text
    // and back would show in the comparisons below.
    skin.startColor = {0.1f, 0.7f, 1.f / 3.f};
    Json::Value onlyBody = parse(R"({"body": 12})");
    skin.updateWithJsonData(onlyBody);
    EXPECT_EQ(skin.body, "12"); // a number is kept as its text
    EXPECT_EQ(skin.leg, "2");
    EXPECT_EQ(skin.arm, "2");
    EXPECT_EQ(skin.startColor, (SkinInfo::Color3{0.1f, 0.7f, 1.f / 3.f}));

    SkinInfo copy;
    Json::Value saved = skin.getJsonData();
    // Through the text form as well, as the file store keeps it.
    Json::Value reread = parse(Json::writeString(Json::StreamWriterBuilder(), saved));
    copy.updateWithJsonData(reread);
    EXPECT_EQ(copy.body, "12");
    // Compared exactly, not within a tolerance: a float fits in a double unchanged, and the
    // writer's default 17 digits are enough to restore that double.
    EXPECT_EQ(copy.startColor, skin.startColor);

    Json::Value empty(Json::objectValue);
    // An object without keys changes nothing: the body stays "12" and does not fall back to the
    // default "2".
    copy.updateWithJsonData(empty);
    EXPECT_EQ(copy.body, "12");
}

TEST_F(SmallRecordsTest, UpdateWithSkinCopiesLookButNotTheMirror) {
    SkinInfo from(5, 6, 7);
    from.startColor = {1.f, 0.5f, 0.25f};
    // The mirror and the flag get values that differ from a new skin's, so the checks below can
    // tell whether they were carried over.
    from.jsonData["marker"] = 1;
    from.hasConstData = true;
    SkinInfo to;
    to.updateWithSkinInfo(from);
    EXPECT_EQ(to.body, "5");
    EXPECT_EQ(to.arm, "7");
    EXPECT_EQ(to.startColor, from.startColor);
    EXPECT_TRUE(to.jsonData.isNull());
    EXPECT_FALSE(to.hasConstData);

    SkinInfo assigned;
    assigned = from; // a full copy takes the mirror and the flag too
    EXPECT_EQ(assigned.jsonData["marker"], 1);
    EXPECT_TRUE(assigned.hasConstData);
}

TEST_F(SmallRecordsTest, FeatureStateReadsAllFourAndSavesThroughItsMirror) {
    GameFeatureInfo feature;
    Json::Value json =
        parse(R"({"id": "bounceOnWall", "isUnlocked": true, "hasShownTutorial": true, "amountValue": 3})");
    feature.updateWithJsonData(json);
    EXPECT_EQ(feature.id, "bounceOnWall");
    EXPECT_TRUE(feature.isUnlocked);
    EXPECT_TRUE(feature.hasShownTutorial);
    EXPECT_EQ(feature.amountValue, 3);

    Json::Value saved = feature.getJsonData();
    EXPECT_EQ(saved["isUnlocked"], true);
    EXPECT_EQ(saved["hasShownTutorial"], true);
    EXPECT_EQ(saved["amountValue"], 3);
    EXPECT_FALSE(saved.isMember("id")); // only what the mirror holds travels

    // The update set feature.id but put no id into the mirror; once the key is written there, the
    // next save carries it.
    feature.jsonData["id"] = "bounceOnWall";
    EXPECT_EQ(feature.getJsonData()["id"], "bounceOnWall");

    // The amount arrives as text and is read as the number 7. The absent isUnlocked keeps its
    // earlier true.
    Json::Value partial = parse(R"({"amountValue": "7"})");
    feature.updateWithJsonData(partial);
    EXPECT_EQ(feature.amountValue, 7);
    EXPECT_TRUE(feature.isUnlocked);
}

TEST_F(SmallRecordsTest, LevelStateReadsPlainlyAndDefaultsWhenAbsent) {
    LevelInfo level;
    Json::Value json = parse(R"({"unLocked": true, "constId": "towerLevel_001_0001"})");
    level.updateWithJsonData(json);
    EXPECT_TRUE(level.unLocked);
    EXPECT_EQ(level.constId, "towerLevel_001_0001");
    const Json::Value saved = level.getJsonData();
    EXPECT_EQ(saved, json);
    // Here the mirror ends up equal to the whole input, constId included, unlike the feature's
    // mirror, which lacked the id.
    EXPECT_EQ(level.jsonData, json);

    Json::Value empty(Json::objectValue);
    // Absent keys reset a level: true turns to false and the id to an empty text. The skin and the
    // feature keep their old values in the same case.
    level.updateWithJsonData(empty);
    EXPECT_FALSE(level.unLocked);
    EXPECT_EQ(level.constId, "");
}

TEST_F(SmallRecordsTest, TutorialEntryHoldsItsIdsAndAnEmptyTextList) {
    // The entry's own id comes first and the pack's second; both are strings, so the compiler
    // would not notice a swap.
    const TutorialInfo tutorial("tutorial_0001", "tutorialPack5");
    EXPECT_EQ(tutorial.id, "tutorial_0001");
    EXPECT_EQ(tutorial.packId, "tutorialPack5");
    EXPECT_TRUE(tutorial.textArray.empty());
}

} // namespace
