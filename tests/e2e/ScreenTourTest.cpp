// The screens as a player visits them, through the host program, in both editions, every frame drawn: the
// hub's kungfu collection and a book's fragments, the shop, the lottery, the settings with its items page, the
// player screen, the move-set editor and the kungfu help page with its demonstration fighter; and, on a
// second road, a floor lost and its lose view. Each picture the screens show has its file (the host's
// summary counts the placeholders its renderer drew) and so has every sound they play. The PvP records
// screen is opened by no screen of the game, so no touch reaches it: PropsTest draws it.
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

constexpr int kTourFrames = 2300;
constexpr int kLoseFrames = 2000;
constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";

std::string tourData(const std::string& name) {
    return e2e::sourceDir() + "/tests/e2e/data/tour/" + name;
}

// What every road of the tour leaves in the host's summary: a clean exit on the hub, no placeholder drawn,
// no sound played without its file.
void expectDrawnAndHeard(const e2e::HostRun& run, const char* touches) {
    const e2e::HostResult& r = run.result();
    ASSERT_EQ(r.exitStatus, 0) << run.commandLine() << "\n" << r.out << r.err;
    EXPECT_EQ(r.sanitizerReport(), "");
    EXPECT_NE(r.out.find(touches), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kHub), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nplaceholders drawn: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", without a file: 0\n"), std::string::npos) << r.out;
    // The screens play their buttons' clicks and music: the count above is of sounds played.
    EXPECT_EQ(r.out.find("sounds played: 0,"), std::string::npos) << r.out;
}

class ScreenTour : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));
        Json::Value overrides = e2e::serverSettings(server);
        overrides["javaLayer"]["edition"] = GetParam();
        ASSERT_FALSE(e2e::writeSettings(settings, overrides).empty());
        // A returning player with fragments and a whole book, so every screen has something to show (the
        // editor opens from a whole book), and 1 HP left, so a floor fought without the refill is soon lost.
        ASSERT_TRUE(e2e::writeSave(writable, e2e::jsonOf(e2e::readFile(tourData("save.json")))));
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
              "--await-replies", "--seed", "7", "--input", tourData("tour.txt"), "--screenshot-every", "100",
              "--out", shots});
    run.run();
    expectDrawnAndHeard(run, "touches: 48 sent, 0 dropped");
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/frame_002300.png"));
}

TEST_P(ScreenTour, ALostFloorDrawsItsLoseViewWithItsOwnPictures) {
    const std::string shots = dir.file("shots");
    e2e::HostRun run;
    run.args({"--settings", settings, "--writable", writable, "--frames", std::to_string(kLoseFrames),
              "--await-replies", "--seed", "7", "--input", tourData("lose.txt"), "--screenshot-every", "100",
              "--out", shots});
    run.run();
    // Back on the hub by the lose view's exit, which offers the rewarded ad a beaten player may watch.
    expectDrawnAndHeard(run, "touches: 22 sent, 0 dropped");
    EXPECT_NE(run.result().out.find("ads requested: 0 full-screen, 1 rewarded"), std::string::npos)
        << run.result().out;
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/frame_002000.png"));
}

INSTANTIATE_TEST_SUITE_P(Editions, ScreenTour, testing::Values("English", "Chinese"),
                         [](const testing::TestParamInfo<const char*>& run) {
                             return std::string(run.param);
                         });

} // namespace
