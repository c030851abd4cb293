// The profile's save document: the new user's first save, restoring a save, saves of older shapes, damaged
// saves, and the small rules of the writer and reader (uuid, name, scenes, play time, the level).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "PlayerInfoFixture.h"
#include "core/AES.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "engine/AndroidLog.h"
#include "fighter/MatchstickPlayer.h"
#include "jsontext/JsonText.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"

namespace {

using records_test::PlayerInfoFixture;

// Checks the profile's save as a round trip: a save is written by the profile or made by hand, a
// profile is booted from it, and its fields, the files on disk and the log are compared. A second
// bootProfile() in a test stands for a restart, as it reads what the first one left in the same
// directory. storedSave() gives the deciphered document, while readRaw() gives the bytes on disk,
// which show that a file is enciphered or was copied unchanged; a missing file reads as empty
// text. Pointers from an earlier boot are not used after the next one. Loops that damage the save
// remove the copy set aside in the previous round where they need its name free.
std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The writer's keys whose condition holds for a new user before the start button.
const char* const kNewUserKeys[] = {"hasShownSummonFellowHint",
                                    "hasShownThrowWeaponHint",
                                    "battleLoseTime",
                                    "curGameRound",
                                    "curBattleLevelIndex",
                                    "uuid",
                                    "coin",
                                    "name",
                                    "gold",
                                    "curExp",
                                    "level",
                                    "loginTime",
                                    "curWinningStreak",
                                    "pkWinTimes",
                                    "pkLossTimes",
                                    "bonusUsableSkillBookNum",
                                    "pkFullHpTime",
                                    "FullHPLost",
                                    "unlockedSceneArray",
                                    "curScene",
                                    "curRemainHP",
                                    "curMaxHP",
                                    "curHPRecoverFullTime",
                                    "hasBindWechat",
                                    "hasBindFacebook",
                                    "skillBookInfoMap",
                                    "showSkillPanelForClick",
                                    "usingSkillBookConstId",
                                    "usingSkillBookLev",
                                    "lastUsedQuanSkillBookId",
                                    "lastTestSkillIndex",
                                    "curTrainSkillIndex",
                                    "trainSkillTimes",
                                    "trainSkillLoopTime",
                                    "skinInfo",
                                    "gameItemInfoMap",
                                    "isDebugMode",
                                    "skillTrainingDoc"};

// Adds nothing to the fixture and only gives these tests a suite name. Tests that use profile
// directly start without a boot.
class PlayerInfoSaveTest : public PlayerInfoFixture {};

TEST_F(PlayerInfoSaveTest, ANewUsersFirstSaveIsEncipheredAndHoldsTheWritersKeys) {
    // A save already in place would turn the boot below into a restore, and nothing after it would
    // be about a new user.
    ASSERT_FALSE(std::filesystem::exists(savePath()));
    PlayerInfo* p = bootProfile();
    EXPECT_TRUE(p->isNewUser);

    const std::string raw = readRaw(savePath());
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.find("skillBookInfoMap"), std::string::npos) << "the file is stored enciphered";

    const Json::Value doc = storedSave();
    ASSERT_TRUE(doc.isObject());
    // isMember() is also true for a member that is null, so this shows that the writer put the key
    // there, not that it has a value.
    for (const char* key : kNewUserKeys)
        EXPECT_TRUE(doc.isMember(key)) << key;
    // Conditions that fail for a new user before the start button; the in-document writers' keys are there.
    for (const char* key : {"noviceGuideDoc", "KungfuPackage", "usedSkillBookMap", "gameTime"})
        EXPECT_FALSE(doc.isMember(key)) << key;
    EXPECT_TRUE(doc["skinArray"]["skin_2"].asBool());
    EXPECT_TRUE(doc["skillDropProbMap"].isObject());

