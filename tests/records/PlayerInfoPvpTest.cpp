// The profile's PvP side that needs no server: the description it uploads (and the push token rule), the
// PvP entry guard, the PvP HP reset and the drop-list builders.
#include <json/json.h>

#include "PlayerInfoFixture.h"
#include "battle/GameScene.h"
#include "bridge/JavaStandIn.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "records/BattleLevelInfo.h"
#include "records/SkillBookInfo.h"

namespace records_test {
namespace {

class PlayerInfoPvpTest : public PlayerInfoFixture {
protected:
    void SetUp() override {
        PlayerInfoFixture::SetUp();
        // The directory is handed over before bootProfile(), so anything the boot asks of the Java
        // layer already meets the test's own directory.
        bridge::JavaStandIn::instance().setWritableDirectory(game.writableDir());
        bootProfile();
    }
    // Copies the current answers, changes the token and sets the whole group again, so the other
    // answers stay as they were.
    static void answerToken(const std::string& token) {
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.token = token;
        bridge::JavaStandIn::instance().setAnswers(answers);
    }
    // Parses what getPVPData() returns. A text that does not parse is reported with its content
    // but does not stop the test, since a fatal assertion cannot be used in a function that
    // returns a value. Calling this can also change the stored token.
    Json::Value description() {
        const std::string text = profile->getPVPData();
        Json::Value v;
        Json::CharReaderBuilder b;
        std::unique_ptr<Json::CharReader> r(b.newCharReader());
        EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, nullptr)) << text;
        return v;
    }
    // Reads under the profile's own key. A token that was never stored and one stored empty both
    // come back as an empty text.
    static std::string storedToken() {
        return engine::UserDefault::getInstance()->getStringForKey(PlayerInfo::kPushTokenKey, "");
    }
};

TEST_F(PlayerInfoPvpTest, DescriptionCarriesTheBookWeaponSkinLevelAndIdentity) {
    ASSERT_NE(profile->usingSkillBook, nullptr);
    // With neither an answer nor a remembered token the member must be absent, not empty. A token
    // left in UserDefault would be used instead and fail the last check.
    answerToken("");
    const Json::Value d = description();
    EXPECT_EQ(d["skillBook"], profile->usingSkillBook->getJsonData());
    EXPECT_EQ(d["weapon"].asString(),
              profile->getCurUsingWeaponConstIdWithSkillBookInfo(profile->usingSkillBook));
    EXPECT_EQ(d["skinInfo"], profile->skinInfo.getJsonData());
    EXPECT_EQ(d["level"].asInt(), profile->getLevel());
    EXPECT_EQ(d["uid"].asString(), profile->getUUID());
    // The comparison above would also hold if both sides were empty, so this makes sure there is
    // an identity at all.
    EXPECT_FALSE(d["uid"].asString().empty());
    EXPECT_EQ(d["name"].asString(), profile->name);
    EXPECT_FALSE(d.isMember("token"));
}

TEST_F(PlayerInfoPvpTest, FreshPushTokenIsRememberedAndUsedWhenTheJavaLayerHasNone) {
    answerToken("device-token-1");
    EXPECT_EQ(description()["token"].asString(), "device-token-1");
    EXPECT_EQ(storedToken(), "device-token-1");

    // An empty answer must neither clear the remembered token nor be sent in its place.
    answerToken("");
    EXPECT_EQ(description()["token"].asString(), "device-token-1");

    // A new token wins over the remembered one and replaces it.
    answerToken("device-token-2");
    EXPECT_EQ(description()["token"].asString(), "device-token-2");
    EXPECT_EQ(storedToken(), "device-token-2");
}

TEST_F(PlayerInfoPvpTest, NoBookInUseGivesAnEmptyDescription) {
    profile->usingSkillBook = nullptr;
    // The result is an empty text and not a JSON document lacking the book, so a caller has to
    // test for empty before parsing.
    EXPECT_EQ(profile->getPVPData(), "");
}

