// The hit test on posed bones and the damage chain: the first frame of an attack, sides and depths, guards
// and their breaking, parts, combos, book defence, counters, the damage floor, weapons, dodges, weapon wear
// and its break, the blow's angle, and the body slam.
#include <functional>

#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/Random.h"
#include "fighter/BoneInfo.h"
#include "fighter/GroundInfo.h"
#include "fighter/RoleTask.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"
#include "skeleton/Bone.h"

namespace {

using fighter_test::ActionGame;
using fighter_test::entry;
using Part = MatchstickPlayer::HitPart;

// Adds nothing to its base. The manual command test needs some task in the queue, and which one
// does not matter.
struct IdleTask : RoleTask {};

// An attacker and a target close together, posed, with the attack's event in hand.
struct Duel {
    ActionGame g;
    MatchstickPlayer* a;
    MatchstickPlayer* t;
    // strike hands the attacker this member's address, so a test may change damage, radius or grab
    // flag between strikes and the next strike sees it.
    EventInfo event = entry("atkStart");

    Duel() {
        a = g.addRole(900.f, 1);
        t = g.addRole(1000.f, 2);
        event.damage = 10.f;
        event.checkRadius = 5000.f; // every pair overlaps; the closest pair decides
        reset();
    }

    // Brings both fighters back to neutral so that one table row cannot leak into the next. It
    // leaves alone the event, depth, team, the bones' hitPart and the training log, so a test that
    // changes those must restore them itself.
    void reset() {
        for (MatchstickPlayer* r : {a, t}) {
            r->attackFactor = 1.f;
            r->getRoleInfo()->configAtkFac = BattleRoleInfo::kUnset;
            r->level = 1;
            r->comboCount = 0;
            // Book level 1 is what the 0.95 factor in the damage table rests on.
            r->skillBook->curLevel = 1;
            r->defendingByEvent = r->dodgingByEvent = false;
            r->curSkillInfo->isCounter = false;
            r->curSkillInfo->target = nullptr;
            r->hitTest.clearStruck();
            r->equippedWeapon = nullptr;
            r->poseState = 0;
            // Guards are kept per bone, not per fighter, so each bone of both skeletons has to be
            // cleared.
            for (auto& [name, bone] : r->bonesByName) {
                bone->guarding = false;
                bone->guardValue = 0.f;
                bone->dodging = false;
            }
        }
    }

