// The skill table's values, attack phases and event timelines, read from the authored skill document and
// from small documents that pin the reading rules.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "support/GameHarness.h"

namespace {

using GM::GameManager;

// Checks how GameManager reads skills: it loads a skill table, asks for typed values, phase
// records or event records by skill id, and compares the answers with the JSON they came from. A
// table has to be loaded before the first question, either the shipped one through
// loadConstData(6) or a small one through useTable. The first test walks the whole shipped table
// against its raw document. The others use small tables to pin what missing, null and oddly typed
// fields read as, and who keeps a phase record alive.
class SkillTableTest : public ::testing::Test {
protected:
    // Only the manager and the search path are set up here. No table is loaded, so each test loads
    // its own before it reads.
    void SetUp() override {
        man = GameManager::sharedManager();
        engine::FileUtils::getInstance()->addSearchPath("res");
    }
    // A skill table of our own in the writable directory (preferred over the shipped one).
    void useTable(const std::string& json) {
        // The folder has to exist before the file is written, and the file has to be in place
        // before loadConstData reads it.
        std::filesystem::create_directories(game.writableDir() + "res");
        support::GameHarness::writeEnciphered(game.writableDir() + "res/skill.json", json);
        man->loadConstData(6);
    }
    // Not owned: this is the shared manager, fetched in SetUp, by which time the harness member
    // below has been constructed.
    GameManager* man = nullptr;
    support::GameHarness game;
};

// Every skill of the shipped table: its phases and its timeline carry the document's values, entry by entry.
TEST_F(SkillTableTest, AuthoredSkillsCarryPhasesAndTimelines) {
    man->loadConstData(6);
    const Json::Value& table = man->getSkillConfigDoc();
    // Stops the test if the load gave no usable table, before the comparisons below start.
    ASSERT_TRUE(table.isMember("skill_0030"));
    EXPECT_EQ(man->getSkillType("skill_0030"), table["skill_0030"]["type"].asInt());

    // A null value, which is also what a missing key gives on a const Json::Value, is expected as
    // 0. asFloat throws on a text, so this helper suits only fields stored as numbers.
    auto near = [](float got, const Json::Value& v) {
        return std::abs(got - (v.isNull() ? 0.f : v.asFloat())) < 1e-6f;
    };
    // These counts keep the test from passing on a nearly empty table, where the loops would
    // compare next to nothing.
    std::size_t withPhases = 0, withEvents = 0, attacks = 0;
    for (const std::string& id : table.getMemberNames()) {
        const Json::Value& entry = table[id];
        for (const char* key : {"atkInfoArray", "atkStartInfoArray"}) {
            const auto phases = man->getAtkInfoArray(id, key);
            const Json::Value& raw = entry[key];
            // The sizes must agree before raw is indexed by the reader's count, hence ASSERT. A
            // key that is missing or holds something other than a list is expected to give no
            // phases.
            ASSERT_EQ(phases.size(), raw.isArray() ? raw.size() : 0u) << id << " " << key;
            for (Json::ArrayIndex i = 0; i < phases.size(); ++i) {
                EXPECT_TRUE(near(phases[i]->range, raw[i]["range"])) << id;
                EXPECT_TRUE(near(phases[i]->rangeY, raw[i]["rangeY"])) << id;
                EXPECT_TRUE(near(phases[i]->castTime, raw[i]["castTime"])) << id;
                EXPECT_TRUE(near(phases[i]->bodyMoveDist, raw[i]["bodyMoveDist"])) << id;
                EXPECT_TRUE(near(phases[i]->bodyMoveDistY, raw[i]["bodyMoveDistY"])) << id;
                // A phase lies within the skill's run.
                EXPECT_LE(phases[i]->castTime, man->getAttackDuration(id) + 1e-6f) << id;
            }
            // Counts lists, not skills: a skill with both atkInfoArray and atkStartInfoArray adds
            // two.
            if (!phases.empty()) ++withPhases;
        }
        const auto events = man->getEventInfoArray(id);
        const Json::Value& raw = entry["eventArrayInfo"];
        ASSERT_EQ(events.size(), raw.isArray() ? raw.size() : 0u) << id;
        for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->name, raw[i].get("name", "").asString()) << id;
            EXPECT_TRUE(near(events[i]->damage, raw[i]["damage"])) << id;
            // Presence decides, not the value: "isGrab": false is expected to read as true, and
            // only a missing or null member as false.
            EXPECT_EQ(events[i]->isGrab, raw[i].isMember("isGrab") && !raw[i]["isGrab"].isNull()) << id;
            EXPECT_EQ(events[i]->canBeFinalHit, raw[i].isMember("canBeFinalHit")) << id;
            // -1 stands for a missing radius, which keeps it apart from an authored radius of 0.
            EXPECT_EQ(events[i]->checkRadius,
                      raw[i].isMember("checkRadius") ? raw[i]["checkRadius"].asFloat() : -1.f)
                << id;
            EXPECT_EQ(events[i]->atkSkels.size(),
                      raw[i]["atkSkels"].isArray() ? raw[i]["atkSkels"].size() : 0u)
                << id;
        }
        if (!events.empty()) ++withEvents;
        if (man->getSkillType(id) == 1) ++attacks;
    }
    // At least a first book's worth of attack skills with phases and timelines.
    EXPECT_GE(attacks, 5u);
    EXPECT_GE(withPhases, 5u);
    EXPECT_GE(withEvents, 5u);
}

