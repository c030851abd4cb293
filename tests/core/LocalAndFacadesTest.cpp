// The edition and the English table, and the facades over the Java layer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bridge/JavaStandIn.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SRE.h"
#include "core/Server.h"
#include "core/Share.h"
#include "core/UMeng.h"
#include "engine/FileUtils.h"
#include "records/PlayerInfo.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using GM::Local;

const char* const kHealthNotice = "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷"
                                  "游戏伤身。合理安排时间，享受健康生活。";

// A resource root holding only the given English table (or none).
class EnglishTableTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    EnglishTableTest() : root(fs::temp_directory_path() / ("quorlind-res-" + std::to_string(::getpid()))) {
        fs::create_directories(root);
    }
    // The error_code overload reports a failed removal through ec instead of throwing from a
    // destructor.
    ~EnglishTableTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A null table means no file at all, while "" means an empty one. The caller must keep the
    // returned harness alive for as long as it queries Local.
    std::unique_ptr<support::GameHarness> start(const char* table, bool isCN = false) {
        fs::remove(root / "enString.json");
        // The temporary stream is closed at the end of this statement, so the whole table is on
        // disk before the harness starts.
        if (table) std::ofstream(root / "enString.json") << table;
        auto game = std::make_unique<support::GameHarness>(
            support::GamePaths{root.string(), QUORLIND_SOURCE_DIR "/host/settings.json"});
        // Copies the current answers and changes one, so the others keep their values. This has to
        // come before the first edition query, whose answer is kept.
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.isCN = isCN;
        bridge::JavaStandIn::instance().setAnswers(answers);
        return game;
    }
    fs::path root;
};

TEST_F(EnglishTableTest, EnglishTextsAbsentKeysAndDollarKeys) {
    auto game = start(R"({"开始游戏": "Start", "空": "", "金币$": ""})");
    EXPECT_FALSE(Local::isChineseVersion());
    EXPECT_TRUE(Local::isEnglishVersion());
    EXPECT_EQ(Local::localString("开始游戏"), "Start");
    // An absent key gives an empty text, the same as a key whose entry is empty. A key containing
    // $ comes back as itself, both when the table lacks it and when its entry is empty, as with
    // the last key.
    EXPECT_EQ(Local::localString("网络错误"), "");
    EXPECT_EQ(Local::localString("空"), "");
    EXPECT_EQ(Local::localString("得到$1"), "得到$1");
    EXPECT_EQ(Local::localString("金币$"), "金币$");
    EXPECT_EQ(Local::gameFont(), "font/MarkerFelt.ttf");
    EXPECT_EQ(bridge::JavaStandIn::instance().callCount("isCN"), 1u);
}

TEST_F(EnglishTableTest, UnusableTableMeansTheChineseEdition) {
    // isCN is false in all five cases, so the Chinese edition here follows from the table alone:
    // no file, an empty object, cut-off JSON, an array, an empty file. The cast gives the list one
    // element type; a bare nullptr would stop it from being deduced.
    for (const char* table : {static_cast<const char*>(nullptr), "{}", "{\"开始游戏\": ", "[1, 2]", ""}) {
        auto game = start(table);
        EXPECT_TRUE(Local::isChineseVersion()) << (table ? table : "(no file)");
        EXPECT_EQ(Local::gameFont(), "YuppySC-Regular");
        EXPECT_EQ(Local::localString("开始游戏"), "开始游戏");
    }
}

TEST_F(EnglishTableTest, ChineseEditionShowsKeysAndTheHealthNotice) {
    auto game = start(R"({"开始游戏": "Start"})", true);
    EXPECT_TRUE(Local::isChineseVersion());
    EXPECT_EQ(Local::localString("开始游戏"), "开始游戏");
    EXPECT_EQ(Local::localString("warningTxt"), kHealthNotice);
    // The edition is asked once for the process.
    Local::isChineseVersion();
    EXPECT_EQ(bridge::JavaStandIn::instance().callCount("isCN"), 1u);
}

TEST_F(EnglishTableTest, TheShippedTableIsReadAtTheTopOfTheResources) {
    support::GameHarness game; // the build tree's content
    bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
    answers.isCN = false;
    bridge::JavaStandIn::instance().setAnswers(answers);
    GM::GameManager::sharedManager(); // the first edition query
    EXPECT_TRUE(Local::isEnglishVersion());
    EXPECT_EQ(Local::localString("刚刚"), "just now");
}

