// One battle frame on a tower floor: the frame loop with the battle's step, 2 × 8 standing fighters with
// their skeletons, and 40 props in the battle's item list (the floor's own from the level table, topped up),
// on the virtual clock with the easing worker ticking. No rendering. Target: under 0.8 ms on this machine.
#include <benchmark/benchmark.h>

#include "battle/BaseGameScene.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace {

void BM_BattleFrame(benchmark::State& state) {
    support::GameHarness game;
    engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
    PlayerInfo* profile = support::bootProfile();
    game.runScene();
    profile->enterGameScene();
    game.step(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* battle = running && !running->getChildren().empty()
                       ? dynamic_cast<BaseGameScene*>(running->getChildren().at(0))
                       : nullptr;
    if (!battle) {
        state.SkipWithError("no battle");
        return;
    }
    for (int team = 1; team <= 2; ++team)
        for (int i = 0; i < 8; ++i) {
            MatchstickPlayer* role = MatchstickPlayer::create();
            role->teamId = team;
            role->setPosition(engine::Vec2((team == 1 ? 600.f : 1400.f) + 60.f * i, 273.f));
            battle->addRoleToBattle(role, team == 1 && i == 0);
        }
    const char* kinds[] = {"ver20bmbarrel", "ver20bmjar", "whbox1", "jdjar"};
    for (int i = 0; battle->getGameItems().size() < 40; ++i) {
        GameItem* prop = GameItem::create(SceneObject::typeForItemName(kinds[i % 4]));
        prop->setPosition(engine::Vec2(-2000.f + 150.f * i, 233.f));
        prop->setBattleLayer(battle);
        battle->getbaseLayer()->addChild(prop, 110);
        battle->addGameItemToList(prop);
    }
    game.step(10);
    for (auto _ : state)
        game.step();
    state.counters["fighters"] = static_cast<double>(battle->getPlayersArray().size());
    state.counters["items"] = static_cast<double>(battle->getGameItems().size());
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.step(3);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
