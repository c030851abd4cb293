// The host's --level: once the boot has built the profile and the hub, the profile enters the battle level
// by its own entry path, as the map would.
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "hub/MainScene.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

int gameLevelEntry(const char* levelId) {
    GM::GameManager* man = GM::GameManager::sharedManager();
    PlayerInfo* profile = man->getPlayerInfo();
    if (!profile || !MainScene::currentScene()) return 0;
    const std::string id = levelId ? levelId : "";
    int tower = 0, floor = 0;
    if (std::sscanf(id.c_str(), "towerLevel_%3d_%4d", &tower, &floor) == 2) {
        profile->curTower = tower;
        profile->curScene = (tower - 1) * 5;
    }
    BattleLevelInfo* level = profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(id);
    if (!level) return -1;
    man->m_bDataReady = true;
    profile->isEnteringBattle = true;
    if (floor > 0) profile->curFloor = floor;
    if (engine::Scene* battle = profile->getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(battle);
    return 1;
}
