// One PvP exchange after another, with two devices and one game server, through the host program: Ayla
// boots and uploads her fighter's description; a challenger's app comes back to the foreground with Ayla's
// uid as the friend uid (the Java layer's answer, from the settings), the challenge brings the PvP battle
// against her description, and the challenger wins it, loses it or leaves it from the pause view, all by
// scripted touches. The server records each result and, for the win, the push to Ayla. Nothing in the hub
// fetches the records, so Ayla's device fetches them here through the game-server client's own "pkData":
// each new record is appended to her record file, counted for the hub's badge, and the gold she lost in
// them is taken from her profile.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <json/value.h>
#include <json/writer.h>

#include "bridge/Settings.h"
#include "core/NetWork.h"
#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "engine/UserDefault.h"
#include "records/PlayerInfo.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";
// One seed, so each run plays the same battles; the touch scripts leave room for the slower knock-outs
// other seeds draw (they win and lose for nearly all of them).
constexpr const char* kSeed = "4";
// The gold of the saves the road starts from. Ayla's boot run takes the hub's first-visit gift, saved as it
// is given; each challenger leaves the first hub visit within its 0.5 s for the challenge, which loses the
// gift.
constexpr int kStartGold = 3000;
constexpr int kGiftGold = 100;
constexpr int kPvpStake = 1000;  // won or lost by the challenger
constexpr int kTargetLoss = 500; // what the server takes from a beaten target
constexpr const char* kPushBody = "Bram challenged you and you lost 500 ingots";

