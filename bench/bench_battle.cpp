// One battle frame on a tower floor: the frame loop with the battle's step, and 40 props in the battle's item
// list (the floor's own from the level table, topped up), on the virtual clock with the easing worker
// ticking; 2 × 8 fighters with their skeletons, either standing or fighting (computer fighters of a book, the
// player's fighter in automatic mode, hardy enough that nobody falls while the benchmark runs: every frame
// has decisions, blows, hurts and the push between opponents). The 40 items either rest or are all in flight:
// thrown knives with their thrower set (each frame they test the fighters within reach and warn the ones
// ahead), props falling under gravity and spinning props pulsing their highlight, far enough from the
// fighters to stay in the air for the whole run. No rendering. Target: under 0.8 ms on this machine.
#include <benchmark/benchmark.h>

#include "battle/BaseGameScene.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace {

constexpr float kHardyHp = 1.0e7f;

// A fighter of team `team` at x: the default skeleton standing, or a fighter of a book that fights.
MatchstickPlayer* benchFighter(BaseGameScene* battle, bool fighting, int team, bool isMain, float x) {
    MatchstickPlayer* role =
        fighting ? MatchstickPlayer::createRoleWithConfig(battle, !isMain, "whole_book_0001_1",
                                                          isMain ? "role_main_0001" : "role_soldier_0002", 1,
                                                          team, false, isMain)
                 : MatchstickPlayer::create();
    if (!role) return nullptr;
    role->teamId = team;
    role->setPosition(engine::Vec2(x, 273.f));
    if (fighting) {
        role->setMaxHP(kHardyHp);
        role->setCurHP(kHardyHp);
    }
    battle->addRoleToBattle(role, isMain);
    return role;
}

void BM_BattleFrame(benchmark::State& state) {
    const bool fighting = state.range(0) != 0;
    const bool flying = state.range(1) != 0;
    support::GameHarness game; // a fresh game: the control mode is set after it
    GM::AtkMode = GM::HandleModeAuto;
    engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
    PlayerInfo* profile = support::bootProfile();
    game.runScene();
    profile->enterGameScene();
    // The floor's own roster stays waiting: the benchmark's fighters are the only ones.
    if (profile->curBattleLevelInfo) profile->curBattleLevelInfo->spawnEnemyMode = "none";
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
        for (int i = 0; i < 8; ++i)
            benchFighter(battle, fighting, team, team == 1 && i == 0,
                         (team == 1 ? 600.f : 1400.f) + 60.f * i);
    const char* kinds[] = {"ver20bmbarrel", "ver20bmjar", "whbox1", "jdjar"};
    MatchstickPlayer* thrower =
        battle->getPlayersArray().empty() ? nullptr : battle->getPlayersArray().back();
    for (int i = 0; flying && i < 40; ++i) {
        GameItem* item = nullptr;
        if (i % 3 == 0) {
            Json::Value knife =
                GM::GameManager::sharedManager()->getGameItemConstInfo("item_throwingWeapon_0001");
            item = battle->addGameItemWithJsonData(knife);
            item->setTrigger(thrower);
            item->functionalType = 2;
            item->ignoreGravity = true;
            item->speed = engine::Vec2(i % 2 ? 600.f : -600.f, 0.f);
            item->setPosition(engine::Vec2(-20000.f + 300.f * i, 400.f));
        } else {
            item = GameItem::create(SceneObject::typeForItemName(kinds[i % 4]));
            item->setBattleLayer(battle);
            battle->getbaseLayer()->addChild(item, 110);
            battle->addGameItemToList(item);
            item->setPosition(engine::Vec2(-20000.f + 300.f * i, 600.f));
            item->angularSpeed = 360.f;
            if (i % 3 == 1) {
                item->speed = engine::Vec2(50.f, 0.f);
            } else {
                item->ignoreGravity = true;
                item->speed = engine::Vec2(-50.f, 0.f);
                item->showFlashEffect(0.5f);
            }
        }
        item->setBaseLine(-1.0e9f); // never lands
        item->maxFlyDistance = 1.0e9f;
    }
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
    if (fighting) {
        // The fight is real: the HP the fighters lost over the whole run.
        double lost = 0.0;
        for (MatchstickPlayer* role : battle->getPlayersArray())
            lost += static_cast<double>(kHardyHp - role->getCurHP());
        state.counters["hpLost"] = lost;
    }
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.step(3);
}
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"fighting", "flying"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
