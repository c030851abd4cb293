// The hub's screens as a player visits them, through the host program, in both editions: the kungfu
// collection and a book's fragments, the shop, the lottery, the settings, the player screen and the kungfu
// help page with its demonstration fighter, every frame drawn. Each picture the screens show has its file
// (the host's summary counts the placeholders its renderer drew) and so has every sound they play.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <json/json.h>

#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "support/TempDir.h"

namespace {

constexpr int kTourFrames = 1900;
constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";

class ScreenTour : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));
        Json::Value overrides = e2e::serverSettings(server);
        overrides["javaLayer"]["edition"] = GetParam();
        ASSERT_FALSE(e2e::writeSettings(settings, overrides).empty());
        // A returning player with books and fragments, so every screen has something to show.
        ASSERT_TRUE(e2e::writeSave(
            writable, e2e::jsonOf(e2e::readFile(e2e::sourceDir() + "/tests/e2e/data/battle/save.json"))));
    }

    support::TempDir dir{"quorlind-e2e-tour"};
    e2e::StandInServer server;
    const std::string settings = dir.file("settings.json");
    const std::string writable = dir.file("writable");
};

TEST_P(ScreenTour, EveryScreenDrawsItsOwnPicturesAndPlaysItsOwnSounds) {
    const std::string shots = dir.file("shots");
    e2e::HostRun run;
    run.args({"--settings", settings, "--writable", writable, "--frames", std::to_string(kTourFrames),
              "--await-replies", "--seed", "7", "--input", e2e::sourceDir() + "/tests/e2e/data/tour/tour.txt",
              "--screenshot-every", "100", "--out", shots});
    run.run();
    const e2e::HostResult& r = run.result();
    ASSERT_EQ(r.exitStatus, 0) << run.commandLine() << "\n" << r.out << r.err;
    EXPECT_EQ(r.sanitizerReport(), "");
    EXPECT_NE(r.out.find("touches: 34 sent, 0 dropped"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kHub), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nplaceholders drawn: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", without a file: 0\n"), std::string::npos) << r.out;
    // The screens play their buttons' clicks and the hub's music: the count above is of sounds played.
    EXPECT_EQ(r.out.find("sounds played: 0,"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/frame_001900.png"));
}

INSTANTIATE_TEST_SUITE_P(Editions, ScreenTour, testing::Values("English", "Chinese"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
