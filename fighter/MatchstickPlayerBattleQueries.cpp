// What the battle's per-frame step asks of a fighter and the turn toward its target.
#include "battle/GroundInfo.h"
#include "engine/ActionFade.h"
#include "engine/ActionInstants.h"
#include "engine/ActionMove.h"
#include "engine/Label.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillEffect.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

bool MatchstickPlayer::isBusyDoingCurSkill() const {
    if (curSkillInfo && curSkillInfo->type != 0 && curSkillInfo->needPerform) return true;
    return hurtState == 2;
}

bool MatchstickPlayer::checkIfIsOnTheSameGroundWithRole(const MatchstickPlayer* other) const {
    if (!other) return false;
    const std::string mine = curGround ? curGround->groundId : std::string();
    const std::string theirs = other->curGround ? other->curGround->groundId : std::string();
    return mine == theirs;
}

void MatchstickPlayer::fixDirectionAccordingToCurTarget() {
    if (!curTarget) return;
    const float interval = checkIfIsOnTheSameGroundWithRole(curTarget) ? turnPace : 0.5f;
    if (turnPaceLeft < interval) return;
    turnPaceLeft = 0.f;
    fixDirection(getPositionX() < curTarget->getPositionX());
}

void MatchstickPlayer::fixDirection(bool toRight) {
    if (isBusyDoingCurSkill() && actState != MotionBlockDown) return;
    facingRight = toRight;
    const DirectionType wanted = toRight ? DirectionRight : DirectionLeft;
    if (direction == wanted) return;
    setdirection(wanted);
    if (SpinePlayer) {
        const float sx =
            SpinePlayer->getScaleX() < 0.f ? -SpinePlayer->getScaleX() : SpinePlayer->getScaleX();
        SpinePlayer->setScaleX(toRight ? sx : -sx);
    }
}

void MatchstickPlayer::levelupEffect() {
    SkillEffect* below = SkillEffect::create();
    addChild(below, -1);
    below->showLevelup();
    SkillEffect* above = SkillEffect::create();
    addChild(above);
    above->showLevelup1();
    engine::Label* label =
        engine::Label::createWithBMFont("playerinfobar/LV.fnt", "LV " + std::to_string(level));
    if (!label) return;
    label->setPosition(engine::Vec2(0.f, 200.f));
    label->setOpacity(0);
    addChild(label);
    label->runAction(
        engine::Sequence::create(engine::FadeIn::create(1.f),
                                 engine::Spawn::create(engine::FadeOut::create(1.f),
                                                       engine::MoveBy::create(1.f, engine::Vec2(0.f, 200.f))),
                                 engine::RemoveSelf::create()));
}
