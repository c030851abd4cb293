// What a beaten fighter leaves behind: the experience label over the main fighter and the decisions of its
// equipment drops (the skill book, the skin and the weapon). Showing a dropped item as a pick-up button
// belongs to the battle's pick-up hints.
#include <cstdio>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/ActionFade.h"
#include "engine/ActionInstants.h"
#include "engine/ActionMove.h"
#include "engine/DelayTime.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {
PlayerInfo* profile() {
    return GM::GameManager::sharedManager()->getPlayerInfo();
}

// The record the role supplies for a drop, marked new, with the drop sound; false when there is none.
bool announceDrop(GameItemInfo* item) {
    if (!item) return false;
    item->isNew = true;
    SoundManager::sharedManager()->play(1);
    item->release();
    return true;
}
} // namespace

void MatchstickPlayer::showAddExpAnim(float amount) {
    char text[32];
    std::snprintf(text, sizeof text, "+%.0f", static_cast<double>(amount));
    engine::Label* label = engine::Label::createWithBMFont("font/expFont.fnt", text);
    if (!label) return;
    label->setScale(1.5f);
    label->setPosition(0.f, 2.f * standHeight);
    addChild(label, 123);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(0.6f), engine::FadeOut::create(0.6f)),
            engine::MoveBy::create(1.2f, engine::Vec2(0.f, 100.f))),
        engine::RemoveSelf::create()));
}

bool MatchstickPlayer::dropEquippedSkillBook() {
    PlayerInfo* p = profile();
    if (!p || !roleInfo || !skillBook) return false;
    const float chance = p->getOneSkillBookDropProb(skillBook->id);
    if (static_cast<float>(engine::Random::rand() % 100) >= chance * 100.f) return false;
    return announceDrop(roleInfo->getPossibleDropSkillBookItemInfo(skillBook->id));
}

bool MatchstickPlayer::dropEquippedSkin(bool) {
    if (!roleInfo) return false;
    MatchstickPlayer* main = scene ? scene->getMainRole() : nullptr;
    if (main && main->roleInfo &&
        roleInfo->skinInfo.getCurSkinSetId() == main->roleInfo->skinInfo.getCurSkinSetId())
        return false;
    return announceDrop(roleInfo->getPossibleDropSkinItemInfo());
}

bool MatchstickPlayer::dropEquippedWeapon() {
    GameItem* weapon = equippedWeapon;
    if (isMainRole || !weapon) return false;
    if (weapon->category == "gloves") {
        equippedWeapon = nullptr;
        return false;
    }
    if (!getisBoss() && fighter_rules::unitRoll() >= 0.4) {
        engine::RefGuard keep(weapon);
        weapon->removeFromParent();
        equippedWeapon = nullptr;
        return false;
    }
    if (getisBoss() && skillBook) weapon->equipRequiredSkillBookConstId = skillBook->id;
    weapon->trigger = this;
    weapon->teamId = teamId;
    weapon->setVisible(true);
    weapon->setPosition(getPositionX(), groundY);
    SoundManager::sharedManager()->play(1);
    if (delegate) delegate->showUseItemHintAtPos(weapon, engine::Vec2());
    return true;
}