class FacadesTest : public ::testing::Test {
protected:
    void SetUp() override { java().setAdBehaviour({0.0, 0.0, false}); }
    // Waits for ads still under way, so that none reaches past the end of its test.
    void TearDown() override { java().waitForAds(); }
    bridge::JavaStandIn& java() { return bridge::JavaStandIn::instance(); }
    // The file removal runs on a worker in real time; its completion comes on a later frame.
    void stepWhileRemoving(double realSeconds) {
        // Ends early once the game has terminated. Where no termination is expected the full time
        // is spent; otherwise the time is only an upper limit.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!game.terminatedWith() && std::chrono::steady_clock::now() < until) {
            game.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    support::GameHarness game;
};

TEST_F(FacadesTest, AlertSkipsTheNextFullScreenAdOnce) {
    // The alert uses up exactly one ad request: the first call below is dropped and the second
    // goes through.
    GM::Platform::showAlert("title", "网络错误", nullptr);
    GM::Admob::showFullscreenAd({});
    EXPECT_EQ(java().callCount("showFullScreenAd"), 0u);
    GM::Admob::showFullscreenAd({});
    EXPECT_EQ(java().callCount("showFullScreenAd"), 1u);

    // An assert alert does not hold back the ad, so the count rises from 1 to 2 at once.
    GM::Platform::showAssertAlert("title", "oops");
    GM::Admob::showFullscreenAd({});
    EXPECT_EQ(java().callCount("showFullScreenAd"), 2u);
    const auto calls = java().calls();
    // Only the message reaches Java; the title is not among the arguments.
    EXPECT_EQ(calls.front(), (bridge::JavaCall{"showAlert", {"网络错误"}}));
}

TEST_F(FacadesTest, StoredRewardCallbackHoldsBackFullScreenAds) {
    bridge::JavaAnswers answers = java().answers();
    answers.hasFullScreenAd = true;
    answers.hasRewardAd = true;
    java().setAnswers(answers);
    EXPECT_TRUE(GM::Admob::hasFullscreenAd());
    GM::Admob::showRewardAd([](bool) {});
    java().waitForAds(); // the player closes it early: no reward, the callback stays
    // The answer is false here and true again two lines down, after hasRewardAd has been asked, so
    // the order of these three queries is part of the check.
    EXPECT_FALSE(GM::Admob::hasFullscreenAd());
    EXPECT_TRUE(GM::Admob::hasRewardAd());
    EXPECT_TRUE(GM::Admob::hasFullscreenAd());
}

TEST_F(FacadesTest, JavaQueriesPassThroughAndFailuresStayEmpty) {
    java().clearAnswers();
    EXPECT_EQ(GM::Platform::getDeviceUserName(), "");
    EXPECT_EQ(GM::Platform::getFriendGameUid(), "");
    // The height is still a usable number when the answers are cleared, unlike the texts, which
    // come back empty.
    EXPECT_FLOAT_EQ(GM::Platform::getDeviceHeight(), 1242.f);
    bridge::JavaAnswers answers;
    answers.deviceName = "Player";
    answers.moreGameName = "tower2";
    java().setAnswers(answers);
    EXPECT_EQ(GM::Platform::getDeviceUserName(), "Player");
    EXPECT_EQ(GM::Platform::getMoreGame(), "tower2");

    // Of these two events just one arrives at the Java layer, as the count below shows.
    GM::UMeng::event("battle", "win");
    GM::UMeng::event("battle", 3.f);
    GM::Platform::showBannerAd(false);
    GM::Share::gotoAppRate();
    EXPECT_EQ(java().callCount("umevent"), 1u);
    const auto calls = java().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), bridge::JavaCall{"showAdmobBanner", {"false"}}),
              calls.end());
    EXPECT_EQ(java().callCount("gotoGoogleplayStore"), 1u);
    EXPECT_EQ(GM::Platform::verDes(), "Brisvale");
    EXPECT_TRUE(GM::Server::hasConnectInertnet());
    EXPECT_EQ(GM::Share::getSocialName(), "TestWeixinName");
}

TEST_F(FacadesTest, FriendChallengeSharesTheProfilesUid) {
    // The profile has to exist first, because its uid is what gets shared.
    GM::GameManager::sharedManager()->initPlayerInfo(nullptr);
    GM::Platform::pkFacebookFriend();
    const auto calls = java().calls();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "shareFacebook");
    ASSERT_EQ(calls.back().args.size(), 1u);
    EXPECT_EQ(calls.back().args[0], GM::GameManager::sharedManager()->getPlayerInfo()->getUUID());
}

TEST_F(FacadesTest, ClearAllDataEndsTheProcessOnlyOnceTheSaveIsGone) {
    GM::Platform::clearAllData(); // no save: nothing further happens
    stepWhileRemoving(0.3);
    EXPECT_FALSE(game.terminatedWith().has_value());

    game.writeWritable("playerInfo.json", "x");
    game.writeWritable("pkRecord.json", "y");
    GM::Platform::clearAllData();
    EXPECT_FALSE(game.terminatedWith().has_value()); // the completion comes on a later frame
    stepWhileRemoving(5.0);
    ASSERT_TRUE(game.terminatedWith().has_value());
    EXPECT_EQ(*game.terminatedWith(), 0);
    EXPECT_FALSE(fs::exists(game.writableDir() + "playerInfo.json"));
    // Only the player's save is removed; the other file in the same directory stays.
    EXPECT_TRUE(fs::exists(game.writableDir() + "pkRecord.json"));
}

TEST_F(FacadesTest, RecorderNeverRecordsUnlessStarted) {
    EXPECT_FALSE(GM::SRE::getIsRecording());
    // The counter tells the outcomes apart: a failure adds 1 and a success 100, so 101 means one
    // of each.
    int stops = 0;
    // With no recording started the callback is not called at all, not even with false.
    GM::SRE::stopRecord([&](bool ok) { stops += ok ? 100 : 1; });
    EXPECT_EQ(stops, 0);
    GM::SRE::startRecord("battle");
    // After a start, the stop reports false at once, giving 1. The callback is still held, and the
    // later response of true calls it again, giving 101. After the cancel a further response
    // reaches nobody.
    GM::SRE::stopRecord([&](bool ok) { stops += ok ? 100 : 1; });
    EXPECT_EQ(stops, 1);
    GM::SRE::respondCallback(true);
    EXPECT_EQ(stops, 101);
    GM::SRE::cancelRecording();
    GM::SRE::respondCallback(true);
    EXPECT_EQ(stops, 101);
}

} // namespace
