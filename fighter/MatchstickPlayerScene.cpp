// The fighter on the battlefield: entering the scene and the parts of the per-frame step the rest of the
// fighter relies on from its very first frame.
#include <algorithm>

#include "engine/Sprite.h"
#include "fighter/MatchstickPlayer.h"

namespace {

constexpr int kMarkerZ = 11;
constexpr float kIndicatorScale = 0.7f;
constexpr float kShadowDropWithoutGround = 110.f;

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
    if (!indicator) {
        indicator = engine::Sprite::create(image);
        if (indicator) indicator->retain();
    }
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
    balance = std::min(balance + balanceRegenRate * dt, maxBalance);
    if (getToBeDead() && !getDead()) {
        dyingTime += dt;
        if (dyingTime >= dyingDuration) setDead(true);
    }
}
