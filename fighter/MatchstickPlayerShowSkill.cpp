// The skill demonstration: the fighter's last move played again and again, a second's pause between plays,
// until it is frozen at its stored start.
#include "engine/ActionInstants.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"
#include "fighter/MatchstickPlayer.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

namespace {

constexpr float kPauseBetweenPlays = 1.f;
constexpr float kRunningSpeed = 0.9f;

// Plays the demonstrated move once from its start; its end waits a second and plays it again.
void playShowSkillOnce(MatchstickPlayer* role) {
    skeleton::TrackEntry* entry = role->setAnimation(0, role->showSkillName, false, 0.f, nullptr);
    if (!entry) return;
    role->setTrackEndListener(entry, [role](skeleton::TrackEntry*) {
        role->runAction(
            engine::Sequence::create(engine::DelayTime::create(kPauseBetweenPlays),
                                     engine::CallFunc::create([role] { role->repeatShowSkill(); })));
    });
}

} // namespace

void MatchstickPlayer::startShowSkill() {
    // A demonstration starts from a frozen pose; a fighter running at speed is not demonstrating.
    if (speedFactor > kRunningSpeed) return;
    showSkillRunning = true;
    setTimeScale(1.f);
    playShowSkillOnce(this);
}

void MatchstickPlayer::repeatShowSkill() {
    if (speedFactor < kRunningSpeed) return;
    playShowSkillOnce(this);
}

void MatchstickPlayer::stopShowSkill() {
    showSkillRunning = false;
    stopRoleAllActions();
    setAnimation(0, showSkillName, false, lastAnimationStartTime, nullptr);
    setTimeScale(0.f);
}
