// A friend's challenge from the hub, end to end: the wait overlay, "pkQuest" to the stand-in server (after
// the first upload), and what the player sees for each kind of reply.
#include <string>

#include "NetWorkFixture.h"
#include "app/LoadingScene.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/LoadingView.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "hub/MainScene.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace nettest {
namespace {

class NetWorkChallengeTest : public NetWorkFixture {
protected:
    void SetUp() override {
        // The servers must be listening and the settings point at them before the game boots and
        // can send anything.
        NetWorkFixture::SetUp();
        // The device id the profile's uid comes from.
        bridge::JavaStandIn::instance().setWritableDirectory(game.writableDir());
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("res");
        files->addSearchPath("res/towerGameScene");
        engine::Scene* scene = game.runScene(LoadingScene::createScene());
        auto* boot = static_cast<LoadingScene*>(scene->getChildren().at(0));
        // One frame more than the loading takes, so the hub scene is ready to be fetched from the
        // loading scene.
        game.step(LoadingScene::kLoadingFrames + 1);
        hubScene = boot->getMainscene();
        boot->enterGame();
        // Gives the change of scene time to finish; the check below confirms that the hub is the
        // one running.
        game.stepSeconds(0.5);
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), hubScene);
        profile = GM::GameManager::sharedManager()->getPlayerInfo();
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(profile->usingSkillBook, nullptr);
        // Drops the calls made while booting, so alerts and ads counted later belong to the test.
        bridge::JavaStandIn::instance().clearCalls();
    }

    std::size_t alerts(const std::string& message) const {
        std::size_t n = 0;
        for (const auto& call : bridge::JavaStandIn::instance().calls())
            if (call.method == "showAlert" && call.args == std::vector<std::string>{message}) ++n;
        return n;
    }
    bool anyAlert() const { return bridge::JavaStandIn::instance().callCount("showAlert") > 0; }
    // The null and empty checks come before at(0), which needs a first child. A battle is
    // recognised by its GameScene being the first child of the running scene.
    bool inBattle() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running != hubScene && running && !running->getChildren().empty() &&
               dynamic_cast<GameScene*>(running->getChildren().at(0));
    }

    // Registers another player with the server, as their own game would.
    void registerFriend(const std::string& uid) {
        Json::Value description;
        description["uid"] = uid;
        description["name"] = "Friend";
        description["level"] = 3;
        // The book has to be one the game has; a reply with an unknown book is refused as a failed
        // match.
        description["skillBook"]["constId"] = "whole_book_0001_1";
        Reply r;
        // A second client's upload goes through our own client; the flag it sets does not matter here.
        NetWork::sharedInstance()->sendRequest(
            "upData", "json=" + NetWork::urlEncode(GM::GameManager::getStringWithJsonData(description)),
            r.callback());
        ASSERT_TRUE(waitFor([&] { return r.done; }));
        ASSERT_TRUE(r.ok);
        // Forgets this upload, so that actions() lists only what the challenge itself sends.
        server.clearRequests();
    }

    engine::Scene* hubScene = nullptr;
    PlayerInfo* profile = nullptr;
};

TEST_F(NetWorkChallengeTest, OpponentFoundEntersThePvpBattle) {
    registerFriend("friend-1");
    profile->pkFacebookFriend("friend-1");
    // Checked before any frame is stepped: the overlay goes up within the call, not with the
    // reply.
    ASSERT_NE(LoadingView::current(), nullptr);
    EXPECT_EQ(LoadingView::current()->getParent(), MainScene::currentScene());

    ASSERT_TRUE(waitFor([&] { return inBattle(); }));
    // Not uploaded in this process yet: the own description went first; the battle's start uploads it again.
    EXPECT_EQ(actions(), (std::vector<std::string>{"upData", "pkQuest", "upData"}));
    // The body names the challenger first, as uid, and the opponent second, as tid.
    EXPECT_EQ(bodiesOf("pkQuest")[0], "uid=" + NetWork::urlEncode(profile->getUUID()) + "&tid=friend-1");
    EXPECT_EQ(LoadingView::current(), nullptr);
    EXPECT_FALSE(anyAlert());
    EXPECT_EQ(profile->pkOpponentData["uid"].asString(), "friend-1");
    ASSERT_NE(profile->curBattleLevelInfo, nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo->id, PlayerInfo::kPvpLevelId);
    EXPECT_TRUE(profile->curBattleLevelInfo->isPkLevel);
    EXPECT_FALSE(profile->isEnteringBattle) << "cleared when the battle has started";
    EXPECT_EQ(profile->curFloor, 1);
}

