// The boot as a player meets it, through the host program: the 250 loading frames, the start button, the
// player's PvP description uploaded to the game server, the hub, and the save the boot wrote read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "records/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";

class BootRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));
        ASSERT_FALSE(e2e::writeSettings(settings, e2e::serverSettings(server)).empty());
    }

    // A host run on the virtual clock against the stand-in, each reply awaited.
    std::unique_ptr<e2e::HostRun> host(const std::string& writable, int frames, const std::string& input) {
        auto run = std::make_unique<e2e::HostRun>();
        run->args({"--settings", settings, "--writable", writable, "--frames", std::to_string(frames),
                   "--await-replies", "--seed", "1", "--input", input});
        return run;
    }

    static void expectCleanExit(const e2e::HostRun& run) {
        const e2e::HostResult& r = run.result();
        EXPECT_EQ(r.exitStatus, 0) << run.commandLine() << "\n" << r.out << r.err;
        EXPECT_EQ(r.sanitizerReport(), "");
    }

    support::TempDir dir{"quorlind-e2e-boot"};
    e2e::StandInServer server;
    const std::string settings = dir.file("settings.json");
};

TEST_F(BootRoad, TheStartButtonUploadsTheNewPlayerAndOpensTheHub) {
    const std::string writable = dir.file("writable");
    const std::string shots = dir.file("shots");
    auto first = host(writable, 330, e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt");
    first->args({"--screenshot-every", "125", "--out", shots});
    first->run();
    expectCleanExit(*first);
    const std::string& out = first->result().out;
    EXPECT_NE(out.find("frames run: 330 (the director ran 330)"), std::string::npos) << out;
    EXPECT_NE(out.find("touches: 2 sent, 0 dropped"), std::string::npos) << out;
    EXPECT_NE(out.find(kHub), std::string::npos) << out;
    // Half way through the loading and its last frame.
    for (const char* shot : {"/frame_000125.png", "/frame_000250.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(shots + shot)) << shot;

    // The boot saved the new player; the game's reader takes the save back.
    const e2e::SaveFile save = e2e::readSave(writable);
    ASSERT_EQ(save.state, e2e::SaveFile::State::Read) << save.text;
    const std::string uid = save.doc["uuid"].asString();
    ASSERT_TRUE(PlayerInfo::uuidIsValid(uid)) << uid;
    {
        e2e::RestoredProfile restored(writable);
        ASSERT_TRUE(restored.readTheSave());
        EXPECT_EQ(restored.profile()->uuid, uid);
    }

    // The start button's upload: the player's description under its uid, as the save holds it.
    const auto player = server.store().player(uid);
    ASSERT_TRUE(player.has_value()) << server.output();
    const Json::Value description = e2e::jsonOf(player->description);
    EXPECT_EQ(description["uid"].asString(), uid) << player->description;
    EXPECT_EQ(player->level, save.doc["level"].asInt()) << player->description;
    EXPECT_TRUE(description.isMember("skillBook") && description.isMember("weapon")) << player->description;

    // The next launch reads that save: the same player, no new one.
    auto second = host(writable, 330, e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt");
    second->run();
    expectCleanExit(*second);
    EXPECT_NE(second->result().out.find(kHub), std::string::npos) << second->result().out;
    EXPECT_EQ(e2e::readSave(writable).doc["uuid"].asString(), uid);
}

// The button exists only after the last loading frame: a press one frame earlier reaches nothing, so the
// boot stays on the loading scene and uploads no description.
TEST_F(BootRoad, ThePressBeforeTheLastLoadingFrameReachesNoButton) {
    struct Case {
        int pressAt;
        bool hub;
    };
    const Case cases[] = {{249, false}, {250, false}, {251, true}};
    std::unique_ptr<e2e::HostRun> runs[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string script = dir.file("press-" + std::to_string(cases[i].pressAt) + ".txt");
        ASSERT_TRUE(e2e::writeFile(script, std::to_string(cases[i].pressAt) + " down 0 1104 260\n" +
                                               std::to_string(cases[i].pressAt + 2) + " up 0 1104 260\n"));
        runs[i] = host(dir.file("writable-" + std::to_string(i)), 330, script);
        ASSERT_TRUE(runs[i]->start());
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("press at frame " + std::to_string(cases[i].pressAt));
        runs[i]->wait();
        expectCleanExit(*runs[i]);
        EXPECT_EQ(runs[i]->result().out.find(kHub) != std::string::npos, cases[i].hub)
            << runs[i]->result().out;
        const e2e::SaveFile save = e2e::readSave(dir.file("writable-" + std::to_string(i)));
        ASSERT_EQ(save.state, e2e::SaveFile::State::Read);
        // The boot registers the push token either way; only the button uploads a description.
        const auto player = server.store().player(save.doc["uuid"].asString());
        ASSERT_TRUE(player.has_value());
        EXPECT_EQ(player->token, "development-push-token");
        EXPECT_EQ(!player->description.empty(), cases[i].hub) << player->description;
    }
}

// A save that cannot be written (a folder stands where the save goes) is not silent: each failed save is
// logged with its reason and the summary counts them; the game goes on to the hub.
TEST_F(BootRoad, ASaveThatCannotBeWrittenIsLoggedAndCounted) {
    const std::string writable = dir.file("writable");
    std::filesystem::create_directories(writable + "/" + PlayerInfo::kSaveFileName);
    auto run = host(writable, 330, e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt");
    run->run();
    expectCleanExit(*run);
    const e2e::HostResult& r = run->result();
    EXPECT_NE(r.out.find(kHub), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("could not save " + writable + "/" + PlayerInfo::kSaveFileName + ": Is a directory"),
              std::string::npos)
        << r.err;
    const std::size_t at = r.out.find("saves failed: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_GE(std::atoi(r.out.c_str() + at + std::strlen("saves failed: ")), 1) << r.out;
}

} // namespace
