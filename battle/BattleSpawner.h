#pragma once
// Who enters the battle and when, by the level's spawn mode: the player's fighter and its fellows, waves of
// soldiers on a clear field, bosses, soldiers by time, the two duel line-ups and the PvP opponent. It is a
// part of the battle layer: it puts its fighters on the layer's lists and runs its shows on the layer's
// nodes, and keeps only what spawning itself needs to remember.
#include "core/InPlay.h"
#include "engine/Geometry.h"

class BattleRoleInfo;
class GameScene;
class MatchstickPlayer;

class BattleSpawner {
public:
    explicit BattleSpawner(GameScene& layer) : battle(layer) {}
    BattleSpawner(const BattleSpawner&) = delete;
    BattleSpawner& operator=(const BattleSpawner&) = delete;

    // Once a battle step while the battle runs: the spawn mode's check of the player's side and the enemies'.
    void checkAndSpawnRole(float dt);
    void checkAndSpawnMainRoleForNormalMode();
    void checkAndSpawnMainRoleForDuelMode();
    void checkAndSpawnEnemyForNormalMode();
    void checkAndSpawnEnemyForByTimeMode(float dt);
    void checkAndSpawnEnemyForDuelMode();
    void checkAndSpawnEnemyForPkMode();
    // One boss in; a null record means the level's own boss.
    void bossComein(bool fromRight, bool withShow, BattleRoleInfo* record);
    void addOneFellowForMainRole();
    void addOnePlayer(MatchstickPlayer* role, engine::Vec2 position, bool faceRight);
    // The fellow added last shows itself (half a second after it was added).
    void showLastFellow();

    // The fellow added last (null once it left play).
    MatchstickPlayer* getLastFellow() const { return lastFellow; }
    // The boss phase: the level's boss (or bosses) came in; no further wave follows.
    bool isLastStage() const { return lastStage; }
    void setLastStage(bool on) { lastStage = on; }
    // A fighter that fled left by its side; the next computer fighter enters on that side.
    void noteFleeSide(engine::Vec2 point) {
        fleeSideSet = true;
        fleeSidePoint = point;
    }
    // The side a fighter fled by, once: true (with its point) when one is waiting.
    bool takeFleeSide(engine::Vec2& point) {
        if (!fleeSideSet) return false;
        fleeSideSet = false;
        point = fleeSidePoint;
        return true;
    }

private:
    GameScene& battle;
    InPlayRef<MatchstickPlayer> lastFellow; // also listed
    bool lastStage = false;
    bool fleeSideSet = false;
    engine::Vec2 fleeSidePoint;
};
