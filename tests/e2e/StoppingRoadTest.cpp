// Stopping and coming back, through the host program: the app sent to the background and brought back
// during a battle and on the hub, and the one exit the game performs itself, the settings screen's restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "engine/Texture2D.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHub = "running scene: Scene, 1 children (MainScene)";
constexpr const char* kBattleLevel = "towerLevel_001_0001";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The mean brightness (0 to 255) of a screenshot; -1 when it cannot be read.
double meanBrightness(const std::string& png) {
    engine::Texture2D* shot = engine::Texture2D::newWithImageFile("shot", png);
    if (!shot) return -1;
    double sum = 0;
    const int pixels = shot->getPixelsWide() * shot->getPixelsHigh();
    for (int i = 0; i < pixels; ++i) {
        const uint32_t argb = shot->getPixels()[i];
        sum += ((argb >> 16 & 0xff) + (argb >> 8 & 0xff) + (argb & 0xff)) / 3.0;
    }
    shot->release();
    return pixels > 0 ? sum / pixels : -1;
}

class StoppingRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(server.start(dir.path()));
    }

    // Settings pointing at the stand-in, with ads that close after a tenth of a second (an ad is real time
    // outside the game's clock) and the Java layer's answers overridden by `javaLayer`.
    std::string settings(const std::string& name, const Json::Value& javaLayer) {
        Json::Value overrides = e2e::serverSettings(server);
        overrides["javaLayer"] = javaLayer;
        overrides["javaLayer"]["adShowSeconds"] = 0.1;
        return e2e::writeSettings(dir.file(name + ".json"), overrides);
    }

    // A host run on the virtual clock with a seeded random source, each reply and file removal awaited,
    // started at once.
    std::unique_ptr<e2e::HostRun> start(const std::string& settingsFile, const std::string& writable,
                                        int frames, const std::string& script,
                                        std::vector<std::string> extra = {}) {
        auto run = std::make_unique<e2e::HostRun>();
        run->args({"--settings", settingsFile, "--writable", writable, "--frames", std::to_string(frames),
                   "--await-replies", "--seed", "4", "--input",
                   e2e::sourceDir() + "/tests/e2e/data/stop/" + script});
        for (std::string& arg : extra)
            run->arg(std::move(arg));
        EXPECT_TRUE(run->start()) << run->commandLine();
        return run;
    }

    // Waits for the run; its summary when it ended cleanly with status 0 and no sanitizer report.
    static std::string finish(e2e::HostRun& run) {
        const e2e::HostResult& r = run.wait();
        EXPECT_EQ(r.exitStatus, 0) << run.commandLine() << "\n" << r.out << r.err;
        EXPECT_EQ(r.sanitizerReport(), "");
        return r.out;
    }

    support::TempDir dir{"quorlind-e2e-stop"};
    e2e::StandInServer server;
};

// Going to the background in a battle saves the profile (during the boot's loading it saves nothing). Coming
// back with a full-screen ad ready pauses the
// battle under its pause view and then shows the ad; without an ad ready the battle just goes on.
TEST_F(StoppingRoad, TheBackgroundSavesTheBattleAndTheReturnPausesItBeforeTheAd) {
    constexpr int kBackground = 500;
    const std::string withAd = settings("ad", e2e::jsonOf(R"({"fullScreenAdAvailable": true})"));
    const std::string withoutAd = settings("no-ad", e2e::jsonOf(R"({"fullScreenAdAvailable": false})"));
    const std::vector<std::string> trip = {"--level",         kBattleLevel,
                                           "--background-at", std::to_string(kBackground),
                                           "--foreground-at", std::to_string(kBackground + 20)};
    // One screenshot each, at frame 550, once the ad has closed.
    const auto withShot = [&](const std::string& out) {
        std::vector<std::string> args = trip;
        args.insert(args.end(), {"--screenshot-every", "550", "--out", dir.file(out)});
        return args;
    };

    // The profile as the battle leaves it in the background (the run ends there), and as it stands at the
    // same frame without the trip.
    auto inBackground = start(withAd, dir.file("in-background"), kBackground + 1, "pause-exit.txt",
                              {"--level", kBattleLevel, "--background-at", std::to_string(kBackground)});
    auto stayed =
        start(withAd, dir.file("stayed"), kBackground + 1, "pause-exit.txt", {"--level", kBattleLevel});
    // In the background from frame 100: the boot has made the profile (frame 20) but not yet loaded or saved
    // it (frames 200 to 220), so any save there is the background's.
    auto loading = start(withAd, dir.file("loading"), 300, "start-button.txt", {"--background-at", "100"});
    // Back with an ad and without: the script then taps where the pause view's Exit button stands.
    auto paused = start(withAd, dir.file("paused"), 850, "pause-exit.txt", withShot("paused-shots"));
    auto notPaused = start(withoutAd, dir.file("not-paused"), 850, "pause-exit.txt", withShot("on-shots"));

    {
        SCOPED_TRACE("ends in the background");
        finish(*inBackground);
        finish(*stayed);
        // The battle's start saved the profile a few seconds in; the background saved it again at its frame.
        const e2e::SaveFile saved = e2e::readSave(dir.file("in-background"));
        ASSERT_EQ(saved.state, e2e::SaveFile::State::Read) << saved.text;
        const e2e::SaveFile before = e2e::readSave(dir.file("stayed"));
        ASSERT_EQ(before.state, e2e::SaveFile::State::Read) << before.text;
        const Json::Int64 playedAtBackground = kBackground / 60;
        EXPECT_GE(saved.doc["gameTime"].asInt64(), playedAtBackground - 1) << saved.text;
        EXPECT_LE(saved.doc["gameTime"].asInt64(), playedAtBackground + 1) << saved.text;
        EXPECT_LT(before.doc["gameTime"].asInt64(), playedAtBackground - 1) << before.text;
        e2e::RestoredProfile restored(dir.file("in-background"));
        EXPECT_TRUE(restored.readTheSave());

        const std::string out = finish(*loading);
        EXPECT_TRUE(has(out, "the director ran 100)")) << out;
        EXPECT_EQ(e2e::readSave(dir.file("loading")).state, e2e::SaveFile::State::Missing);
    }
    {
        SCOPED_TRACE("back with a full-screen ad ready");
        const std::string out = finish(*paused);
        EXPECT_TRUE(has(out, "ads requested: 1 full-screen, 0 rewarded")) << out;
        // The tap reached the pause view's Exit: the battle was left for the hub.
        EXPECT_TRUE(has(out, kHub)) << out;
        // The battle, its pause view and the hub, every frame drawn from the pictures' files.
        EXPECT_TRUE(has(out, "\nplaceholders drawn: 0\n")) << out;
        EXPECT_TRUE(has(out, ", without a file: 0\n")) << out;
    }
    {
        SCOPED_TRACE("back without an ad");
        const std::string out = finish(*notPaused);
        EXPECT_TRUE(has(out, "ads requested: 0 full-screen, 0 rewarded")) << out;
        EXPECT_FALSE(has(out, "MainScene")) << "no pause view took the tap\n" << out;
    }
    // What the player sees at frame 550: the pause view's dark veil over the battle, or the battle itself.
    const double veiled = meanBrightness(dir.file("paused-shots/frame_000550.png"));
    const double open = meanBrightness(dir.file("on-shots/frame_000550.png"));
    ASSERT_GT(open, 0);
    EXPECT_GE(veiled, 0);
    EXPECT_LT(veiled, open / 2) << veiled << " against " << open;
}

