#pragma once
// What the profile asks of the battle layer: a battle scene for the current level, and the battle it holds
// steered from the profile (continued after a loss, revived, given extra time, its running flag, the next
// stage, the tutorial's steps) and read (its main role). The battle sits above the records: its library
// registers these as it loads (battle/BattleRecordsRegistration.cpp), and the records hold the battle only as
// the pointer they pass on. Without the battle library no scene is built and there is no battle to steer.
class GameScene;
class MatchstickPlayer;

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace Json {
class Value;
}

class RunningBattle {
public:
    struct Hooks {
        // A battle scene for the profile's current battle level, autoreleased, or null.
        engine::Scene* (*createScene)(Json::Value& config) = [](Json::Value&) {
            return static_cast<engine::Scene*>(nullptr);
        };
        // The battle layer as the node the scene registry holds, and back.
        engine::Node* (*node)(GameScene& battle) = [](GameScene&) {
            return static_cast<engine::Node*>(nullptr);
        };
        GameScene* (*fromNode)(engine::Node* node) = [](engine::Node*) {
            return static_cast<GameScene*>(nullptr);
        };
        MatchstickPlayer* (*mainRole)(GameScene& battle) = [](GameScene&) {
            return static_cast<MatchstickPlayer*>(nullptr);
        };
        void (*setRunning)(GameScene& battle, bool running) = [](GameScene&, bool) {};
        void (*setWinViewShown)(GameScene& battle, bool shown) = [](GameScene&, bool) {};
        void (*setLastStage)(GameScene& battle, bool on) = [](GameScene&, bool) {};
        void (*continueGame)(GameScene& battle, bool revive) = [](GameScene&, bool) {};
        void (*reviveTheMainRole)(GameScene& battle) = [](GameScene&) {};
        void (*addExtraBattleTime)(GameScene& battle) = [](GameScene&) {};
        void (*hideTutorialIfNeeded)(GameScene& battle) = [](GameScene&) {};
        void (*prepareForNextTutorialIfNeeded)(GameScene& battle) = [](GameScene&) {};
        void (*moveProperDistForNormalBattle)(GameScene& battle) = [](GameScene&) {};
    };
    // The battle library's wiring, set once as it loads: no process reset clears it.
    static void setHooks(const Hooks& hooks);
    static const Hooks& hooks();

    static engine::Scene* createScene(Json::Value& config) { return hooks().createScene(config); }
    static engine::Node* node(GameScene& battle) { return hooks().node(battle); }
    static GameScene* fromNode(engine::Node* node) { return node ? hooks().fromNode(node) : nullptr; }
    static MatchstickPlayer* mainRole(GameScene& battle) { return hooks().mainRole(battle); }
    static void setRunning(GameScene& battle, bool running) { hooks().setRunning(battle, running); }
    static void setWinViewShown(GameScene& battle, bool shown) { hooks().setWinViewShown(battle, shown); }
    static void setLastStage(GameScene& battle, bool on) { hooks().setLastStage(battle, on); }
    static void continueGame(GameScene& battle, bool revive) { hooks().continueGame(battle, revive); }
    static void reviveTheMainRole(GameScene& battle) { hooks().reviveTheMainRole(battle); }
    static void addExtraBattleTime(GameScene& battle) { hooks().addExtraBattleTime(battle); }
    static void hideTutorialIfNeeded(GameScene& battle) { hooks().hideTutorialIfNeeded(battle); }
    static void prepareForNextTutorialIfNeeded(GameScene& battle) {
        hooks().prepareForNextTutorialIfNeeded(battle);
    }
    static void moveProperDistForNormalBattle(GameScene& battle) {
        hooks().moveProperDistForNormalBattle(battle);
    }
};
