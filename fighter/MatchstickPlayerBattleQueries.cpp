// What the battle's per-frame step asks of a fighter, and two queries on its target and its skill.
#include <cmath>

#include "engine/ActionFade.h"
#include "engine/ActionInstants.h"
#include "engine/ActionMove.h"
#include "engine/Label.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillEffect.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

bool MatchstickPlayer::isBusyDoingCurSkill() const {
    // The ready stance is where a fighter waits, not a skill it performs: every ready pose is of the
    // get-ready kind and is reloaded pending, so counting it would keep an idle fighter busy for good.
    if (curSkillInfo && curSkillInfo->type != 0 && curSkillInfo->needPerform &&
        !curSkillInfo->isOfSubType("readySkill"))
        return true;
    return hurtState == 2;
}

bool MatchstickPlayer::checkIfIsOnTheSameGroundWithRole(const MatchstickPlayer* other) const {
    if (!other) return false;
    const std::string mine = curGround ? curGround->groundId : std::string();
    const std::string theirs = other->curGround ? other->curGround->groundId : std::string();
    return mine == theirs;
}

float MatchstickPlayer::getDistFromCurTargetRole(bool bySize) {
    MatchstickPlayer* target = curTarget;
    if (!target) return 0.f;
    const float d = target->getPositionX() - getPositionX();
    return bySize ? std::fabs(d) : d;
}

bool MatchstickPlayer::isUsingSkillOfName(const std::string& name) const {
    return curSkillInfo->needPerform && (curSkillInfo->name == name || curSkillInfo->replacedSkillId == name);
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
