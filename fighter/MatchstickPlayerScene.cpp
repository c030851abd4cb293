// The fighter on the battlefield: entering the scene and the parts of the per-frame step the rest of the
// fighter relies on from its very first frame.
#include <algorithm>

#include "engine/ActionInstants.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "fighter/FighterRolls.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr int kMarkerZ = 11;
constexpr float kIndicatorScale = 0.7f;
constexpr float kShadowDropWithoutGround = 110.f;
constexpr float kDeathSkillDelay = 0.6f;

// Puts a node the fighter keeps beside itself under the fighter's parent, leaving an earlier parent.
void moveToParent(engine::Node* node, engine::Node* parent, int z) {
    if (node->getParent() == parent) return;
    engine::RefGuard keep(node);
    if (node->getParent()) node->removeFromParent();
    parent->addChild(node, z);
}

} // namespace

void MatchstickPlayer::onEnter() {
    engine::Node::onEnter();
    if (!shadowVisible) return;
    engine::Node* parent = getParent();
    if (!parent) return;

    // A fighter entering again (re-added to a layer) takes its shadow and marker along instead of leaving
    // them behind.
    const float y =
        curGround ? curGround->rect.origin.y : getPositionY() - kShadowDropWithoutGround * getScale();
    engine::Sprite* shadow = getShadowPic();
    if (!shadow) {
        shadow = engine::Sprite::create("playerShadow.png");
        setShadowPic(shadow);
    }
    if (shadow) {
        shadow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        shadow->setPosition(getPositionX(), y);
        shadow->setVisible(true);
        moveToParent(shadow, parent, kMarkerZ);
    }

    const char* image =
        teamId == 1 ? (isMainRole ? "indicator_self.png" : "indicator_fellow.png") : "indicator_enemy.png";
    if (!indicator) indicator = engine::Sprite::create(image);
    if (indicator) {
        indicator->setScale(kIndicatorScale);
        indicator->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        indicator->setPosition(getPositionX(), indicator->getContentSize().height * 0.5f * kIndicatorScale);
        indicator->setVisible(teamId == 1 && !getShowMode());
        moveToParent(indicator, parent, kMarkerZ);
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