    // The book's id stands in three places that have to agree: the two ids here refer to the entry
    // in the book map checked below.
    EXPECT_EQ(doc["usingSkillBookConstId"].asString(), "whole_book_0001_1");
    EXPECT_EQ(doc["lastUsedQuanSkillBookId"].asString(), "whole_book_0001_1");
    EXPECT_TRUE(doc["skillBookInfoMap"].isMember("whole_book_0001_1"));
    EXPECT_EQ(doc["level"].asInt(), 1);
    EXPECT_EQ(doc["uuid"].asString(), GM::Platform::getDeviceUUID());
    // Either kind of container is accepted, but a null or a plain value is not.
    EXPECT_TRUE(doc["skillTrainingDoc"].isObject() || doc["skillTrainingDoc"].isArray());
    // Every colour is owned from the first boot on.
    int colours = 0;
    // Searching backwards from position 0 can only match at the start of the id, so this counts
    // ids with the prefix, each match adding 1.
    for (const auto& id : doc["gameItemInfoMap"].getMemberNames())
        colours += id.rfind("item_color_", 0) == 0;
    EXPECT_GE(colours, 36);
    ASSERT_NE(p->getDataPlayer(), nullptr);
    EXPECT_FLOAT_EQ(p->curMaxHP, p->getDataPlayer()->getMaxHP());
    // With no earlier time of full PvP health stored, a new user starts with full PvP health.
    EXPECT_FLOAT_EQ(p->pkCurHP, p->pkMaxHP);
}

TEST_F(PlayerInfoSaveTest, RestoringASaveGivesBackEveryField) {
    PlayerInfo* p = bootProfile();
    p->uuid = "player-42";
    // A name outside ASCII checks that the text survives being written, enciphered and read back.
    p->name = "阿明";
    p->coin = 17;
    p->gold = 1234;
    p->curExp = 1000; // level 4
    p->FullHPLost = 1;
    p->curScene = 5;
    // These counters run from 2 to 7, so two members mixed up by the writer or the reader would
    // show.
    p->battleLoseTime = 2;
    p->curGameRound = 3;
    p->curBattleLevelIndex = 4;
    p->curWinningStreak = 5;
    p->pkWinTimes = 6;
    p->pkLossTimes = 7;
    p->bonusUsableSkillBookNum = 1;
    p->pkFullHpTime = 99;
    p->curRemainHP = 55.5f;
    p->curHPRecoverFullTime = 1234567;
    // The Facebook flag is left false on purpose for the restore to check, so the two flags cannot
    // stand in for each other.
    p->hasBindWechat = true;
    p->hasShownThrowWeaponHint = true;
    p->showSkillPanelForClick = true;
    p->isDebugMode = true;
    p->lastTestSkillIndex = 8;
    p->curTrainSkillIndex = 9;
    p->trainSkillTimes = 10;
    p->trainSkillLoopTime = 11;
    p->unlockedSceneMap = {{0, 3}, {5, 1}};
    p->noviceGuideDoc["noviceStep_2"] = 1;
    p->KungfuPackage["whole_book_0003"] = 1;
    p->usedSkillBookMap["whole_book_0001"] = 4;
    p->skinInfo = SkinInfo(9, 11, 13);
    // A second book is put in use, because the first one is what a new user gets and would also
    // appear if the restore had failed.
    ASSERT_NE(p->addSkillBook("whole_book_0002_1", false, false), nullptr);
    p->useOneSkillBookWithConstId("whole_book_0002_1");
    p->addOneOwnedGameItemInfoWithId("item_dao_0002")->isBeingUsed = true;
    p->skillTrainingDoc["marker"] = "kept";
    p->getRecordData()["RD16"] = 3;
    p->saveJsonData();
    // Taken as a copy, because the boot below puts another profile in place and p is not read
    // after it.
    const std::map<std::string, float> probs = p->skillDropProbMap;
    ASSERT_FALSE(probs.empty());

    PlayerInfo* r = bootProfile();
    EXPECT_FALSE(r->isNewUser);
    EXPECT_EQ(r->uuid, "player-42");
    EXPECT_EQ(r->name, "阿明");
    EXPECT_EQ(r->coin, 17);
    EXPECT_EQ(r->gold, 1234);
    EXPECT_EQ(r->curExp, 1000);
    // The level follows from the experience, so this also shows that 1000 came back before
    // anything used it.
    EXPECT_EQ(r->getLevel(), 4);
    EXPECT_EQ(r->FullHPLost, 1);
    EXPECT_EQ(r->curScene, 5);
    EXPECT_EQ(r->battleLoseTime, 2);
    EXPECT_EQ(r->curGameRound, 3);
    EXPECT_EQ(r->curBattleLevelIndex, 4);
    EXPECT_EQ(r->curWinningStreak, 5);
    EXPECT_EQ(r->pkWinTimes, 6);
    EXPECT_EQ(r->pkLossTimes, 7);
    EXPECT_EQ(r->bonusUsableSkillBookNum, 1);
    EXPECT_EQ(r->pkFullHpTime, 99);
    EXPECT_FLOAT_EQ(r->curRemainHP, 55.5f);
    EXPECT_EQ(r->curHPRecoverFullTime, 1234567);
    EXPECT_TRUE(r->hasBindWechat);
    EXPECT_FALSE(r->hasBindFacebook);
    EXPECT_TRUE(r->hasShownThrowWeaponHint);
    EXPECT_TRUE(r->showSkillPanelForClick);
    EXPECT_TRUE(r->isDebugMode);
    EXPECT_EQ(r->lastTestSkillIndex, 8);
    EXPECT_EQ(r->curTrainSkillIndex, 9);
    EXPECT_EQ(r->trainSkillTimes, 10);
    EXPECT_EQ(r->trainSkillLoopTime, 11);
    EXPECT_EQ(r->unlockedSceneMap, (std::map<int, int>{{0, 3}, {5, 1}}));
    EXPECT_EQ(r->noviceGuideDoc["noviceStep_2"].asInt(), 1);
    EXPECT_EQ(r->KungfuPackage["whole_book_0003"].asInt(), 1);
    EXPECT_EQ(r->usedSkillBookMap.at("whole_book_0001"), 4);
    // SkinInfo(9, 11, 13) takes the parts as numbers in the order body, leg, arm and keeps them as
    // texts.
    EXPECT_EQ(r->skinInfo.body, "9");
    EXPECT_EQ(r->skinInfo.arm, "13");
    ASSERT_NE(r->usingSkillBook, nullptr);
    EXPECT_EQ(r->usingSkillBook->id, "whole_book_0002_1");
    EXPECT_NE(r->getOneSkillBookWithConstId("whole_book_0001_1"), nullptr);
    ASSERT_NE(r->getOneOwnedGameItemInfoWithId("item_dao_0002"), nullptr);
    EXPECT_TRUE(r->getOneOwnedGameItemInfoWithId("item_dao_0002")->isBeingUsed);
    EXPECT_EQ(r->skillTrainingDoc["marker"].asString(), "kept");
    EXPECT_EQ(r->getRecordData()["RD16"].asInt(), 3);
    EXPECT_EQ(r->skillDropProbMap, probs);
    // The stored maximum HP is replaced by the data fighter's, at the restored level.
    ASSERT_NE(r->getDataPlayer(), nullptr);
    EXPECT_FLOAT_EQ(r->curMaxHP, r->getDataPlayer()->getMaxHP());
}

