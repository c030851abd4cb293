// Two fighters on a floor: one attacks on a timer, the other stands. Each blow the battle resolves takes the
// damage the chain gives, the defender is hurt and recovers, and the last blow kills it; the battle hears of
// it through its delegate.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "records/SkillBookInfo.h"

namespace {

using fighter_test::ActionGame;

TEST(ScriptedFight, TheAttackerWearsTheDefenderDownAndTheBattleLearnsOfTheDeath) {
    ActionGame g;
    g.fightLevel("duel");
    MatchstickPlayer* attacker = g.addRole(900.f, 1);
    MatchstickPlayer* defender = g.addRole(980.f, 2);
    attacker->curTarget = defender;
    attacker->showReadySkillAnim();
    defender->showReadySkillAnim();
    const float startHp = defender->getCurHP();
    ASSERT_GT(startHp, 0.f);

    // The punch's event: damage 8 on the body, 25 of reach.
    const float perBlow =
        attacker->attackFactor * 8.f * (1.f - defender->getSkillBook()->getCurDef() / 1000.f);
    std::vector<float> hpAfterBlows;
    int lastResolved = 0;
    float timer = 0.f;
    const bool died = g.frameUntil(
        [&] {
            if (g.delegate.resolved != lastResolved) {
                lastResolved = g.delegate.resolved;
                hpAfterBlows.push_back(defender->getCurHP());
            }
            timer += support::EngineHarness::kFrame;
            if (timer >= 1.2f && !attacker->getBusying() && !defender->getDead()) {
                timer = 0.f;
                attacker->prepareToUseSkill("skill_0301", defender, false);
                attacker->attackAction(false);
            }
            return g.delegate.didDie > 0;
        },
        60 * 60);
    ASSERT_TRUE(died) << "blows landed: " << g.delegate.resolved << " of " << g.delegate.attacksBegun;

    ASSERT_GE(hpAfterBlows.size(), 2u);
    float hp = startHp;
    for (float after : hpAfterBlows) {
        EXPECT_NEAR(after, std::max(hp - perBlow, 0.f), 1e-3);
        hp = after;
    }
    EXPECT_FLOAT_EQ(defender->getCurHP(), 0.f);
    EXPECT_TRUE(defender->getDead());
    EXPECT_EQ(g.delegate.willDie, 1);
    EXPECT_EQ(g.delegate.attacksBegun, static_cast<int>(hpAfterBlows.size()));
    // Every blow but the last ended a round of the defender's hurt; the attacker was never touched.
    EXPECT_EQ(g.delegate.roundCodes.size(), hpAfterBlows.size() - 1);
    EXPECT_FLOAT_EQ(attacker->getCurHP(), attacker->getMaxHP());
}

} // namespace
