// The fighter on the battlefield: entering the scene and the parts of the per-frame step the rest of the
// fighter relies on from its very first frame.
#include <algorithm>

#include "engine/ActionInstants.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr int kMarkerZ = 11;
constexpr float kIndicatorScale = 0.7f;
constexpr float kShadowDropWithoutGround = 110.f;
constexpr float kDeathSkillDelay = 0.6f;

} // namespace

void MatchstickPlayer::onEnter() {
    engine::Node::onEnter();
    if (!shadowVisible || getShadowPic()) return;
    engine::Node* parent = getParent();
    if (!parent) return;

    const float y = curGround ? groundY : getPositionY() - kShadowDropWithoutGround * getScale();
    engine::Sprite* shadow = engine::Sprite::create("playerShadow.png");
    if (shadow) {
        shadow->setPosition(getPositionX(), y);
        parent->addChild(shadow, kMarkerZ);
        setShadowPic(shadow);
    }

    const char* image = isMainRole    ? "indicator_self.png"
                        : teamId == 1 ? "indicator_fellow.png"
                                      : "indicator_enemy.png";
    if (!indicator) indicator = engine::Sprite::create(image);
    if (indicator) {
        indicator->setScale(kIndicatorScale);
        indicator->setPosition(getPositionX(), y);
        indicator->setVisible(teamId == 1 && !getShowMode());
        if (!indicator->getParent()) parent->addChild(indicator, kMarkerZ);
    }
}

// A hurt that ends by time rather than by its animation's end.
void MatchstickPlayer::endHurtByTimeIfDue(float dt) {
    if (getWaitHurt() <= 0.f) return;
    setWaitHurt(getWaitHurt() - dt);
    if (getWaitHurt() > 0.f) return;
    endHurtReaction(getWaitHurtState());
}

// A death skill starts 0.6 s after it was chosen and ends in the blink-out.
void MatchstickPlayer::playPendingStateSkillIfDue(float dt) {
    if (!pendingStateSkill) return;
    pendingStateSkillTimer += dt;
    SkillInfo* skill = pendingStateSkill;
    const bool dying = skill->isOfSubType("roleDie");
    if (dying && pendingStateSkillTimer < kDeathSkillDelay) return;
    pendingStateSkill = nullptr;
    pendingStateSkillTimer = 0.f;
    skeleton::TrackEntry* entry = setAnimation(0, skill->name, false, 0.f, nullptr);
    if (!entry) {
        if (dying) blinkDismissWithDelay(2.f);
        return;
    }
    setTrackEndListener(entry, [this, dying](skeleton::TrackEntry*) {
        if (dying) {
            blinkDismissWithDelay(2.f);
            return;
        }
        if (skeleton::SkeletonNode* node = getSpinePlayer()) node->setDefaultMix(0.f);
        curSkillInfo->needPerform = false;
    });
}