TEST_F(SkillTableTest, EventFieldsFollowTheirReadingRules) {
    // The flags follow the member's text form: false gives "false" and 0 gives "0", both non-empty
    // and so on, while "" and null give an empty text and so off.
    useTable(R"({"s": {"eventArrayInfo": [
        {"name": "a", "isGrab": false, "checkRadius": 0, "atkSkels": "leftArm", "canBeFinalHit": 0,
         "isSilentAtk": "", "mustHitForContinue": null, "damage": "12.5", "soundName": "",
         "getHitEffectForCounterSkill": ["e1", "e2"], "defense": null},
        {},
        "not an object"
    ]}})");
    const auto events = man->getEventInfoArray("s");
    // Entries that are empty or not objects still produce a record, so a record's index matches
    // its place in the document.
    ASSERT_EQ(events.size(), 3u);
    const EventInfo& e = *events[0];
    EXPECT_TRUE(e.isGrab);        // false writes as "false": present
    EXPECT_TRUE(e.canBeFinalHit); // 0 writes as "0": present
    EXPECT_FALSE(e.isSilentAtk);  // the empty text
    EXPECT_FALSE(e.mustHitForContinue);
    EXPECT_FLOAT_EQ(e.checkRadius, 0.f);
    EXPECT_TRUE(e.atkSkels.empty()); // a single text is not a list
    // A number written as text is converted, while the null defense below falls back to 0.
    EXPECT_FLOAT_EQ(e.damage, 12.5f);
    EXPECT_FLOAT_EQ(e.defense, 0.f);
    EXPECT_EQ(e.soundName, "");
    EXPECT_EQ(e.getHitEffectForCounterSkill, (std::vector<std::string>{"e1", "e2"}));
    // An empty object and a bare text end up with the same defaults.
    for (const auto& empty : {events[1], events[2]}) {
        EXPECT_FLOAT_EQ(empty->checkRadius, -1.f);
        EXPECT_FALSE(empty->isGrab);
        EXPECT_EQ(empty->name, "");
    }
}

