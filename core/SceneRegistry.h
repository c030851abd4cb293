#pragma once
// Which battle layer and which hub layer run now, and how the layers under the hub reach it: the one place
// the app's lifecycle, the services, the profile and the layers themselves ask. A layer registers itself and
// withdraws when it goes; the registry only watches, so a layer that went without withdrawing answers null
// rather than a stale pointer. The battle is held as the node it is: the battle layer answers its own type
// (GameScene::getCurrent). Main thread only.
namespace engine {
class Node;
class Scene;
} // namespace engine

class SceneRegistry {
public:
    // The battle layer registered as running, or null.
    static engine::Node* runningBattle();
    static void registerBattle(engine::Node* battle);
    // Withdraws `battle` when it is the one registered (a newer battle keeps its place).
    static void withdrawBattle(const engine::Node* battle);

    // The battle layer the profile holds: registered by the layer as it is built (before its first step makes
    // it the running battle), withdrawn when it goes.
    static engine::Node* heldBattle();
    static void holdBattle(engine::Node* battle);
    static void releaseBattle(const engine::Node* battle);

    // The hub layer registered as live, or null.
    static engine::Node* hub();
    static void registerHub(engine::Node* hub);
    static void withdrawHub(const engine::Node* hub);

    // The layer the profile's timers belong to: the running battle, else the hub, else null.
    static engine::Node* activeLayer();

    // What the layers under the hub ask of it. The hub registers these as its library loads; without a hub
    // each answers null or does nothing.
    struct HubHooks {
        engine::Scene* (*createScene)() = nullptr; // a new hub scene, as the boot and a battle's end go to
        engine::Node* (*current)() = nullptr;      // the live hub layer, registered or found by its name
        void (*goldChanged)() = nullptr;           // the hub redraws the player's gold
    };
    static void setHubHooks(const HubHooks& hooks);
    static engine::Scene* createHubScene();
    static engine::Node* currentHub();
    static void hubGoldChanged();
};
