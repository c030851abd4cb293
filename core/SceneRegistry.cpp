/*
 * Keeps weak references to the running battle, the held battle and the hub, and a separate table
 * of hub hooks. Writers of the three slots go through slotsForWriting, which asserts the main
 * thread and adds a process reset; readers take the slots directly. A layer leaving clears a slot
 * only if it is still the one in it, so the order in which old and new layers come and go does not
 * matter.
 */
#include "core/SceneRegistry.h"

#include "engine/Node.h"
#include "engine/WeakRef.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

namespace {

struct Registered {
    engine::WeakRef<engine::Node> battle;
    engine::WeakRef<engine::Node> heldBattle;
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

// The hub's hooks are its library's wiring, set once as it loads: no process reset clears them.
SceneRegistry::HubHooks& hubHooks() {
    static SceneRegistry::HubHooks hooks;
    return hooks;
}

} // namespace

engine::Node* SceneRegistry::runningBattle() {
    return registered().battle.get();
}

void SceneRegistry::registerBattle(engine::Node* battle) {
    slotsForWriting().battle = battle;
}

void SceneRegistry::withdrawBattle(const engine::Node* battle) {
    Registered& slots = slotsForWriting();
    if (slots.battle == battle) slots.battle.reset();
}

engine::Node* SceneRegistry::heldBattle() {
    return registered().heldBattle.get();
}

void SceneRegistry::holdBattle(engine::Node* battle) {
    slotsForWriting().heldBattle = battle;
}

void SceneRegistry::releaseBattle(const engine::Node* battle) {
    Registered& slots = slotsForWriting();
    // If layer A was held and B has since replaced it, a late release by A finds B here and
    // changes nothing.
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
    if (slots.hub == hub) slots.hub.reset();
}

engine::Node* SceneRegistry::activeLayer() {
    // The weak slot answers null once the battle is gone, so the hub takes over even without a
    // withdrawal.
    if (engine::Node* battle = runningBattle()) return battle;
    return hub();
}

void SceneRegistry::setHubHooks(const HubHooks& hooks) {
    // The whole table is replaced: a hook left null here also drops the one set before.
    hubHooks() = hooks;
}

engine::Scene* SceneRegistry::createHubScene() {
    return hubHooks().createScene ? hubHooks().createScene() : nullptr;
}

engine::Node* SceneRegistry::currentHub() {
    return hubHooks().current ? hubHooks().current() : nullptr;
}

void SceneRegistry::hubGoldChanged() {
    if (hubHooks().goldChanged) hubHooks().goldChanged();
}