TEST_F(PlayerInfoPvpTest, UnforcedEntryWaitsForTheEntryUnderWay) {
    game.runScene();
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    profile->preparePVPGameScene(Json::Value("opponent"));
    EXPECT_EQ(profile->pkOpponentData, Json::Value("opponent"));

    // Floor 4 is a marker: an entry that goes through sets the floor to 1, so a refused entry that
    // had already begun its resets would show here.
    profile->isEnteringBattle = true;
    profile->curFloor = 4;
    profile->enterPVPGameScene(false);
    game.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
    EXPECT_EQ(profile->curFloor, 4);

    // isEnteringBattle is still set from above, so it is the argument true that gets this entry
    // past the guard. The count of 2 makes the reset to 0 visible.
    profile->loseViewCountAfterDefeat = 2;
    profile->enterPVPGameScene(true);
    game.step();
    engine::Scene* battle = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(battle, before);
    // The battle is the first child of the engine's scene and not the scene itself, so the cast is
    // made on the child.
    EXPECT_NE(dynamic_cast<GameScene*>(battle->getChildren().at(0)), nullptr);
    EXPECT_EQ(profile->curFloor, 1);
    EXPECT_EQ(profile->loseViewCountAfterDefeat, 0);
    ASSERT_NE(profile->curBattleLevelInfo, nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo->id, PlayerInfo::kPvpLevelId);
    EXPECT_TRUE(profile->curBattleLevelInfo->isPkLevel);
}

TEST_F(PlayerInfoPvpTest, RestoredPvpHpIsFullNow) {
    // The three values agree with each other: 280 points are missing, and at a recovery speed of
    // 0.25 that takes 1120. The reset has to bring all three along, with the time of full health
    // set to now.
    profile->pkMaxHP = 400;
    profile->pkCurHP = 120;
    profile->pkHPRecoverLeftTime = 1120;
    profile->restorePkHp();
    EXPECT_FLOAT_EQ(profile->pkCurHP, 400);
    EXPECT_EQ(profile->pkHPRecoverLeftTime, 0);
    EXPECT_EQ(profile->pkFullHpTime, man->getCurrentTime());
}

TEST_F(PlayerInfoPvpTest, DropListsSkipEmptyIds) {
    Json::Value list(Json::arrayValue);
    // An empty id must leave the array untouched, since an entry without a name could not be
    // matched to an item.
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, "", 10);
    EXPECT_EQ(list.size(), 0u);
    PlayerInfo::addOneItemDataToItemListIfNeeded(list, "item_dao_0005", 10);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["itemId"].asString(), "item_dao_0005");
    EXPECT_DOUBLE_EQ(list[0]["prob"].asDouble(), 10.0);

    const Json::Value test = profile->getTestEquippedGameItemsJsonData();
    EXPECT_EQ(test["maxDropNum"].asInt(), 2);
    ASSERT_EQ(test["itemList"].size(), 5u);
    EXPECT_EQ(test["itemList"][0]["itemId"].asString(), "item_skill_book_ds");
    EXPECT_EQ(test["itemList"][4]["itemId"].asString(), "item_skin_0016_3");
    EXPECT_DOUBLE_EQ(test["itemList"][4]["prob"].asDouble(), 100.0);

    // Only the request text kept on the profile is looked at, so no server has to answer.
    profile->sendStartPkRequest("request-7");
    EXPECT_EQ(profile->pkRequestText, "request-7");
}

TEST_F(PlayerInfoPvpTest, EquippedDropListNamesTheBookWeaponAndSkinItems) {
    ASSERT_NE(profile->usingSkillBook, nullptr);
    // All three parts are set to family 1 because the expected ids below are looked up from 1_arm,
    // 1_body and 1_leg.
    profile->skinInfo.body = "1";
    profile->skinInfo.leg = "1";
    profile->skinInfo.arm = "1";
    const Json::Value drops = profile->getCurEquippedGameItemsJsonData();
    EXPECT_EQ(drops["maxDropNum"].asInt(), 2);
    std::vector<std::string> ids;
    for (const Json::Value& e : drops["itemList"]) {
        ids.push_back(e["itemId"].asString());
        EXPECT_DOUBLE_EQ(e["prob"].asDouble(), 10.0);
    }
    // The comparison depends on order: book, weapon, arm, body, leg. Lookups that give an empty id
    // are left out here just as the builder leaves them out.
    std::vector<std::string> expected;
    for (const std::string& id :
         {profile->getGameItemIdWithRealItemId(profile->usingSkillBook->id),
          profile->getCurUsingWeaponConstIdWithSkillBookInfo(profile->usingSkillBook),
          profile->getGameItemIdWithRealItemId("1_arm"), profile->getGameItemIdWithRealItemId("1_body"),
          profile->getGameItemIdWithRealItemId("1_leg")})
        if (!id.empty()) expected.push_back(id);
    EXPECT_EQ(ids, expected);
    // Without this, two empty lists would count as a match.
    EXPECT_FALSE(ids.empty());
}

