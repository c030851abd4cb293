// The player's HP between battles: the remaining and maximum HP the battle reports, the full refill and the
// time until the HP counts as full again.
#include "core/GameManager.h"
#include "core/PUSH.h"
#include "core/SoundManager.h"
#include "records/PlayerInfo.h"
#include "records/ProfileFighter.h"

namespace {

// UI sound of a refill.
constexpr int kRecoverSoundNumber = 5;

} // namespace

float PlayerInfo::getCurrentHP() const {
    if (curRemainHP > 0.f) return curRemainHP;
    // No HP left, or a new player: the next battle starts at full HP.
    return dataPlayer ? ProfileFighter::maxHP(*dataPlayer.get()) : curMaxHP;
}

void PlayerInfo::saveCurrentHP(float hp, float maxHP) {
    curRemainHP = hp;
    curMaxHP = maxHP;
    curHPRecoverFullTime = 0;
}

void PlayerInfo::recoverFullHP(MatchstickPlayer* fighter) {
    SoundManager::sharedManager()->play(kRecoverSoundNumber);
    GM::PUSH::unScheduleHPRecoverFull();
    curHPRecoverFullTime = 0;
    curRemainHP = curMaxHP;
    if (!fighter) return;
    const float maxHP = ProfileFighter::maxHP(*fighter);
    ProfileFighter::setCurHP(*fighter, maxHP);
    curMaxHP = maxHP;
    curRemainHP = maxHP;
}

int64_t PlayerInfo::getHPFullTimeInterval() const {
    const int64_t left = curHPRecoverFullTime - GM::GameManager::sharedManager()->getCurrentTime();
    return left < 0 ? 0 : left;
}
