// Attack hits: the hit queue and its frames, what a resolved hit does (the trade rule, HP, combo, the best
// combo statistic, the damage number) and the items' list.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "records/BattleLevelInfo.h"
#include "records/SkillInfo.h"

namespace battle_test {
namespace {

// Two fighters stand 100 apart on opposing teams with 100 HP each, on a floor where no one else is
// spawned. The tests deliver a hit in one of two ways: playerAttackDidReachBody queues it for a
// later frame to resolve, while cacheAttackAction has its effect before it returns, so those tests
// check HP without stepping a frame.
class AttackHitTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null battle.
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, 1000.f, true);
        enemy = addFighter(battle, 2, 1100.f);
    }
    void TearDown() override {
        // The rolls are set through a static call and would outlive this test, so the script is
        // emptied for the next one.
        engine::Random::script({});
        BattleFixture::TearDown();
    }
    // A blow of `damage` stored as the victim's last hit, as the hit test leaves it.
    static void struck(MatchstickPlayer* victim, MatchstickPlayer* attacker, float damage) {
        // Starting from a fresh record keeps the fields not set here from carrying over an earlier
        // blow.
        victim->lastHitInfo = HitInfoStruct();
        victim->lastHitInfo.hitPart = MatchstickPlayer::HitPartBody;
        victim->lastHitInfo.damage = damage;
        victim->lastHitInfo.attacker = attacker;
    }
    // Finds the damage numbers by their type and their z-order of 123 on the base layer. The
    // pointers are not retained, so a caller that steps past a number's end must hold its own
    // reference.
    std::vector<engine::Label*> damageLabels() const {
        std::vector<engine::Label*> found;
        for (engine::Node* child : battle->getbaseLayer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && child->getLocalZOrder() == 123)
                found.push_back(label);
        return found;
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    MatchstickPlayer* enemy = nullptr;
};

TEST_F(AttackHitTest, AHitWaitsOneWholeFrameAfterItsAttackBeganAndLessWhenTheCounterRuns) {
    SkillInfo skill;
    engine::Vec2 point(1050.f, 300.f);
    struct Case {
        const char* what;
        bool attackBegins;
        int framesToResolve;
    } cases[] = {{"queued in the frame its attack began", true, 2}, {"the counter already ran", false, 1}};
    // The order of the rows matters: the second relies on the counter that the first row's attack
    // set running.
    for (const Case& c : cases) {
        if (c.attackBegins) battle->onPlayerAttackBegin(me);
        struck(enemy, me, 1.f);
        battle->playerAttackDidReachBody(me, enemy, &skill, point);
        // Read again for each row, because the first row already took 1 HP: 100 becomes 99, then
        // 98.
        const float hp = enemy->getCurHP();
        // With framesToResolve at 2 this loop runs once and finds the hit still waiting, and the
        // step after the loop resolves it. With 1 the loop is skipped and that single step
        // resolves it.
        for (int f = 1; f < c.framesToResolve; ++f) {
            game.step();
            EXPECT_EQ(battle->getQueuedHits().size(), 1u) << c.what << " frame " << f;
            EXPECT_EQ(enemy->getCurHP(), hp) << c.what;
        }
        game.step();
        EXPECT_TRUE(battle->getQueuedHits().empty()) << c.what;
        EXPECT_FLOAT_EQ(enemy->getCurHP(), hp - 1.f) << c.what;
    }
}

TEST_F(AttackHitTest, AQueuedHitKeepsItsFightersAndNeverReachesOneTheBattleLetGo) {
    engine::Vec2 point;
    MatchstickPlayer* leaving = addFighter(battle, 2, 1200.f);
    struck(leaving, me, 5.f);
    battle->onPlayerAttackBegin(me);
    battle->playerAttackDidReachBody(me, leaving, nullptr, point);
    // Keeps the fighter readable after the battle lets it go. The count below is checked as a
    // minimum, since the node tree may hold references too.
    leaving->retain();
    const int refs = leaving->getReferenceCount();
    EXPECT_GE(refs, 3) << "held by the list, the queued record and this test";
    battle->takeRoleOutOfPlay(leaving); // as when the battle replaces it
    // Three frames are more than the two a hit queued with its attack needs, so full HP here means
    // the blow was dropped and is not just late.
    game.step(3);
    EXPECT_FLOAT_EQ(leaving->getCurHP(), 100.f) << "a fighter the battle forgot takes no queued blow";
    EXPECT_TRUE(battle->getQueuedHits().empty());
    leaving->release();

    // Moving to a special floor drops the waiting hits with the fighters they kept (and lets the floor's
    // fighters go: the test holds its own reference to read the enemy afterwards).
    const engine::RefPtr<MatchstickPlayer> kept = enemy;
    struck(enemy, me, 5.f);
    battle->playerAttackDidReachBody(me, enemy, nullptr, point);
    // The queue is checked before any frame runs, so the call itself must empty it. The three
    // frames after that show that no blow lands later.
    battle->willGoSpecialFloor(1);
    EXPECT_TRUE(battle->getQueuedHits().empty());
    game.step(3);
    EXPECT_FLOAT_EQ(enemy->getCurHP(), 100.f);
}