    // Two frames of the attack with the striking bone against one bone of the target's part.
    HitInfoStruct strike(Part part = Part::HitPartBody, const char* striking = "righthand") {
        a->curEvent = &event;
        BoneInfo* bone = a->getOneBoneInfoWithName(striking);
        // Without a last position the first getHitInfo call can only record where the bone is. The
        // second call then has two positions to work with and can report a hit.
        bone->hasLastPosition = false;
        // Both lists are cut down to a single bone. With a radius that overlaps everything, this
        // is what makes the part that gets hit predictable.
        a->attackingBones = {bone};
        a->targetBones = {t->bonesByPart[part].front()};
        a->targetBonesOwner = t;
        first = a->getHitInfo(a, t);
        // Drops the marks of an earlier strike, so the same target can be struck again and again
        // by one Duel. The mark set by the second call stays, and tests read it after strike
        // returns.
        a->hitTest.clearStruck();
        return a->getHitInfo(a, t);
    }
    // Result of the recording frame of the latest strike, kept so that a test can check that it
    // reported nothing.
    HitInfoStruct first;
};

// Starts from a strike that lands, then spoils one condition at a time and puts it back, so that
// each miss has a single cause.
TEST(HitTest, TheFirstFrameOnlyRecordsAndOnlyTheOtherSideAtTheSameDepthIsHit) {
    Duel d;
    HitInfoStruct hit = d.strike();
    EXPECT_EQ(d.first.hitPart, 0) << "the striking bone only records where it starts";
    EXPECT_EQ(hit.hitPart, Part::HitPartBody);
    EXPECT_EQ(hit.attacker, d.a);
    EXPECT_EQ(hit.target, d.t);
    EXPECT_TRUE(d.a->hitTest.hasStruck(d.t->uniqueId));

    // Depth is judged apart from the radius: 10 apart in depth is a miss even with a check radius
    // of 5000.
    d.t->depthZ = 10.f;
    EXPECT_EQ(d.strike().hitPart, 0);
    d.t->depthZ = 0.f;
    d.t->teamId = 1;
    EXPECT_EQ(d.strike().hitPart, 0);
    d.t->teamId = 2;
    d.t->poseState = 1;
    EXPECT_EQ(d.strike().hitPart, 0) << "a targeted attack misses a fighter that is down";
    d.t->poseState = 0;
    // The reach of the bones alone: far apart, no hit; the event's radius 0 needs the circles to touch.
    d.event.checkRadius = 0.f;
    EXPECT_EQ(d.strike().hitPart, 0);
}

TEST(HitTest, TheDamageChain) {
    struct Case {
        const char* name;
        Part part;
        float eventDamage;
        std::function<void(Duel&)> setup;
        float damage;
        bool guarded, broken;
    };
    const float book = 0.95f; // book level 1: 1 - (20 + 30) / 1000
    // Most expected values are written as the product of the factors at work: the head row is 10 ×
    // 1.2 × 0.95 = 11.4, the leg row 10 × 0.8 × 0.95 = 7.6. The tiny blow comes to 0.01 × 0.95 =
    // 0.0095 and is lifted to 0.1001, while the grab keeps its 0.0095.
    const std::vector<Case> cases = {
        {"body", Part::HitPartBody, 10.f, [](Duel&) {}, 10.f * book, false, false},
        {"head", Part::HitPartHead, 10.f, [](Duel&) {}, 10.f * 1.2f * book, false, false},
        {"leg", Part::HitPartLeg, 10.f, [](Duel&) {}, 10.f * 0.8f * book, false, false},
        {"attack override", Part::HitPartBody, 10.f, [](Duel& d) { d.a->getRoleInfo()->configAtkFac = 2.f; },
         20.f * book, false, false},
        {"guard 65 leaves 0.35: broken", Part::HitPartBody, 1.f,
         [](Duel& d) {
             // A broken guard lets through twice what it would have left: 1 × 0.35 × 2 × 0.95 =
             // 0.665. The whole part is set, so the row does not depend on which of its bones
             // strike picks.
             for (BoneInfo* b : d.t->bonesByPart[Part::HitPartBody])
                 b->guarding = true, b->guardValue = 65.f;
         },
         0.7f * book, true, true},
        {"guard 80 holds", Part::HitPartBody, 1.f,
         [](Duel& d) {
             // A guard that holds is not doubled: 80 leaves 0.2, so 1 × 0.2 × 0.95 = 0.19.
             for (BoneInfo* b : d.t->bonesByPart[Part::HitPartBody])
                 b->guarding = true, b->guardValue = 80.f;
         },
         0.2f * book, true, false},
        {"level gap 6 breaks any guard", Part::HitPartBody, 1.f,
         [](Duel& d) {
             // The fighters' levels are separate from their books' levels, so the 0.95 still
             // applies. A guard of 90 would leave 0.1; broken by the gap of 10 - 4 = 6, it leaves
             // 0.2.
             d.a->level = 10;
             d.t->level = 4;
             for (BoneInfo* b : d.t->bonesByPart[Part::HitPartBody])
                 b->guarding = true, b->guardValue = 90.f;
         },
         0.2f * book, true, true},
        {"guard by event", Part::HitPartBody, 2.f, [](Duel& d) { d.t->defendingByEvent = true; }, 0.2f * book,
         true, false},
        {"combo 5", Part::HitPartBody, 10.f, [](Duel& d) { d.a->comboCount = 5; }, 10.f * 1.04f * book, false,
         false},
        {"combo 50 stops at 1.4", Part::HitPartBody, 10.f, [](Duel& d) { d.a->comboCount = 50; },
         10.f * 1.4f * book, false, false},
        {"countered", Part::HitPartBody, 10.f,
         [](Duel& d) {
             // The target's current skill must be a counter and must name this attacker. The blow
             // then keeps a tenth: 10 × 0.95 × 0.1 = 0.95.
             d.t->curSkillInfo->isCounter = true;
             d.t->curSkillInfo->target = d.a;
         },
         10.f * book * 0.1f, false, false},
        {"tiny blow floored", Part::HitPartBody, 0.01f, [](Duel&) {}, 0.1001f, false, false},
        {"tiny grab kept", Part::HitPartBody, 0.01f, [](Duel& d) { d.event.isGrab = true; }, 0.01f * book,
         false, false},
        {"book level 60 takes it all, no healing", Part::HitPartBody, 10.f,
         [](Duel& d) {
             d.t->skillBook->curLevel = 60;
             // Being a grab keeps the damage floor out of the way. An ordinary blow reduced to 0
             // would be lifted to 0.1001 and hide that the book's reduction stops at zero instead
             // of going negative.
             d.event.isGrab = true;
         },
         0.f, false, false},
    };
    // One Duel serves all the rows, which is why each row begins with a reset.
    Duel d;
    auto* record = new GameItemInfo("item_dao_0001");
    auto* weapon = new GameItem();
    weapon->itemInfo = record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.reset();
        // The event is outside reset, so its damage and grab flag are set again here. This must
        // come before setup, since a row may turn the grab on.
        d.event.damage = c.eventDamage;
        d.event.isGrab = false;
        c.setup(d);
        const HitInfoStruct hit = d.strike(c.part);
        ASSERT_EQ(hit.hitPart, c.part);
        EXPECT_NEAR(hit.damage, c.damage, 1e-4);
        EXPECT_EQ(hit.isGuarded, c.guarded);
        EXPECT_EQ(hit.isGuardBroken, c.broken);
        EXPECT_EQ(hit.isHeadHit, c.part == Part::HitPartHead);

        // An equipped weapon adds 3 % of its attack on top.
        d.a->equippedWeapon = weapon;
        d.a->hitTest.clearStruck();
        // The bonus is added after the chain and is not scaled by part, guard, counter or book:
        // the row that ends at 0 now ends at exactly attack × 0.03.
        EXPECT_NEAR(d.strike(c.part).damage, c.damage + record->attack * 0.03f, 1e-4);
    }
    weapon->release();
    record->release();
}

