// Battle items on a bare tower floor, stepped by the battle's own frame loop: flight, friction, breaking,
// fighter and prop strikes, sticking, fading, and the references an item keeps to fighters that leave.
#include <cmath>

#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "engine/Random.h"
#include "fighter/BoneInfo.h"
#include "records/BattleLevelInfo.h"

namespace battle_test {
namespace {

// Far from the floor's own props and its spawn points.
constexpr float kFarX = 30000.f;
// addItem drops an item here unless told otherwise. Items created higher up get this value as
// their base line by hand, so that they fall to the floor and do not rest where they were made.
constexpr float kFloorY = 273.f;
// The battle time of one step, used to turn a rate per second into the change expected after
// game.step(1).
constexpr float kFrame = 1.f / 60.f;

class ItemMotionTest : public BattleFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests use battle without
    // checking it again.
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
    }
    // An item of a description, placed on the floor at x (its bottom on the floor line).
    GameItem* addItem(Json::Value desc, float x, float y = kFloorY) {
        // The description is passed by value, so writing the position into it leaves the caller's
        // copy as it was.
        desc["x"] = x;
        desc["y"] = y;
        return battle->addGameItemWithJsonData(desc);
    }
    static Json::Value knife() {
        // Returned by value: a test may change a field of its knife, as the strike test does,
        // without touching the shared item table.
        return GM::GameManager::sharedManager()->getGameItemConstInfo("item_throwingWeapon_0001");
    }
    static Json::Value prop(const char* category) {
        Json::Value d(Json::objectValue);
        d["category"] = category;
        return d;
    }
    bool listed(GameItem* item) const {
        // Only addresses are compared and the item is never read, so this also answers for one
        // that has already left the battle. Tests hold a RefPtr to such items, which keeps the
        // address from passing to a newer item.
        for (GameItem* i : battle->getGameItems())
            if (i == item) return true;
        return false;
    }
    // A fighter standing at x, its body bone's world point.
    engine::Vec2 bodyPoint(MatchstickPlayer* role) {
        // front() needs at least one bone registered for the body part. The strike tests aim at
        // this point because the fighter's own position is not where its body bone is.
        BoneInfo* body = role->bonesByPart[MatchstickPlayer::HitPartBody].front();
        return role->getPosOfBone(body->bone);
    }

    BaseGameScene* battle = nullptr;
};

TEST_F(ItemMotionTest, FlightGravityFrictionAndSpin) {
    // Gravity: a free item above its floor gains -900 units/s of y speed each second.
    GameItem* high = addItem(prop("whsandbag"), kFarX, kFloorY + 400.f);
    high->setBaseLine(kFloorY);
    high->speed = engine::Vec2(10.f, 0.f);
    game.step(1);
    EXPECT_NEAR(high->speed.y, -900.f * kFrame, 1e-3);

    // Friction: a prop that cannot break, kicked along the floor at 600 units/s, stops after 4 s.
    GameItem* box = addItem(prop("whsandbag"), kFarX + 3000.f);
    // Stopping from 600 in 4 s means losing 150 units/s each second: 300 is left after 120 frames,
    // and 242 frames pass the stop by two. The distance is 600 * 4 / 2 = 1200, and the margin of
    // 15 absorbs the error of moving in whole frames.
    box->speed = engine::Vec2(600.f, 0.f);
    const float start = box->getPositionX();
    game.step(120);
    EXPECT_GT(box->speed.x, 0.f) << "still sliding after 2 s";
    game.step(122);
    EXPECT_FLOAT_EQ(box->speed.x, 0.f);
    EXPECT_NEAR(box->getPositionX() - start, 600.f * 4.f / 2.f, 15.f) << "v² / 2a";

    // Spin: a kicked breakable prop turns at 500°/s toward the kick.
    GameItem* jar = addItem(prop("jdjar"), kFarX + 6000.f, kFloorY + 300.f);
    jar->setBaseLine(kFloorY);
    // The sign of the x speed picks the direction of the spin, its size does not: -100 gives
    // -500°/s, about -8.3° in one frame.
    jar->forceSpeed(nullptr, engine::Vec2(-100.f, 0.f));
    EXPECT_FLOAT_EQ(jar->angularSpeed, -500.f);
    const float r0 = jar->getRotation();
    game.step(1);
    EXPECT_NEAR(jar->getRotation() - r0, -500.f * kFrame, 1e-2);
}