std::string data(const std::string& name) {
    return e2e::sourceDir() + "/tests/e2e/data/pvp/" + name;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class PvpRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));

        // Ayla's device: her own name and push token; a profile with gold to lose.
        Json::Value a = e2e::serverSettings(server);
        a["javaLayer"]["deviceName"] = "Ayla";
        a["javaLayer"]["token"] = "token-of-ayla";
        ASSERT_FALSE(e2e::writeSettings(settingsA, a).empty());
        ASSERT_TRUE(e2e::writeSave(writableA, e2e::jsonOf(e2e::readFile(data("player-a.json")))));
        e2e::HostRun boot;
        boot.args({"--settings", settingsA, "--writable", writableA, "--frames", "330", "--seed", kSeed,
                   "--await-replies", "--input", data("start-button.txt")});
        boot.run();
        expectCleanExit(boot);
        ASSERT_NE(boot.result().out.find(kHub), std::string::npos) << boot.result().out;

        // Her uid and gold as her device's next launch has them (the save was given without a uid: the
        // device's id stands in).
        {
            e2e::RestoredProfile ayla(writableA, e2e::RestoredProfile::Copy::Everything);
            ASSERT_TRUE(ayla.readTheSave());
            uidA = ayla.profile()->getUUID();
            goldA = ayla.profile()->getGold();
        }
        ASSERT_TRUE(PlayerInfo::uuidIsValid(uidA)) << uidA;
        ASSERT_EQ(goldA, kStartGold + kGiftGold);
        // The start button uploaded her description, with her push token.
        const auto player = server.store().player(uidA);
        ASSERT_TRUE(player.has_value()) << server.output() << uidA;
        EXPECT_EQ(player->token, "token-of-ayla");
        EXPECT_EQ(e2e::jsonOf(player->description)["uid"].asString(), uidA) << player->description;
    }

    static void expectCleanExit(const e2e::HostRun& run) {
        const e2e::HostResult& r = run.result();
        EXPECT_EQ(r.exitStatus, 0) << run.commandLine() << "\n" << r.out << r.err;
        EXPECT_EQ(r.sanitizerReport(), "");
    }

    // A challenger's device: the friend uid the Java layer answers is Ayla's, and the game holds a push key,
    // so a win notifies her. Ads close after a tenth of a second.
    std::string challengerSettings(const std::string& name) { return challengerSettings(name, uidA); }
    std::string challengerSettings(const std::string& name, const std::string& friendUid) {
        Json::Value b = e2e::serverSettings(server);
        b["pushServerKey"] = Json::Value(Json::arrayValue);
        for (char c : std::string("e2e-push-server-key"))
            b["pushServerKey"].append(static_cast<int>(c));
        b["javaLayer"]["deviceName"] = name;
        b["javaLayer"]["token"] = "token-of-" + name;
        b["javaLayer"]["friendGameUid"] = friendUid;
        b["javaLayer"]["adShowSeconds"] = 0.1;
        const std::string path = dir.file("settings-" + name + ".json");
        EXPECT_FALSE(e2e::writeSettings(path, b).empty());
        return path;
    }

    // One exchange: boot, the start button, to the background and back (the challenge), then the script.
    void challenge(e2e::HostRun& run, const std::string& settings, const std::string& writable,
                   const std::string& script, int frames) {
        run.args({"--settings", settings, "--writable", writable, "--frames", std::to_string(frames),
                  "--seed", kSeed, "--await-replies", "--background-at", "300", "--foreground-at", "310",
                  "--input", data(script)});
        run.run();
        expectCleanExit(run);
        EXPECT_NE(run.result().out.find(kHub), std::string::npos) << run.result().out << run.result().err;
        // The battle, its pause, win and lose views and the way back play only sounds that have their files.
        EXPECT_NE(run.result().out.find(", without a file: 0\n"), std::string::npos) << run.result().out;
    }

    // The newest fight on the server, from the challenger's side.
    tools::GameServerStore::Record lastFightOf(const std::string& uid) {
        const auto records = server.store().recordsFor(uid, 0, 100);
        return records.empty() ? tools::GameServerStore::Record{} : records.back();
    }

    struct Fetched {
        int goldLost = -1;   // what the fetch's callback heard (-1: no reply)
        Json::Value records; // Ayla's record file after the fetch, as her next launch reads it
        int badge = 0;       // "_twPKRecordCount_"
        int goldBefore = 0;  // her profile's gold, before and after the loss is taken
        int goldAfter = 0;
    };

    // Ayla's next launch, in this process: her device's files, her settings, the game-server client's own
    // fetch, and the loss taken from her profile as the hub's handler does; her files then go back to her
    // device, so the next fetch asks only for newer records.
    Fetched fetchAylasRecords() {
        Fetched f;
        {
            e2e::RestoredProfile ayla(writableA, e2e::RestoredProfile::Copy::Everything);
            EXPECT_TRUE(ayla.readTheSave());
            PlayerInfo* profile = ayla.profile();
            if (!profile) return f;
            bridge::Settings::setCurrent(bridge::Settings::fromFile(settingsA));
            NetWork::sharedInstance()->pkData(profile->getUUID(), [&f](int lost) { f.goldLost = lost; });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (f.goldLost < 0 && std::chrono::steady_clock::now() < deadline) {
                ayla.game().step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            f.goldBefore = profile->getGold();
            if (f.goldLost > 0) profile->offlineLostGold(f.goldLost);
            f.goldAfter = profile->getGold();
            profile->saveJsonData();
            f.badge = engine::UserDefault::getInstance()->getIntegerForKey(NetWork::kRecordCountKey, 0);
            // A new process reads the record file back.
            NetWork::resetForTests();
            f.records = NetWork::sharedInstance()->getPKRecord();
            std::error_code ec;
            std::filesystem::copy(ayla.game().writableDir(), writableA,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  ec);
            EXPECT_FALSE(ec) << ec.message();
        }
        return f;
    }

    support::TempDir dir{"quorlind-e2e-pvp"};
    e2e::StandInServer server;
    const std::string settingsA = dir.file("settings-ayla.json");
    const std::string writableA = dir.file("ayla");
    std::string uidA;
    int goldA = 0;
};

