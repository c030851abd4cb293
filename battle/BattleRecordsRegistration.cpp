// The profile builds and steers the battle by the hooks registered here, as the library loads: the records
// sit below the battle layer and cannot name it.
#include "battle/BaseGameScene.h"
#include "battle/GameScene.h"
#include "records/RunningBattle.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    RunningBattle::Hooks hooks;
    hooks.createScene = [](Json::Value& config) { return BaseGameScene::createScene(config); };
    hooks.node = [](GameScene& battle) -> engine::Node* { return &battle; };
    // The registry holds no other battle than the one a GameScene put there.
    hooks.fromNode = [](engine::Node* node) { return static_cast<GameScene*>(node); };
    hooks.mainRole = [](GameScene& battle) { return battle.getMainRole(); };
    hooks.setRunning = [](GameScene& battle, bool running) { battle.setRunning(running); };
    hooks.setWinViewShown = [](GameScene& battle, bool shown) { battle.setWinViewShown(shown); };
    hooks.setLastStage = [](GameScene& battle, bool on) { battle.setLastStage(on); };
    hooks.continueGame = [](GameScene& battle, bool revive) { battle.continueGame(revive); };
    hooks.reviveTheMainRole = [](GameScene& battle) { battle.reviveTheMainRole(); };
    hooks.addExtraBattleTime = [](GameScene& battle) { battle.addExtraBattleTime(); };
    hooks.hideTutorialIfNeeded = [](GameScene& battle) { battle.hideTutorialIfNeeded(); };
    hooks.prepareForNextTutorialIfNeeded = [](GameScene& battle) { battle.prepareForNextTutorialIfNeeded(); };
    hooks.moveProperDistForNormalBattle = [](GameScene& battle) { battle.moveProperDistForNormalBattle(); };
    RunningBattle::setHooks(hooks);
    return true;
}();

} // namespace
