// The road of one battle as a player plays it, through the host program: the boot, the hub's tower map
// (the first tap on a card selects it, the second opens the pre-battle selection), the selection (a book
// with a weapon, a weapon bought, the refill to full HP), paying and entering, a floor fought by scripted
// touches and won, its chest, the climb to the tower's last stage, that floor won and its chest, the next
// scene unlocked and the way back to the hub. A restart of the host then finds the profile as the road left
// it. The tower is a short one: the warehouse tower's first two floors with a chest each, the second its
// last stage, and soldiers a strong player beats within the time a test has.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <json/json.h>

#include "bridge/AESUtils.h"
#include "bridge/Settings.h"
#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";
constexpr int kRoadFrames = 4800;
constexpr int kStartGold = 20000;
// The selection's price: the second broadsword (1600) and the refill from 400 to 790 HP,
// int((790 - 400) x 1.05 x 2.5).
constexpr int kSelectionPrice = 1600 + 1023;

std::string data(const std::string& name) {
    return e2e::sourceDir() + "/tests/e2e/data/battle/" + name;
}

std::set<std::string> keysOf(const Json::Value& object) {
    std::set<std::string> keys;
    if (object.isObject())
        for (const std::string& name : object.getMemberNames())
            keys.insert(name);
    return keys;
}

class BattleRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));
        ASSERT_FALSE(e2e::writeSettings(settings, e2e::serverSettings(server)).empty());
        ASSERT_TRUE(writeShortTower());
        ASSERT_TRUE(e2e::writeSave(writable, e2e::jsonOf(e2e::readFile(data("save.json")))));
    }

    // The build tree's resources with the battle-level table's warehouse tower cut to the two floors of
    // short-tower.json, enciphered with the settings' key as the content build does.
    bool writeShortTower() {
        std::error_code ec;
        std::filesystem::copy(e2e::binaryDir() + "/res", resources, std::filesystem::copy_options::recursive,
                              ec);
        if (ec) return false;
        Json::Value table =
            e2e::jsonOf(e2e::readFile(e2e::sourceDir() + "/res/config/battleLevelConfig.json"));
        const Json::Value tower = e2e::jsonOf(e2e::readFile(data("short-tower.json")));
        if (!table.isObject() || !tower.isObject()) return false;
        for (const std::string& id : table.getMemberNames())
            if (id.rfind("towerLevel_001_", 0) == 0) table.removeMember(id);
        for (const std::string& id : tower.getMemberNames())
            table[id] = tower[id];
        Json::StreamWriterBuilder builder;
        const std::string enciphered = bridge::AESUtils::encrypt(
            bridge::Settings::fromFile(settings).cipherKey(), Json::writeString(builder, table));
        return !enciphered.empty() && e2e::writeFile(resources + "/res/battleLevelConfig.json", enciphered);
    }

    std::unique_ptr<e2e::HostRun> host(int frames, const std::string& input) {
        auto run = std::make_unique<e2e::HostRun>();
        run->args({"--settings", settings, "--writable", writable, "--res", resources, "--frames",
                   std::to_string(frames), "--await-replies", "--seed", "7", "--input", input});
        return run;
    }

    static void expectCleanExit(const e2e::HostRun& run) {
        const e2e::HostResult& r = run.result();
        EXPECT_EQ(r.exitStatus, 0) << run.commandLine() << "\n" << r.out << r.err;
        EXPECT_EQ(r.sanitizerReport(), "");
    }

    Json::Value keyValueStore() const { return e2e::jsonOf(e2e::readFile(writable + "/UserDefault.json")); }

    support::TempDir dir{"quorlind-e2e-battle"};
    e2e::StandInServer server;
    const std::string settings = dir.file("settings.json");
    const std::string writable = dir.file("writable");
    const std::string resources = dir.file("res");
};

