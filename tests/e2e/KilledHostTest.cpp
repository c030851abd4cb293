// A host killed at any frame of the hub or a battle restarts into a consistent profile: the save it left is
// the last one the game wrote or the one before (never a broken or partial one), and the next launch reads
// it, reaches the hub and keeps it.
//
// The road is deterministic on the virtual clock (touches at fixed frames, every reply awaited), so a
// reference run killed just after each of the road's saves gives every document the road writes. The kill
// frames come from a seeded generator; the rounds run a few hosts at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <json/json.h>

#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "records/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 50;
constexpr int kHostsAtOnce = 5;
constexpr unsigned kSeed = 20261229;
constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";
// The hub's first-run gift of 100 gold, counted in the record's "RD10" (gold earned; only the lottery's
// prize earns any more). The key-value store forgets it as the hub comes in, half a second before it is given: a
// kill in between loses it, as leaving the hub in that time does (kills from frame 294 to 323; a few frames
// either side are spared the check).
constexpr int kGiftGold = 100;
constexpr int kGiftInFlightFrom = 290;
constexpr int kGiftInFlightTo = 327;
constexpr int kGiftSaved = 324;
// The lottery's free spin, counted in the key-value store as its prize is given: with this seed, 500 gold.
constexpr const char* kSpinsKey = "_lotteryNumb_";
constexpr int kPrizeGold = 500;
constexpr int kPrizeSaved = 877;

// One way along the road: its touches, where the app goes to the background (a save) and back, the frames
// the kills fall in, and the first frame whose kill finds each save on disk.
struct Road {
    const char* name;
    const char* script;
    int backgroundAt;
    int foregroundAt;
    int firstKill;
    int lastKill;
    std::vector<int> saves;
    std::size_t entrySave; // which of them (counting from 1) is the battle's entry; 0: none
};

// The hub's gift and the lottery's prize are saved as they are given; the selection's start button is
// released before frame 642 (a save as the battle is entered, found by a kill before frame 643); a trip to
// the background saves before the frame it is made at.
const Road kRoads[] = {
    {"hub", "road.txt", 400, 420, 250, 700, {kGiftSaved, 400, 643}, 3},
    {"battle", "road.txt", 800, 830, 600, 1000, {kGiftSaved, 643, 800}, 2},
    {"lottery", "lottery.txt", 1000, 1020, 450, 1000, {kGiftSaved, kPrizeSaved, 1000}, 0},
};

// What two runs of the road may differ in: the player's uid (each writable directory has its own device
// id), and the login and play times in whole seconds (the virtual clock starts at the real date).
Json::Value comparable(Json::Value doc) {
    if (doc.isObject())
        for (const char* key : {"uuid", "loginTime", "gameTime"})
            doc.removeMember(key);
    return doc;
}

// The top-level members in which two documents differ, for a failure message.
std::string differences(const Json::Value& a, const Json::Value& b) {
    std::string names;
    Json::Value all(Json::objectValue);
    for (const Json::Value* doc : {&a, &b})
        if (doc->isObject())
            for (const std::string& name : doc->getMemberNames())
                all[name] = true;
    for (const std::string& name : all.getMemberNames())
        if (a.get(name, Json::Value()) != b.get(name, Json::Value())) names += " " + name;
    return names.empty() ? " none" : names;
}

