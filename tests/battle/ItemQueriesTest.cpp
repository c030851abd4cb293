// The battle's answers to fighters about its items: thrown-weapon threats, items for a skill, the walk to use
// one, the first item with tags and the props near a flying item.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "fighter/BoneInfo.h"
#include "records/SkillInfo.h"

namespace battle_test {
namespace {

constexpr float kFarX = 30000.f;
constexpr float kFloorY = 273.f;

class ItemQueriesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, kFarX);
    }
    GameItem* addItem(float x, float width = 100.f) {
        Json::Value d(Json::objectValue);
        d["category"] = "whsandbag";
        d["width"] = width;
        d["x"] = x;
        d["y"] = kFloorY;
        return battle->addGameItemWithJsonData(d);
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
};

TEST_F(ItemQueriesTest, AThrownWeaponThreat) {
    struct Case {
        const char* what;
        float dx, vx;
        int team;
        bool held;
        float expected;
    } cases[] = {
        {"300 right, 250 toward", 300.f, -250.f, 2, false, 1.2f},
        {"300 right, 150 toward: 2 s", 300.f, -150.f, 2, false, 0.f},
        {"flying away", 300.f, 250.f, 2, false, 0.f},
        {"from the left", -300.f, 600.f, 2, false, 0.5f},
        {"own team", 300.f, -250.f, 1, false, 0.f},
        {"still in a hand", 300.f, -250.f, 2, true, 0.f},
    };
    BoneInfo* hand = me->getOneBoneInfoWithName("righthand");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameItem* knife = addItem(kFarX + c.dx);
        knife->setPositionY(me->getPositionY());
        knife->functionalType = 2;
        knife->speed = engine::Vec2(c.vx, 0.f);
        knife->teamId = c.team;
        if (c.held) knife->holdingBone = hand;
        EXPECT_FLOAT_EQ(battle->checkIfThereIsThrowingWeaponThreat(me, 400.f), c.expected);
        battle->removeGameItem(knife);
    }
    // An ordinary item is never a threat.
    GameItem* stone = addItem(kFarX + 300.f);
    stone->setPositionY(me->getPositionY());
    stone->speed = engine::Vec2(-250.f, 0.f);
    EXPECT_FLOAT_EQ(battle->checkIfThereIsThrowingWeaponThreat(me, 400.f), 0.f);
}

TEST_F(ItemQueriesTest, TaggedItemsAndTheWalkToUseThem) {
    // The first listed item with the tags in range, not the nearest.
    GameItem* far = addItem(kFarX + 400.f, 400.f);
    GameItem* near = addItem(kFarX + 100.f);
    far->tags = {"pillar"};
    near->tags = {"pillar"};
    EXPECT_EQ(battle->getNearestItemWithTags(me->getPosition(), {"pillar"}, 1000.f), far);
    EXPECT_EQ(battle->getNearestItemWithTags(me->getPosition(), {"pillar"}, 300.f), near);
    EXPECT_EQ(battle->getNearestItemWithTags(me->getPosition(), {}, 1000.f), nullptr);

    // A skill that uses a tagged item from 50 to 150 away from its usable part (±160 of a width of 400).
    SkillInfo skill;
    skill.requiredItemTagArray = {"pillar"};
    skill.useItemStartRange = 50.f;
    skill.useItemEndRange = 150.f;
    struct Walk {
        float fighterX; // relative to the item at kFarX + 400
        float expected;
    } walks[] = {
        {-100.f, 0.f},   // between a - s and b - e: already where it can use it
        {-500.f, 290.f}, // walk right up to a - s
        {300.f, -90.f},  // right of the item beyond b + s: walk back left
    };
    for (const Walk& w : walks) {
        me->setPositionX(kFarX + 400.f + w.fighterX);
        EXPECT_FLOAT_EQ(battle->getNeedMoveDistToUseItemForSkill(me, &skill, far), w.expected) << w.fighterX;
    }

    // Usable items: by side and range, the nearest only, or where the fighter can stand.
    me->setPositionX(kFarX);
    me->setdirection(MatchstickPlayer::DirectionRight);
    auto items = [&](int side, bool nearest, float range) {
        return battle->getUsableItemForSkillNearRole(&skill, me, false, range, side, nearest);
    };
    EXPECT_EQ(items(0, true, 1000.f), std::vector<FighterItem*>{near});
    EXPECT_TRUE(items(2, true, 1000.f).empty()) << "both lie to the right";
    EXPECT_EQ(items(1, true, 300.f), std::vector<FighterItem*>{near});
    // Facing right it stands between a - s and b - (end - 20): -210 .. +30 of the wide item.
    me->setPositionX(kFarX + 400.f - 90.f);
    EXPECT_EQ(items(0, false, 1000.f), std::vector<FighterItem*>{far});
    me->setPositionX(kFarX + 400.f + 100.f);
    EXPECT_TRUE(items(0, false, 1000.f).empty());
    SkillInfo untagged;
    EXPECT_TRUE(battle->getUsableItemForSkillNearRole(&untagged, me, false, 1000.f, 0, true).empty());
}

TEST_F(ItemQueriesTest, PropsNearAFlyingItem) {
    GameItem* flying = addItem(kFarX, 60.f);
    GameItem* a = addItem(kFarX + 70.f, 100.f);
    GameItem* b = addItem(kFarX + 90.f, 100.f);
    GameItem* held = addItem(kFarX + 10.f, 100.f);
    a->canBeAttachedTo = b->canBeAttachedTo = held->canBeAttachedTo = true;
    held->holdingBone = me->getOneBoneInfoWithName("righthand");
    Json::Value wanted(Json::objectValue);
    wanted["canBeAttachedTo"] = true;
    // A negative range compares half the summed widths: 80.
    EXPECT_EQ(battle->getItemOfAttriDictNearItem(flying, -1.f, wanted), std::vector<GameItem*>{a});
    EXPECT_EQ(battle->getItemOfAttriDictNearItem(flying, 90.f, wanted), (std::vector<GameItem*>{a, b}));
    b->canBeAttachedTo = false;
    EXPECT_EQ(battle->getItemOfAttriDictNearItem(flying, 90.f, wanted), std::vector<GameItem*>{a});
    EXPECT_EQ(battle->getItemOfAttriDictNearItem(flying, 90.f, Json::Value()).size(), 2u) << "any free item";
}

} // namespace
} // namespace battle_test
