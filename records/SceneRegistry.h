#pragma once
// Which battle layer and which hub layer run now: the one place the app's lifecycle, the profile and the
// layers themselves ask. A layer registers itself and withdraws when it goes; the registry only watches, so
// a layer that went without withdrawing answers null rather than a stale pointer. Main thread only.
namespace engine {
class Node;
}
class GameScene;

class SceneRegistry {
public:
    // The battle layer registered as running, or null.
    static GameScene* runningBattle();
    static void registerBattle(GameScene* battle);
    // Withdraws `battle` when it is the one registered (a newer battle keeps its place).
    static void withdrawBattle(const GameScene* battle);

    // The battle layer the profile holds: registered by the layer as it is built (before its first step makes
    // it the running battle), withdrawn when it goes.
    static GameScene* heldBattle();
    static void holdBattle(GameScene* battle);
    static void releaseBattle(const GameScene* battle);

    // The hub layer registered as live, or null.
    static engine::Node* hub();
    static void registerHub(engine::Node* hub);
    static void withdrawHub(const engine::Node* hub);

    // The layer the profile's timers belong to: the running battle, else the hub, else null.
    static engine::Node* activeLayer();
};
