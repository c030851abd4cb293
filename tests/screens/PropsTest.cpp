// The PvP challenge-record screen over the hub, against the game-server stand-in on loopback: the record
// rows, the search (nobody found, a failing server, an opponent found, a reply after the screen went) and
// revenge (success, nobody, a reply after the screen went).
#include <chrono>
#include <string>
#include <thread>

#include <json/json.h>

#include "battle/PVPNeedMoreGoldView.h"
#include "bridge/Settings.h"
#include "core/LoadingView.h"
#include "core/NetWork.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/HubFixture.h"
#include "screens/Props.h"
#include "screens/SelectKungfu.h"
#include "tools/gameserver/GameServerStandIn.h"

namespace hub_test {
namespace {

using engine::ui::Button;
using engine::ui::Text;

// Builds one entry of the challenge record. The flag pk tells whether this player made the
// challenge, and a pkresult of 1 that the challenger won. So (true, 1) reads as a win of 1000,
// (true, 0) as a loss of 1000, (false, 1) as a loss of the score, and (false, 0) names no sum.
Json::Value record(bool made, int result, const std::string& uid, int score = 0, bool revenge = false) {
    Json::Value r(Json::objectValue);
    r["pk"] = made;
    r["uid"] = uid;
    r["name"] = "Rival";
    r["pkdate"] = Json::Int64(0);
    r["pkresult"] = result;
    r["score"] = score;
    r["revenge"] = revenge;
    return r;
}

// Each test has a server and database of its own and speaks to it through the game's network code.
// Frames and real time must both advance for a reply to arrive, so tests step the game in waitFor
// and judge the outcome by alerts, the profile and the running scene.
class PropsTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // NetWork is shared by the whole process, so state from an earlier test is dropped here
        // and again in TearDown.
        NetWork::resetForTests();
        // The server starts before its address is copied into the settings. If it cannot start,
        // the fatal failure keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(server.start(0, game.writableDir() + "gameserver.sqlite"));
        bridge::Settings settings = bridge::Settings::current();
        settings.setServerBaseUrl(server.baseAddress());
        bridge::Settings::setCurrent(settings);
        // Well above the thousand a search needs; the gold test lowers it to 999.
        profile->gold = 5000;
        profile->uuid = "player-me"; // the stand-in device has no id of its own
        hub = openHub();
    }
    void TearDown() override {
        // Requests still under way are cancelled first, so that none of them meets a stopped
        // server or calls back into a test that is over.
        engine::HttpClient::getInstance()->cancelAll();
        NetWork::resetForTests();
        server.stop();
        HubFixture::TearDown();
    }
    // A screen on the hub's map layer, wired as the hub wires its pop-ups.
    Props* openScreen(const Json::Value& records = Json::Value(Json::arrayValue)) {
        // The screen takes its rows from this shared record, so it is filled before the screen is
        // created. Revenge marks are written to the same place, where the tests look for them by
        // record index.
        NetWork::sharedInstance()->getPKRecord() = records;
        Props* screen = Props::create();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        screen->setName(MainScene::kPopupName);
        screen->setDelegate(hub);
        hub->setTempLayer(screen);
        hub->getMapLayer()->addChild(screen);
        game.step();
        return screen;
    }
    // Steps frames slowly enough for loopback replies to come within the game's ten seconds.
    bool waitFor(const std::function<bool()>& pred, double realSeconds = 5.0) {
        // The limit is real time, since the server answers from outside the frame loop. With 4
        // milliseconds of sleep per turn, the default 5 seconds allow at most 1250 frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            game.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return pred();
    }
    // Another player on the server, made from this player's own description.
    // `bookId`, when not empty, replaces the rival's kungfu book (one the game may not have).
    void addRival(const std::string& uid, const std::string& bookId = "") {
        Json::Value description;
        ASSERT_TRUE(Json::Reader().parse(profile->getPVPData(), description));
        description["uid"] = uid;
        description["name"] = "Rival";
        if (!bookId.empty()) description["skillBook"]["constId"] = bookId;
        bool done = false;
        // The rival goes up through the game's own upload request. The flag done is a local caught
        // by reference, which is why the helper waits for the reply before it returns.
        NetWork::sharedInstance()->sendRequest(
            "upData", "json=" + NetWork::urlEncode(Json::FastWriter().write(description)),
            [&done](bool, Json::Value) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
    // Texts in the order the screen added them, newest record first: with n records, record i is
    // row n - 1 - i.
    static std::vector<Text*> rows(Props* screen) {
        std::vector<Text*> out;
        for (engine::Node* child : screen->getRootScroll()->getChildren())
            if (auto* text = dynamic_cast<Text*>(child)) out.push_back(text);
        return out;
    }
    // Rows without a button leave no gap here, so a button's index is not its row's. With the five
    // records of the first test, button 0 belongs to row 0 and button 1 to row 2.
    static std::vector<Button*> revengeButtons(Props* screen) {
        std::vector<Button*> out;
        for (engine::Node* child : screen->getRootScroll()->getChildren())
            if (auto* button = dynamic_cast<Button*>(child)) out.push_back(button);
        return out;
    }
    // A running count: callers note it before they act and wait for it to grow, since one test may
    // raise several alerts.
    static std::size_t alerts() { return bridge::JavaStandIn::instance().callCount("showAlert"); }
    // Walks the recorded calls from the latest back; the message is the alert's last argument.
    // Empty when no alert was raised.
    static std::string lastAlert() {
        const auto calls = bridge::JavaStandIn::instance().calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->method == "showAlert" && !it->args.empty()) return it->args.back();
        return "";
    }
    // Compares with hubScene, so a test has to store the running scene there before it starts a
    // fight. The field is null until then, and any scene would count as a battle.
    bool inBattle() const { return engine::Director::getInstance()->getRunningScene() != hubScene; }

    tools::GameServerStandIn server;
    MainScene* hub = nullptr;
    engine::Scene* hubScene = nullptr;
};

TEST_F(PropsTest, RowsStandNewestFirstInTheirFourFormsWithRevengeOnlyForALostChallenge) {
    Json::Value records(Json::arrayValue);
    records.append(record(true, 1, "a"));
    records.append(record(true, 0, "b"));
    records.append(record(false, 1, "c", 700));
    records.append(record(false, 0, "d"));
    records.append(record(false, 1, "e", 300, true));
    Props* screen = openScreen(records);
    ASSERT_NE(screen, nullptr);
    const std::vector<Text*> shown = rows(screen);
    ASSERT_EQ(shown.size(), 5u);
    // The top row lies 50 below the container's upper edge and each further one 100 lower, so row
    // 2 is expected at top - 200.
    const float top = screen->getRootScroll()->getInnerContainerSize().height - 50.f;
    // Row 0 is the record appended last. Rows 0 and 2 show their own scores, 300 and 700, while
    // the two challenges this player made show 1000 although their score is 0.
    const char* texts[] = {"刚刚 【Rival】向你发起挑战,你损失300元宝", "刚刚 【Rival】向你发起挑战",
                           "刚刚 【Rival】向你发起挑战,你损失700元宝",
                           "刚刚 你向【Rival】发起挑战,你损失1000元宝",
                           "刚刚 你向【Rival】发起挑战,你赢了1000元宝"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(shown[r]->getString(), texts[r]) << r;
        EXPECT_FLOAT_EQ(shown[r]->getPositionY(), top - 100.f * r) << r;
    }
    const std::vector<Button*> buttons = revengeButtons(screen);
    // Records c and e are the challenges lost to a rival. Record d was won, and a and b were this
    // player's own, so these get no button.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[0]->isEnabled()) << "revenge already taken";
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FLOAT_EQ(buttons[1]->getPositionY(), top - 200.f);
}

// No screen of the game opens this one, so no touch of the screen tour reaches it: it is drawn here, its
// rows and revenge buttons and then its search under way, and every picture it shows has its file.
TEST_F(PropsTest, TheScreenDrawsItsOwnPicturesWithItsRowsAndWhileSearching) {
    Json::Value records(Json::arrayValue);
    records.append(record(true, 1, "a"));
    records.append(record(false, 0, "d"));
    records.append(record(false, 1, "e", 300));
    Props* screen = openScreen(records);
    ASSERT_NE(screen, nullptr);
    engine::Renderer renderer(engine::Size(2208.f, 1242.f), 0.5f);
    renderer.render(engine::Director::getInstance()->getRunningScene());
    tapNode(screen->getSearchButton());
    ASSERT_TRUE(screen->isSearching());
    game.step(30);
    renderer.render(engine::Director::getInstance()->getRunningScene());
    std::string names;
    for (const std::string& name : renderer.placeholderNames())
        names += name + " ";
    EXPECT_TRUE(renderer.placeholderNames().empty()) << names;
}

TEST_F(PropsTest, NoListMeansNoRowsAndTwelveRowsMakeTheContainerTaller) {
    Props* screen = openScreen(Json::Value("not a list"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(rows(screen).empty());
    const float view = screen->getRootScroll()->getContentSize().height;
    EXPECT_FLOAT_EQ(screen->getRootScroll()->getInnerContainerSize().height, view);
    screen->removeFromParent();

    Json::Value records(Json::arrayValue);
    for (int i = 0; i < 12; ++i) {
        Json::Value r = record(true, 1, "u");
        // Numbered names reveal the order: record 11 comes out as row 0 and record 3 as row 11 - 3
        // = 8.
        r["name"] = std::to_string(i);
        r["pkresult"] = "1"; // a number as text still reads
        records.append(r);
    }
    records[3]["name"] = Json::Value(Json::arrayValue); // a wrong type reads as empty, never throws
    screen = openScreen(records);
    ASSERT_NE(screen, nullptr);
    // Twelve rows of 100 need 1200; a view taller than that sets the height instead.
    EXPECT_FLOAT_EQ(screen->getRootScroll()->getInnerContainerSize().height, std::max(1200.f, view));
    EXPECT_EQ(rows(screen).front()->getString(), "刚刚 你向【11】发起挑战,你赢了1000元宝");
    EXPECT_EQ(rows(screen)[8]->getString(), "刚刚 你向【】发起挑战,你赢了1000元宝");
}

TEST_F(PropsTest, ASearchThatFindsNobodyOrFailsRestoresTheScreenWithItsAlert) {
    Props* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    std::size_t before = alerts();
    tapNode(screen->getSearchButton());
    EXPECT_TRUE(screen->isSearching());
    EXPECT_TRUE(screen->getSearchingText()->isVisible());
    EXPECT_FALSE(screen->getSearchButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return alerts() > before; }));
    EXPECT_EQ(lastAlert(), "匹配失败") << "only this player is on the server";
    EXPECT_FALSE(screen->isSearching());
    EXPECT_FALSE(screen->getSearchingText()->isVisible());
    EXPECT_TRUE(screen->getSearchButton()->isEnabled());
    EXPECT_EQ(screen->getSearchButtonText()->getString(), "搜索玩家");

    tools::GameServerStandIn::ForcedReply broken;
    broken.status = 500;
    server.forceReply("pkQuest", broken);
    before = alerts();
    // This second tap is answered because the failed search enabled the button again; the later
    // searches in the test lean on the same restoring.
    tapNode(screen->getSearchButton());
    ASSERT_TRUE(waitFor([&] { return alerts() > before; }));
    EXPECT_EQ(lastAlert(), "网络错误");
    EXPECT_TRUE(screen->getRootScroll()->isVisible());

    // Two members describe nobody either.
    tools::GameServerStandIn::ForcedReply two;
    two.body = R"({"code": 0, "data": {"uid": "x", "name": "y"}})";
    server.forceReply("pkQuest", two);
    before = alerts();
    tapNode(screen->getSearchButton());
    ASSERT_TRUE(waitFor([&] { return alerts() > before; }));
    EXPECT_EQ(lastAlert(), "匹配失败");
    EXPECT_FALSE(screen->isOpponentFound());

    // Nor does a fighter whose kungfu book the game does not have: it could not be fought.
    tools::GameServerStandIn::ForcedReply newer;
    // With four members this reply is no longer the two-member case above, which leaves the
    // unknown book as the ground for the refusal.
    newer.body = R"({"code": 0, "data": {"uid": "x", "name": "y", "level": 3,
                     "skillBook": {"constId": "whole_book_0099_1"}}})";
    server.forceReply("pkQuest", newer);
    before = alerts();
    tapNode(screen->getSearchButton());
    ASSERT_TRUE(waitFor([&] { return alerts() > before; }));
    EXPECT_EQ(lastAlert(), "匹配失败");
    EXPECT_FALSE(screen->isOpponentFound());
}

