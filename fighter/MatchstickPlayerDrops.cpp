// What a beaten fighter leaves behind: the experience label over the main fighter and its equipment drops
// (the skill book, the skin and the weapon) with their pick-up buttons; the use of a collected item by the
// player's fighter; the fighter's level-up, revive and test effects.
#include <cstdio>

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
#include "engine/Sprite.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/SkillEffect.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {
// A weapon left on the ground keeps this share of its remaining curHp.
constexpr float kDroppedWeaponWear = 0.8f;
constexpr int kPickEffectZ = 117;

// The record the role supplies for a book or skin drop, marked new and dropped in this battle, with the drop
// sound and its pick-up button; false when there is none.
bool announceDrop(const engine::RefPtr<GameItemInfo>& record, PlayerDelegate* battle, engine::Vec2 at,
                  bool showHint) {
    // A missing record is the normal way to say there is nothing to drop: no flag is set, no sound
    // plays and the callers pass the false on. Without a battle the record is still marked and the
    // sound still plays, but no pick-up button appears.
    if (!record) return false;
    record->isNew = true;
    record->droppedInBattle = true;
    SoundManager::sharedManager()->play(1);
    if (battle) battle->showUseGameItemHintAtPos(record.get(), at, 0.66f, showHint);
    return true;
}
} // namespace

// The amount is shown as a whole number, so 12.6 reads "+13". The label is a child of the fighter,
// moves with it and needs no later call, because its action sequence ends by removing it.
void MatchstickPlayer::showAddExpAnim(float amount) {
    char text[32];
    std::snprintf(text, sizeof text, "+%.0f", static_cast<double>(amount));
    engine::Label* label = engine::Label::createWithBMFont("font/expFont.fnt", text);
    if (!label) return;
    label->setScale(1.5f);
    label->setPosition(0.f, 2.f * standHeight);
    addChild(label, 123);
    // Both branches of the spawn last 1.2 seconds: the label climbs 100 units all the while, stays
    // opaque for the first 0.6 and fades over the second 0.6. RemoveSelf follows the spawn, so the
    // label goes only once it is invisible.
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(0.6f), engine::FadeOut::create(0.6f)),
            engine::MoveBy::create(1.2f, engine::Vec2(0.f, 100.f))),
        engine::RemoveSelf::create()));
}

// Tells whether a book was really announced: winning the roll is not enough, as the role must also
// have a record for this book id.
bool MatchstickPlayer::dropEquippedSkillBook() {
    PlayerInfo* p = GM::profile();
    if (!p || !roleInfo || !skillBook) return false;
    const float chance = p->getOneSkillBookDropProb(skillBook->id);
    // The roll is a whole number from 0 to 99 compared with the chance in percent. A chance of
    // 0.25 drops on 0 to 24, a chance of 0 never drops and a chance of 1 passes on every roll.
    if (static_cast<float>(engine::Random::rand() % 100) >= chance * 100.f) return false;
    return announceDrop(roleInfo->getPossibleDropSkillBookItemInfo(skillBook->id), delegate, getPosition(),
                        true);
}

bool MatchstickPlayer::dropEquippedSkin(bool showHint) {
    if (!roleInfo) return false;
    // The main fighter is looked up only to compare skin sets: a skin of the set it already wears
    // is not offered. With no battle or no main fighter the comparison is skipped and the drop
    // goes ahead.
    MatchstickPlayer* main = delegate ? delegate->getMainRole() : nullptr;
    if (main && main->roleInfo &&
        roleInfo->skinInfo.getCurSkinSetId() == main->roleInfo->skinInfo.getCurSkinSetId())
        return false;
    // The button sits 200 units to the right of the fighter, since the book's button uses the
    // fighter's own position and the two would otherwise overlap.
    return announceDrop(roleInfo->getPossibleDropSkinItemInfo(), delegate,
                        getPosition() + engine::Vec2(200.f, 0.f), showHint);
}