TEST_F(PlayerInfoSaveTest, ASaveOfAnOlderShapeRestoresWithDefaults) {
    // The gold is a text, the book has only an id and a level, and members such as the name,
    // coins, scenes and skin are absent.
    writeSave(R"({"uuid": "old-player", "gold": "250", "curExp": 150,
                  "skillBookInfoMap": {"whole_book_0001_1": {"constId": "whole_book_0001_1", "curLevel": 2}},
                  "usingSkillBookConstId": "whole_book_0001_1"})");
    PlayerInfo* p = bootProfile();
    EXPECT_FALSE(p->isNewUser);
    EXPECT_EQ(p->uuid, "old-player");
    EXPECT_EQ(p->gold, 250) << "numbers held as texts read by their leading digits";
    // 150 lies between the thresholds 100 for level 2 and 400 for level 3.
    EXPECT_EQ(p->getLevel(), 2);
    EXPECT_EQ(p->name, GM::Platform::getDeviceUserName());
    EXPECT_EQ(p->coin, 0);
    EXPECT_EQ(p->curScene, 0);
    EXPECT_TRUE(p->unlockedSceneMap.empty());
    EXPECT_EQ(p->skinInfo.body, "2");
    EXPECT_TRUE(p->noviceGuideDoc.isObject());
    ASSERT_NE(p->usingSkillBook, nullptr);
    EXPECT_EQ(p->usingSkillBook->curLevel, 2);
    // Members asked for and missing are added as null and so reach the file at the next save.
    EXPECT_TRUE(p->getsrcData().isMember("pkWinTimes") || p->getsrcData().isMember("coin"));
    p->saveJsonData();
    EXPECT_EQ(storedSave()["uuid"].asString(), "old-player");
    // asInt() does not convert a text, so this also shows that the save turned the old "250" into
    // a number.
    EXPECT_EQ(storedSave()["gold"].asInt(), 250);
}

