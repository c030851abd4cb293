/*
 * Drives the static AppBridge calls against the process-wide JavaStandIn, which takes the Java
 * side's place: it records the calls and gives whatever answers a test has set. The fixture resets
 * that shared object around each test, so answers, recorded calls and the writable directory do
 * not carry over. A test installs answers, directly or from Settings, then calls AppBridge and
 * checks the results or the recorded list. The device id takes a longer path, from getImei to the
 * file that DeviceId keeps.
 */
#include "bridge/AppBridge.h"

#include "bridge/DeviceId.h"
#include "bridge/JavaStandIn.h"
#include "bridge/Settings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using bridge::AppBridge;
using bridge::JavaCall;
using bridge::JavaStandIn;

namespace {

class AppBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { JavaStandIn::instance().reset(); }
    void TearDown() override { JavaStandIn::instance().reset(); }
    JavaStandIn& java = JavaStandIn::instance();
};

// A file that cannot be opened gives an empty text, not an error, so a missing id file shows up as
// a failed comparison with the id.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(AppBridgeTest, WithoutAnswersEveryMethodGivesItsFailureValue) {
    EXPECT_FALSE(AppBridge::isCN());
    EXPECT_EQ(AppBridge::getDeviceName(), "");
    EXPECT_EQ(AppBridge::getImei(), "");
    EXPECT_EQ(AppBridge::getVerName(), "");
    EXPECT_EQ(AppBridge::getToken(), "");
    EXPECT_EQ(AppBridge::getMoreGameName(), "");
    EXPECT_EQ(AppBridge::getFriendGameUid(), "");
    EXPECT_EQ(AppBridge::getDeviceHeightWidthScale(), 0.f);
    EXPECT_FALSE(AppBridge::hasRewardAdmob());
    EXPECT_FALSE(AppBridge::hasFullScreenAdmob());
    // Void methods do nothing beyond being recorded; no ad can show without one loaded.
    AppBridge::showAlert("网络错误");
    AppBridge::sendEmail();
    AppBridge::downLoadGame();
    AppBridge::shareFacebook("uid-1");
    AppBridge::showAdmobBanner(true);
    AppBridge::gotoGoogleplayStore();
    AppBridge::showRewardAd();
    AppBridge::showFullScreenAd();
    AppBridge::umevent("battle", "floor 3");
    EXPECT_FALSE(java.isAdOnScreen());
    // Ten calls with a result and nine void ones: a call is recorded even when it has no answer or
    // shows no ad.
    EXPECT_EQ(java.calls().size(), 19u);
}

TEST_F(AppBridgeTest, RecordsEachCallWithItsArgumentsInOrder) {
    AppBridge::showAlert("网络错误");
    AppBridge::getToken();
    AppBridge::shareFacebook("uid-7");
    AppBridge::showAdmobBanner(false);
    AppBridge::showAdmobBanner(true);
    AppBridge::umevent("shop", "");
    // Flags are recorded as the texts "true" and "false", and an empty argument keeps its place,
    // so the last call still has two arguments.
    const std::vector<JavaCall> expected = {
        {"showAlert", {"网络错误"}},   {"getToken", {}},
        {"shareFacebook", {"uid-7"}},  {"showAdmobBanner", {"false"}},
        {"showAdmobBanner", {"true"}}, {"umevent", {"shop", ""}},
    };
    EXPECT_EQ(java.calls(), expected);
    EXPECT_EQ(java.callCount("showAdmobBanner"), 2u);
    java.clearCalls();
    EXPECT_TRUE(java.calls().empty());
}

TEST_F(AppBridgeTest, AnswersComeFromTheSettingsAndCanBeChangedOrCleared) {
    java.useSettings(bridge::Settings());
    EXPECT_FALSE(AppBridge::isCN());
    EXPECT_EQ(AppBridge::getDeviceName(), "Player");
    EXPECT_EQ(AppBridge::getVerName(), "1.0.0");
    EXPECT_FLOAT_EQ(AppBridge::getDeviceHeightWidthScale(), 0.5625f);
    EXPECT_EQ(AppBridge::getFriendGameUid(), "");
    EXPECT_TRUE(AppBridge::hasRewardAdmob());
    EXPECT_TRUE(AppBridge::hasFullScreenAdmob());

    // This is a copy: the edits below count only once setAnswers hands it back. An answer that is
    // reset gives the failure value "", not the earlier "Player".
    bridge::JavaAnswers answers = java.answers();
    answers.isCN = true;
    answers.friendGameUid = "friend-42";
    answers.deviceName.reset();
    java.setAnswers(answers);
    EXPECT_TRUE(AppBridge::isCN());
    EXPECT_EQ(AppBridge::getFriendGameUid(), "friend-42");
    EXPECT_EQ(AppBridge::getDeviceName(), "");

    java.clearAnswers();
    EXPECT_FALSE(AppBridge::isCN());
    EXPECT_EQ(AppBridge::getFriendGameUid(), "");
}

TEST_F(AppBridgeTest, DeviceIdIsMadeOnceAndKeptInTheWritableDirectory) {
    support::TempDir dir;
    // The directory must be set before getImei, as the id is kept in a file there.
    java.setWritableDirectory(dir.path());
    const std::string id = AppBridge::getImei();
    EXPECT_TRUE(bridge::DeviceId::isValid(id)) << id;
    EXPECT_EQ(readFile(dir.file(bridge::DeviceId::kFileName)), id);

    // A second start (trailing separator this time) reads the same id; settings do not drop it.
    java.reset();
    java.setWritableDirectory(dir.path() + "/");
    java.useSettings(bridge::Settings());
    EXPECT_EQ(AppBridge::getImei(), id);

    // Another install has another id.
    support::TempDir other;
    EXPECT_NE(bridge::DeviceId::loadOrCreate(other.path()), id);

    // A damaged id file is replaced by a fresh valid id.
    std::ofstream(dir.file(bridge::DeviceId::kFileName)) << "not-an-id";
    // Content that fails the id check counts as no id, so "not-an-id" is overwritten and not
    // returned.
    const std::string replaced = bridge::DeviceId::loadOrCreate(dir.path());
    EXPECT_TRUE(bridge::DeviceId::isValid(replaced));
    EXPECT_EQ(readFile(dir.file(bridge::DeviceId::kFileName)), replaced);
    // No half-finished file may stay beside the id under the .tmp name.
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(bridge::DeviceId::kFileName) + ".tmp")));

    // No directory: no id, and the stand-in answers the failure value.
    java.setWritableDirectory("");
    EXPECT_EQ(AppBridge::getImei(), "");
}

} // namespace