// Returns true only when the weapon ends up on the ground. The main fighter never drops its weapon
// here, and gloves are let go of without becoming a drop.
bool MatchstickPlayer::dropEquippedWeapon() {
    FighterItem* weapon = equippedWeapon;
    if (isMainRole || !weapon) return false;
    if (weapon->type == "gloves") {
        equippedWeapon = nullptr;
        return false;
    }
    // Only fighters that are not bosses can lose the drop by chance: a roll of 0.4 or more removes
    // the weapon, while a boss skips the roll and goes on to drop it.
    if (!getisBoss() && fighter_rules::unitRoll() >= 0.4) {
        // Leaving the parent may release the last reference to the weapon, so the guard holds it
        // until this block ends.
        engine::RefGuard keep(weapon);
        weapon->removeFromParent();
        equippedWeapon = nullptr;
        return false;
    }
    // The dropped weapon is tied to a skill book: a boss passes on the id of its own book, while
    // for others the player's profile picks one from the category of the fighter's book, or from
    // an empty category when there is no book. This has to be set before the weapon is put down
    // and its button is shown.
    if (getisBoss()) {
        if (skillBook) weapon->equipRequiredSkillBookConstId = skillBook->id;
    } else if (PlayerInfo* p = GM::profile()) {
        weapon->equipRequiredSkillBookConstId = p->getOneSkillBookConstIdForRole(
            "", "1", skillBook ? skillBook->categoryId : std::string(), false);
    }
    dropOneWeaponOnGround(weapon);
    return true;
}

// Turns a held weapon into one lying at the fighter's x on groundY. The picture used while it was
// held is hidden and the item itself shown, so it is not seen twice. The fighter stays its trigger
// and lends it its team.
void MatchstickPlayer::dropOneWeaponOnGround(FighterItem* item) {
    if (!item) return;
    if (engine::Node* picture = item->getPicture()) picture->setVisible(false);
    item->setVisible(true);
    item->trigger = this;
    item->teamId = teamId;
    item->setPosition(getPositionX(), groundY);
    // A weapon with 10 curHp left falls with 8. One with 1 would get 0.8 and is raised to 1,
    // because wear breaks a weapon once curHp reaches zero and a dropped one must still be usable.
    if (GameItemInfo* record = item->itemInfo.get())
        record->curHp = std::max(record->curHp * kDroppedWeaponWear, 1.f);
    SoundManager::sharedManager()->play(1);
    if (delegate) delegate->showUseItemHintAtPos(item, engine::Vec2());
}

void MatchstickPlayer::replaceEquippedMeleeWeaponWithItem(FighterItem* item) {
    // The comparison with the new item matters: equipping the weapon already held would otherwise
    // take it off the scene.
    if (FighterItem* old = equippedWeapon; old && old != item) old->removeFromParent();
    equippedWeapon = item;
    setColorAccordingToTeamId();
}

// ---- Using a collected item -------------------------------------------------------------------------------

void MatchstickPlayer::showUseOneGameItemEffect(GameItemInfo* item) {
    // Without a parent there is nowhere to show the effect, and the item is then not used either,
    // since its use hangs on the effect's callback. The effect is added to the parent rather than
    // to the fighter, so it stays where the item was picked up.
    engine::Node* parent = getParent();
    if (!parent) return;
    SkillEffect* effect = SkillEffect::create();
    effect->setPosition(getPosition());
    parent->addChild(effect, kPickEffectZ);
    // The fighter may be replaced or leave before the effect ends: the callback keeps both alive.
    engine::RefPtr<MatchstickPlayer> self(this);
    engine::RefPtr<GameItemInfo> record(item);
    effect->showPickItemEffect([self, record] { self->useOneGameItemWithItemInfo(record.get()); });
}

