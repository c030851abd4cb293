// The records make and read fighters by the hooks registered here, as the library loads: the records sit
// below the fighters and cannot name them.
#include "fighter/MatchstickPlayer.h"
#include "records/ProfileFighter.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    ProfileFighter::Hooks hooks;
    hooks.createForData = [](const std::string& roleId, int level) {
        return MatchstickPlayer::createPlayerForData(roleId, level);
    };
    hooks.ref = [](MatchstickPlayer& fighter) -> engine::Ref* { return &fighter; };
    hooks.maxHP = [](const MatchstickPlayer& fighter) { return fighter.getMaxHP(); };
    hooks.curHP = [](const MatchstickPlayer& fighter) { return fighter.getCurHP(); };
    hooks.dead = [](const MatchstickPlayer& fighter) { return fighter.getDead(); };
    hooks.setCurHP = [](MatchstickPlayer& fighter, float hp) { fighter.setCurHP(hp); };
    hooks.setLevel = [](MatchstickPlayer& fighter, int level) {
        fighter.setLevel(level);
        fighter.updateDataForLevel();
    };
    hooks.cdTime = [](const MatchstickPlayer& fighter) { return fighter.getCDTime(); };
    hooks.roleAtkFactor = [](const MatchstickPlayer& fighter) { return fighter.roleAtkFactor; };
    hooks.roleAtkFactorGrowth = [](const MatchstickPlayer& fighter) { return fighter.roleAtkFactorGrowth; };
    ProfileFighter::setHooks(hooks);
    return true;
}();

} // namespace