TEST_F(PlayerInfoSaveTest, ADamagedSaveIsKeptAsideAndTheProfileStartsFresh) {
    // The two rounds cover two kinds of damage: a file that was never enciphered, and one that
    // deciphers to a document breaking off inside a text.
    for (const char* damaged : {"not even enciphered", ""}) {
        // A copy left from the first round would occupy the first name, and the second damaged
        // save would be put under another one.
        std::filesystem::remove(game.writableDir() + PlayerInfo::kDamagedSaveFileName);
        if (*damaged == 0)
            writeSave("{\"uuid\": \"half-writ"); // deciphers, does not parse
        else
            game.writeWritable(PlayerInfo::kSaveFileName, damaged);
        // The bytes are read before the boot, because the fresh profile's first save then takes
        // this path.
        const std::string before = readRaw(savePath());

        PlayerInfo* p = bootProfile();
        EXPECT_TRUE(p->isNewUser);
        EXPECT_EQ(readRaw(game.writableDir() + PlayerInfo::kDamagedSaveFileName), before);
        // The fresh profile's first save is whole.
        EXPECT_EQ(storedSave()["usingSkillBookConstId"].asString(), "whole_book_0001_1");
    }
}

// The log lines of one stretch of a test, as one text.
class LogCapture {
public:
    // The sink keeps a pointer to this object and appends each line as "tag: text". This is why
    // the class cannot be copied: a copy would have its own text while the sink went on filling
    // the first.
    LogCapture() {
        engine::setAndroidLogSink([this](int, const std::string& tag, const std::string& text) {
            m_text += tag + ": " + text + "\n";
        });
    }
    // The sink has to go before m_text does, since it writes into it. It is cleared and not put
    // back to an earlier one, so two captures must not overlap.
    ~LogCapture() { engine::setAndroidLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Each damaged save is kept, not only the last one: the first may hold the real progress. Up to five are
// kept, the oldest longest (a sixth and seventh replace only the newest one kept), and the log says where
// each went. The same damaged file read again at a later start is not kept twice.
TEST_F(PlayerInfoSaveTest, EveryDamagedSaveIsKeptAsideTheOldestLongest) {
    const std::string aside = savePath() + ".damaged";
    // The first copy has no number and the later ones count from 2, so the fifth and last ends in
    // .5.
    const std::string slots[] = {aside, aside + ".2", aside + ".3", aside + ".4", aside + ".5"};
    std::vector<std::string> damaged;
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        damaged.push_back("damaged save number " + std::to_string(i));
        game.writeWritable(PlayerInfo::kSaveFileName, damaged.back());
        // Made anew in each round, so a line from an earlier save cannot satisfy the check below.
        LogCapture log;
        EXPECT_TRUE(bootProfile()->isNewUser);
        // Saves 1 to 5 go to indices 0 to 4, while 6 and 7 are held at index 4 and so replace the
        // fifth.
        const std::string& kept = slots[std::min(i, 5) - 1];
        EXPECT_EQ(readRaw(kept), damaged.back());
        EXPECT_NE(log.text().find("set aside as " + kept), std::string::npos) << log.text();
    }
    // Read again after all seven rounds, to show that the later saves replaced none of the first
    // four copies.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readRaw(slots[i]), damaged[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(std::filesystem::exists(aside + ".6"));

    // A fresh profile that could not save over the damaged file meets it again at the next start.
    std::filesystem::remove(slots[4]);
    // The last slot is free again, so a needless copy would show there. The content is that of the
    // second damaged save, so the search for an equal copy has to look beyond the first slot.
    game.writeWritable(PlayerInfo::kSaveFileName, damaged[1]);
    LogCapture log;
    EXPECT_TRUE(bootProfile()->isNewUser);
    EXPECT_FALSE(std::filesystem::exists(slots[4]));
    EXPECT_NE(log.text().find("already kept as " + slots[1]), std::string::npos) << log.text();
}

// A save that cannot be written (a folder stands where the save goes) is logged with its reason and counted,
// and the next save point writes the whole profile once it can.
TEST_F(PlayerInfoSaveTest, AFailedSaveIsLoggedCountedAndWrittenAtTheNextSavePoint) {
    PlayerInfo* p = bootProfile();
    // The boot has already written a save here, and a folder cannot be created while that file
    // holds the name.
    std::filesystem::remove(savePath());
    std::filesystem::create_directory(savePath());
    // The count belongs to the manager and can include failures from before this test, so only the
    // difference is checked.
    const int failedBefore = GM::GameManager::getFailedSaveCount();
    {
        LogCapture log;
        p->gold = 777;
        p->saveJsonData();
        EXPECT_EQ(GM::GameManager::getFailedSaveCount(), failedBefore + 1);
        EXPECT_NE(log.text().find("could not save " + savePath() + ": Is a directory"), std::string::npos)
            << log.text();
    }
    // This removes a folder only if it is empty, so it also relies on the failed save having left
    // nothing inside.
    std::filesystem::remove(savePath());
    // A value other than the 777 of the failed save shows that the next save writes the profile as
    // it is now and does not repeat the earlier document.
    p->gold = 778;
    p->saveJsonData();
    // A save that succeeds neither adds to the count nor sets it back.
    EXPECT_EQ(GM::GameManager::getFailedSaveCount(), failedBefore + 1);
    EXPECT_EQ(storedSave()["gold"].asInt(), 778);
}

// A whole save with one member too deeply nested to read (however the nesting is written) is damaged as a
// whole: set aside, and the profile starts fresh. Up to the limit it is an ordinary save.
TEST_F(PlayerInfoSaveTest, ASaveNestedPastTheLimitIsSetAside) {
    bootProfile()->gold = 4321;
    GM::GameManager::sharedManager()->getPlayerInfo()->saveJsonData();
    // The cases are built from the text of a real save, so the added member is the only thing that
    // can make one unreadable.
    const std::string whole = GM::AES::getString(savePath());
    // withMember() cuts off the first character and writes its own brace, which is only right if
    // that character is the opening one.
    ASSERT_EQ(whole.front(), '{');
    // Puts the member in front of the real ones: with [[]] the text begins {"deep":[[]], and then
    // goes on with the save's own members.
    const auto withMember = [&](const std::string& member) {
        return "{\"deep\":" + member + "," + whole.substr(1);
    };
    // arrays(2) gives [[]], so n is the number of levels the value itself adds.
    const auto arrays = [](int n) {
        return std::string(static_cast<std::size_t>(n), '[') + std::string(static_cast<std::size_t>(n), ']');
    };
    // objects(2) gives {"k":{"k":1}}, which is again n levels, with a plain number inside the
    // innermost.
    const auto objects = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "{\"k\":";
        return out + "1" + std::string(static_cast<std::size_t>(n), '}');
    };
    // The save's outer object counts as one level. An added value of limit - 1 levels therefore
    // just reaches the limit, and one of limit levels is the first to go past it.
    const int limit = jsontext::kMaxDepth;
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    };
    // Comments are accepted by the reader, so a quote inside one must not be taken for the start
    // of a text, which would hide the brackets after it from the depth count. The reverse holds
    // for the last case: 3000 brackets inside a text are no nesting at all.
    const Case cases[] = {
        {"arrays 1001 deep", withMember(arrays(1001)), false},
        {"arrays at the limit", withMember(arrays(limit - 1)), true},
        {"arrays one past the limit", withMember(arrays(limit)), false},
        {"objects past the limit", withMember(objects(1001)), false},
        {"a comment and arrays at the limit", "/* x */" + withMember(arrays(limit - 1)), true},
        {"a comment and arrays past the limit", "/* x */" + withMember(arrays(limit)), false},
        {"a comment holding a quote", withMember("/*\"*/" + arrays(1200)), false},
        {"a line comment holding a quote", withMember("//\"\n" + arrays(1200)), false},
        {"brackets in a text", withMember("\"" + std::string(3000, '[') + "\""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a copy from an earlier case would make the check for its existence true
        // for a save that reads.
        std::filesystem::remove(game.writableDir() + PlayerInfo::kDamagedSaveFileName);
        writeSave(c.text);
        const std::string before = readRaw(savePath());
        PlayerInfo* p = bootProfile();
        EXPECT_EQ(p->isNewUser, !c.reads);
        // 4321 can only have come from the save, and a fresh profile has no gold, so this tells a
        // real restore from a new start.
        EXPECT_EQ(p->gold, c.reads ? 4321 : 0);
        EXPECT_EQ(std::filesystem::exists(game.writableDir() + PlayerInfo::kDamagedSaveFileName), !c.reads);
        if (!c.reads) {
            EXPECT_EQ(readRaw(game.writableDir() + PlayerInfo::kDamagedSaveFileName), before);
        }
    }
}

// Whatever time a save holds for full PvP health, the health read from it lies between nothing and full, and
// the time left is never longer than a recovery from nothing.
TEST_F(PlayerInfoSaveTest, StoredPvpTimesOfAnyValueGiveAHealthInItsRange) {
    // The first two are the ends of the 64-bit range, where subtracting the current time from the
    // lowest would overflow. The plain reals lie outside that range, 1e400 is beyond a double as
    // well, and the rest are a text, two containers and zero.
    const std::string values[] = {"-9223372036854775808",
                                  "9223372036854775807",
                                  "-1e308",
                                  "1e308",
                                  "1e400",
                                  "\"1e18\"",
                                  "[1]",
                                  "{}",
                                  "0"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        writeSave("{\"pkFullHpTime\": " + value + "}");
        PlayerInfo* p = bootProfile();
        ASSERT_GT(p->pkMaxHP, 0.f);
        EXPECT_GE(p->pkCurHP, 0.f);
        EXPECT_LE(p->pkCurHP, p->pkMaxHP);
        EXPECT_GE(p->pkHPRecoverLeftTime, 0);
        // The time left multiplied by the speed is the health still to recover, which cannot
        // exceed the maximum. The extra 1.0 leaves room for a time rounded to a whole number.
        EXPECT_LE(static_cast<double>(p->pkHPRecoverLeftTime) * p->pkHPRecoverSpeed, p->pkMaxHP + 1.0);
    }
    // A time just ahead still counts down as before.
    const int64_t now = GM::GameManager::sharedManager()->getCurrentTime();
    // With 40 still to go, the health is below full by 40 times the speed; at a speed of 0.25 that
    // is 10 points.
    writeSave("{\"pkFullHpTime\": " + std::to_string(now + 40) + "}");
    PlayerInfo* p = bootProfile();
    EXPECT_EQ(p->pkHPRecoverLeftTime, 40);
    EXPECT_FLOAT_EQ(p->pkCurHP, p->pkMaxHP - 40 * p->pkHPRecoverSpeed);
}

// Every member of the writer set to the most negative or the largest real: the profile loads, counts and saves
// without an overflow anywhere.
TEST_F(PlayerInfoSaveTest, ASaveOfExtremeNumbersLoadsAndSaves) {
    for (const char* number : {"-1e308", "1e308"}) {
        std::string text = "{";
        // The text starts as a single brace, so a size above 1 means a member is already there and
        // a comma is needed. Keys that normally hold maps or texts get the number too, so members
        // of the wrong kind are covered as well.
        for (const char* key : kNewUserKeys)
            text += std::string(text.size() > 1 ? "," : "") + "\"" + key + "\":" + number;
        // gameTime is added by hand because a new user's save does not have it and the list
        // therefore leaves it out.
        writeSave(text + ",\"gameTime\":" + number + "}");
        PlayerInfo* p = bootProfile();
        EXPECT_GE(p->pkCurHP, 0.f) << number;
        EXPECT_GE(p->getHPFullTimeInterval(), 0) << number;
        // Experience is added on top of the extreme value, where a plain sum could overflow, and
        // the level must still be at least 1.
        p->addExp(1000);
        EXPECT_GE(p->getLevel(), 1) << number;
        GM::GameManager::sharedManager()->m_bDataReady = true; // the play time is written too
        p->saveJsonData();
        EXPECT_TRUE(storedSave().isObject()) << number;
        EXPECT_GE(storedSave()["gameTime"].asInt64(), 0) << number;
    }
}

TEST_F(PlayerInfoSaveTest, ASaveThatIsNotAnObjectCountsAsDamaged) {
    // This is well-formed JSON, so parsing alone does not reject it; the outermost value also has
    // to be an object.
    writeSave("[1, 2, 3]");
    PlayerInfo* p = bootProfile();
    EXPECT_TRUE(p->isNewUser);
    EXPECT_TRUE(storedSave().isObject());
}

TEST_F(PlayerInfoSaveTest, UuidAndNameAreReplacedWhenNotValid) {
    struct Case {
        const char* uuid;
        bool valid;
    };
    // An empty id is refused, and so is one that contains "unknown" or 9774d56d682e549c anywhere
    // and in either letter case, as the entries with extra characters around them show.
    for (const Case& c :
         {Case{"", false}, Case{"UNKNOWN", false}, Case{"x-unknown-y", false},
          Case{"9774D56D682E549C", false}, Case{"a9774d56d682e549cb", false}, Case{"abc-123", true}}) {
        EXPECT_EQ(PlayerInfo::uuidIsValid(c.uuid), c.valid) << c.uuid;
        // The empty name goes with each case, so it has to be replaced whether or not the uuid is
        // valid.
        writeSave(std::string(R"({"uuid": ")") + c.uuid + R"(", "name": ""})");
        PlayerInfo* p = bootProfile();
        EXPECT_EQ(p->uuid, c.valid ? std::string(c.uuid) : GM::Platform::getDeviceUUID()) << c.uuid;
        EXPECT_EQ(p->name, GM::Platform::getDeviceUserName());
        // The load has already repaired the uuid, so the bad value is put back in memory to show
        // that the writer applies the same rule for itself.
        p->uuid = c.uuid;
        p->saveJsonData();
        EXPECT_EQ(storedSave()["uuid"].asString(),
                  c.valid ? std::string(c.uuid) : GM::Platform::getDeviceUUID());
    }
}

TEST_F(PlayerInfoSaveTest, UnlockedScenesReadNamesByTheirLeadingDigits) {
    PlayerInfo* p = profile;
    // Scene 10 is not in the form below, so its survival shows that parsing adds to the map and
    // does not clear it first.
    p->unlockedSceneMap[10] = 7;
    Json::Value form;
    form["5"] = 2;
    // A name without leading digits reads as 0, so "x" ends up as scene 0.
    form["x"] = 4;
    p->parseUnlockedSceneJson(form);
    EXPECT_EQ(p->unlockedSceneMap, (std::map<int, int>{{0, 4}, {5, 2}, {10, 7}}));
    const Json::Value json = p->getUnlockedSceneJson();
    EXPECT_EQ(json["0"].asInt(), 4);
    EXPECT_EQ(json["10"].asInt(), 7);
    // A form that is not an object changes nothing, and the three entries stay.
    p->parseUnlockedSceneJson(Json::Value("not an object"));
    EXPECT_EQ(p->unlockedSceneMap.size(), 3u);
}

TEST_F(PlayerInfoSaveTest, PlayTimeIsWrittenOnlyOnceTheDataIsReadyAndConditionalKeysStay) {
    PlayerInfo* p = bootProfile();
    EXPECT_FALSE(storedSave().isMember("gameTime"));
    man->m_bDataReady = true;
    p->gameTime = 100;
    p->saveJsonData();
    // The value may be above 100, as the time played in this session can be added when the save is
    // written.
    EXPECT_GE(storedSave()["gameTime"].asInt64(), 100);

    // Emptying the use counts in memory leaves the written member; the next load brings it back.
    p->usedSkillBookMap["whole_book_0002"] = 2;
    p->saveJsonData();
    // An empty map makes the writer skip the member, and the document it keeps still holds the one
    // from the save before.
    p->usedSkillBookMap.clear();
    p->saveJsonData();
    EXPECT_EQ(storedSave()["usedSkillBookMap"]["whole_book_0002"].asInt(), 2);
    PlayerInfo* r = bootProfile();
    EXPECT_EQ(r->usedSkillBookMap.at("whole_book_0002"), 2);
}

TEST_F(PlayerInfoSaveTest, ABookNotOwnedLeavesTheBookInUseAndTheHandlerQuiet) {
    // The save names a book in use but has no book map, so the id refers to nothing the profile
    // owns.
    writeSave(R"({"usingSkillBookConstId": "whole_book_0009"})");
    // The boot is done by hand here, because the handler has to be set after the profile exists
    // and before the loading steps run.
    man->initPlayerInfo(nullptr);
    profile = man->getPlayerInfo();
    int calls = 0;
    profile->setKungfuChangeHandler([&calls](SkillBookInfo*) { ++calls; });
    profile->initSkillBookConstData();
    // The steps are run one after another in rising order, so the whole load has passed before the
    // book and the calls are checked.
    for (int step = 0; step <= 20; ++step)
        profile->loadJsonDatasStep(step);
    EXPECT_EQ(profile->usingSkillBook, nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(PlayerInfoSaveTest, ExperienceBeyondTheLastThresholdStaysAtLevel70) {
    struct Case {
        int64_t exp;
        int level;
    };
    // Values on both sides of a threshold show that reaching it is enough: 99 is level 1 and 100
    // is level 2, 2212599 is level 69 and 2212600 is level 70. Far more experience does not lead
    // past 70.
    for (const Case& c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{399, 2}, Case{400, 3},
                          Case{2146600, 69}, Case{2212599, 69}, Case{2212600, 70}, Case{50000000, 70}}) {
        profile->curExp = c.exp;
        EXPECT_EQ(profile->getLevel(), c.level) << c.exp;
    }
}

TEST_F(PlayerInfoSaveTest, TheResetReleasesTheDataFighterAndKeepsNameAndScene) {
    PlayerInfo* p = bootProfile();
    p->name = "keep";
    p->curScene = 10;
    p->gold = 5;
    p->atkMode = 0;
    p->initData();
    // After a boot the data fighter exists, but a reset leaves null here, so code that runs after
    // a reset has to check before using it.
    EXPECT_EQ(p->getDataPlayer(), nullptr);
    EXPECT_EQ(p->name, "keep");
    EXPECT_EQ(p->curScene, 10);
    EXPECT_EQ(p->gold, 0);
    EXPECT_EQ(p->atkMode, GM::HandleModeManual);
    EXPECT_FLOAT_EQ(p->pkHPRecoverSpeed, 0.25f);
}

TEST_F(PlayerInfoSaveTest, TheSaveFileCanBeRemovedAndTheRecordPathIsInTheWritableDirectory) {
    PlayerInfo* p = bootProfile();
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    p->removePlayerInfoFile();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    // The picture and the video share one base name in the writable directory and differ only in
    // the extension.
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(false, true, true), game.writableDir() + "specialBattle.png");
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(true, false, false),
              game.writableDir() + "specialBattle.mp4");
}

TEST_F(PlayerInfoSaveTest, TheReloadSetsUpAndSavesANewUserWhenTheFileIsGone) {
    PlayerInfo* p = bootProfile();
    p->gold = 900;
    p->saveJsonData();
    // The gold is cleared in memory only, so the 900 below can come from nowhere but the file.
    p->gold = 0;
    p->loadPlayerCustomJsonData();
    EXPECT_EQ(p->gold, 900);

    // With no file, the reload takes the new user's path on a profile already in use: the 900 must
    // go back to 0, and a first save must be on disk as soon as the call returns.
    p->removePlayerInfoFile();
    p->loadPlayerCustomJsonData();
    EXPECT_EQ(p->gold, 0);
    EXPECT_TRUE(std::filesystem::exists(savePath()));
    EXPECT_TRUE(storedSave()["skinArray"]["skin_2"].asBool());
    // The new user's set-up must also put a book in use again, as other code such as the PvP
    // description depends on having one.
    ASSERT_NE(p->usingSkillBook, nullptr);
}

} // namespace
