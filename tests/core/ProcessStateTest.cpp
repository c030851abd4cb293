// Many games run in one test process: each singleton, cache, registration and counter registers how to
// forget itself when it is first made, and the harness forgets all of it between games. A game that leaves
// everything dirty must not leak into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/BaseGameScene.h"
#include "bridge/JavaStandIn.h"
#include "core/Admob.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/SRE.h"
#include "core/SceneRegistry.h"
#include "core/SoundManager.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "hub/MainScene.h"
#include "process/ProcessResets.h"
#include "records/PlayerInfo.h"
#include "records/RewardRecordCache.h"
#include "skeleton/SkeletonCache.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace {

// The next fighter's number, read from the id the counter gives it.
std::string nextFighterId() {
    engine::RefPtr<MatchstickPlayer> probe = MatchstickPlayer::create();
    return probe ? probe->uniqueId : std::string("(none)");
}

TEST(ProcessStateTest, AGameLeftDirtyLeaksNothingIntoTheNextGame) {
    engine::RefPtr<engine::Node> keptHub;
    RewardRecordCache* leftOpen = nullptr;
    {
        support::GameHarness game;
        engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
        GM::GameManager* man = GM::GameManager::sharedManager();
        support::loadBootDocuments(man);
        man->initPlayerInfo(nullptr);
        man->m_bTestMode = true;
        GM::GameManager::m_dLaunchTime = 1234;
        PlayerInfo* profile = man->getPlayerInfo();
        profile->initSkillBookConstData();
        profile->initSkillBookAnimCache();  // parses the books' skeletons into the cache
        profile->initBattleLevelInfoData(); // fills the process-wide top floors
        ASSERT_FALSE(PlayerInfo::towerTopFloorMap.empty());
        leftOpen = new RewardRecordCache(); // a boot interrupted while it built its levels

        bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
        bridge::JavaAnswers answers = java.answers();
        answers.hasRewardAd = true;
        answers.deviceName = "left behind";
        java.setAnswers(answers);
        java.setAdBehaviour({60.0, 0.0, true}); // the ad is still on screen when the game ends

        GM::Local::isChineseVersion();
        GM::Admob::showRewardAd([](bool) {});
        GM::SRE::startRecord("left running");
        NetWork::sharedInstance();
        SoundManager::sharedManager()->play(0);

        game.runScene(MainScene::createScene());
        game.step();
        keptHub = MainScene::currentScene(); // outlives its game
        Json::Value battleConfig;
        game.runScene(BaseGameScene::createScene(battleConfig));
        game.step(2); // the battle starts and its first step registers it
        profile->addGold(3);
        nextFighterId();
        // The floor and the control mode the game ended on.
        GM::AtkMode = GM::HandleModeAuto;
        GM::RolesPosY = 1982.f;
        GM::defaultGroundY = 1872.f;
        GM::MainRoleStartPosX = 300.f;
        GM::RoleScaleVar = 1.5f;

        ASSERT_TRUE(java.isAdOnScreen());
        ASSERT_NE(SceneRegistry::runningBattle(), nullptr);
        ASSERT_GT(skeleton::SkeletonCache::getInstance().size(), 0u);
        const std::vector<std::string> names = engine::ProcessResets::names();
        for (const char* expected :
             {"configuration manager", "sound manager", "game-server client", "skeleton cache", "edition",
              "ads", "screen recorder", "scene registry", "tower top floors", "reward-record cache",
              "gold-sound counter", "fighter counter", "audio engine", "Java-layer stand-in", "game globals"})
            EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }

    support::GameHarness fresh;
    EXPECT_EQ(SceneRegistry::runningBattle(), nullptr);
    EXPECT_EQ(SceneRegistry::hub(), nullptr);
    EXPECT_EQ(MainScene::currentScene(), nullptr);
    EXPECT_TRUE(PlayerInfo::towerTopFloorMap.empty());
    EXPECT_EQ(RewardRecordCache::current(), nullptr);
    EXPECT_EQ(skeleton::SkeletonCache::getInstance().size(), 0u);
    EXPECT_FALSE(GM::SRE::getIsRecording());
    EXPECT_FALSE(GM::Admob::hasStoredRewardCallback());
    EXPECT_EQ(GM::GameManager::m_dLaunchTime, 0);
    GM::GameManager* man = GM::GameManager::sharedManager();
    EXPECT_FALSE(man->m_bTestMode);
    EXPECT_EQ(man->getPlayerInfo(), nullptr);
    EXPECT_EQ(nextFighterId(), "role_0");
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);
    EXPECT_FLOAT_EQ(GM::RolesPosY, 225.f);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 115.f);
    EXPECT_FLOAT_EQ(GM::MainRoleStartPosX, 900.f);
    EXPECT_FLOAT_EQ(GM::RoleScaleVar, 1.f);
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    EXPECT_FALSE(java.isAdOnScreen());
    EXPECT_EQ(java.callCount("showRewardAd"), 0u) << "the record starts again";
    EXPECT_FALSE(java.answers().hasRewardAd.has_value());
    EXPECT_FALSE(java.answers().deviceName.has_value());
    EXPECT_EQ(java.answers().isCN, std::optional<bool>(true))
        << "the device still answers as the harness set it";

    fresh.runScene(MainScene::createScene());
    fresh.step();
    man->initPlayerInfo(nullptr);
    man->getPlayerInfo()->addGold(1);
    EXPECT_TRUE(MainScene::currentScene()->isScheduled("_schedule_0")) << "the gold-sound keys start again";

    keptHub = nullptr;
    delete leftOpen;
}

} // namespace