// Coming back to the hub: with a friend's game uid from the Java layer the hub starts the challenge instead
// of an ad (here against a uid the game server does not know, so the match fails); without one it asks for
// a full-screen ad, and again when that ad closes, for its closing is a return to the foreground too (the
// second request finds no ad loaded). The hub's arrival asks for no uid: a uid alone, with no trip, starts
// nothing.
TEST_F(StoppingRoad, TheHubsReturnStartsAFriendsChallengeOrShowsAnAd) {
    struct Case {
        const char* name;
        const char* friendUid;
        bool trip;
        const char* ads;
        const char* alerts;
    };
    const Case cases[] = {
        {"no friend uid", "", true, "ads requested: 2 full-screen, 0 rewarded", "alerts: none"},
        {"a friend uid", "00000000000000000000000000000001", true, "ads requested: 0 full-screen, 0 rewarded",
         "alerts: \"Match failed\""},
        {"a friend uid, no trip", "00000000000000000000000000000001", false,
         "ads requested: 0 full-screen, 0 rewarded", "alerts: none"},
    };
    std::unique_ptr<e2e::HostRun> runs[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Json::Value javaLayer;
        javaLayer["friendGameUid"] = cases[i].friendUid;
        javaLayer["fullScreenAdAvailable"] = true;
        const std::string name = "hub-" + std::to_string(i);
        std::vector<std::string> extra;
        if (cases[i].trip) extra = {"--background-at", "400", "--foreground-at", "420"};
        runs[i] = start(settings(name, javaLayer), dir.file(name), 480, "start-button.txt", extra);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string out = finish(*runs[i]);
        EXPECT_TRUE(has(out, cases[i].ads)) << out;
        EXPECT_TRUE(has(out, cases[i].alerts)) << out;
        EXPECT_TRUE(has(out, kHub)) << out;
    }
}

// The settings screen's restart: its confirm button takes no press during the dialog's three-second
// countdown; pressed after it, the game removes the save and ends the process with status 0 at the next
// frame. The rest of the writable directory stays.
TEST_F(StoppingRoad, TheSettingsRestartRemovesTheSaveAndEndsTheProcess) {
    const std::string file = settings("restart", Json::Value(Json::objectValue));
    // Stopped by the frame count just before the confirm (after the press inside the countdown), and left
    // to run on past it.
    auto before = start(file, dir.file("before"), 715, "restart.txt");
    auto after = start(file, dir.file("after"), 900, "restart.txt");

    const std::string stopped = finish(*before);
    EXPECT_TRUE(has(stopped, "frames run: 715")) << stopped;
    EXPECT_TRUE(has(stopped, "exit status: 0\n")) << stopped;
    EXPECT_EQ(e2e::readSave(dir.file("before")).state, e2e::SaveFile::State::Read);

    const std::string ended = finish(*after);
    // The press at frame 720 ends with the touch of frame 722, before that frame's step; the host awaits the
    // removal the touch asked for, its result is the first thing the frame runs, and the host runs no frame
    // after the game's exit.
    EXPECT_TRUE(has(ended, "frames run: 723 ")) << ended;
    EXPECT_TRUE(has(ended, "exit status: 0 (asked for by the game)")) << ended;
    EXPECT_EQ(e2e::readSave(dir.file("after")).state, e2e::SaveFile::State::Missing);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("after/UserDefault.json")));
}

} // namespace
