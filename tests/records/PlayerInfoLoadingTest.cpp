// The profile's staged loading at boot: the steps run at their frames through the real frame loop, the
// skill-book walk (finished even when the configuration outgrows its frames), the battle levels with their
// generated difficulty variants and top floors, and the steps that do nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "PlayerInfoFixture.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"
#include "skeleton/SkeletonCache.h"

namespace {

using records_test::PlayerInfoFixture;

// Stands in for the boot scene: one loading step per frame, frames counted from 1, as the boot runs them for
// the profile (frame 20 makes it, 21-199 walk the books, 200-220 the numbered steps, 221-240 the skeletons).
class BootStandIn : public engine::Layer {
public:
    static BootStandIn* create() {
        auto* layer = new BootStandIn();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Without scheduleUpdate the update below would not be called, frame would stay at 0, and the
    // runTo loop in the first test would not end.
    void onEnter() override {
        engine::Layer::onEnter();
        scheduleUpdate();
    }
    // The count goes up before the branches read it, so the first call sees 1. The pointer p may
    // still be null before frame 20 has made the profile, which is why the later branches test it.
    void update(float) override {
        const int n = ++frame;
        GM::GameManager* man = GM::GameManager::sharedManager();
        PlayerInfo* p = man->getPlayerInfo();
        if (n == 20) {
            // The profile is fetched again from the manager here, because p was read before
            // initPlayerInfo ran.
            man->initPlayerInfo(nullptr);
            man->getPlayerInfo()->initSkillBookConstData();
        } else if (n > 20 && n <= 199) {
            if (p) p->loadSkillBookConstDataStep(n);
        } else if (n >= 200 && n <= 220) {
            // Frame 202 runs step 2 and frame 208 step 8. Frames 200 and 220 pass 0 and 20, which
            // the profile has to ignore.
            if (p) p->loadJsonDatasStep(n - 200);
        } else if (n > 220 && n <= 240) {
            if (p) p->loadAniamtionCache(n - 220);
        }
    }
    int frame = 0;
};

class PlayerInfoLoadingTest : public PlayerInfoFixture {};

// Everything a level holds once read from its entry, one "name=value" line each, so that two levels compare
// field by field. Reward records are named by item and chance (levels read alone build their own records).
std::string describeLevel(BattleLevelInfo& l) {
    // The level is taken by non-const reference because getJsonData, near the end, writes into its
    // mirror. Numbers go through the stream's default six significant digits, so two floats that
    // differ only beyond those come out alike.
    std::ostringstream out;
    auto list = [](const std::vector<std::string>& texts) {
        std::string joined;
        for (const std::string& t : texts)
            joined += t + ",";
        return joined;
    };
    auto records = [](const std::vector<engine::RefPtr<GameItemInfo>>& items) {
        std::ostringstream joined;
        for (const GameItemInfo* r : items)
            joined << (r ? r->id : "null") << "@" << (r ? r->prob : 0.f) << ",";
        return joined.str();
    };
    // An empty indentation makes the writer put a whole value on one line, which keeps the
    // name=value form even for nested objects.
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    auto json = [&](const Json::Value& v) { return Json::writeString(writer, v); };
    // The flags are printed with nothing between them, so a flag is told by its position: a level
    // whose only set flag is isTopLevel gives flags=00100000. A field added to the level has to be
    // added here to be compared.
    out << "id=" << l.id << "\ndiffLevel=" << l.diffLevel << "\ntutorialPackId=" << l.tutorialPackId
        << "\nbook=" << l.mainRoleUseSkillBookId << "/" << l.mainRoleUseSkillBookLevel
        << "\nexpectedMainRoleLevel=" << l.expectedMainRoleLevel
        << "\nrequired=" << l.requireMainRoleSkillBookId << "\nmodes=" << l.spawnEnemyMode << "/"
        << l.displayMode << "/" << l.battleMode << "/" << l.spawnEnemyPos << "\nscene=" << l.sceneId << "/"
        << l.icon << "\nunlock=" << list(l.unlockBattleLevelIdArray) << "\nroles=" << l.needDodgeNum << "/"
        << l.selfRoleNum << "/" << l.enemyRoleNum << "/" << l.enemyRoleLevel << "/"
        << list(l.enemyRoleCandidateArray) << "/" << l.totalFriendSoldierNum << "\nenemies=" << l.maxEnemyNum
        << "/" << l.maxEnemyNumVariance << "/" << l.spawnEnemyInterval << "\nboss=" << l.bossId << "/"
        << l.bossLevel << "/" << l.soldierLevel << "\nname=" << l.name << "/" << l.displayName
        << "\norder=" << l.diffFac << "/" << l.battleOrder << "\nflags=" << l.isSpecial << l.isTrial
        << l.isTopLevel << l.isLoopLevel << l.isInfiniteLevel << l.disableMainRoleAttack << l.winIfTimeOver
        << l.hasConstData << "\nthrows=" << l.mainRoleThrowingWeaponNum << "/"
        << l.totalSoldierWithThrowingWeaponNum << "\ntime=" << l.timeLimit
        << "\nsoldiers=" << l.totalSoldierNum << "/" << l.spawnMultiSoldierTimes
        << "\npools=" << list(l.soldierIdPool) << "/" << list(l.eliteSoldierIdPool)
        << "\npower=" << l.battlePower << "/" << l.scaledBattlePower << "\nfirstWin=" << l.firstWinMaxDropNum
        << ":" << records(l.firstWinRewardItemArray) << "\nnormalWin=" << l.normalWinMaxDropNum << ":"
        << records(l.normalWinRewardItemArray) << "\nrewardKeys=" << l.unlockReward << "/"
        << l.fixedItemRewardHint << "/" << l.itemRewardHint;
    for (const char* key : {"soldierConfigJson", "chestRewardConfigJson", "timeLimitFinishLevelId"})
        out << "\n" << key << "=" << l.hasConfigValue(key) << json(l.configValue(key));
    // The mirror has to be printed before getJsonData runs; afterwards the entry as read could no
    // longer be told from the keys added for saving.
    out << "\nmirror=" << json(l.mirror());
    l.getJsonData(); // the save form's keys go into the mirror
    out << "\nsavedMirror=" << json(l.mirror());
    return out.str();
}

TEST_F(PlayerInfoLoadingTest, TheStepsRunInOrderAtTheirBootFrames) {
    auto* scene = engine::Scene::create();
    auto* boot = BootStandIn::create();
    scene->addChild(boot);
    game.runScene(scene);

    // Steps the real loop until the layer has counted up to the given frame, that frame's loading
    // step included. A target already passed steps nothing, so the targets must rise.
    auto runTo = [&](int frame) {
        while (boot->frame < frame)
            game.step();
    };
    runTo(20);
    PlayerInfo* p = man->getPlayerInfo();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->wholeSkillBookIdArray.size(), 10u);
    EXPECT_TRUE(p->skillBookConstInfoMap.empty());
    runTo(21);
    EXPECT_EQ(p->skillBookConstInfoMap.size(), 1u) << "one configuration entry per frame";
    runTo(201);
    EXPECT_TRUE(p->totalGameItemInfoMap.empty());
    runTo(202);
    EXPECT_FALSE(p->totalGameItemInfoMap.empty());
    EXPECT_TRUE(p->battleLevelInfoMap.empty());
    runTo(203);
    EXPECT_FALSE(p->battleLevelInfoMap.empty());
    EXPECT_EQ(p->getDataPlayer(), nullptr);
    runTo(204);
    EXPECT_TRUE(p->isNewUser);
    runTo(205);
    EXPECT_NE(p->getDataPlayer(), nullptr);
    EXPECT_NE(p->usingSkillBook, nullptr);
    runTo(206);
    // Skin 2 arrives with step 7, so it is checked on both sides of that frame. The save file must
    // still be missing then, since step 8 writes it.
    EXPECT_FALSE(p->hasOwnedTheSkin("2"));
    runTo(207);
    EXPECT_TRUE(p->hasOwnedTheSkin("2"));
    EXPECT_NE(p->getOneOwnedGameItemInfoWithId("item_color_0001"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    runTo(208);
    EXPECT_TRUE(std::filesystem::exists(savePath())) << "the new user's first save";

    // The skeleton cache is a single shared instance that earlier tests may already have filled,
    // so the count is only required not to shrink.
    const std::size_t cachedBefore = skeleton::SkeletonCache::getInstance().size();
    runTo(240);
    EXPECT_GE(skeleton::SkeletonCache::getInstance().size(), cachedBefore);
    runTo(250);
}

TEST_F(PlayerInfoLoadingTest, AnExistingSaveIsRestoredAndNotSavedAgainAtStep8) {
    bootProfile();
    const auto written = std::filesystem::last_write_time(savePath());
    // The file's time is set back an hour because two saves in quick succession could carry the
    // same time stamp, and a second write would go unseen. The time is then read back, as the file
    // system may round what it was given.
    std::filesystem::last_write_time(savePath(), written - std::chrono::hours(1));
    const auto aged = std::filesystem::last_write_time(savePath());

    PlayerInfo* p = bootProfile();
    EXPECT_FALSE(p->isNewUser);
    EXPECT_EQ(std::filesystem::last_write_time(savePath()), aged);
}

TEST_F(PlayerInfoLoadingTest, ABookConfigurationLargerThanItsFramesIsCachedWhole) {
    std::string doc = "{";
    // Frames 21 to 199 are 179 steps, and at one entry a step that is 21 too few for 200 books.
    // The three-digit numbers make text order equal number order, so book_200 sorts last and would
    // be among the missing if the walk just stopped.
    for (int i = 1; i <= 200; ++i) {
        char entry[96];
        std::snprintf(entry, sizeof entry,
                      "%s\"book_%03d\": {\"id\": \"book_%03d\", \"skillSetTotalNum\": 0}", i > 1 ? ", " : "",
                      i, i);
        doc += entry;
    }
    doc += "}";
    useDocument(records_test::kSkillBookDoc, doc);
    PlayerInfo* p = bootProfile();
    EXPECT_NE(p->getOneSkillBookConstInfoWithConstId("book_200"), nullptr);
    EXPECT_EQ(p->skillBookConstInfoMap.size(), 200u);
}

TEST_F(PlayerInfoLoadingTest, DifficultyVariantsAreGeneratedUnlessConfigured) {
    useDocument(5, R"({
      "towerLevel_003_0020": {"id": "towerLevel_003_0020", "diffLevel": 1, "battleOrder": 20,
                              "tutorialPackId": "tutorialPack1"},
      "towerLevel_003_0007": {"id": "towerLevel_003_0007", "diffLevel": 1, "battleOrder": 7},
      "towerLevel_003_0007_2": {"id": "towerLevel_003_0007_2", "diffLevel": 2, "battleOrder": 7, "name": "own"},
      "short": {"id": "short", "diffLevel": 0}
    })");
    // The top-floor map is static and outlives the profile, so floors recorded by an earlier test
    // are cleared before this boot. Of floors 20 and 7 the higher one stays.
    PlayerInfo::towerTopFloorMap.clear();
    PlayerInfo* p = bootProfile();
    EXPECT_EQ(PlayerInfo::towerTopFloorMap[3], 20);

    BattleLevelInfo* v2 = p->getOneBattleLevelInfoWithId("towerLevel_003_0020_2");
    BattleLevelInfo* v3 = p->getOneBattleLevelInfoWithId("towerLevel_003_0020_3");
    ASSERT_NE(v2, nullptr);
    ASSERT_NE(v3, nullptr);
    EXPECT_EQ(v2->diffLevel, 2);
    EXPECT_EQ(v3->diffLevel, 3);
    EXPECT_TRUE(v2->tutorialPackId.empty());
    EXPECT_EQ(p->getOneBattleLevelInfoWithId("towerLevel_003_0020")->tutorialPackId, "tutorialPack1");
    // The power is linear: base plus delta times 20, which is both the battleOrder and the floor
    // number in this id. The check for a positive value keeps two zeros from passing as a match.
    EXPECT_FLOAT_EQ(v3->battlePower, p->getBattlePowerBase(3) + p->getBattlePowerDelta(3) * 20.f);
    EXPECT_GT(v3->battlePower, 0.f);

    EXPECT_EQ(p->getOneBattleLevelInfoWithId("towerLevel_003_0007_2")->name, "own");
    EXPECT_NE(p->getOneBattleLevelInfoWithId("towerLevel_003_0007_3"), nullptr);
    EXPECT_EQ(p->getOneBattleLevelInfoWithId("short_2"), nullptr);
    // Four entries plus three generated levels: two for 0020, one for 0007, none for short.
    EXPECT_EQ(p->battleLevelInfoMap.size(), 7u);
}

TEST_F(PlayerInfoLoadingTest, GeneratedVariantsKeepTheWholeEntryAndTheBaseRewards) {
    useDocument(5, R"({
      "lv_r": {"id": "lv_r", "diffLevel": 1, "battleOrder": 3,
               "firstWinItemRewardConfigJson": {"maxDropNum": 2,
                   "itemList": [{"itemId": "item_dao_0005", "prob": 25}, {"itemId": "item_gold_0001", "prob": 50}]},
               "normalWinItemRewardConfigJson": {"maxDropNum": 1, "itemList": [{"itemId": "item_dao_0003", "prob": 10}]},
               "soldierConfigJson": [{"number": 2, "roleId": "role_soldier_random"}]}
    })");
    PlayerInfo* p = bootProfile();
    const BattleLevelInfo* base = p->getOneBattleLevelInfoWithId("lv_r");
    ASSERT_NE(base, nullptr);
    auto ids = [](const std::vector<engine::RefPtr<GameItemInfo>>& records) {
        std::vector<std::pair<std::string, float>> out;
        for (const GameItemInfo* r : records)
            out.emplace_back(r->id, r->prob);
        return out;
    };
    for (int j : {2, 3}) {
        const BattleLevelInfo* v = p->getOneBattleLevelInfoWithId("lv_r_" + std::to_string(j));
        ASSERT_NE(v, nullptr) << j;
        Json::Value expected = base->mirror();
        expected["diffLevel"] = j;
        expected["id"] = "lv_r_" + std::to_string(j);
        EXPECT_EQ(v->mirror(), expected) << "the mirror is the whole entry, reward tables included";
        EXPECT_EQ(ids(v->firstWinRewardItemArray), (std::vector<std::pair<std::string, float>>{
                                                       {"item_dao_0005", 25.f}, {"item_gold_0001", 50.f}}));
        EXPECT_EQ(ids(v->normalWinRewardItemArray), ids(base->normalWinRewardItemArray));
        EXPECT_EQ(v->firstWinMaxDropNum, 2);
        EXPECT_EQ(v->normalWinMaxDropNum, 1);
    }
    // Each level holds its own reference to its records: a level destroyed leaves the others' intact.
    p->battleLevelInfoMap.erase("lv_r_2");
    EXPECT_EQ(ids(p->getOneBattleLevelInfoWithId("lv_r_3")->firstWinRewardItemArray),
              ids(base->firstWinRewardItemArray));
    EXPECT_EQ(base->firstWinRewardItemArray.size(), 2u);
}

TEST_F(PlayerInfoLoadingTest, EveryShippedLevelAndVariantHoldsWhatReadingItsEntryAloneGives) {
    man->initPlayerInfo(nullptr);
    PlayerInfo* p = man->getPlayerInfo();
    p->initSkillBookConstData();
    p->loadJsonDatasStep(2);
    p->loadJsonDatasStep(3);
    // The table is held by value because the document is replaced further down and the old entries
    // are still needed for the last comparison.
    const Json::Value table = man->getBattleLevelConstData();
    ASSERT_GT(table.size(), 50u);

    // The reading a level built alone gets: a variant is its base's entry with its own "id" and "diffLevel",
    // read as a whole, without its tutorial.
    auto expectReadAlone = [&](const std::string& id, const Json::Value& entry, bool variant) {
        BattleLevelInfo* built = p->getOneBattleLevelInfoWithId(id);
        ASSERT_NE(built, nullptr) << id;
        BattleLevelInfo alone;
        alone.updateWithConstJsonData(entry);
        if (variant) {
            // A variant drops its tutorial after the entry has been read and then has its roles
            // set up again, so the lone copy repeats both in that order. Leaving out the first
            // would show as a tutorialPackId difference for a base that names one.
            alone.tutorialPackId.clear();
            alone.initBattleRolesConfigData();
        }
        EXPECT_EQ(describeLevel(*built), describeLevel(alone)) << id;
    };
    std::size_t variants = 0;
    for (const std::string& name : table.getMemberNames()) {
        const Json::Value& entry = table[name];
        const std::string id = entry["id"].asString();
        expectReadAlone(id, entry, false);
        if (entry["diffLevel"].asInt() != 1) continue;
        for (int j : {2, 3}) {
            Json::Value variantEntry = entry;
            variantEntry["diffLevel"] = j;
            variantEntry["id"] = id + "_" + std::to_string(j);
            expectReadAlone(id + "_" + std::to_string(j), variantEntry, true);
            ++variants;
        }
    }
    EXPECT_GT(variants, 100u);
    // The sum holds as long as no variant id is also an entry of the table, since the map keeps
    // one level per id. The small document above with its own 0007_2 would count 4 entries and 4
    // variants but hold 7 levels.
    EXPECT_EQ(p->battleLevelInfoMap.size(), table.size() + variants);

    // The levels share their entries with the document they were read from: loading another document leaves
    // them reading the one they were built from.
    useDocument(5, R"({"towerLevel_001_0005": {"id": "towerLevel_001_0005", "diffLevel": 1}})");
    EXPECT_FALSE(man->getBattleLevelConstData().isMember("towerLevel_001_0001"));
    // The new entry has no soldierConfigJson, so a level that looked into the current document
    // would no longer return the old value. The third variant is checked too, as it takes its
    // entry from the base.
    for (const char* id : {"towerLevel_001_0005", "towerLevel_001_0005_3"})
        EXPECT_EQ(p->getOneBattleLevelInfoWithId(id)->configValue("soldierConfigJson"),
                  table["towerLevel_001_0005"]["soldierConfigJson"])
            << id;
}

TEST_F(PlayerInfoLoadingTest, StepsOutsideTwoToNineAndBadIndexesDoNothing) {
    man->initPlayerInfo(nullptr);
    PlayerInfo* p = man->getPlayerInfo();
    p->initSkillBookConstData();
    // The numbers 0, 1, 10 and 20 are ones the boot really passes, at frames 200, 201, 210 and
    // 220, so they must be ignored quietly.
    for (int step : {-1, 0, 1, 10, 20, 21})
        p->loadJsonDatasStep(step);
    EXPECT_TRUE(p->totalGameItemInfoMap.empty());
    EXPECT_TRUE(p->battleLevelInfoMap.empty());
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    // With the ten books seen at boot, indexes run from 0 to 9, and -1, 10 and 20 lie outside. The
    // skeleton calls have no check of their own; the test passes if they return.
    for (int index : {-1, 10, 20, 0})
        p->loadAniamtionCache(index); // 0: not cached yet, nothing to build
    p->addSpineAnimCacheWithSkillBookId("no_such_book");
}

TEST_F(PlayerInfoLoadingTest, ASavedTutorialEntrySetsManualControl) {
    writeSave(R"({"curTutorialId": "tutorial_0003"})");
    // The control mode is a global, so it is set to automatic first; otherwise a manual mode left
    // by another test would make the last check pass by itself.
    GM::AtkMode = GM::HandleModeAuto;
    PlayerInfo* p = bootProfile();
    EXPECT_EQ(p->curTutorialId, "tutorial_0003");
    EXPECT_EQ(p->curTutorialIndex, 0);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);
}

} // namespace
