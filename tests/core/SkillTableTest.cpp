// The skill table's values, attack phases and event timelines, read from the authored skill document and
// from small documents that pin the reading rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "support/GameHarness.h"

namespace {

using GM::GameManager;

class SkillTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        man = GameManager::sharedManager();
        engine::FileUtils::getInstance()->addSearchPath("res");
    }
    // A skill table of our own in the writable directory (preferred over the shipped one).
    void useTable(const std::string& json) {
        std::filesystem::create_directories(game.writableDir() + "res");
        support::GameHarness::writeEnciphered(game.writableDir() + "res/skill.json", json);
        man->loadConstData(6);
    }
    GameManager* man = nullptr;
    support::GameHarness game;
};

TEST_F(SkillTableTest, AuthoredSkillsCarryPhasesAndTimelines) {
    man->loadConstData(6);
    ASSERT_TRUE(man->getSkillConfigDoc().isMember("skill_0030"));
    EXPECT_EQ(man->getSkillType("skill_0030"), 7);
    EXPECT_EQ(man->chName("skill_0030"), "起手式");

    const auto phases = man->getAtkInfoArray("skill_0003", "atkInfoArray");
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_FLOAT_EQ(phases[0]->range, 240.f);
    EXPECT_FLOAT_EQ(phases[2]->castTime, 0.95f);
    const auto starts = man->getAtkInfoArray("skill_0003", "atkStartInfoArray");
    ASSERT_EQ(starts.size(), 3u);
    // The phases of every attack skill of the first book are in time order and within the skill's run.
    for (const std::string& id : man->getAllSkillNamesWithTypeAndPack(1, "whole_book_0001")) {
        const auto ends = man->getAtkInfoArray(id, "atkInfoArray");
        const auto begins = man->getAtkInfoArray(id, "atkStartInfoArray");
        EXPECT_FALSE(ends.empty()) << id;
        EXPECT_EQ(begins.size(), ends.size()) << id;
        for (std::size_t i = 0; i < ends.size() && i < begins.size(); ++i) {
            EXPECT_LT(begins[i]->castTime, ends[i]->castTime) << id;
            EXPECT_LE(ends[i]->castTime, man->getAttackDuration(id)) << id;
        }
        EXPECT_FALSE(man->getEventInfoArray(id).empty()) << id;
    }
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(1, "whole_book_0001").size(), 5u);

    const auto events = man->getEventInfoArray("skill_0005");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->name, "atkStart");
    EXPECT_TRUE(events[0]->isGrab);
    EXPECT_EQ(events[0]->skillToDoWhenNotHit, "skill_0030");
    EXPECT_EQ(events[0]->atkSkels, (std::vector<std::string>{"rightArm"}));
    EXPECT_TRUE(events[1]->canBeFinalHit);
    EXPECT_EQ(events[1]->soundName, "sound_0012");
    EXPECT_EQ(events[2]->name, "opEnd");
    EXPECT_TRUE(man->getIfSkillIsUnstoppable("skill_0005"));
    EXPECT_EQ(man->getDefense("skill_0001"), "skill_0009");
}

TEST_F(SkillTableTest, EventFieldsFollowTheirReadingRules) {
    useTable(R"({"s": {"eventArrayInfo": [
        {"name": "a", "isGrab": false, "checkRadius": 0, "atkSkels": "leftArm", "canBeFinalHit": 0,
         "isSilentAtk": "", "mustHitForContinue": null, "damage": "12.5", "soundName": "",
         "getHitEffectForCounterSkill": ["e1", "e2"], "defense": null},
        {},
        "not an object"
    ]}})");
    const auto events = man->getEventInfoArray("s");
    ASSERT_EQ(events.size(), 3u);
    const EventInfo& e = *events[0];
    EXPECT_TRUE(e.isGrab);          // false writes as "false": present
    EXPECT_TRUE(e.canBeFinalHit);   // 0 writes as "0": present
    EXPECT_FALSE(e.isSilentAtk);    // the empty text
    EXPECT_FALSE(e.mustHitForContinue);
    EXPECT_FLOAT_EQ(e.checkRadius, 0.f);
    EXPECT_TRUE(e.atkSkels.empty()); // a single text is not a list
    EXPECT_FLOAT_EQ(e.damage, 12.5f);
    EXPECT_FLOAT_EQ(e.defense, 0.f);
    EXPECT_EQ(e.soundName, "");
    EXPECT_EQ(e.getHitEffectForCounterSkill, (std::vector<std::string>{"e1", "e2"}));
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
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(-1, "common"), (std::vector<std::string>{"skill_0001", "skill_0002"}));
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(1, "common"), (std::vector<std::string>{"skill_0001"}));
    EXPECT_EQ(man->getAllSkillNamesWithTypeAndPack(1, "whole_book_0002"), (std::vector<std::string>{"skill_0003"}));
    EXPECT_TRUE(man->getAllSkillNamesWithTypeAndPack(-1, "").empty());

    EXPECT_FALSE(man->getIfSkillIsUnstoppable("skill_0001"));
    EXPECT_FLOAT_EQ(man->getAttackDuration("skill_0001"), 0.75f);
    EXPECT_FLOAT_EQ(man->getMaxAttackRange("skill_0001"), 300.f);
    EXPECT_FLOAT_EQ(man->getMaxAttackRangeY("skill_0001"), 0.f);
    EXPECT_EQ(man->chName("skill_0002"), "skill_0002");
    EXPECT_EQ(man->chName("skill_0003"), "劈");
    EXPECT_EQ(man->getDefense("skill_0003"), "skill_0077");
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
    EXPECT_EQ(man->getSkillConfigDoc().size(), 3u);
    EXPECT_EQ(man->getIntValueForSkill("skill_0001", "type"), 1);
    EXPECT_FLOAT_EQ(man->getFloatValueForSkill("skill_0001", "castTime"), 0.75f);
}

TEST_F(SkillTableTest, PhaseRecordsAreSharedByTheirHolders) {
    man->loadConstData(6);
    auto phases = man->getAtkInfoArray("skill_0001", "atkInfoArray");
    ASSERT_FALSE(phases.empty());
    std::weak_ptr<AtkInfo> watch = phases[0];
    auto copy = phases; // a second holder, as a copied skill record
    phases.clear();
    EXPECT_FALSE(watch.expired());
    copy.clear();
    EXPECT_TRUE(watch.expired());
}

} // namespace
