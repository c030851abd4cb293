// The host's --level: once the boot has built the profile and the hub, the profile enters the battle level
// by its own entry path, as the map would. A duel level is entered with two books chosen, as the pre-battle
// selection's duel card would have them; the PvP level, whose opponent the game server finds in play, is
// entered by the profile's PvP entry against the player's own description, as a match against oneself.
#include "battle/BattleLevelEntry.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "jsontext/JsonText.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

constexpr std::size_t kDuelBooks = 2;

} // namespace

bool isDuelLevel(const BattleLevelInfo& level) {
    return level.spawnEnemyMode == "duel" || level.spawnEnemyMode == "duelFightTeam";
}

std::vector<std::string> duelBooksFor(const PlayerInfo& profile) {
    std::vector<std::string> ids;
    if (profile.usingSkillBook) ids.push_back(profile.usingSkillBook->id);
    for (const auto& [id, book] : profile.skillBookInfoMap) {
        if (ids.size() >= kDuelBooks) break;
        if (book && std::find(ids.begin(), ids.end(), book->id) == ids.end()) ids.push_back(book->id);
    }
    if (ids.empty()) ids.push_back(MatchstickPlayer::kFallbackBookId);
    while (ids.size() < kDuelBooks)
        ids.push_back(ids.back());
    return ids;
}

void readyDuelEntry(PlayerInfo& profile, const BattleLevelInfo& level) {
    if (!isDuelLevel(level)) return;
    if (profile.selfRolesSkillBookIdArrayForDuelMode.size() < kDuelBooks)
        profile.setSelfRolesSkillBookIdArrayForDuelMode(duelBooksFor(profile));
    profile.duelSelfSpawnedNum = 0;
    profile.duelFirstSelfRoleEntered = false;
}

int gameLevelEntry(const char* levelId) {
    GM::GameManager* man = GM::GameManager::sharedManager();
    PlayerInfo* profile = man->getPlayerInfo();
    if (!profile || !SceneRegistry::currentHub()) return 0;
    const std::string id = levelId ? levelId : "";
    int tower = 0, floor = 0;
    if (std::sscanf(id.c_str(), "towerLevel_%3d_%4d", &tower, &floor) == 2) {
        profile->curTower = tower;
        profile->curScene = (tower - 1) * 5;
    }
    BattleLevelInfo* level = profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(id);
    if (!level) return -1;
    if (floor == 0 && level->battleMode == "pk") {
        // The PvP fight has no floor of its own: the profile's PvP entry takes it to its tower floor.
        Json::Value opponent;
        if (jsontext::parse(profile->getPVPData(), opponent) && opponent.isObject()) {
            man->m_bDataReady = true;
            profile->preparePVPGameScene(opponent);
            profile->enterPVPGameScene(true);
            return 1;
        }
    }
    man->m_bDataReady = true;
    profile->isEnteringBattle = true;
    if (floor > 0) profile->curFloor = floor;
    readyDuelEntry(*profile, *level);
    if (engine::Scene* battle = profile->getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(battle);
    return 1;
}