TEST_F(BattleRoad, TheTowerIsClimbedToItsLastStageAndTheProfileKeepsWhatTheRoadLeft) {
    const std::string shots = dir.file("shots");
    auto road = host(kRoadFrames, data("road.txt"));
    road->args({"--screenshot-every", "300", "--out", shots});
    road->run();
    expectCleanExit(*road);
    const std::string& out = road->result().out;
    EXPECT_NE(out.find("frames run: " + std::to_string(kRoadFrames)), std::string::npos) << out;
    // Back on the hub after the last stage: no battle is left running.
    EXPECT_NE(out.find(kHub), std::string::npos) << out;
    // Every sound the road played (the buttons, the blows, the chests, the music) has its file.
    EXPECT_NE(out.find(", without a file: 0\n"), std::string::npos) << out;
    // and every picture it showed on the way was drawn from its file.
    EXPECT_NE(out.find("\nplaceholders drawn: 0\n"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("writable/specialBattle.png")))
        << "the battle's start writes its level screenshot";

    const e2e::SaveFile after = e2e::readSave(writable);
    ASSERT_EQ(after.state, e2e::SaveFile::State::Read) << after.text;
    const Json::Value& profile = after.doc;
    // The selection: the broadsword book chosen, the second broadsword bought and in use.
    EXPECT_EQ(profile["usingSkillBookConstId"].asString(), "whole_book_0007_1");
    EXPECT_EQ(profile["gameItemInfoMap"]["item_dao_0002"]["isBeingUsed"].asInt(), 1)
        << profile["gameItemInfoMap"];
    // Paid for, then the floors' kills and both chests paid in.
    const int gold = profile["gold"].asInt();
    EXPECT_GT(gold, kStartGold - kSelectionPrice) << "chests and drops add to what the selection left";
    EXPECT_GT(profile["curExp"].asInt64(), 5000000) << "the kills give experience";
    // The books the player came with are kept; the chests may add more.
    const std::set<std::string> books = keysOf(profile["skillBookInfoMap"]);
    for (const char* book : {"whole_book_0001_1", "whole_book_0007_1"})
        EXPECT_EQ(books.count(book), 1u) << book;
    // The last stage unlocked the next scene (the duel tower, scene 5), from its first floor.
    EXPECT_EQ(profile["unlockedSceneArray"]["5"].asInt(), 1) << profile["unlockedSceneArray"];
    // The climb stored the highest floor reached in the warehouse tower.
    EXPECT_EQ(keyValueStore()["__twMaxScene1__"].asInt(), 2) << e2e::readFile(writable + "/UserDefault.json");

    // Each stage of the road left its picture: the loading, the hub, the selection, both floors, the hub.
    for (int frame : {300, 600, 900, 2400, 3000, 4800}) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", frame);
        EXPECT_TRUE(std::filesystem::is_regular_file(shots + name)) << name;
    }

    // A restart: the boot reads the save back to the hub, and the profile is the one the road left.
    auto restart = host(330, e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt");
    restart->run();
    expectCleanExit(*restart);
    EXPECT_NE(restart->result().out.find(kHub), std::string::npos) << restart->result().out;
    const e2e::SaveFile again = e2e::readSave(writable);
    ASSERT_EQ(again.state, e2e::SaveFile::State::Read) << again.text;
    EXPECT_EQ(again.doc["uuid"], profile["uuid"]);
    EXPECT_EQ(again.doc["gold"].asInt(), gold);
    EXPECT_EQ(again.doc["curExp"], profile["curExp"]);
    EXPECT_EQ(keysOf(again.doc["skillBookInfoMap"]), books);
    EXPECT_EQ(again.doc["unlockedSceneArray"], profile["unlockedSceneArray"]);
    EXPECT_EQ(keyValueStore()["__twMaxScene1__"].asInt(), 2);
    // And the game's own restore sees the same player.
    e2e::RestoredProfile restored(writable);
    ASSERT_TRUE(restored.readTheSave());
    EXPECT_EQ(restored.profile()->getGold(), gold);
    ASSERT_NE(restored.profile()->usingSkillBook, nullptr);
    EXPECT_EQ(restored.profile()->usingSkillBook->id, "whole_book_0007_1");
}

} // namespace
