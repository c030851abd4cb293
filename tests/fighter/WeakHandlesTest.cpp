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

// An attack aimed at bones of a target is aimed afresh at each attack, and at nothing without a target; once
// the target leaves, the hit test is against the other fighter's own bones, not the freed ones.
TEST(WeakHandles, AnAttackAimedAtAFighterThatLeavesIsNoLongerAimed) {
    ActionGame floor;
    MatchstickPlayer* hero = floor.addRole(900.f, 1);
    MatchstickPlayer* enemy = floor.addRole(1000.f, 2);
    MatchstickPlayer* other = floor.addRole(1000.f, 2);
    EventInfo strike = fighter_test::entry("atkStart");
    strike.atkSkels = {"righthand"};
    strike.targetSkels = {"head2"};
    strike.damage = 1.f;
    strike.checkRadius = 5000.f;
    ActionGame::setTimeline(hero, "skill_0301", {strike, strike, strike});
    hero->curTarget = enemy;
    hero->prepareToUseSkill("skill_0301", enemy, false);
    hero->executeAction(true);
    ActionGame::fire(hero);
    ASSERT_EQ(hero->targetBones.size(), 1u);
    hero->curTarget = nullptr;
    ActionGame::fire(hero);
    EXPECT_TRUE(hero->targetBones.empty()) << "an attack without a target keeps no earlier target's bones";

    hero->curTarget = enemy;
    ActionGame::fire(hero);
    ASSERT_EQ(hero->targetBones.size(), 1u);
    removeUnforgotten(floor, enemy);
    hero->getHitInfo(hero, other); // the striking bone records where it starts
    const HitInfoStruct hit = hero->getHitInfo(hero, other);
    ASSERT_NE(hit.hitPart, 0);
    EXPECT_EQ(hit.struckBone->ownerPlayer, other);
}

} // namespace