TEST_F(PropsTest, TheKungfuChoiceHidesTheScreenUntilItReportsBack) {
    profile->addSkillBook(Props::kDefaultBook, false, false);
    // The player owns the default book but uses none, so opening the screen has to pick one.
    profile->usingSkillBook = nullptr;
    Props* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(profile->usingSkillBook, nullptr);
    EXPECT_EQ(profile->usingSkillBook->id, Props::kDefaultBook) << "the default book is put in use";
    tapNode(screen->getKungfuButton());
    EXPECT_FALSE(screen->isVisible());
    SelectKungfu* choice = nullptr;
    // The choice hangs on the hub itself, not on the map layer that holds the screen.
    for (engine::Node* child : hub->getChildren())
        if (auto* c = dynamic_cast<SelectKungfu*>(child)) choice = c;
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->getPVPMode());
    ASSERT_TRUE(choice->getPvpDelegate());
    choice->getPvpDelegate()();
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(PropsTest, ShortOfAThousandGoldNoRequestIsSent) {
    profile->gold = 999;
    Props* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Whatever was sent while the hub and the screen opened is forgotten, so the empty list below
    // speaks of the tap alone.
    server.clearRequests();
    tapNode(screen->getSearchButton());
    game.step(5);
    EXPECT_FALSE(screen->isSearching());
    EXPECT_TRUE(server.requests().empty());
    // The gold notice takes the screen's place, its ad button grey without an ad; closing it brings the
    // screen back.
    PVPNeedMoreGoldView* notice = PVPNeedMoreGoldView::mSingle;
    ASSERT_NE(notice, nullptr);
    // A child of the hidden screen would be hidden with it, so the notice has to hang on the hub.
    EXPECT_EQ(notice->getParent(), hub);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(notice->getGoldLabel()->getString(), "999");
    EXPECT_FALSE(notice->getAdButton()->isEnabled());
    tapNode(support::EngineHarness::find("pkNeedGold/close", notice));
    game.step();
    EXPECT_EQ(PVPNeedMoreGoldView::mSingle, nullptr);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(PropsTest, AFoundOpponentIsFoughtWhenTheTenSecondsHavePassed) {
    addRival("rival-1");
    hubScene = engine::Director::getInstance()->getRunningScene();
    Props* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // The screen is freed on the way into the battle. The weak reference turns null then, whereas
    // the raw pointer must not be touched once the countdown runs.
    engine::WeakRef<Props> held(screen);
    tapNode(screen->getSearchButton());
    ASSERT_TRUE(waitFor([&] { return held.get() && held.get()->isOpponentFound(); }));
    EXPECT_EQ(profile->pkOpponentData["uid"].asString(), "rival-1");
    EXPECT_TRUE(screen->isSearching()) << "the search runs its full ten seconds";
    // The label is kept to read its last text after the screen has gone.
    engine::RefPtr<Text> text(held.get()->getSearchButtonText());
    std::vector<std::string> labels;
    // Collects each change of the countdown label. The reply is already in, so no real waiting is
    // needed; stepping frames carries game time through the rest of the ten seconds.
    while (held.get() && held.get()->isSearching()) {
        game.step();
        const std::string label = text->getString();
        if (labels.empty() || labels.back() != label) labels.push_back(label);
    }
    ASSERT_GE(labels.size(), 10u);
    EXPECT_EQ(labels.back(), "0 S");
    EXPECT_EQ(held.get(), nullptr) << "the screen goes into the battle";
    game.step(3);
    EXPECT_TRUE(inBattle());
}

TEST_F(PropsTest, ASearchReplyAfterTheScreenWentDoesNothing) {
    addRival("rival-1");
    tools::GameServerStandIn::ForcedReply slow;
    slow.body = R"({"code": 0, "data": {"uid": "rival-1", "name": "Rival", "level": 3}})";
    slow.delay = std::chrono::milliseconds(300);
    server.forceReply("pkQuest", slow);
    Props* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    tapNode(screen->getSearchButton());
    screen->removeFromParent();
    hub->closeButton();
    const std::size_t before = alerts();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // waitFor would not do here, as nothing is expected to happen: the full second runs out, more
    // than three times the server's delay of 300 milliseconds.
    while (std::chrono::steady_clock::now() < end) {
        game.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(alerts(), before);
    EXPECT_TRUE(profile->pkOpponentData.isNull() || profile->pkOpponentData.empty());
}

TEST_F(PropsTest, RevengeMarksTheRecordAndFightsAndARevengeOnNobodyAlerts) {
    addRival("rival-1");
    hubScene = engine::Director::getInstance()->getRunningScene();
    Json::Value records(Json::arrayValue);
    // Newest first turns the order round: record 1, the known rival, has button 0, and record 0,
    // the unknown player, has button 1.
    records.append(record(false, 1, "nobody-here", 500));
    records.append(record(false, 1, "rival-1", 500));
    Props* screen = openScreen(records);
    ASSERT_NE(screen, nullptr);

    // The older record names a player the server does not know.
    std::size_t before = alerts();
    tapNode(revengeButtons(screen)[1]);
    EXPECT_NE(LoadingView::current(), nullptr);
    ASSERT_TRUE(waitFor([&] { return alerts() > before; }));
    EXPECT_EQ(lastAlert(), "匹配失败");
    EXPECT_EQ(LoadingView::current(), nullptr);
    // Button 1 stood for record 0, which stays unmarked because no fight came of it.
    EXPECT_FALSE(GM::jsonBool(NetWork::sharedInstance()->getPKRecord()[0]["revenge"]));

    engine::WeakRef<Props> held(screen);
    tapNode(revengeButtons(screen)[0]);
    ASSERT_TRUE(waitFor([&] { return held.get() == nullptr; }));
    EXPECT_TRUE(NetWork::sharedInstance()->getPKRecord()[1]["revenge"].asBool());
    EXPECT_EQ(profile->pkOpponentData["uid"].asString(), "rival-1");
    game.step(3);
    EXPECT_TRUE(inBattle());
}

// A rival the game cannot field (a newer app's book) is refused as nobody is: the alert, the record not marked,
// the screen staying, no battle.
TEST_F(PropsTest, RevengeOnARivalWithAnUnknownBookAlertsAndFightsNobody) {
    // The server does know this rival, so it is the game that has to turn the fight down.
    addRival("rival-new", "whole_book_0099_1");
    hubScene = engine::Director::getInstance()->getRunningScene();
    Json::Value records(Json::arrayValue);
    records.append(record(false, 1, "rival-new", 500));
    Props* screen = openScreen(records);
    ASSERT_NE(screen, nullptr);
    engine::WeakRef<Props> held(screen);
    const std::size_t before = alerts();
    tapNode(revengeButtons(screen)[0]);
    ASSERT_TRUE(waitFor([&] { return alerts() > before; }));
    EXPECT_EQ(lastAlert(), "匹配失败");
    EXPECT_FALSE(GM::jsonBool(NetWork::sharedInstance()->getPKRecord()[0]["revenge"]));
    game.step(3);
    EXPECT_NE(held.get(), nullptr);
    EXPECT_FALSE(inBattle());
}

TEST_F(PropsTest, ARevengeReplyAfterTheScreenWentStillFightsAndTouchesNoScreen) {
    addRival("rival-1");
    hubScene = engine::Director::getInstance()->getRunningScene();
    Json::Value records(Json::arrayValue);
    records.append(record(false, 1, "rival-1", 500));
    Props* screen = openScreen(records);
    ASSERT_NE(screen, nullptr);
    // The screen leaves right after the request. A search reply would then be ignored, but a
    // revenge reply still stores the opponent, marks the record and starts the fight, so its
    // handling must not depend on the screen.
    tapNode(revengeButtons(screen)[0]);
    screen->removeFromParent();
    hub->closeButton();
    // With no screen left to watch, the opponent's data in the profile signals that the reply has
    // come.
    ASSERT_TRUE(
        waitFor([&] { return profile->pkOpponentData.isObject() && !profile->pkOpponentData.empty(); }));
    game.step(3);
    EXPECT_TRUE(inBattle());
    EXPECT_TRUE(NetWork::sharedInstance()->getPKRecord()[0]["revenge"].asBool());
}

} // namespace
} // namespace hub_test
