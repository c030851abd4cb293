/*
 * Three weak references in one function-local static answer the questions about which layer runs.
 * Each register, hold, withdraw or release goes through slotsForWriting, which asserts the main
 * thread and hands over a reset that empties all three slots; lookups read the slots directly. The
 * running and the held battle are separate slots, so clearing one leaves the other.
 */
#include "records/SceneRegistry.h"

#include "battle/GameScene.h"
#include "engine/WeakRef.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

namespace {

struct Registered {
    engine::WeakRef<GameScene> battle;
    engine::WeakRef<GameScene> heldBattle;
    engine::WeakRef<engine::Node> hub;
};

Registered& registered() {
    static Registered slots;
    return slots;
}

Registered& slotsForWriting() {
    QUORLIND_ASSERT_MAIN_THREAD("the scene registry");
    engine::ProcessResets::add("scene registry", [] { registered() = Registered{}; });
    return registered();
}

} // namespace

GameScene* SceneRegistry::runningBattle() {
    return registered().battle.get();
}

void SceneRegistry::registerBattle(GameScene* battle) {
    slotsForWriting().battle = battle;
}

void SceneRegistry::withdrawBattle(const GameScene* battle) {
    Registered& slots = slotsForWriting();
    if (slots.battle == battle) slots.battle.reset();
}

GameScene* SceneRegistry::heldBattle() {
    return registered().heldBattle.get();
}

void SceneRegistry::holdBattle(GameScene* battle) {
    slotsForWriting().heldBattle = battle;
}

void SceneRegistry::releaseBattle(const GameScene* battle) {
    Registered& slots = slotsForWriting();
    if (slots.heldBattle == battle) slots.heldBattle.reset();
}

engine::Node* SceneRegistry::hub() {
    return registered().hub.get();
}

void SceneRegistry::registerHub(engine::Node* hub) {
    slotsForWriting().hub = hub;
}

void SceneRegistry::withdrawHub(const engine::Node* hub) {
    Registered& slots = slotsForWriting();
    // If hub B registers before hub A withdraws, A no longer matches and B stays.
    if (slots.hub == hub) slots.hub.reset();
}

engine::Node* SceneRegistry::activeLayer() {
    // A running battle hides a registered hub; a battle that is merely held does not count.
    if (GameScene* battle = runningBattle()) return battle;
    return hub();
}