TEST(HitTest, ARunningTrainingLogCountsTheDamageOfBothSides) {
    Duel d;
    BattleLevelInfo* level = d.g.fightLevel("practice");
    auto& log = level->skillTrainLog;
    log.isOpen = true;
    // The struck fighter is logged as self, so its loss shows up as a negative selfValue, and
    // enemyValue stays 0 because the attacker was not hurt.
    log.selfRoleId = d.t->uniqueId;
    log.enemyRoleId = d.a->uniqueId;
    // getHitInfo writes to the log by itself; attackCheckSuccess is not called here. The sum
    // equals one blow, so the recording frame adds nothing.
    const float damage = d.strike().damage;
    EXPECT_FLOAT_EQ(log.selfValue, -damage);
    EXPECT_FLOAT_EQ(log.enemyValue, 0.f);
    log.isOpen = false;
    d.strike();
    EXPECT_FLOAT_EQ(log.selfValue, -damage);
}

TEST(HitTest, ADodgeMissesOnceAndTheTargetStaysStruckForTheAttack) {
    Duel d;
    d.t->dodgingByEvent = true;
    const HitInfoStruct hit = d.strike();
    EXPECT_EQ(hit.hitPart, 0);
    // The dodge returns no hit but still marks the target as struck, and that mark is what uses up
    // the attack.
    EXPECT_TRUE(d.a->hasHittedRole(d.t));
    // Unlike getHitInfo alone, this step also delivers the blow: it tells the delegate and fills
    // the target's lastHitInfo. It passes over a target already struck.
    d.a->attackCheckSuccess(d.t);
    EXPECT_TRUE(d.g.delegate.blows.empty()) << "no second strike in the same attack";
    EXPECT_EQ(d.t->lastHitInfo.hitPart, 0);

    // A new attack: its first frame reports nothing, the next one the blow.
    d.t->dodgingByEvent = false;
    d.a->hitTest.clearStruck();
    // Clearing the struck mark is not enough for a new attack. With the old position kept, the
    // first call below could already land the blow, and the check after it expects none.
    d.a->attackingBones.front()->hasLastPosition = false;
    d.a->attackCheckSuccess(d.t);
    EXPECT_TRUE(d.g.delegate.blows.empty());
    d.a->attackCheckSuccess(d.t);
    ASSERT_EQ(d.g.delegate.blows.size(), 1u);
    EXPECT_EQ(d.t->lastHitInfo.hitPart, Part::HitPartBody);
    EXPECT_GT(d.t->lastHitInfo.damage, 0.f);
    EXPECT_TRUE(d.t->hasAvailableHurt());
}

