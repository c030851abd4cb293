// The fighter on the battlefield: entering the scene and the parts of the per-frame step the rest of the
// fighter relies on from its very first frame.
#include <algorithm>

#include "engine/ActionInstants.h"
#include "engine/Blink.h"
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
constexpr float kBlinkTime = 1.5f;
constexpr int kBlinks = 5;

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

void MatchstickPlayer::update(float dt) {
    if (needDismissRole) {
        needDismissRole = false;
        removeFromParent();
        return;
    }
    endHurtByTimeIfDue(dt);
    playPendingStateSkillIfDue(dt);
    balance = std::min(balance + balanceRegenRate * dt, maxBalance);
    for (auto& [id, skill] : skillsById) {
        if (!skill) continue;
        if (skill->cdTimeLeft > 0.f) skill->cdTimeLeft -= dt;
        if (skill->staminaFactorTime > 0.f) skill->staminaFactorTime -= dt;
        if (skill->staminaFactorTime <= 0.f) {
            skill->staminaFactorTime = 0.f;
            skill->staminaFactor = 1.f;
            skill->useCount = 0;
        }
    }
    if (curHP > 0.f && !getDead() && hurtState == 2) {
        if (getUpDelay > 0.f) getUpDelay -= dt;
        if (getUpDelay <= 0.f) recoverFromHit(false);
    }
    if (getToBeDead() && !getDead()) {
        dyingTime += dt;
        if (dyingTime >= dyingDuration) setDead(true);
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

void MatchstickPlayer::dropCarriedExp() {
    PlayerInfo* player = fighter_rules::profile();
    if (!roleInfo || !player) return;
    player->addExp(static_cast<int>(roleInfo->getPossibleDropExpAmount()));
}

void MatchstickPlayer::blinkDismiss() {
    PlayerInfo* player = fighter_rules::profile();
    if (getisCPU() && roleInfo && player) player->addGold(roleInfo->getPossibleDropGoldAmount());
    if (keepBody) return;
    setActState(MotionBlinkOut);
    runAction(engine::Sequence::create(engine::Blink::create(kBlinkTime, kBlinks),
                                       engine::CallFunc::create([this] { needDismissRole = true; })));
}
