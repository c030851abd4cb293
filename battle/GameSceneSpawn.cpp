// The battle's spawning by the names the game calls it: BattleSpawner decides who enters and when.
#include "battle/BattleSpawner.h"
#include "battle/GameScene.h"

// Like the other methods here this passes straight to the spawner, which holds the state. The
// pointer is not checked, so the spawner must exist before any of them is called. update calls
// this one while the battle is running.
void GameScene::checkAndSpawnRole(float dt) {
    spawner->checkAndSpawnRole(dt);
}

void GameScene::checkAndSpawnMainRoleForNormalMode() {
    spawner->checkAndSpawnMainRoleForNormalMode();
}

void GameScene::checkAndSpawnMainRoleForDuelMode() {
    spawner->checkAndSpawnMainRoleForDuelMode();
}

void GameScene::checkAndSpawnEnemyForNormalMode() {
    spawner->checkAndSpawnEnemyForNormalMode();
}

void GameScene::checkAndSpawnEnemyForByTimeMode(float dt) {
    spawner->checkAndSpawnEnemyForByTimeMode(dt);
}

void GameScene::checkAndSpawnEnemyForDuelMode() {
    spawner->checkAndSpawnEnemyForDuelMode();
}

void GameScene::checkAndSpawnEnemyForPkMode() {
    spawner->checkAndSpawnEnemyForPkMode();
}

void GameScene::bossComein(bool fromRight, bool withShow, BattleRoleInfo* record) {
    spawner->bossComein(fromRight, withShow, record);
}

// Both flags are ignored; callers get the same fellow whatever they pass.
void GameScene::addOneFellowForMainRole(bool, bool) {
    spawner->addOneFellowForMainRole();
}

// The developer panel's extra soldier comes in this way too.
void GameScene::addOnePlayer(MatchstickPlayer* role, engine::Vec2 position, bool faceRight) {
    spawner->addOnePlayer(role, position, faceRight);
}

// The time passed in is not used: the last fellow is shown by the call itself.
void GameScene::delayTime(float) {
    spawner->showLastFellow();
}

MatchstickPlayer* GameScene::getLastFellow() const {
    return spawner->getLastFellow();
}

bool GameScene::isLastStage() const {
    return spawner->isLastStage();
}

// Reads the same value as isLastStage, so the two names cannot disagree.
bool GameScene::getLastStage() const {
    return spawner->isLastStage();
}

void GameScene::setLastStage(bool on) {
    spawner->setLastStage(on);
}