TEST(HitTest, AWeaponWearsWithTheBookLevelAndBreaksOnceIntoThreeFragments) {
    Duel d;
    auto* record = new GameItemInfo("item_dao_0001");
    auto* weapon = new GameItem();
    weapon->itemInfo = record;
    d.a->equippedWeapon = weapon;
    BoneInfo* blade = d.a->getOneBoneInfoWithName("righthand");
    // Wear applies when the striking bone counts as the weapon. strike uses the right hand by
    // default, so that bone is relabelled here and set back at the end.
    blade->hitPart = Part::HitPartWeapon;

    struct Wear {
        int bookLevel;
        float lost; // of an event damage of 10
    };
    for (const Wear w : {Wear{1, 10.f}, Wear{11, 5.f}, Wear{30, 0.f}}) {
        SCOPED_TRACE(w.bookLevel);
        // Refilled for each level, so the loss is measured from 100: level 11 ends at 95, and
        // level 30 stays at 100.
        record->curHp = 100.f;
        // The attacker's own book spares the weapon, whereas in the damage chain it is the
        // target's book that lowers the damage.
        d.a->skillBook->curLevel = w.bookLevel;
        d.strike();
        EXPECT_NEAR(record->curHp, 100.f - w.lost, 1e-4);
    }
    d.a->weaponNeverWears = true;
    d.strike();
    EXPECT_NEAR(record->curHp, 100.f, 1e-4);
    d.a->weaponNeverWears = false;
    // Without the weapon's record there is nothing to wear.
    d.a->equippedWeapon = nullptr;
    d.strike();

    d.a->equippedWeapon = weapon;
    d.a->skillBook->curLevel = 1;
    // At book level 1 the blow costs 10, more than the 5 left, so this strike uses the weapon up.
    record->curHp = 5.f;
    d.strike();
    EXPECT_TRUE(d.a->weaponBroken);
    EXPECT_TRUE(d.a->weaponJustBroke);
    ASSERT_EQ(d.g.delegate.itemsAdded.size(), 3u);
    // Fragment pictures are numbered from 1 in the order they were added, so i = 0 expects
    // item_dao_0001_frag1.png.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.g.delegate.itemsAdded[i]["texFileName"].asString(),
                  "item_dao_0001_frag" + std::to_string(i + 1) + ".png");
    // Makes the weapon due to break once more, so that only the state left by the first break can
    // hold back three more fragments.
    record->curHp = 5.f;
    d.strike();
    EXPECT_EQ(d.g.delegate.itemsAdded.size(), 3u) << "a weapon breaks once";
    blade->hitPart = Part::HitPartRightArm;
    // Cleared before the references are given up, so the fighter does not keep a pointer to an
    // item that may be gone when the Duel is torn down.
    d.a->equippedWeapon = nullptr;
    weapon->release();
    record->release();
}

