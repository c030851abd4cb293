// The host's --level entry, in-process: from the hub, every level id of the battle-level table is entered by
// the game's own entry and its floor's fighters come on (the player's fighter and an opponent), the duel
// floors with the books the duel card would choose. The table is dealt into shards that ctest runs side by
// side.
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "hub/MainScene.h"

// Defined by the game library (battle/BattleLevelEntry.cpp); the host calls it for --level.
int gameLevelEntry(const char* levelId);

namespace battle_test {
namespace {

constexpr int kShards = 8;
constexpr int kFramesForFighters = 900;

class LevelEntryTest : public BattleFixture, public ::testing::WithParamInterface<int> {
protected:
    void backToTheHub() {
        engine::Director::getInstance()->replaceScene(MainScene::createScene());
        // The hub runs (and the last battle is gone) before the next entry.
        ASSERT_TRUE(game.stepUntil([] { return !layer() && MainScene::currentScene() != nullptr; }, 120));
    }
    static bool fightersOn(GameScene* battle) {
        MatchstickPlayer* main = battle ? battle->getMainRole() : nullptr;
        if (!main || !battle->isRunning()) return false;
        for (MatchstickPlayer* role : battle->getPlayersArray())
            if (role->teamId != main->teamId && !role->getDead()) return true;
        return false;
    }
};

TEST_P(LevelEntryTest, EveryLevelOfTheShardIsEnteredWithItsFighters) {
    std::vector<std::string> ids = man->getBattleLevelConstData().getMemberNames();
    ASSERT_GT(ids.size(), 80u);
    int entered = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < ids.size(); i += kShards) {
        const std::string& id = ids[i];
        SCOPED_TRACE(id);
        backToTheHub();
        ASSERT_EQ(gameLevelEntry(id.c_str()), 1);
        EXPECT_TRUE(game.stepUntil([] { return fightersOn(layer()); }, kFramesForFighters))
            << "no fighters on " << id;
        ASSERT_NE(profile->curBattleLevelInfo, nullptr);
        // The PvP level is fought on its tower floor, against the player's own description.
        const bool pvp = man->getOneBattleLevelInfo(id)["battleMode"].asString() == "pk" &&
                         id.rfind("towerLevel_", 0) != 0;
        EXPECT_EQ(profile->curBattleLevelInfo->id, pvp ? PlayerInfo::kPvpLevelId : id);
        EXPECT_EQ(profile->curBattleLevelInfo->isPkLevel, pvp);
        ++entered;
    }
    EXPECT_GT(entered, 0);
    backToTheHub();
    EXPECT_EQ(gameLevelEntry("towerLevel_009_0001"), -1) << "an id the table lacks";
}

INSTANTIATE_TEST_SUITE_P(Shards, LevelEntryTest, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& shard) {
                             return "shard" + std::to_string(shard.param);
                         });

} // namespace
} // namespace battle_test