class KilledHost : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));
        // No ads: coming back to the foreground goes straight on.
        Json::Value overrides = e2e::serverSettings(server);
        overrides["javaLayer"]["fullScreenAdAvailable"] = false;
        overrides["javaLayer"]["rewardAdAvailable"] = false;
        ASSERT_FALSE(e2e::writeSettings(settings, overrides).empty());
        profile = e2e::jsonOf(e2e::readFile(data + "profile.json"));
        ASSERT_TRUE(profile.isObject());
    }

    // A fresh writable directory holding the road's starting profile.
    std::string freshWritable(const std::string& name) {
        const std::string writable = dir.file(name);
        EXPECT_TRUE(e2e::writeSave(writable, profile));
        return writable;
    }

    std::unique_ptr<e2e::HostRun> killedRun(const Road& road, const std::string& writable, int killAt) {
        auto run = std::make_unique<e2e::HostRun>();
        run->args({"--settings", settings, "--writable", writable, "--frames",
                   std::to_string(road.lastKill + 1), "--await-replies", "--seed", "1", "--quiet", "--input",
                   data + road.script, "--background-at", std::to_string(road.backgroundAt),
                   "--foreground-at", std::to_string(road.foregroundAt), "--kill-at",
                   std::to_string(killAt)});
        return run;
    }

    // The next launch: the boot, the start button, the hub (and its first-run gift, when it is still to
    // come), then the background, which saves what the launch holds.
    std::unique_ptr<e2e::HostRun> restart(const std::string& writable) {
        auto run = std::make_unique<e2e::HostRun>();
        run->args({"--settings", settings, "--writable", writable, "--frames", "400", "--background-at",
                   "399", "--await-replies", "--seed", "1", "--quiet", "--input",
                   e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt"});
        return run;
    }

    static void expectKilled(const e2e::HostRun& run) {
        EXPECT_EQ(run.result().signal, SIGKILL) << run.commandLine() << "\n"
                                                << run.result().out << run.result().err;
        EXPECT_EQ(run.result().sanitizerReport(), "");
    }

    // The documents the road writes, oldest first: the starting profile, then one per save.
    std::vector<Json::Value> referenceSaves(const Road& road) {
        std::vector<Json::Value> saves{comparable(profile)};
        for (std::size_t i = 0; i < road.saves.size(); ++i) {
            const std::string writable =
                freshWritable(std::string("reference-") + road.name + std::to_string(i));
            auto run = killedRun(road, writable, road.saves[i]);
            run->run();
            expectKilled(*run);
            const e2e::SaveFile save = e2e::readSave(writable);
            EXPECT_EQ(save.state, e2e::SaveFile::State::Read) << road.name << " save " << i;
            saves.push_back(comparable(save.doc));
            // The game's own restore takes it whole.
            e2e::RestoredProfile restored(writable);
            EXPECT_TRUE(restored.readTheSave()) << road.name << " save " << i;
            EXPECT_EQ(restored.profile()->gold, save.doc["gold"].asInt());
            EXPECT_EQ(restored.profile()->curRemainHP, save.doc["curRemainHP"].asFloat());
        }
        return saves;
    }

    support::TempDir dir{"quorlind-e2e-killed"};
    e2e::StandInServer server;
    const std::string settings = dir.file("settings.json");
    const std::string data = e2e::sourceDir() + "/tests/e2e/data/killed/";
    Json::Value profile;
};

// Each road is a case of its own, so no case runs long in the sanitizer builds; the fifty rounds and their
// kill frames are drawn in one sequence for all three roads, and each road takes every third.
class KilledRoad : public KilledHost, public testing::WithParamInterface<std::size_t> {};

TEST_P(KilledRoad, EveryKillRestartsIntoTheLastSaveOrTheOneBefore) {
    struct Round {
        const Road* road;
        int index;
        int killAt;
        std::string writable;
        std::unique_ptr<e2e::HostRun> run;
        e2e::SaveFile left;
    };
    const Road& road = kRoads[GetParam()];
    const std::vector<Json::Value> saves = referenceSaves(road);
    ASSERT_FALSE(HasFailure());
    // The entry paid for the HP refill, and its save holds both.
    if (road.entrySave != 0) {
        const Json::Value& entered = saves[road.entrySave];
        EXPECT_LT(entered["gold"].asInt(), profile["gold"].asInt()) << road.name;
        EXPECT_EQ(entered["curRemainHP"].asFloat(), entered["curMaxHP"].asFloat()) << road.name;
    }

    std::mt19937 random(kSeed);
    std::vector<Round> rounds;
    for (int i = 0; i < kRounds; ++i) {
        const Road& drawn = kRoads[static_cast<std::size_t>(i) % std::size(kRoads)];
        const int killAt = std::uniform_int_distribution<int>(drawn.firstKill, drawn.lastKill)(random);
        if (&drawn != &road) continue;
        Round round;
        round.road = &road;
        round.index = i;
        round.killAt = killAt;
        round.writable = freshWritable("round-" + std::to_string(i));
        rounds.push_back(std::move(round));
    }
    const int count = static_cast<int>(rounds.size());

    for (int first = 0; first < count; first += kHostsAtOnce) {
        const int end = std::min(count, first + kHostsAtOnce);
        for (int i = first; i < end; ++i) {
            rounds[i].run = killedRun(*rounds[i].road, rounds[i].writable, rounds[i].killAt);
            ASSERT_TRUE(rounds[i].run->start());
        }
        for (int i = first; i < end; ++i) {
            Round& round = rounds[i];
            round.run->wait();
            expectKilled(*round.run);
            round.left = e2e::readSave(round.writable);
            round.run = restart(round.writable);
            ASSERT_TRUE(round.run->start());
        }
        for (int i = first; i < end; ++i) {
            Round& round = rounds[i];
            SCOPED_TRACE(std::string("round ") + std::to_string(round.index) + ": the " + round.road->name +
                         " road killed before frame " + std::to_string(round.killAt));

            if (round.left.state != e2e::SaveFile::State::Read) {
                ADD_FAILURE() << "the save does not read: " << round.left.text;
                continue;
            }
            const auto last =
                static_cast<std::size_t>(std::count_if(round.road->saves.begin(), round.road->saves.end(),
                                                       [&](int frame) { return frame <= round.killAt; }));
            const Json::Value left = comparable(round.left.doc);
            EXPECT_TRUE(left == saves[last] || (last > 0 && left == saves[last - 1]))
                << "differs from the last save in" << differences(left, saves[last])
                << (last > 0 ? ", from the one before in" + differences(left, saves[last - 1]) : "");
            // A spin the key-value store counts has its prize in the save.
            const Json::Value store = e2e::jsonOf(e2e::readFile(round.writable + "/UserDefault.json"));
            const int prize = store[kSpinsKey].asInt() > 0 ? kPrizeGold : 0;
            if (prize > 0) {
                EXPECT_EQ(left["record"]["RD10"].asInt(), kGiftGold + kPrizeGold);
            }

            // The next launch reads that save (nothing kept aside as damaged), reaches the hub, and holds the
            // same player with the gift given once (in the save left, or by this launch) and the spin's prize.
            const e2e::HostResult& again = round.run->wait();
            EXPECT_EQ(again.exitStatus, 0) << again.out << again.err;
            EXPECT_EQ(again.sanitizerReport(), "");
            EXPECT_NE(again.out.find(kHub), std::string::npos) << again.out;
            EXPECT_FALSE(fs::exists(round.writable + "/" + PlayerInfo::kDamagedSaveFileName));
            const e2e::SaveFile kept = e2e::readSave(round.writable);
            ASSERT_EQ(kept.state, e2e::SaveFile::State::Read) << kept.text;
            if (round.left.doc.isMember("uuid")) {
                EXPECT_EQ(kept.doc["uuid"], round.left.doc["uuid"]);
            }
            if (round.killAt < kGiftInFlightFrom || round.killAt > kGiftInFlightTo) {
                const bool given = left["record"]["RD10"].asInt() == kGiftGold + prize;
                EXPECT_EQ(kept.doc["record"]["RD10"].asInt(), kGiftGold + prize);
                EXPECT_EQ(kept.doc["gold"].asInt(), left["gold"].asInt() + (given ? 0 : kGiftGold));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, KilledRoad, testing::Range<std::size_t>(0, std::size(kRoads)),
                         [](const testing::TestParamInfo<std::size_t>& run) {
                             return std::string(kRoads[run.param].name);
                         });

} // namespace