TEST(HitTest, TheBlowsAngleUsesTheGamesPiAndMirrorsForALeftFacingFighter) {
    Duel d;
    MatchstickPlayer* role = d.a;
    struct Case {
        engine::Vec2 vec;
        // Facing left gives 180 minus the right-facing angle, shifted by a full turn where needed.
        // Straight up is about -89.954 facing right; 180 + 89.954 = 269.954, less 360 is -90.046,
        // which is -k / 2.
        float right, left;
    };
    // Half a turn measured with 3.14 for pi: 180.0913°, so a blow straight back lands just past 0.
    const float k = static_cast<float>(3.14159265358979 / 3.14 * 180.0);
    const Case cases[] = {
        {{1.f, 0.f}, 180.f, 0.f},
        {{-1.f, 0.f}, k - 180.f, 360.f - k},
        {{0.f, 1.f}, k / 2.f - 180.f, -k / 2.f},
        {{0.f, -1.f}, 180.f - k / 2.f, k / 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vec.x << "," << c.vec.y);
        ActionGame::face(role, MatchstickPlayer::DirectionRight);
        // The tolerance is far below the shift that 3.14 causes, about 0.091° for half a turn and
        // 0.046° for a quarter, so switching to an exact pi would fail the rows that use k.
        EXPECT_NEAR(role->getAtkAngleWithAtkVec(c.vec), c.right, 1e-3);
        ActionGame::face(role, MatchstickPlayer::DirectionLeft);
        EXPECT_NEAR(role->getAtkAngleWithAtkVec(c.vec), c.left, 1e-3);
    }
    // A blow from the left is turned toward the target even when the bone moved back.
    ActionGame::face(role, MatchstickPlayer::DirectionRight);
    const HitInfoStruct hit = d.strike();
    // The target stands 100 to the attacker's right, so a blow turned toward it has a positive x.
    EXPECT_GT(hit.atkVec.x, 0.f);
}

TEST(HitTest, ASlamStrikesANeighbourForRealOnlyWithinTheChance) {
    ActionGame g;
    MatchstickPlayer* slammer = g.addRole(900.f, 1);
    MatchstickPlayer* near = g.addRole(905.f, 2);
    MatchstickPlayer* far = g.addRole(1200.f, 2);
    // The roll that makes the first touch real fails (40 > 29): that fighter is not touched again in this slam.
    engine::Random::script({40});
    slammer->checkSmashOtherRoles();
    // A touch is noted whether or not its roll succeeds; the far fighter, 300 away, is not touched
    // at all.
    EXPECT_EQ(slammer->bodyItem->smashedRoleIds.count(near->uniqueId), 1u);
    EXPECT_EQ(slammer->bodyItem->smashedRoleIds.count(far->uniqueId), 0u);
    EXPECT_EQ(near->lastHitInfo.hitPart, 0);
    // A roll of 0 would pass, so if nothing happens now it is the noted touch that prevents it and
    // not bad luck.
    engine::Random::script({0});
    slammer->checkSmashOtherRoles();
    EXPECT_EQ(near->lastHitInfo.hitPart, 0);

    // A new slam: the roll 29 makes the touch a knock-up.
    slammer->bodyItem->smashedRoleIds.clear();
    // 29 is the highest roll that still passes, which pins the edge of the chance.
    engine::Random::script({29});
    slammer->checkSmashOtherRoles();
    EXPECT_NE(near->lastHitInfo.hitPart, 0);
    EXPECT_EQ(near->lastHitInfo.bonusEffect, "knockUp");
    EXPECT_FLOAT_EQ(near->lastHitInfo.bonusEffectValue, 300.f);
    EXPECT_GT(near->lastHitInfo.damage, 0.f);
}