TEST_F(NetWorkChallengeTest, HubRefreshWithAFriendUidChallengesThatFriendInsteadOfAnAd) {
    registerFriend("friend-2");
    bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
    answers.friendGameUid = "friend-2";
    bridge::JavaStandIn::instance().setAnswers(answers);
    MainScene::currentScene()->reloadMoreGameItem();
    ASSERT_TRUE(waitFor([&] { return inBattle(); }));
    EXPECT_EQ(profile->pkOpponentData["uid"].asString(), "friend-2");
    // The friend's uid takes the place of the ad, so none may have been requested by the time the
    // battle runs.
    EXPECT_EQ(bridge::JavaStandIn::instance().callCount("showFullScreenAd"), 0u);
}

TEST_F(NetWorkChallengeTest, NoOpponentShowsMatchFailed) {
    profile->pkFacebookFriend("nobody");
    ASSERT_TRUE(waitFor([&] { return anyAlert(); }));
    EXPECT_EQ(alerts("匹配失败"), 1u);
    EXPECT_EQ(LoadingView::current(), nullptr);
    // Steps on after the alert to show that no battle starts late.
    game.step(5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hubScene);
    EXPECT_TRUE(profile->pkOpponentData.isNull());
}

TEST_F(NetWorkChallengeTest, UnusableRepliesChangeNothing) {
    struct Case {
        std::string body;
        int status;
        const char* alert;
    };
    // The alert tells two stages apart. Status 200, a JSON body and a numeric code of 0 are needed
    // to get past "网络错误"; that is why "0" as a text, code 7 and status 503 fail there, the last
    // despite a good body. After that the data must be an object with a usable skill book, or the
    // result is "匹配失败".
    const std::vector<Case> cases = {
        {R"({"code": 0, "data": [1, 2, 3]})", 200, "匹配失败"},
        {R"({"code": 0, "data": "someone"})", 200, "匹配失败"},
        {R"({"code": 0, "data": []})", 200, "匹配失败"},
        {R"({"code": 0})", 200, "匹配失败"},
        // An opponent whose book the game does not have (a newer app's) could only stand unbeatable.
        {R"({"code": 0, "data": {"uid": "x", "skillBook": {"constId": "whole_book_0099_1"}}})", 200,
         "匹配失败"},
        {R"({"code": 0, "data": {"uid": "x", "skillBook": "whole_book_0001_1"}})", 200, "匹配失败"},
        {R"({"code": "0", "data": {"uid": "x"}})", 200, "网络错误"},
        {"<html>not json</html>", 200, "网络错误"},
        {R"({"code": 0, "data": {"uid": "x"}})", 503, "网络错误"},
        {R"({"code": 7, "data": {"uid": "x"}})", 200, "网络错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        forceBody(server, "pkQuest", c.body, c.status);
        // Without this the alert of the previous case would satisfy the wait below at once, before
        // the new reply is in.
        bridge::JavaStandIn::instance().clearCalls();
        profile->pkFacebookFriend("friend");
        ASSERT_TRUE(waitFor([&] { return anyAlert(); }));
        EXPECT_EQ(alerts(c.alert), 1u);
        EXPECT_EQ(LoadingView::current(), nullptr);
        // Holds across all cases, since the profile is the same throughout: no refused reply may
        // leave opponent data behind.
        EXPECT_TRUE(profile->pkOpponentData.isNull());
        EXPECT_FALSE(profile->isEnteringBattle);
        game.step(3);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hubScene);
    }
}

TEST_F(NetWorkChallengeTest, ServerGoneShowsNetworkErrorAndTheHubStaysUsable) {
    // The settings still hold the stopped server's address, so the request is sent but finds
    // nobody listening.
    server.stop();
    profile->pkFacebookFriend("friend");
    ASSERT_TRUE(waitFor([&] { return anyAlert(); }));
    EXPECT_EQ(alerts("网络错误"), 1u);
    EXPECT_EQ(LoadingView::current(), nullptr);
    game.step(10);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hubScene);
}

TEST_F(NetWorkChallengeTest, SecondReplyDuringAnEntryStartsNoSecondBattle) {
    registerFriend("friend-2");
    profile->isEnteringBattle = true; // an entry under way
    profile->pkFacebookFriend("friend-2");
    // This reply leads to neither a battle nor an alert, so the overlay's removal is the sign that
    // it has been handled.
    ASSERT_TRUE(waitFor([&] { return LoadingView::current() == nullptr; }));
    game.step(5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hubScene);
    // The opponent is stored even though the entry was refused.
    EXPECT_EQ(profile->pkOpponentData["uid"].asString(), "friend-2");

    // The direct call enters the battle although the test has not cleared isEnteringBattle, so the
    // flag holds back the reply's entry but not this one.
    profile->enterPVPGameScene(true);
    game.step();
    EXPECT_TRUE(inBattle());
}

} // namespace
} // namespace nettest
