// A fighter or an item that leaves the battle without anyone clearing the references to it: every handle
// that watched it answers null, and nothing reaches it through a stale pointer (the asan build checks).
#include <gtest/gtest.h>

#include <algorithm>

#include "ActionFixture.h"
#include "battle/GameItem.h"
#include "engine/RefPtr.h"
#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"

namespace {

using fighter_test::ActionGame;

// Takes the fighter off the floor and gives back the floor's reference, as the battle does when it removes
// it; no forgetRole is called.
void removeUnforgotten(ActionGame& floor, MatchstickPlayer* role) {
    auto& roles = floor.delegate.roles;
    roles.erase(std::remove(roles.begin(), roles.end(), role), roles.end());
    role->removeFromParent();
    role->release();
    floor.game.harness.step(); // the pool lets go of it at the end of the frame
}

TEST(WeakHandles, AFighterThatLeavesIsNeitherTargetNorThrowerNorHolderAnymore) {
    ActionGame floor;
    MatchstickPlayer* hero = floor.addRole(300.f, 1);
    MatchstickPlayer* enemy = floor.addRole(500.f, 2);
    engine::RefPtr<GameItem> knife = engine::makeRef<GameItem>(); // the enemy's knife, in its hand
    BoneInfo* hand = enemy->getOneBoneInfoWithName("righthand");
    ASSERT_NE(hand, nullptr);
    knife->setTrigger(enemy);
    knife->holdingBone = hand;
    hero->curTarget = enemy;
    hero->heldItem = knife; // the hero has a hold of it too
    hero->equippedWeapon = knife;
    SkillInfo aimed;
    aimed.target = enemy;
    ASSERT_EQ(knife->holdingBone, hand);

    removeUnforgotten(floor, enemy);
    EXPECT_EQ(hero->curTarget, nullptr);
    EXPECT_EQ(aimed.target, nullptr);
    EXPECT_EQ(knife->trigger, nullptr);
    EXPECT_EQ(knife->holdingBone, nullptr);
    EXPECT_EQ(hero->heldItem, knife.get()) << "the item itself is still there";

    knife = nullptr; // and then the item goes too
    EXPECT_EQ(hero->heldItem, nullptr);
    EXPECT_EQ(hero->equippedWeapon, nullptr);
    floor.frame(); // the hero's own step runs on without reaching either
}

} // namespace
