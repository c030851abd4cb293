// A fighter's throwing weapons in the battle: equipping one, the volley's speeds, throw groups, and the
// threat a thrown weapon makes for the fighter it flies at.
#include <cmath>

#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "engine/Random.h"
#include "records/BattleRoleInfo.h"

namespace battle_test {
namespace {

// The thrower stands here, and the threat test places its target relative to it, at 30700.
constexpr float kFarX = 30000.f;

class HeldItemsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        thrower = addFighter(battle, 2, kFarX);
        record = engine::makeRef<BattleRoleInfo>();
        // The count lives in this record, so the tests read it here: the first equip takes it from
        // 2 to 1.
        record->throwingWeaponNum = 2;
        thrower->roleInfo = record;
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* thrower = nullptr;
    engine::RefPtr<BattleRoleInfo> record;
};

TEST_F(HeldItemsTest, EquippingAThrowingWeapon) {
    auto* knife = static_cast<GameItem*>(thrower->equipOneWeapon(""));
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->itemId, "item_throwingWeapon_0001");
    EXPECT_EQ(knife->functionalType, 2);
    EXPECT_EQ(thrower->heldItem, knife);
    EXPECT_EQ(knife->getTrigger(), thrower);
    EXPECT_EQ(knife->teamId, 2);
    EXPECT_EQ(knife->hitEffectAnim, "bloodEffect");
    EXPECT_NE(knife->holdingBone, nullptr);
    EXPECT_EQ(record->throwingWeaponNum, 1);
    // While holding, nothing happens and nothing is counted.
    EXPECT_EQ(thrower->equipOneWeapon(""), nullptr);
    EXPECT_EQ(record->throwingWeaponNum, 1);
    // The count stops at 0.
    thrower->heldItem = nullptr;
    // The hand had to be emptied first, because an occupied hand gets null back and the count
    // would not be tried. With 0 left a weapon still comes, and the count stays at 0 instead of
    // going to -1.
    record->throwingWeaponNum = 0;
    ASSERT_NE(thrower->equipOneWeapon(""), nullptr);
    EXPECT_EQ(record->throwingWeaponNum, 0);
}

TEST_F(HeldItemsTest, AVolleyFliesFasterThrowByThrow) {
    struct Case {
        const char* what;
        int facing;
        float sign;
    } cases[] = {{"facing right", MatchstickPlayer::DirectionRight, 1.f},
                 {"facing left", MatchstickPlayer::DirectionLeft, -1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        thrower->setdirection(static_cast<MatchstickPlayer::DirectionType>(c.facing));
        auto* first = static_cast<GameItem*>(thrower->equipOneWeapon(""));
        ASSERT_NE(first, nullptr);
        // Taken after equipping, so a held weapon that is already listed is not found again as a
        // new one. It goes into the result by hand as throw 0, and the two items missing from this
        // snapshot are throws 1 and 2, in list order.
        std::vector<GameItem*> before(battle->getGameItems().begin(), battle->getGameItems().end());
        // Throw groups 2, 3, 4 (arc4random % 5) and rises of 0, 50, -100 units/s.
        engine::Random::script({2, 50, 3, 75, 4, 0});
        // Each throw takes two scripted draws, the group and then the rise. The expected rises fit
        // twice the draw minus 100: 50 gives 0, 75 gives 50 and 0 gives -100.
        thrower->throwItemInHandMultiTimes(3);
        EXPECT_EQ(thrower->heldItem, nullptr);
        std::vector<GameItem*> thrown{first};
        for (GameItem* item : battle->getGameItems())
            if (std::find(before.begin(), before.end(), item) == before.end()) thrown.push_back(item);
        ASSERT_EQ(thrown.size(), 3u);
        // Each throw is 400 units/s faster than the one before. Facing left negates the x speed
        // only, so the third throw flies at -2200 while its rise stays -100.
        const float speeds[] = {1400.f, 1800.f, 2200.f};
        const float rises[] = {0.f, 50.f, -100.f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(thrown[i]->speed.x, c.sign * speeds[i]) << i;
            EXPECT_FLOAT_EQ(thrown[i]->speed.y, rises[i]) << i;
            EXPECT_EQ(thrown[i]->throwGroup, 2 + i);
            EXPECT_EQ(thrown[i]->holdingBone, nullptr);
            EXPECT_EQ(thrown[i]->getTrigger(), thrower);
            EXPECT_EQ(thrown[i]->getLocalZOrder(), 111);
        }
    }
    // The hand is empty by now, so this call has neither a weapon nor a throw to make; it only has
    // to return.
    thrower->throwItemInHandMultiTimes(0);
}

TEST_F(HeldItemsTest, AThrownWeaponThreatensTheFighterItFliesAt) {
    // The target is of team 1 and 700 units to the right, the way the thrower is turned below, so
    // the weapon flies towards it.
    MatchstickPlayer* target = addFighter(battle, 1, kFarX + 700.f);
    thrower->setdirection(MatchstickPlayer::DirectionRight);
    ASSERT_NE(thrower->equipOneWeapon(""), nullptr);
    EXPECT_FLOAT_EQ(battle->checkIfThereIsThrowingWeaponThreat(target, 1000.f), 0.f) << "held: no threat";
    thrower->throwItemInHandMultiTimes(1);
    // No draws are scripted here, and the result is held to a range rather than to one value.
    const float t = battle->checkIfThereIsThrowingWeaponThreat(target, 1000.f);
    EXPECT_GT(t, 0.f);
    EXPECT_LE(t, 1.5f);
    EXPECT_FLOAT_EQ(battle->checkIfThereIsThrowingWeaponThreat(thrower, 1000.f), 0.f) << "its own team";
}

} // namespace
} // namespace battle_test