TEST_F(ItemMotionTest, ABreakableShattersOnLandingOnlyWithAKicker) {
    struct Case {
        const char* what;
        bool kicked;
        bool breaks;
    } cases[] = {{"kicked", true, true}, {"slid by itself", false, false}};
    float x = kFarX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // x moves on before the jar is placed, so the kicker below stands 2000 to the left of this
        // jar, well out of its way.
        GameItem* jar = addItem(prop("jdjar"), x += 3000.f, kFloorY + 50.f);
        // A shattered jar leaves both the battle's list and its parent; this reference keeps it
        // alive for the getParent() check.
        engine::RefPtr<GameItem> keep(jar);
        MatchstickPlayer* kicker = c.kicked ? addFighter(battle, 1, x - 2000.f) : nullptr;
        if (kicker)
            jar->forceSpeed(kicker, engine::Vec2(50.f, 0.f));
        else
            jar->speed = engine::Vec2(50.f, 0.f);
        // A fall of 50 at 900 units/s² takes about 0.33 s, or 20 frames. The other 20 leave time
        // for the landing and for the node to go.
        game.step(40);
        EXPECT_EQ(listed(jar), !c.breaks);
        EXPECT_EQ(jar->getParent() != nullptr, !c.breaks) << "the prop's own node leaves within 0.01 s";
    }
}

TEST_F(ItemMotionTest, LifeTimeLandingAndFlyingTooFarRemoveTheItem) {
    GameItem* timed = addItem(prop("whsandbag"), kFarX);
    // The checks come after 25, 35 and 95 frames. A life of 0.5 s ends at frame 30, and a fall of
    // 100 takes about 0.47 s, or 28 frames, so both items go between the first two checks. The
    // knife has flown about 817 by frame 35 and about 2217 by frame 95, which puts the 2000 limit
    // between the last two.
    timed->lifeTime = 0.5f;
    GameItem* fragment = addItem(prop("whsandbag"), kFarX + 500.f, kFloorY + 100.f);
    fragment->setBaseLine(kFloorY);
    fragment->removeWhenLanded = true;
    GameItem* thrown = addItem(knife(), kFarX + 9000.f, kFloorY + 100.f);
    // The thrower stands 11000 ahead of the knife, too far to be reached before the knife is
    // removed.
    thrown->setTrigger(addFighter(battle, 2, kFarX + 20000.f));
    thrown->speed = engine::Vec2(1400.f, 0.f);
    thrown->ignoreGravity = true;
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    ASSERT_NE(level, nullptr);
    const int dodged = level->dodgedThrowingWeaponNum;
    engine::RefPtr<GameItem> a(timed), b(fragment), c(thrown);

    game.step(25);
    EXPECT_TRUE(listed(timed));
    EXPECT_TRUE(listed(fragment)) << "still falling";
    game.step(10);
    EXPECT_FALSE(listed(timed));
    EXPECT_FALSE(listed(fragment)) << "it fell to its floor";
    EXPECT_TRUE(listed(thrown));
    game.step(60);
    EXPECT_FALSE(listed(thrown)) << "more than 2000 flown";
    EXPECT_EQ(level->dodgedThrowingWeaponNum, dodged + 1) << "a weapon that struck nobody was dodged";
}