TEST(HitTest, ABoneCircleStruckByAFlyingItem) {
    Duel d;
    auto* knife = new GameItem();
    d.g.scene->addChild(knife);
    // The scene must hold the item before the test lets go of its own reference, because the knife
    // is used to the end of the test.
    knife->release();
    BoneInfo* head = d.t->bonesByPart[Part::HitPartHead].front();
    // Placed right on the head bone, so a range of only 10 is enough.
    knife->setPosition(d.t->getPosOfBone(head->bone));
    knife->hitCheckRange = 10.f;
    knife->damage = 4.f;
    knife->teamId = 1;
    knife->direction = MatchstickPlayer::DirectionRight;
    knife->speed = engine::Vec2(-500.f, 0.f);
    knife->needCheck = false;

    EXPECT_EQ(d.t->checkGetHitByGameItem(knife).hitPart, 0) << "an item that does not ask to be checked";
    knife->needCheck = true;
    HitInfoStruct hit = d.t->checkGetHitByGameItem(knife);
    ASSERT_EQ(hit.hitPart, Part::HitPartHead);
    EXPECT_TRUE(hit.atkVecGiven);
    // The blow takes its vector from the item's speed as it stands: x is -500 here although the
    // item's direction is right.
    EXPECT_EQ(hit.atkVec, knife->speed);
    EXPECT_FLOAT_EQ(hit.damage, 4.f * 2.f) << "items hit heads twice as hard";
    d.t->setDefending(true);
    // Defending multiplies on top of the head's factor. At level 1 the defence value is 0.59, so
    // the damage is 4 × 0.59 × 2 = 4.72.
    EXPECT_FLOAT_EQ(d.t->checkGetHitByGameItem(knife).damage, 4.f * d.t->getDefenseDRValue() * 2.f);
    d.t->setDefending(false);
    // An item of the fighter's own side flying its way passes by.
    knife->teamId = 2;
    knife->direction = MatchstickPlayer::DirectionLeft;
    EXPECT_EQ(d.t->checkGetHitByGameItem(knife).hitPart, 0);
    knife->teamId = 1;
    // A switch in the profile turns off item hits on fighters altogether, whatever the item's
    // team.
    d.g.game.profile->itemCanHitRoles = false;
    EXPECT_EQ(d.t->checkGetHitByGameItem(knife).hitPart, 0);
    d.g.game.profile->itemCanHitRoles = true;
    // The share let through falls by 0.01 a level and stops at 0.1: level 1 gives 0.59, level 30
    // gives 0.3, and level 60 would give 0 but is held at 0.1.
    for (int level : {1, 30, 60}) {
        d.t->level = level;
        EXPECT_NEAR(d.t->getDefenseDRValue(), std::max(0.1f, 0.6f - 0.01f * static_cast<float>(level)), 1e-6);
    }

    // The attacker's bone inside a movable item's box kicks it once per attack.
    auto* vase = new GameItem();
    d.g.scene->addChild(vase);
    vase->release();
    vase->itemId = "vase";
    vase->needCheck = vase->canBeMoved = true;
    vase->setContentSize(engine::Size(40.f, 40.f));
    BoneInfo* hand = d.a->getOneBoneInfoWithName("righthand");
    // Shifted by half of the 40 × 40 box, so the hand lies in its middle and not on an edge.
    vase->setPosition(d.a->getPosOfBone(hand->bone) - engine::Vec2(20.f, 20.f));
    d.a->attackingBones = {hand};
    engine::Random::script({0x40000000u});
    d.a->checkHitWithGameItem(vase);
    EXPECT_FLOAT_EQ(vase->speed.x, 600.f) << "(0.5 × 2 + 1) × 300";
    EXPECT_FLOAT_EQ(vase->speed.y, 600.f);
    EXPECT_EQ(vase->trigger, d.a);
    EXPECT_FLOAT_EQ(d.a->getGameItemCD(), 1.5f);
    // Zeroed so that a second kick would show; the speed staying at 0 proves there was none.
    vase->speed = engine::Vec2();
    d.a->checkHitWithGameItem(vase);
    EXPECT_FLOAT_EQ(vase->speed.x, 0.f);
}