TEST_F(PvpRoad, AWinALossAndALeaveFromThePauseViewReachBothPlayers) {
    // Bram, a strong player, wins: the win view's 1000 gold, "pkResult" 1 and a push to Ayla.
    const std::string bram = dir.file("bram");
    ASSERT_TRUE(e2e::writeSave(bram, e2e::jsonOf(e2e::readFile(data("strong-challenger.json")))));
    const std::string bramSettings = challengerSettings("Bram");
    {
        e2e::HostRun run;
        challenge(run, bramSettings, bram, "win.txt", 3700);
        EXPECT_NE(run.result().out.find("ads requested: 1 full-screen"), std::string::npos)
            << run.result().out;
    }
    e2e::SaveFile save = e2e::readSave(bram);
    ASSERT_EQ(save.state, e2e::SaveFile::State::Read);
    const std::string uidB = save.doc["uuid"].asString();
    EXPECT_EQ(save.doc["gold"].asInt(), kStartGold + kPvpStake);
    EXPECT_EQ(save.doc["pkWinTimes"].asInt(), 1);
    tools::GameServerStore::Record fight = lastFightOf(uidB);
    EXPECT_TRUE(fight.pk);
    EXPECT_EQ(fight.otherUid, uidA);
    EXPECT_EQ(fight.pkresult, 1);
    EXPECT_EQ(fight.score, kTargetLoss);
    const std::string pushes = server.output();
    EXPECT_EQ(count(pushes, "push: POST /fcm/send"), 1u) << pushes;
    EXPECT_NE(pushes.find("\"token-of-ayla\""), std::string::npos) << pushes;
    EXPECT_NE(pushes.find(kPushBody), std::string::npos) << pushes;

    // Ayla's device: the record appended, the badge at 1, the 500 gold taken.
    Fetched f = fetchAylasRecords();
    EXPECT_EQ(f.goldLost, kTargetLoss);
    EXPECT_EQ(f.badge, 1);
    EXPECT_EQ(f.goldBefore, goldA);
    EXPECT_EQ(f.goldAfter, goldA - kTargetLoss);
    ASSERT_EQ(f.records.size(), 1u) << f.records.toStyledString();
    const Json::Value& won = f.records[0];
    EXPECT_EQ(won["pid"].asInt64(), fight.pid);
    EXPECT_FALSE(won["pk"].asBool());
    EXPECT_EQ(won["uid"].asString(), uidB);
    EXPECT_EQ(won["name"].asString(), "Bram");
    EXPECT_EQ(won["pkresult"].asInt(), 1);
    EXPECT_EQ(won["score"].asInt(), kTargetLoss);
    EXPECT_EQ(e2e::readSave(writableA).doc["gold"].asInt(), goldA - kTargetLoss);

    // Cato, a new player without gold, loses: the lose view takes the stake, never below 0, and reports
    // "pkResult" 0; nobody is notified.
    const std::string cato = dir.file("cato");
    {
        e2e::HostRun run;
        challenge(run, challengerSettings("Cato"), cato, "lose.txt", 4700);
        // Giving up shows a rewarded ad when one is ready.
        EXPECT_NE(run.result().out.find("ads requested: 0 full-screen, 1 rewarded"), std::string::npos)
            << run.result().out;
    }
    save = e2e::readSave(cato);
    ASSERT_EQ(save.state, e2e::SaveFile::State::Read);
    const std::string uidC = save.doc["uuid"].asString();
    EXPECT_EQ(save.doc["gold"].asInt(), 0);
    EXPECT_EQ(save.doc["pkLossTimes"].asInt(), 1);
    fight = lastFightOf(uidC);
    EXPECT_EQ(fight.otherUid, uidA);
    EXPECT_EQ(fight.pkresult, 0);
    EXPECT_EQ(fight.score, 0);

    // Bram again, leaving from the pause view: the stake taken and "pkResult" 0, as for a loss.
    {
        e2e::HostRun run;
        challenge(run, bramSettings, bram, "pause-exit.txt", 1300);
    }
    save = e2e::readSave(bram);
    EXPECT_EQ(save.doc["gold"].asInt(), kStartGold);
    EXPECT_EQ(save.doc["pkWinTimes"].asInt(), 1);
    fight = lastFightOf(uidB);
    EXPECT_EQ(fight.otherUid, uidA);
    EXPECT_EQ(fight.pkresult, 0);
    EXPECT_EQ(count(server.output(), "push: POST /fcm/send"), 1u);

    // Ayla's next fetch asks only for what is newer: two records she won, no gold lost, the badge at 3.
    f = fetchAylasRecords();
    EXPECT_EQ(f.goldLost, 0);
    EXPECT_EQ(f.badge, 3);
    EXPECT_EQ(f.goldAfter, goldA - kTargetLoss);
    ASSERT_EQ(f.records.size(), 3u) << f.records.toStyledString();
    EXPECT_EQ(f.records[1]["uid"].asString(), uidC);
    EXPECT_EQ(f.records[1]["name"].asString(), "Cato");
    EXPECT_EQ(f.records[2]["uid"].asString(), uidB);
    for (Json::ArrayIndex i = 1; i < 3; ++i) {
        EXPECT_FALSE(f.records[i]["pk"].asBool());
        EXPECT_EQ(f.records[i]["pkresult"].asInt(), 0);
    }
    EXPECT_LT(f.records[0]["pid"].asInt64(), f.records[1]["pid"].asInt64());
    EXPECT_LT(f.records[1]["pid"].asInt64(), f.records[2]["pid"].asInt64());
}