TEST_F(PlayerInfoPvpTest, ExtendedDescriptionHoldsOnlyTheBookInUse) {
    profile->saveJsonData();
    Json::Value info;
    {
        const std::string text = profile->sendSelfPkInfo();
        Json::CharReaderBuilder b;
        std::unique_ptr<Json::CharReader> r(b.newCharReader());
        ASSERT_TRUE(r->parse(text.data(), text.data() + text.size(), &info, nullptr));
    }
    for (const char* key : {"uuid", "curExp", "name", "usingSkillBookConstId", "skinInfo", "skillBookInfoMap",
                            "usingWeaponConstId", "skillTrainingDoc", "possibleDropItemsJsonData"})
        EXPECT_TRUE(info.isMember(key)) << key;
    ASSERT_NE(profile->usingSkillBook, nullptr);
    // The expected list has exactly one name, so a second owned book in the description would fail
    // the test.
    EXPECT_EQ(info["skillBookInfoMap"].getMemberNames(),
              std::vector<std::string>{profile->usingSkillBook->id});
    EXPECT_EQ(info["possibleDropItemsJsonData"], profile->getCurEquippedGameItemsJsonData());
}

TEST_F(PlayerInfoPvpTest, StartedRequestSlidesIntoItsLevelForFiveHundredCoins) {
    game.runScene();
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    profile->coin = 2000;
    profile->receiveResponseOfStartPkRequest("request text");
    // 2000 less the price of 500 leaves 1500, and the charge is already made before the game is
    // stepped.
    EXPECT_EQ(profile->coin, 1500);
    ASSERT_NE(profile->curBattleLevelInfo, nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "pkLevel_0001");
    game.step();
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), before);
}

TEST_F(PlayerInfoPvpTest, RobotOpponentFollowsItsDraws) {
    // The script below draws index 2 for the book, so at least three books must exist.
    ASSERT_GE(profile->wholeSkillBookIdArray.size(), 3u);
    // n = 4 (level 5), the third book, parts drawn apart (50 > 29) as families 1, 2 and 3.
    engine::Random::script({4, 2, 50, 0, 1, 2, 0, 0, 0, 50});
    const Json::Value robot = profile->generateRobotInfo();
    int64_t exp = 0;
    // For n = 4 the experience is the sum of five needs, levels 2 to 6. Each is cut to a whole
    // number before it is added, as cutting the sum once could give another total.
    for (int level = 2; level <= 6; ++level)
        exp += static_cast<int64_t>(GM::GameManager::getLevelUpExpNeededForRoleLevel(level));
    EXPECT_EQ(robot["curExp"].asInt64(), exp);
    const std::string book = profile->wholeSkillBookIdArray[2];
    EXPECT_EQ(robot["usingSkillBookConstId"].asString(), book);
    ASSERT_TRUE(robot["skillBookInfoMap"].isMember(book));
    // The division is between whole numbers: 5 / 4 is 1, so the book is at level 2.
    EXPECT_EQ(robot["skillBookInfoMap"][book]["curLevel"].asInt(), 5 / 4 + 1);
    SkinInfo defaults;
    // Works out what a part should be with the item data at hand: part(2, 2, ...) looks for
    // item_skin_0002_2 and gives "2" if that item exists, otherwise the default skin's part.
    const auto part = [&](int family, int index, const std::string& fallback) {
        return profile->getOneGameItemInfoFromTotalMap("item_skin_000" + std::to_string(family) + "_" +
                                                       std::to_string(index))
                   ? std::to_string(family)
                   : fallback;
    };
    EXPECT_EQ(robot["skinInfo"]["body"].asString(), part(1, 1, defaults.body));
    EXPECT_EQ(robot["skinInfo"]["leg"].asString(), part(2, 2, defaults.leg));
    EXPECT_EQ(robot["skinInfo"]["arm"].asString(), part(3, 3, defaults.arm));
    const int coin = robot["coin"].asInt();
    EXPECT_TRUE(coin >= 600 && coin <= 1800) << coin;
    EXPECT_EQ(robot["possibleDropItemsJsonData"]["maxDropNum"].asInt(), 2);
    for (const char* key : {"uuid", "name", "usingWeaponConstId"})
        EXPECT_TRUE(robot.isMember(key)) << key;
}

TEST_F(PlayerInfoPvpTest, TwoHundredRobotFilesAreWrittenEnciphered) {
    // A fixed seed makes the same robots come out on each run.
    engine::Random::seed(7);
    profile->generateRobotInfoFiles();
    for (int i : {0, 99, 199}) {
        Json::Value doc;
        ASSERT_TRUE(man->loadJsonDataFromFile("robotPlayer" + std::to_string(i) + ".json", &doc)) << i;
        EXPECT_TRUE(doc.isObject());
        EXPECT_TRUE(doc.isMember("skillBookInfoMap"));
    }
    // The files are numbered from 0, so the two hundredth is number 199 and there must be no
    // number 200.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(game.writableDir() + "robotPlayer200.json"));
}

} // namespace
} // namespace records_test
