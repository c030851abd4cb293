// The skill demonstration of the kungfu screens: one move played again and again until it is stopped.
#include "fighter/MatchstickPlayer.h"
#include "skeleton/SkeletonNode.h"

namespace {

// Plays the demonstrated move once from its start; each completion starts it again.
void playShowSkillOnce(MatchstickPlayer* role) {
    skeleton::TrackEntry* entry = role->setAnimation(0, role->showSkillName, false, 0.f, nullptr);
    if (!entry) return;
    entry->setCompleteListener([role](skeleton::TrackEntry*, int) {
        role->lastEventIndex = -1;
        role->canSkipAnim = false;
        role->repeatShowSkill();
    });
}

} // namespace

void MatchstickPlayer::startShowSkill() {
    if (showSkillRunning) return;
    showSkillRunning = true;
    if (skeleton::SkeletonNode* node = getSpinePlayer()) node->setTimeScale(baseTimeScale);
    playShowSkillOnce(this);
}

void MatchstickPlayer::repeatShowSkill() {
    if (!showSkillRunning) return;
    playShowSkillOnce(this);
}

void MatchstickPlayer::stopShowSkill() {
    showSkillRunning = false;
    stopRoleAllActions();
    setAnimation(0, showSkillName, false, lastAnimationStartTime, nullptr);
    if (skeleton::SkeletonNode* node = getSpinePlayer()) node->setTimeScale(0.f);
}