TEST_F(AttackHitTest, TheTradeRule) {
    struct Case {
        const char* what;
        bool countering;
        uint32_t roll;
        bool applied;
    } cases[] = {
        {"a roll of 29 plays the trade out", false, 29, true},
        {"a roll of 30 drops the later blow", false, 30, false},
        {"countering always plays it out", true, 99, true},
    };
    for (const Case& c : cases) {
        enemy->hitTest.noteStruck(me->uniqueId); // the enemy's attack already struck the main fighter
        me->decisions.setCounterNext(c.countering);
        // Each row starts from full HP, so a blow of 4 that is played out always reads 96 and a
        // dropped one 100.
        enemy->setCurHP(100.f);
        struck(enemy, me, 4.f);
        // The chance is 30 in 100: 29 passes and 30 does not. The countering row is given 99, a
        // roll that would drop the blow if it were consulted.
        engine::Random::script({c.roll});
        battle->cacheAttackAction(me, enemy, nullptr, engine::Vec2());
        EXPECT_FLOAT_EQ(enemy->getCurHP(), c.applied ? 96.f : 100.f) << c.what;
        EXPECT_EQ(battle->getSlowMotion(), c.applied) << c.what;
        // Slow motion from a row that played the trade out would otherwise still be on when the
        // next row expects none.
        battle->stopSlowMotion();
    }
}

TEST_F(AttackHitTest, DamageNumbersCombosAndTheBestCombo) {
    // With a stored best of 2, the first two hits leave the record alone and the third raises it
    // to 3.
    profile->getRecordData()["RD17"] = 2;
    // A no-damage victim loses nothing but still shows the number and counts the combo.
    enemy->noDamage = true;
    struck(enemy, me, 1.5f);
    battle->cacheAttackAction(me, enemy, nullptr, engine::Vec2());
    EXPECT_FLOAT_EQ(enemy->getCurHP(), 100.f);
    EXPECT_EQ(me->comboCount, 1);
    EXPECT_EQ(me->comboLabel, nullptr) << "the first hit shows no combo";
    std::vector<engine::Label*> labels = damageLabels();
    ASSERT_EQ(labels.size(), 1u);
    // The number shown is ten times the damage, so 1.5 reads as 15.
    EXPECT_EQ(labels[0]->getString(), "-15");
    EXPECT_FLOAT_EQ(labels[0]->getPositionX(), enemy->getPositionX());
    const float startY = labels[0]->getPositionY();

    enemy->noDamage = false;
    for (int hit = 2; hit <= 3; ++hit) {
        struck(enemy, me, 2.f);
        battle->cacheAttackAction(me, enemy, nullptr, engine::Vec2());
    }
    // Only the second and third hits cost HP: 100 - 2 * 2 = 96.
    EXPECT_FLOAT_EQ(enemy->getCurHP(), 96.f);
    EXPECT_EQ(me->comboCount, 3);
    EXPECT_NE(me->comboLabel, nullptr) << "from the second hit on";
    EXPECT_EQ(profile->getRecordData()["RD17"].asInt(), 3);

    // No damage, no number.
    struck(enemy, me, 0.f);
    const std::size_t before = damageLabels().size();
    battle->cacheAttackAction(me, enemy, nullptr, engine::Vec2());
    EXPECT_EQ(damageLabels().size(), before);

    // The first number rises 100 in 0.6 s and is gone after it.
    engine::RefPtr<engine::Label> first = labels[0];
    // 30 frames are 0.5 s, which puts the number 100 * 0.5 / 0.6, about 83.3, above its start.
    // Seven more frames make about 0.62 s, just past its end, and the reference held here lets the
    // test see that it has no parent.
    game.step(30);
    EXPECT_NEAR(first->getPositionY(), startY + 100.f * 0.5f / 0.6f, 0.5f);
    game.step(7);
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(AttackHitTest, TheItemList) {
    // The floor may bring props of its own, so the list is measured against this count.
    const std::size_t props = battle->getGameItems().size();
    Json::Value desc;
    desc["x"] = 500.f;
    desc["y"] = 163.f;
    desc["z"] = 2;
    GameItem* listed = battle->addGameItemWithJsonData(desc);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->getLocalZOrder(), 132);
    EXPECT_FLOAT_EQ(listed->getBaseLine(), 163.f);
    desc["static"] = true;
    desc["z"] = 0;
    // The item is created first and then handed in, so the test has a pointer to a prop that the
    // list will not hold.
    GameItem* scenery = GameItem::createWithJsonData(desc);
    battle->processAndAddItemWithJsonData(desc, scenery);
    EXPECT_EQ(scenery->getLocalZOrder(), 110);
    EXPECT_EQ(battle->getGameItems().size(), props + 1) << "static props are not listed";

    GameItem* bamboo = GameItem::createWithJsonData(Json::Value());
    bamboo->category = "bamboo";
    battle->addGameItem(bamboo);
    // The list stands at props + 2 here, with the listed item and the bamboo. Just one of the two
    // removals takes effect, which leaves props + 1.
    battle->removeGameItem(bamboo);
    battle->removeGameItem(listed);
    EXPECT_EQ(battle->getGameItems().size(), props + 1) << "bamboo stays, the other goes";
}

} // namespace
} // namespace battle_test
