/*
 * Turns the fighters' positions into the x to centre on, then into a limited base-layer step.
 * targetX chooses by centerType and may decline; follow sets its limit by that same mode, so both
 * should see one mode within a frame. A delayed switch is only reported by stepDelay: centerType
 * changes when setCenterType is called.
 */
#include "battle/BattleCamera.h"

#include <cmath>

#include "engine/Node.h"
#include "fighter/MatchstickPlayer.h"

void BattleCamera::reset() {
    centerType = CameraCenterBetweenRoles;
    speed = kSpeed;
    typeDelay = 0.f;
    pendingType = CameraCenterBetweenRoles;
}

bool BattleCamera::stepDelay(float dt, CameraCenterType& due) {
    // Zero or less means nothing waits, so the call that crosses zero reports the switch once and
    // later calls stop here.
    if (typeDelay <= 0.f) return false;
    typeDelay -= dt;
    if (typeDelay > 0.f) return false;
    due = pendingType;
    return true;
}

bool BattleCamera::targetX(const MatchstickPlayer& mainRole, const MatchstickPlayer* aim,
                           float& target) const {
    const float mainX = mainRole.getPositionX();
    const bool facingRight = mainRole.getdirection() == MatchstickPlayer::DirectionRight;
    const float ahead = facingRight ? 200.f : -200.f;
    const float fallback = mainX + (facingRight ? 400.f : -400.f);
    target = 0.f;
    switch (centerType) {
    case CameraCenterBetweenRoles:
        if (aim) {
            const float other = aim->getPositionX();
            const float d = std::fabs(mainX - other);
            // With the fighters at 1000 and 2000 and hurtState 0, the centre is 0.7 × 1000 + 0.3 ×
            // 2000 = 1300; another hurtState gives 1500. Beyond 2000 apart the main fighter alone
            // counts.
            const float w = d > 2000.f ? 1.f : (mainRole.hurtState == 0 ? 0.7f : 0.5f);
            target = w * mainX + (1.f - w) * other;
        } else {
            target = fallback;
        }
        break;
    case CameraCenterAheadOfMain:
        target = mainX + ahead;
        break;
    case CameraCenterMainTarget:
        target = mainRole.curTarget ? mainRole.curTarget->getPositionX() : mainX + ahead;
        break;
    case CameraCenterFocusNode:
        if (!focusNode) return false; // no node to follow: the camera stays
        target = focusNode->getPositionX();
        break;
    case CameraCenterMainAndFocus: {
        const engine::Node* other = focusNode ? focusNode.get() : static_cast<const engine::Node*>(aim);
        if (other) {
            const float ox = other->getPositionX();
            const float w = std::fabs(mainX - ox) > 2000.f ? 1.f : 0.5f;
            target = w * mainX + (1.f - w) * ox;
        } else {
            target = fallback;
        }
        break;
    }
    case CameraCenterBlendStoredX:
        target = static_cast<float>(static_cast<double>(mainX) * blendFactor +
                                    static_cast<double>(blendX) * (1.0 - blendFactor));
        break;
    case CameraCenterFixed:
        return false;
    default:
        target = 0.f;
    }
    return true;
}

float BattleCamera::follow(float current, double wanted, float dt, float zoom, bool smooth) const {
    if (!smooth) return static_cast<float>(wanted);
    const float diff = static_cast<float>(wanted - current);
    float limit = speed * dt * zoom;
    // At zoom 1 and dt 1/60 the plain limit is 10 units, 60 in these two modes and 30 over a long
    // way. The factors never combine.
    if (centerType == CameraCenterFocusNode || centerType == CameraCenterMainAndFocus)
        limit *= 6.f;
    else if (std::fabs(diff) >= 700.f)
        limit *= 3.f;
    // The last step is the remainder itself, so the layer lands on the wanted x without
    // overshooting.
    const float move = std::fabs(diff) > limit ? std::copysign(limit, diff) : diff;
    return current + move;
}

std::pair<float, float> BattleCamera::visibleRange(float width, float baseLayerX) {
    // Width 1920 with the layer at -40 shows 1000 to 2920.
    const float left = width / 2 - baseLayerX;
    return {left, left + width};
}