TEST_F(SkillTableTest, ValuesOfMissingSkillsAndKeysAreNeutral) {
    useTable(R"({
        "skill_0001": {"type": 1, "skillPack": "", "unstoppable": 2, "castTime": "0.75", "range": 300,
                       "atkInfoArray": [{"range": 10, "castTime": 0.2}], "eventArrayInfo": {"name": "x"}},
        "skill_0002": {"type": 3},
        "skill_0003": {"type": 1, "skillPack": "whole_book_0002", "chName": "劈", "specialDefence": "skill_0077"}
    })");
    // Type -1 matches every type. An empty skillPack (skill_0001) and a missing one (skill_0002)
    // both count as "common"; skill_0003 names its own pack and stays out.
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(-1, "common"),
              (std::vector<std::string>{"skill_0001", "skill_0002"}));
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(1, "common"), (std::vector<std::string>{"skill_0001"}));
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(1, "whole_book_0002"),
              (std::vector<std::string>{"skill_0003"}));
    // Asking for the empty pack finds nothing, although skill_0001 stores an empty text, because
    // that skill is listed under "common".
    EXPECT_TRUE(man->getAllSkillNamesWithTypeAndPack(-1, "").empty());

    // The stored value is 2, so a non-zero number alone does not make a skill unstoppable.
    EXPECT_FALSE(man->getIfSkillIsUnstoppable("skill_0001"));
    EXPECT_FLOAT_EQ(man->getAttackDuration("skill_0001"), 0.75f);
    EXPECT_FLOAT_EQ(man->getMaxAttackRange("skill_0001"), 300.f);
    EXPECT_FLOAT_EQ(man->getMaxAttackRangeY("skill_0001"), 0.f);
    // Without a chName the skill's id serves as its name.
    EXPECT_EQ(man->chName("skill_0002"), "skill_0002");
    EXPECT_EQ(man->chName("skill_0003"), "劈");
    EXPECT_EQ(man->getDefense("skill_0003"), "skill_0077");
    // An unknown skill gets the default defence skill_0009 rather than an empty text.
    EXPECT_EQ(man->getDefense("skill_9999"), "skill_0009");

    const auto phases = man->getAtkInfoArray("skill_0001", "atkInfoArray");
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_FLOAT_EQ(phases[0]->rangeY, 0.f);
    EXPECT_FLOAT_EQ(phases[0]->castTime, 0.2f);
    EXPECT_TRUE(man->getAtkInfoArray("skill_0001", "atkStartInfoArray").empty());
    EXPECT_TRUE(man->getEventInfoArray("skill_0001").empty()); // an object, not a list

    // An unknown id reads as an empty entry and adds nothing to the table.
    EXPECT_EQ(man->getSkillType("skill_9999"), 0);
    EXPECT_EQ(man->getStringValueForSkill("skill_9999", "chName"), "");
    EXPECT_FALSE(man->getBoolValueForSkill("skill_9999", "x"));
    EXPECT_TRUE(man->getOneSkillInfo("skill_9999").isNull());
    EXPECT_TRUE(man->getAtkInfoArray("skill_9999", "atkInfoArray").empty());
    // Has to come after the skill_9999 queries: a non-const Json::Value lookup inserts the missing
    // key, which would make the size 4 instead of 3.
    EXPECT_EQ(man->getSkillConfigDoc().size(), 3u);
    EXPECT_EQ(man->getIntValueForSkill("skill_0001", "type"), 1);
    EXPECT_FLOAT_EQ(man->getFloatValueForSkill("skill_0001", "castTime"), 0.75f);
}

TEST_F(SkillTableTest, PhaseRecordsAreSharedByTheirHolders) {
    useTable(R"({"s": {"atkInfoArray": [{"range": 10}]}})");
    auto phases = man->getAtkInfoArray("s", "atkInfoArray");
    ASSERT_FALSE(phases.empty());
    // The weak pointer watches the record without keeping it alive.
    std::weak_ptr<AtkInfo> watch = phases[0];
    auto copy = phases; // a second holder, as a copied skill record
    phases.clear();
    EXPECT_FALSE(watch.expired());
    copy.clear();
    // Expiry after the last local holder is gone also shows that the manager keeps no reference of
    // its own to the records it hands out.
    EXPECT_TRUE(watch.expired());
}

} // namespace
