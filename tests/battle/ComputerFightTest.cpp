// Computer fighters fight tower floors by themselves (the player's fighter in automatic mode): a seeded random
// sequence replays a floor exactly, and no floor leaves a fighter stuck or ends undecided.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "core/GameGlobals.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "fighter/RoleTask.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace battle_test {
namespace {

constexpr int kFps = 60;
constexpr float kMaxFloorSeconds = 300.f;
constexpr float kMaxTaskSeconds = 20.f;
constexpr float kMaxBusyWithoutAnimation = 0.5f;

struct FloorRun {
    std::vector<std::string> skills;     // "fighter:skill" each time a fighter starts another skill
    std::size_t beforeFirstKnockOut = 0; // how many of them came before the first fighter fell
    int result = 0;                      // 1 won, 2 lost, 0 undecided
    float seconds = 0.f;
    std::string stuck; // what kept a fighter stuck, empty when nothing did
};

class ComputerFightTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeAuto;
    }

    // Plays floor `floor` of the tower of map scene `scene` from the random seed until it is decided.
    FloorRun playFloor(int scene, int floor, uint64_t seed) {
        engine::Random::seed(seed);
        // The fighter keeps the HP it ends a floor with for the next battle; a replay starts where the
        // first run started, at full HP.
        profile->curRemainHP = 0.f;
        // Each battle starts on a whole second of the game clock, which slow motion's rate limit reads in
        // whole seconds: otherwise a later battle may refuse a phase an earlier one took, and play otherwise.
        engine::Clock::setWallSeconds(std::ceil(engine::Clock::wallSeconds()));
        profile->curScene = scene;
        profile->enterGameScene();
        if (floor > 1) {
            BattleLevelInfo* level = profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(
                PlayerInfo::getTowerLevelIdForArgs(profile->curTower, floor));
            if (level) {
                profile->curFloor = floor;
                engine::Director::getInstance()->replaceScene(profile->getSceneWithBattleLevelInfo(level));
            }
        }
        FloorRun run;
        std::map<std::string, std::string> current;
        std::map<std::string, std::string>
            names; // role ids count on from battle to battle: fighters by arrival
        std::map<const RoleTask*, int> taskStarted;
        std::map<std::string, int> busyWithoutAnimation;
        for (int frame = 0; frame < static_cast<int>(kMaxFloorSeconds) * kFps; ++frame) {
            game.step();
            BaseGameScene* battle = layer();
            BattleLevelInfo* level = profile->curBattleLevelInfo;
            if (!battle || !level) continue;
            for (MatchstickPlayer* role : battle->getPlayersArray()) {
                auto [named, isNew] = names.emplace(role->uniqueId, std::string());
                if (isNew) named->second = "fighter" + std::to_string(names.size());
                const std::string& id = named->second;
                const std::string skill = role->curSkillInfo ? role->curSkillInfo->name : std::string();
                if (current[id] != skill) {
                    current[id] = skill;
                    run.skills.push_back(id + ":" + skill);
                }
                if (role->getCurHP() <= 0.f && run.beforeFirstKnockOut == 0)
                    run.beforeFirstKnockOut = run.skills.size();
                for (RoleTask* task : role->taskQueue) {
                    if (task->state != RoleTask::StateRunning) continue;
                    auto [at, fresh] = taskStarted.emplace(task, frame);
                    if (!fresh && frame - at->second > static_cast<int>(kMaxTaskSeconds * kFps) &&
                        run.stuck.empty())
                        run.stuck = id + " runs a " + task->taskType + " task for over 20 s";
                }
                skeleton::SkeletonNode* skeleton = role->getSpinePlayer();
                const bool animated = skeleton && skeleton->getCurrent(0);
                int& frames = busyWithoutAnimation[id];
                frames = role->getBusying() && !animated && !role->getDead() ? frames + 1 : 0;
                if (frames > static_cast<int>(kMaxBusyWithoutAnimation * kFps) && run.stuck.empty())
                    run.stuck = id + " is busy without an animation";
            }
            if (level->battleResult != 0) {
                run.result = level->battleResult;
                run.seconds = static_cast<float>(frame) / kFps;
                break;
            }
        }
        leaveBattle();
        return run;
    }
};

std::vector<std::string> untilFirstKnockOut(const FloorRun& run) {
    return {run.skills.begin(), run.skills.begin() + static_cast<std::ptrdiff_t>(run.beforeFirstKnockOut)};
}

TEST_F(ComputerFightTest, TheSameSeedReplaysAFloorUntilItsFirstKnockOutAndAnotherSeedPlaysItOtherwise) {
    const FloorRun first = playFloor(0, 1, 7);
    const FloorRun again = playFloor(0, 1, 7);
    const FloorRun other = playFloor(0, 1, 8);
    ASSERT_NE(first.result, 0);
    ASSERT_GT(first.beforeFirstKnockOut, 20u);
    EXPECT_EQ(untilFirstKnockOut(again), untilFirstKnockOut(first));
    EXPECT_NE(untilFirstKnockOut(other), untilFirstKnockOut(first));
}

// Battle after battle, each started on a whole second of the game clock, one seed plays the whole floor the
// same way.
TEST_F(ComputerFightTest, TheSameSeedReplaysAWholeFloorBattleAfterBattle) {
    for (uint64_t seed : {2u, 3u, 7u}) {
        const FloorRun first = playFloor(0, 1, seed);
        for (int again = 0; again < 2; ++again) {
            const FloorRun run = playFloor(0, 1, seed);
            EXPECT_EQ(run.skills, first.skills) << "seed " << seed;
            EXPECT_EQ(run.result, first.result) << "seed " << seed;
            EXPECT_FLOAT_EQ(run.seconds, first.seconds) << "seed " << seed;
        }
    }
}

// The hundred seeded floors, each its own case (a case of its own for each seed keeps every case short, also
// in the sanitizer builds on a busy machine): five scenes, their first four floors, every floor decided and
// no fighter stuck.
class SeededFloorTest : public ComputerFightTest, public testing::WithParamInterface<int> {};

TEST_P(SeededFloorTest, EndsWithNoFighterStuck) {
    const int i = GetParam();
    const int scene = i % 5;
    const int floor = 1 + (i / 5) % 4;
    const FloorRun run = playFloor(scene, floor, 1000 + static_cast<uint64_t>(i));
    EXPECT_TRUE(run.stuck.empty()) << "scene " << scene << " floor " << floor << ": " << run.stuck;
    EXPECT_NE(run.result, 0) << "scene " << scene << " floor " << floor << " undecided after 300 s";
    RecordProperty("result", run.result == 1 ? "won" : run.result == 2 ? "lost" : "undecided");
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededFloorTest, testing::Range(0, 100),
                         [](const testing::TestParamInfo<int>& run) {
                             return "seed" + std::to_string(1000 + run.param);
                         });

// The computer is not doomed: among the first scenes' first floors some are won.
TEST_F(ComputerFightTest, SomeSeededFloorsAreWon) {
    int won = 0;
    // The first five seeds were all won while a dodge raised by a broken-off skill voided every later blow
    // on the player's fighter; played fairly, a win takes a few more tries.
    for (int i = 0; i < 40 && won == 0; ++i)
        won += playFloor(i % 5, 1, 1000 + static_cast<uint64_t>(i)).result == 1;
    EXPECT_GT(won, 0);
}

} // namespace
} // namespace battle_test
