// The configuration documents the boot loads by type number, from the enciphered content build.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using GM::GameManager;

// Checks that the readable config sources, the type numbers and the manager's loaded tables agree.
// Loading a type number fills a table in the shared manager, and the lookups then read from it;
// before that, the table is null. The fixture adds the search paths ahead of each test but loads
// nothing, so a test must load what it looks up. It also caches the manager pointer, which goes
// stale when the manager is destroyed.
class ConfigDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        man = GameManager::sharedManager();
        engine::FileUtils::getInstance()->addSearchPath("res");
        engine::FileUtils::getInstance()->addSearchPath("res/towerGameScene");
    }
    GameManager* man = nullptr;
    support::GameHarness game;
};

TEST_F(ConfigDocumentsTest, EverySourceDocumentIsEncipheredAndLoadsByItsTypeNumber) {
    // The readable sources of the content build and the type number that loads each.
    std::set<std::string> sources;
    // The names come from the source directory itself, so a newly added JSON document is checked
    // without editing this test.
    for (const auto& entry : fs::directory_iterator(QUORLIND_SOURCE_DIR "/res/config"))
        if (entry.path().extension() == ".json") sources.insert(entry.path().filename().string());
    // With no sources found, the loop over them would pass without checking anything.
    ASSERT_FALSE(sources.empty());

    std::set<std::string> loadedByType;
    // Wider than the 0 to 18 the boot uses, so a document mapped just outside that range is
    // noticed as well.
    for (int type = -2; type <= 30; ++type) {
        const std::string file = GameManager::constDataFileName(type);
        if (file.empty()) continue;
        // The prefix is four characters long: "res/skill.json" becomes "skill.json", the bare form
        // held in the source set.
        loadedByType.insert(file.substr(4)); // without "res/"
    }
    for (const std::string& name : sources) {
        Json::Value doc;
        EXPECT_TRUE(man->loadJsonDataFromFile("res/" + name, &doc)) << name;
        EXPECT_TRUE(doc.isObject()) << name;
        EXPECT_FALSE(doc.empty()) << name;
        // The build output is enciphered, never the readable source.
        const std::string built = game.resourceRoot() + "/res/" + name;
        // A readable JSON object must contain an opening brace, so finding none shows that the
        // plain source was not copied into the build.
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(built).find('{'), std::string::npos)
            << name;
    }
    // The eight boot documents all have sources; skillTrainingData is loaded by the profile, not by type.
    for (const std::string& name : loadedByType)
        EXPECT_EQ(sources.count(name), 1u) << name;
    EXPECT_EQ(loadedByType.size(), 8u);
    EXPECT_EQ(sources.count("skillTrainingData.json"), 1u);
}

TEST_F(ConfigDocumentsTest, BootLoadsEachTypeAndOtherNumbersNothing) {
    // The boot asks for 0 .. 18, one a frame.
    for (int type = 0; type <= 18; ++type)
        man->loadConstData(type);
    // The lookups below touch different tables, so a type number that stopped loading its document
    // shows up as a null or missing entry.
    EXPECT_FALSE(man->getLevelInfo("level_0001").isNull());
    EXPECT_FALSE(man->getConstRoleInfo("role_main_0001").isNull());
    EXPECT_TRUE(man->checkIfThereIsSkillBookConstInfo("whole_book_0001"));
    EXPECT_FALSE(man->getGameItemConstInfo("item_staff_0005").isNull());
    EXPECT_FALSE(man->getOneBattleLevelInfo("towerLevel_002_0001").isNull());
    EXPECT_TRUE(man->getSkillConfigDoc().isMember("skill_0030"));
    EXPECT_TRUE(man->getExpConfigDoc().isObject());
    EXPECT_TRUE(man->getGameObjectCongfig().isObject());
    EXPECT_TRUE(man->getLevelUpConstData().isNull()); // no type number loads it

    // The answer for an unmapped number is an empty string and not a null pointer; the first test
    // relies on that when it builds a std::string from it.
    for (int type : {-1, 0, 7, 9, 10, 12, 18, 1000})
        EXPECT_STREQ(GameManager::constDataFileName(type), "") << type;
}

TEST_F(ConfigDocumentsTest, LoadingAnUnselectedTypeChangesNothing) {
    man->loadConstData(7);
    man->loadConstData(0);
    // Null, not an empty object: neither number has touched the skill table.
    EXPECT_TRUE(man->getSkillConfigDoc().isNull());
    man->loadConstData(6);
    EXPECT_TRUE(man->getSkillConfigDoc().isObject());
}

TEST_F(ConfigDocumentsTest, LookupsOfMissingIdsAreNullAndDoNotGrowTheDocuments) {
    // Before any document is loaded.
    EXPECT_TRUE(man->getSkillBookConstInfo("whole_book_0001").isNull());
    EXPECT_FALSE(man->checkIfThereIsSkillBookConstInfo("whole_book_0001"));

    man->loadConstData(3);
    man->loadConstData(5);
    // Indexing a non-const Json::Value with a missing key inserts a null member. Comparing the
    // size before and after the lookups catches a lookup that does so.
    const auto members = man->getSkillBookConfigDoc().size();
    EXPECT_TRUE(man->getSkillBookConstInfo("whole_book_9999").isNull());
    EXPECT_FALSE(man->checkIfThereIsSkillBookConstInfo("whole_book_9999"));
    EXPECT_EQ(man->getSkillBookConfigDoc().size(), members);
    EXPECT_TRUE(man->getOneBattleLevelInfo("towerLevel_099_0001").isNull());
    EXPECT_TRUE(man->getLevelInfo("nope").isNull());
}

TEST_F(ConfigDocumentsTest, ADocumentThatFailsToLoadKeepsItsContent) {
    man->loadConstData(6);
    ASSERT_TRUE(man->getSkillConfigDoc().isMember("skill_0030"));
    // A damaged writable copy is preferred, fails, and the loaded table stays.
    game.writeWritable("res/skill.json", "garbage");
    man->loadConstData(6);
    // A load must not clear the table before the new content has been read and parsed, or one bad
    // file would leave the game without skills.
    EXPECT_TRUE(man->getSkillConfigDoc().isMember("skill_0030"));
}

TEST_F(ConfigDocumentsTest, ManagerLifetime) {
    GameManager* first = GameManager::sharedManager();
    EXPECT_EQ(GameManager::sharedManager(), first);
    EXPECT_FALSE(first->m_bDataReady);
    EXPECT_FALSE(first->m_bTestMode);
    EXPECT_FALSE(first->m_bAIPaused);
    EXPECT_EQ(first->getPlayerInfo(), nullptr);
    // Even with a null argument this creates a player info object.
    first->initPlayerInfo(nullptr);
    EXPECT_NE(first->getPlayerInfo(), nullptr);
    GameManager::destroyManager();
    EXPECT_EQ(GameManager::__m_pMan__.get(), nullptr);
    GameManager* fresh = GameManager::sharedManager();
    // The new manager is recognised by its missing player info; its address proves nothing, since
    // the allocator may reuse the old one.
    EXPECT_EQ(fresh->getPlayerInfo(), nullptr);
    // The fixture's pointer still refers to the destroyed manager, so it is replaced.
    man = fresh;
}

} // namespace