// A challenge that finds no opponent, or no server, leaves the challenger on the hub with the alert: no
// battle, no fight recorded, no ad in its place.
TEST_F(PvpRoad, AChallengeWithoutAnOpponentOrWithoutAServerAlertsOnTheHub) {
    struct Case {
        const char* challenger;
        const char* friendUid; // null: Ayla's
        bool serverGone;
        const char* alert;
    };
    const Case cases[] = {
        {"Dana", "0123456789abcdef0123456789abcdef", false, "alerts: \"Match failed\""}, // nobody uploaded it
        {"Emil", nullptr, true, "alerts: \"Network error\""}, // the upload before the quest fails already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenger);
        const std::string settings = challengerSettings(c.challenger, c.friendUid ? c.friendUid : uidA);
        if (c.serverGone) server.stop();
        e2e::HostRun run;
        challenge(run, settings, dir.file(c.challenger), "start-button.txt", 400);
        const std::string& out = run.result().out;
        EXPECT_NE(out.find(c.alert), std::string::npos) << out;
        EXPECT_NE(out.find("ads requested: 0 full-screen"), std::string::npos) << out;
    }
    EXPECT_TRUE(server.store().recordsFor(uidA, 0, 100).empty());
}

// A description the game cannot field (its kungfu book is one the game does not have, or its members have the
// wrong types) is refused as a reply without an opponent is: the alert, the hub still running (challenge()
// checks it), so no stake taken and no result sent. Fielded, its fighter would stand unbeatable and the only way out costs 1000 gold.
TEST_F(PvpRoad, AnOpponentTheGameCannotFieldIsRefusedBeforeTheBattle) {
    const std::optional<tools::GameServerStore::Player> ayla = server.store().player(uidA);
    ASSERT_TRUE(ayla.has_value());
    const Json::Value fieldable = e2e::jsonOf(ayla->description);
    ASSERT_TRUE(fieldable["skillBook"]["constId"].isString()) << ayla->description;

    struct Case {
        const char* challenger;
        const char* uid;
        void (*damage)(Json::Value&);
    };
    const Case cases[] = {
        {"Finn", "10000000000000000000000000000001",
         [](Json::Value& d) { d["skillBook"]["constId"] = "whole_book_0099_1"; }}, // a newer app's book
        {"Gwen", "10000000000000000000000000000002",
         [](Json::Value& d) { d["skillBook"] = "whole_book_0001_1"; }},
        {"Hugo", "10000000000000000000000000000003", [](Json::Value& d) { d["skillBook"]["constId"] = 7; }},
        {"Ines", "10000000000000000000000000000004", [](Json::Value& d) { d.removeMember("skillBook"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenger);
        Json::Value description = fieldable;
        description["uid"] = c.uid;
        description["name"] = "Stranger";
        c.damage(description);
        tools::GameServerStore::Player stranger;
        stranger.uid = c.uid;
        stranger.name = "Stranger";
        stranger.level = description["level"].asInt();
        stranger.description = Json::writeString(Json::StreamWriterBuilder(), description);
        ASSERT_TRUE(server.store().putDescription(stranger, 0));

        const std::string writable = dir.file(c.challenger);
        ASSERT_TRUE(e2e::writeSave(writable, e2e::jsonOf(e2e::readFile(data("strong-challenger.json")))));
        e2e::HostRun run;
        challenge(run, challengerSettings(c.challenger, c.uid), writable, "start-button.txt", 700);
        const std::string& out = run.result().out;
        EXPECT_NE(out.find("alerts: \"Match failed\""), std::string::npos) << out;
        EXPECT_NE(out.find("ads requested: 0 full-screen"), std::string::npos) << out;
        const e2e::SaveFile save = e2e::readSave(writable);
        ASSERT_EQ(save.state, e2e::SaveFile::State::Read);
        // The hub's first-visit gift is kept, as the challenge did not take the player away; no stake taken.
        EXPECT_EQ(save.doc["gold"].asInt(), kStartGold + kGiftGold);
        EXPECT_EQ(save.doc["pkLossTimes"].asInt(), 0);
        EXPECT_TRUE(server.store().recordsFor(c.uid, 0, 100).empty());
    }
}

} // namespace