TEST_F(ItemMotionTest, AFlyingItemStrikesTheFirstFighterOnce) {
    struct Case {
        const char* what;
        float speed;
        bool sticks; // "canAttachToOtherItem"
        bool isMain; // the struck fighter is the player's
        const char* bonus;
    } cases[] = {
        {"slow knife sticks and counts a dodge", 300.f, true, false, ""},
        {"fast knife knocks up", 601.f, true, false, "knockUp"},
        {"a weapon that does not stick bounces back", 300.f, false, false, ""},
        // Last: the player's fighter struck slows the battle down.
        {"the main fighter struck: no dodge", 300.f, true, true, ""},
    };
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    ASSERT_NE(level, nullptr);
    float x = kFarX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 5000.f;
        MatchstickPlayer* thrower = addFighter(battle, 2, x - 1000.f);
        MatchstickPlayer* victim = addFighter(battle, 1, x, c.isMain);
        Json::Value d = knife();
        d["canAttachToOtherItem"] = c.sticks;
        GameItem* item = addItem(d, x - 20.f);
        engine::RefPtr<GameItem> keep(item);
        // The knife starts 20 short of the body bone and covers only 5 units in a frame at speed
        // 300, or 10 at 601, so the strike has to come from being near the bone, not from passing
        // through it.
        item->setPosition(bodyPoint(victim) - engine::Vec2(20.f, 0.f));
        // A base line far below the floor keeps the knife from landing, even the one that bounces
        // off and falls for half a second.
        item->setBaseLine(kFloorY - 500.f);
        item->ignoreGravity = true;
        item->teamId = 2;
        item->setTrigger(thrower);
        item->speed = engine::Vec2(c.speed, 0.f);
        const int dodged = level->dodgedThrowingWeaponNum;
        const float hp = victim->getCurHP();
        game.step(1);
        // needCheck is cleared by the first strike. If it is still set, nothing was hit and the
        // checks below would mean nothing.
        ASSERT_FALSE(item->needCheck) << "struck";
        EXPECT_EQ(item->smashedRoleIds.count(victim->uniqueId), 1u);
        EXPECT_EQ(victim->lastHitInfo.bonusEffect, c.bonus);
        EXPECT_LT(victim->getCurHP(), hp);
        // The count rises by one only for a sticking weapon that hits someone other than the
        // player's fighter. The bouncing knife and the hit on the main fighter both leave it
        // unchanged.
        EXPECT_EQ(level->dodgedThrowingWeaponNum, dodged + (c.sticks && !c.isMain ? 1 : 0));
        if (c.sticks) {
            EXPECT_NE(item->holdingBone, nullptr) << "stuck in the struck bone";
        } else {
            // The bounce keeps a tenth of the speed, reversed: 300 becomes -30. Gravity comes back
            // so that the weapon can drop.
            EXPECT_FLOAT_EQ(item->speed.x, -0.1f * c.speed);
            EXPECT_FALSE(item->ignoreGravity);
        }
        // The fade is timed in frames, which the slowdown after a hit on the main fighter would
        // upset, so that case skips it. For the others 30 + 40 frames cover the 1 s wait and a
        // short fade.
        if (!c.isMain) {
            game.step(30);
            EXPECT_TRUE(listed(item)) << "still there at half a second";
            EXPECT_TRUE(game.stepUntil([&] { return !listed(item); }, 40)) << "it fades out after 1 s";
        }
        victim->setDead(true);
        thrower->setDead(true);
    }
}

TEST_F(ItemMotionTest, AWeaponStuckInABeatenBossStays) {
    MatchstickPlayer* thrower = addFighter(battle, 1, kFarX - 1000.f);
    MatchstickPlayer* boss = addFighter(battle, 2, kFarX);
    boss->setisBoss(true);
    // Almost no health is left, so the single hit is sure to beat the boss and the weapon ends up
    // in a beaten body.
    boss->setCurHP(0.01f);
    GameItem* item = addItem(knife(), kFarX);
    item->setPosition(bodyPoint(boss) - engine::Vec2(20.f, 0.f));
    item->ignoreGravity = true;
    item->damage = 1000.f;
    item->teamId = 1;
    item->setTrigger(thrower);
    item->speed = engine::Vec2(300.f, 0.f);
    game.step(1);
    ASSERT_FALSE(item->needCheck);
    ASSERT_LE(boss->getCurHP(), 0.f);
    // In the strike test a stuck weapon is gone within 70 frames; still being listed after 90
    // shows that the boss's weapon is exempt.
    game.step(90);
    EXPECT_TRUE(listed(item));
    EXPECT_NE(item->holdingBone, nullptr);
}