TEST(HitTest, ManualCommandsPosesAndTheGround) {
    Duel d;
    MatchstickPlayer* r = d.a;
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool accepts;
    };
    const std::vector<Case> cases = {
        {"idle", [] {}, true},
        {"a task queued",
         [&] {
             auto* task = new IdleTask();
             r->taskQueue.pushBack(task);
             // The queue keeps the task alive from here on, so the test's own reference can go.
             task->release();
         },
         false},
        {"showing a hurt", [&] { r->curSkillInfo->type = 3, r->setActState(MatchstickPlayer::MotionHurt); },
         false},
        {"about to counter", [&] { r->nextSkillInfo->type = 4, r->nextSkillInfo->needPerform = true; },
         false},
        {"performing an attack", [&] { r->curSkillInfo->type = 1, r->curSkillInfo->needPerform = true; },
         false},
        {"an attack that may be skipped",
         [&] { r->curSkillInfo->type = 1, r->curSkillInfo->needPerform = true, r->canSkipAnim = true; },
         true},
        {"guarding", [&] { r->curSkillInfo->type = 6, r->curSkillInfo->needPerform = true; }, true},
        {"a dodge whose attacks are done",
         [&] {
             // A dodge still being performed normally holds commands back like an attack would;
             // here its one attack has started and is over, which frees the fighter.
             r->curSkillInfo->type = 2, r->curSkillInfo->needPerform = true;
             r->atkStartCount = 1, r->allAttacksDone = true;
         },
         true},
        {"the get-up is due", [&] { r->hurtState = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous row set before the next setup runs, since all rows share one
        // fighter.
        r->taskQueue.clear();
        r->curSkillInfo->type = 0;
        r->curSkillInfo->needPerform = false;
        r->nextSkillInfo->needPerform = false;
        r->canSkipAnim = r->allAttacksDone = false;
        r->hurtState = 0;
        r->setActState(MatchstickPlayer::MotionNone);
        c.setup();
        EXPECT_EQ(r->canAcceptManualCommand(), c.accepts);
    }
    r->taskQueue.clear();

    // The pose score of two skeletons in the same pose is 0; a turned bone counts its folded difference.
    skeleton::Bone* root = r->getSpinePlayer()->findBone("role");
    EXPECT_FLOAT_EQ(MatchstickPlayer::getBonesRotScoreWithCalcLevels(3, root, root, 10.f, false), 0.f);
    skeleton::Bone* other = d.t->getSpinePlayer()->findBone("role");
    EXPECT_FLOAT_EQ(MatchstickPlayer::getBonesRotScoreWithCalcLevels(1, root, nullptr, 10.f, false), 0.f);
    // A leaf against a bone with children: the children the leaf lacks are not walked; the other way round
    // the missing children score nothing.
    skeleton::Bone* leaf = r->getSpinePlayer()->findBone("righthand");
    ASSERT_TRUE(leaf->getChildren().empty());
    ASSERT_FALSE(other->getChildren().empty());
    // One level compares just the given pair and serves as the yardstick. Four levels must give
    // the same score when either bone is a leaf, and swapping the two bones must not change it.
    const float one = MatchstickPlayer::getBonesRotScoreWithCalcLevels(1, other, leaf, 1.f, false);
    EXPECT_FLOAT_EQ(MatchstickPlayer::getBonesRotScoreWithCalcLevels(4, other, leaf, 1.f, false), one);
    EXPECT_FLOAT_EQ(MatchstickPlayer::getBonesRotScoreWithCalcLevels(4, leaf, other, 1.f, false), one);

    // A fighter outside a battle has no ground to leave. On a ground, the feet stand on the ground's line:
    // within 50 of it they are on the ground.
    EXPECT_TRUE(r->checkIfisOnGround());
    GroundInfo floor;
    // The left foot is the height the ground's line is measured against. The line is moved and the
    // fighter left alone, so the pose and this value hold for all four cases.
    const float feet = r->getPosOfBone(r->leftFootBoneInfo->bone).y;
    r->curGround = &floor;
    for (const auto& [line, on] :
         {std::pair{feet, true}, {feet - 45.f, true}, {feet - 60.f, false}, {feet - 110.f, false}}) {
        floor.rect.origin.y = line;
        EXPECT_EQ(r->checkIfisOnGround(), on) << feet - line;
    }
    // The floor is a local declared after the Duel and is destroyed before it, so the fighter must
    // let go of it first.
    r->curGround = nullptr;
}

} // namespace
