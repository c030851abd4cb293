// The enciphered JSON file store over the real files: the writable directory first, then the resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/AESUtils.h"
#include "bridge/Settings.h"
#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using GM::GameManager;

// Saves and loads enciphered JSON through the manager and compares that with the raw bytes on
// disk, which this helper returns; a file that cannot be opened gives an empty string. A load
// looks in the writable directory first and then in the resources, and changes the caller's
// document only on success. A save goes through a temporary file, so the old one survives a failed
// write. The game record, a property list, follows rules of its own.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileStoreTest : public ::testing::Test {
protected:
    GameManager* man() { return GameManager::sharedManager(); }
    support::GameHarness game;
};

TEST_F(FileStoreTest, SaveThenLoadGivesAnEqualDocumentAndNoPlainText) {
    Json::Value doc;
    doc["gold"] = 12345;
    // The sum is 0.30000000000000004 as a double; written with fewer digits it would come back as
    // 0.3 and the exact comparison below would fail.
    doc["ratio"] = 0.1 + 0.2; // 17 significant digits survive
    doc["name"] = "李小龙";
    doc["books"].append("whole_book_0001");
    man()->saveJsonDataToFile("playerInfo.json", doc);

    const std::string onDisk = readFile(game.writableDir() + "playerInfo.json");
    // An empty or missing file would also contain no "gold", so this check gives the next one its
    // meaning.
    EXPECT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find("gold"), std::string::npos);
    // After a successful save the temporary file must not be left beside the real one.
    EXPECT_FALSE(fs::exists(game.writableDir() + "playerInfo.json.tmp"));

    Json::Value back;
    ASSERT_TRUE(man()->loadJsonDataFromFile("playerInfo.json", &back));
    EXPECT_EQ(back, doc);
    EXPECT_EQ(back["ratio"].asDouble(), 0.1 + 0.2);
}

TEST_F(FileStoreTest, WritableCopyIsPreferredOverTheResourceCopy) {
    Json::Value resource;
    // The writable directory has no copy yet, so this load reaches the resource file and proves
    // that the entry exists there.
    ASSERT_TRUE(man()->loadJsonDataFromFile("res/skill.json", &resource));
    ASSERT_TRUE(resource.isMember("skill_0030"));

    fs::create_directories(game.writableDir() + "res");
    support::GameHarness::writeEnciphered(game.writableDir() + "res/skill.json",
                                          R"({"skill_9999": {"type": 1}})");
    Json::Value doc;
    ASSERT_TRUE(man()->loadJsonDataFromFile("res/skill.json", &doc));
    EXPECT_TRUE(doc.isMember("skill_9999"));
    // The writable file replaces the resource file as a whole; the two are not merged.
    EXPECT_FALSE(doc.isMember("skill_0030"));
}

TEST_F(FileStoreTest, MissingOrDamagedFilesAnswerFalseAndLeaveTheDocument) {
    Json::Value prepared;
    // Stands for defaults a caller fills in before loading, which must survive a failed load.
    prepared["defaults"] = true;
    const Json::Value before = prepared;
    EXPECT_FALSE(man()->loadJsonDataFromFile("nowhere.json", &prepared));
    EXPECT_EQ(prepared, before);

    struct Damage {
        const char* what;
        std::string content;
    };
    const std::string good = bridge::AESUtils::encrypt(GM::AES::getKeyString(), R"({"a": 1})");
    // Cut off before enciphering, so it deciphers well and the JSON parser has to refuse it. The
    // truncated case below cuts the enciphered text instead.
    const std::string half = bridge::AESUtils::encrypt(GM::AES::getKeyString(), R"({"a": [1, 2, )");
    std::string flipped = good;
    // Picks a letter that differs from the one already there, so the text is changed whatever it
    // held.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const Damage damages[] = {
        {"plain JSON", R"({"a": 1})"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"a flipped character", flipped},
        {"enciphered but not JSON", half},
        {"empty", ""},
    };
    for (const Damage& d : damages) {
        game.writeWritable("state.json", d.content);
        EXPECT_FALSE(man()->loadJsonDataFromFile("state.json", &prepared)) << d.what;
        EXPECT_EQ(prepared, before) << d.what;
    }
}

TEST_F(FileStoreTest, AFailedWriteLeavesThePreviousSaveInPlace) {
    Json::Value doc;
    doc["gold"] = 1;
    man()->saveJsonDataToFile("playerInfo.json", doc);
    const std::string path = game.writableDir() + "playerInfo.json";
    const std::string good = readFile(path);

    // The new content cannot be written (its temporary file is blocked): the old save must stay whole.
    fs::create_directories(engine::FileUtils::temporaryPathFor(path));
    // A directory now occupies the temporary path, so no file can be opened there for writing.
    doc["gold"] = 2;
    man()->saveJsonDataToFile("playerInfo.json", doc);
    // Compares raw bytes, so even a rewrite of the same old content in another form would show.
    EXPECT_EQ(readFile(path), good);
    Json::Value back;
    ASSERT_TRUE(man()->loadJsonDataFromFile("playerInfo.json", &back));
    EXPECT_EQ(back["gold"].asInt(), 1);

    // A failed write is reported as false, and the missing parent directory is not created along
    // the way.
    EXPECT_FALSE(GM::AES::setString("{}", game.writableDir() + "missing-dir/playerInfo.json"));
    EXPECT_FALSE(fs::exists(game.writableDir() + "missing-dir"));
}

TEST_F(FileStoreTest, TextFormsAndTheKey) {
    EXPECT_EQ(GameManager::getStringWithJsonData(Json::Value(Json::objectValue)), "{}");
    // A default Json::Value is null, not an empty object, so the two give different texts.
    EXPECT_EQ(GameManager::getStringWithJsonData(Json::Value()), "null");
    Json::Value doc;
    doc["a"] = 1;
    EXPECT_EQ(GameManager::getStringWithJsonData(doc), "{\n\t\"a\" : 1\n}");

    const std::string key = GM::AES::getKeyString();
    // Sixteen bytes is the key length of AES-128.
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(GM::AES::getKeyString(), key);
    EXPECT_EQ(key, bridge::Settings::current().cipherKey());
}

TEST_F(FileStoreTest, GameRecordReadsThePropertyListOrStaysEmpty) {
    // The writable directory holds no record yet. The resources do ship one, as the copy below
    // shows, but this load does not fall back to it.
    man()->loadGameRecord();
    EXPECT_TRUE(man()->getGameRecord().empty());

    // The shipped record, as the install puts it into the writable directory.
    fs::copy_file(game.resourceRoot() + "/gameRecord2.txt", game.writableDir() + "gameRecord2.txt");
    man()->loadGameRecord();
    // Stops the test here if the key is missing, because at() on the next line would throw.
    ASSERT_EQ(man()->getGameRecord().count("recordVersion"), 1u);
    EXPECT_EQ(man()->getGameRecord().at("recordVersion").asInt(), 2);
    EXPECT_TRUE(man()->saveGameRecord());

    game.writeWritable("gameRecord2.txt", "not a property list");
    man()->loadGameRecord();
    // Unlike the JSON documents above, a record that cannot be read replaces the loaded one with
    // an empty one.
    EXPECT_TRUE(man()->getGameRecord().empty());
}

} // namespace
