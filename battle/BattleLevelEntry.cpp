// The host's --level: once the boot has built the profile and the hub, the profile enters the battle level
// by its own entry path, as the map would. A duel level is entered with two books chosen, as the pre-battle
// selection's duel card would have them; the PvP level, whose opponent the game server finds in play, is
// entered by the profile's PvP entry against the player's own description, as a match against oneself.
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

// The duel card's two books: the one in use first, then the owned ones in the card's order; a player who owns
// fewer fights with what there is (the book in use twice, or the book every fighter falls back to).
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

bool isDuelLevel(const BattleLevelInfo& level) {
    return level.spawnEnemyMode == "duel" || level.spawnEnemyMode == "duelFightTeam";
}

} // namespace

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
    if (isDuelLevel(*level)) {
        // Books the card chose earlier in this run stay; without them the duel would have no fighter.
        if (profile->selfRolesSkillBookIdArrayForDuelMode.size() < kDuelBooks)
            profile->setSelfRolesSkillBookIdArrayForDuelMode(duelBooksFor(*profile));
        profile->duelSelfSpawnedNum = 0;
        profile->duelFirstSelfRoleEntered = false;
    }
    if (engine::Scene* battle = profile->getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(battle);
    return 1;
}