// Applies an item by its category and records it in the player's profile when there is one. An
// unknown category changes nothing, yet the battle is still told at the end that the dropped item
// was clicked.
void MatchstickPlayer::useOneGameItemWithItemInfo(GameItemInfo* item) {
    if (!item) return;
    // Both references last to the end of the method, because switching books can replace this
    // fighter and the calls below may let go of the item.
    engine::RefPtr<GameItemInfo> record(item);
    engine::RefPtr<MatchstickPlayer> self(this);
    // The delegate is taken before a book switch replaces this fighter.
    PlayerDelegate* battle = delegate;
    PlayerInfo* p = GM::profile();
    if (item->category == "skin") {
        SoundManager::sharedManager()->play(8);
        // Starting from the present skin keeps its other fields; only body, leg and arm take the
        // new id.
        SkinInfo skin = roleInfo ? roleInfo->skinInfo : SkinInfo();
        skin.body = skin.leg = skin.arm = item->realGameItemId;
        setSkin(skin, true);
        if (p) p->addOneRealGameItemWithItemInfo(item);
    } else if (item->category == "weapon") {
        SoundManager::sharedManager()->play(33);
        // For this category the item's realGameItemId is used as a skill book id: the fighter
        // switches to that book, and the profile receives a newly built skill book record in place
        // of the item itself.
        const std::string bookId = item->realGameItemId;
        if (battle)
            if (MatchstickPlayer* role = battle->changeRoleSkillBook(this, bookId, isMainRole))
                role->showReadySkillAnim();
        engine::RefPtr<GameItemInfo> book = engine::makeRef<GameItemInfo>();
        book->id = book->realGameItemId = bookId;
        book->category = "skillbook";
        if (p) p->addOneRealGameItemWithItemInfo(book.get());
    } else if (item->category == "skillbook") {
        // The switch may hand back another fighter than this one, so the ready animation is played
        // on the returned role, and not at all when there is none.
        if (battle)
            if (MatchstickPlayer* role = battle->changeRoleSkillBook(this, item->realGameItemId, isMainRole))
                role->showReadySkillAnim();
        if (p) p->addOneRealGameItemWithItemInfo(item);
    }
    if (battle) battle->clickDropedItem();
}

// ---- Effects ----------------------------------------------------------------------------------------------

void MatchstickPlayer::PlayResurgenceEffect() {
    // Two effects enclose the fighter: the first at z order -1 is drawn behind it, the second at
    // the default order in front. The fighter then recovers from its hit at once, without waiting
    // for either.
    SkillEffect* below = SkillEffect::create();
    addChild(below, -1);
    below->showLevelup();
    SkillEffect* above = SkillEffect::create();
    addChild(above);
    above->showLevelup1();
    recoverFromHit(true);
}

// The sender's node name selects the effect, so buttons must carry exactly these names. A sender
// that is not a node is ignored, and an unknown name shows nothing.
void MatchstickPlayer::addPalyerEffect(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    const bool right = getdirection() == DirectionRight;
    SkillEffect* effect = SkillEffect::create();
    // The first effect made this way becomes skillView and stays so; later presses call their
    // effect on that one.
    auto asSkillView = [&] {
        if (!skillView) skillView = effect;
    };
    if (name == "test0" || name == "test1") {
        addChild(effect, -1);
        effect->showBloodEffect(name == "test0" ? 1 : 2);
    } else if (name == "test2") {
        addChild(effect);
        effect->showBoltEffect(right);
    } else if (name == "test3") {
        addChild(effect);
        effect->showAttackEffect(right);
    } else if (name == "test4") {
        effect->setPosition(engine::Vec2(0.f, 100.f));
        addChild(effect);
        effect->showWinAddBloodEffect();
        SkillEffect* second = SkillEffect::create();
        second->setPosition(engine::Vec2(0.f, 100.f));
        addChild(second);
        second->showWinAddBloodEffect1();
        // Both effects start 100 units above the fighter's origin and jump to the origin after
        // half a second.
        for (SkillEffect* e : {effect, second})
            e->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                  engine::Place::create(engine::Vec2())));
    } else if (name == "test6") {
        throwCount = 1;
        addChild(effect);
        effect->showThrowOneKnife(right);
    } else if (name == "test7" || name == "throwWeaponBtn") {
        throwCount = 3;
        addChild(effect);
        effect->showThrowThreeKnife(right);
    } else if (name == "test9") {
        addChild(effect);
        effect->showLianZhaoEffect(right);
    } else if (name == "test8" || name == "test10" || name == "test12") {
        addChild(effect, name == "test12" ? -1 : 0);
        asSkillView();
        skeleton::SkeletonNode* skeletonNode = getSpinePlayer();
        engine::GLProgramState* state = skeletonNode ? skeletonNode->getGLProgramState() : nullptr;
        if (name == "test10") {
            skillView->hudun();
        } else if (name == "test12") {
            skillView->armsAppearance(state);
        } else {
            // The light comes a second later. The skeleton node is fetched again at that moment
            // instead of being captured, as it may have changed meanwhile, and the reference keeps
            // the fighter alive until then.
            engine::RefPtr<MatchstickPlayer> self(this);
            runAction(engine::Sequence::create(
                engine::DelayTime::create(1.f), engine::CallFunc::create([self] {
                    skeleton::SkeletonNode* node = self->getSpinePlayer();
                    if (self->skillView && node)
                        self->skillView->wenpanDefenseLight(node->getGLProgramState());
                })));
        }
    }
}

