#include "support/GameBoot.h"

#include "core/GameManager.h"
#include "records/PlayerInfo.h"

namespace support {

PlayerInfo* bootProfile() {
    GM::GameManager* man = GM::GameManager::sharedManager();
    for (int type : {1, 2, 3, 4, 5, 6, 8, 11})
        man->loadConstData(type);
    man->initPlayerInfo(nullptr);
    PlayerInfo* profile = man->getPlayerInfo();
    profile->initSkillBookConstData();
    for (int frame = 21; frame <= 199; ++frame)
        profile->loadSkillBookConstDataStep(frame);
    for (int step = 0; step <= 20; ++step)
        profile->loadJsonDatasStep(step);
    return profile;
}

} // namespace support