TEST_F(ItemMotionTest, APropHitTestAndSticking) {
    // A boneless prop: struck within reach (0.1 tolerance) and within half its height plus the reach.
    GameItem* post = addItem(prop("whsandbag"), kFarX);
    post->canBeAttachedTo = true;
    GameItem* flying = addItem(knife(), kFarX);
    struct Case {
        float dx, dy;
        bool hit;
    } cases[] = {{40.f, 0.f, true}, {40.1f, 0.f, true}, {40.2f, 0.f, false}, {0.f, 0.f, true}};
    for (const Case& c : cases) {
        flying->setPosition(post->getPosition() + engine::Vec2(c.dx, c.dy));
        // Called directly, without stepping the battle, so the offsets stay exact. A hitPart of 0
        // means a miss, and a hit carries the flying item's own damage.
        HitInfoStruct h = post->checkGetHitByGameItem(flying);
        EXPECT_EQ(h.hitPart != 0, c.hit) << c.dx;
        if (c.hit) {
            EXPECT_FLOAT_EQ(h.damage, flying->damage);
        }
    }
    flying->needCheck = false;
    EXPECT_EQ(post->checkGetHitByGameItem(flying).hitPart, 0) << "an item past its first strike";
    // Taken out so that this knife plays no part in the flights that follow.
    battle->removeGameItem(flying);

    // A thrown knife passes through a prop until it has flown 600, and sticks after; two different
    // non-zero groups pass through each other.
    struct Flight {
        const char* what;
        float flown;
        int knifeGroup, propGroup;
        bool sticks;
    } flights[] = {
        {"500 flown passes", 500.f, 0, 0, false},
        {"after 600 it sticks", 601.f, 0, 0, true},
        {"groups 2 and 3 never", 601.f, 2, 3, false},
        {"group 0 sticks into any", 601.f, 0, 3, true},
    };
    float x = kFarX;
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.what);
        x += 4000.f;
        GameItem* target = addItem(prop("whsandbag"), x);
        target->canBeAttachedTo = true;
        target->throwGroup = f.propGroup;
        GameItem* k = addItem(knife(), x - 10.f);
        k->setPosition(target->getPosition() - engine::Vec2(10.f, 0.f));
        k->ignoreGravity = true;
        // The distance already flown is set by hand instead of flying it. The one frame below adds
        // just 1 unit at speed 60, so 500 stays under the 600 limit and 601 is past it.
        k->flyDistance = f.flown;
        k->throwGroup = f.knifeGroup;
        k->setTrigger(addFighter(battle, 2, x - 3000.f));
        k->speed = engine::Vec2(60.f, 0.f);
        game.step(1);
        EXPECT_EQ(k->getAttachedItem() == target, f.sticks);
    }
}

TEST_F(ItemMotionTest, AHeldItemFollowsItsBoneAndForgetsAHolderThatLeaves) {
    MatchstickPlayer* holder = addFighter(battle, 2, kFarX);
    BoneInfo* hand = holder->getOneBoneInfoWithName("righthand");
    ASSERT_NE(hand, nullptr);
    GameItem* item = addItem(knife(), kFarX);
    item->getHeldInAnotherBone(hand, engine::Vec2(0.25f, 0.5f));
    item->setTrigger(holder);
    // The link is set on both sides: the item knows its bone and trigger, and the fighter knows
    // its held item.
    holder->heldItem = item;
    // Moving the holder after the item was attached shows that the item's position is taken from
    // the bone again in each step, not just once.
    holder->setPosition(holder->getPosition() + engine::Vec2(100.f, 0.f));
    game.step(1);
    EXPECT_NEAR(item->getPositionX(), hand->getWorldPosition().x, 1e-2);
    EXPECT_NEAR(item->getRotation(), hand->getWorldRotation() - 90.f, 1e-2);

    // A thrown item whose thrower goes flies on.
    MatchstickPlayer* thrower = addFighter(battle, 2, kFarX + 4000.f);
    GameItem* thrown = addItem(knife(), kFarX + 4100.f, kFloorY + 150.f);
    thrown->setTrigger(thrower);
    thrown->speed = engine::Vec2(800.f, 0.f);
    engine::RefPtr<GameItem> keepHeld(item), keepThrown(thrown);

    // Both die; their bodies stay until ten newer ones push them out of the battle, which lets them go.
    battle->removeRole(holder, false);
    battle->removeRole(thrower, false);
    game.step(2);
    // Each new fighter becomes a body at once, so kMaxBodies of them push out the two older ones.
    for (int i = 0; i < GameScene::kMaxBodies; ++i)
        battle->removeRole(addFighter(battle, 1, kFarX - 5000.f), false);
    game.step(30);
    // The fighters are gone while both items live on through the references above. A bone or
    // trigger left set here would point at a fighter that no longer belongs to the battle.
    EXPECT_EQ(item->holdingBone, nullptr);
    EXPECT_EQ(item->getTrigger(), nullptr);
    EXPECT_EQ(thrown->getTrigger(), nullptr);
}

TEST_F(ItemMotionTest, TheBattleStepSurvivesItemsRemovingThemselves) {
    // Forty items that all leave in the same frame, walked by the step while they go.
    for (int i = 0; i < 40; ++i) {
        GameItem* item = addItem(prop("whsandbag"), kFarX + 100.f * static_cast<float>(i));
        // 0.1 s is 6 frames, so all forty run out together well within the 10 steps below.
        item->lifeTime = 0.1f;
    }
    // The list may also hold the tower's own props, so the test compares the difference and not a
    // fixed size.
    const std::size_t before = battle->getGameItems().size();
    game.step(10);
    EXPECT_EQ(battle->getGameItems().size(), before - 40);
}

} // namespace
} // namespace battle_test