// Shows a row of five figures and three dots one after another, then makes the fighter flee. The
// battle's boss appear interval is switched on here and off again by the last step, so the chain
// of actions has to run to its end.
void MatchstickPlayer::showAskForSupportAnim() {
    if (delegate) delegate->setBossAppearInterval(true);
    engine::Node* panel = engine::Node::create();
    engine::Sprite* bg = engine::Sprite::create("rolePlanBg.png");
    // A missing picture is replaced by an empty sprite, so the layout and actions below never meet
    // a null.
    if (!bg) bg = engine::Sprite::create();
    panel->addChild(bg);
    panel->setPosition(engine::Vec2(bg->getContentSize().width / 2, 2.f * standHeight));
    addChild(panel);
    std::vector<engine::Sprite*> shown;
    float w = 0.f;
    for (int i = 1; i <= 5; ++i) {
        engine::Sprite* role = engine::Sprite::create("rolePlanAskForSupportRole.png");
        if (!role) role = engine::Sprite::create();
        w = role->getContentSize().width;
        // Figures stand side by side from x -125. With a width of 50 they are at -125, -75, -25,
        // 25 and 75, and the first dot follows at 5 * 50 - 125 = 125. Dots are spaced three dot
        // widths apart.
        role->setPosition(engine::Vec2(static_cast<float>(i - 1) * w - 125.f, 20.f));
        shown.push_back(role);
    }
    for (int j = 0; j < 3; ++j) {
        engine::Sprite* dot = engine::Sprite::create("rolePlanAskForSupportDot.png");
        if (!dot) dot = engine::Sprite::create();
        dot->setPosition(
            engine::Vec2(5.f * w - 125.f + static_cast<float>(j) * 3.f * dot->getContentSize().width, 20.f));
        shown.push_back(dot);
    }
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // Each sprite is hidden first and revealed by its own timer, 0.3 seconds after the one
        // before: the first at 0.3, the eighth and last at 2.4.
        shown[k]->setVisible(false);
        panel->addChild(shown[k]);
        shown[k]->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f * static_cast<float>(k + 1)), engine::Show::create()));
    }
    // The steps run 3.4, 4.4 and 5.4 seconds after the call: the panel goes and the fighter flees,
    // the camera centres between the roles, the interval ends. The captured reference keeps the
    // fighter alive after it has fled, and the delegate is checked again in each step. The panel
    // is captured as a plain pointer and relies on staying the fighter's child until the first
    // step.
    engine::RefPtr<MatchstickPlayer> self(this);
    runAction(
        engine::Sequence::create({engine::DelayTime::create(3.4f), engine::CallFunc::create([self, panel] {
                                      panel->removeFromParent();
                                      self->fleeFromBattle();
                                  }),
                                  engine::DelayTime::create(1.f), engine::CallFunc::create([self] {
                                      if (self->delegate)
                                          self->delegate->setCameraCenterType(CameraCenterBetweenRoles);
                                  }),
                                  engine::DelayTime::create(1.f), engine::CallFunc::create([self] {
                                      if (self->delegate) self->delegate->setBossAppearInterval(false);
                                  })}));
}
