// Fighters of a real book in a real battle: a blow is tested by the attacker's own step, queued by the battle
// and resolved a frame later, so what a skill's timeline leaves behind on the struck fighter shows in what
// the blow does.
#include <functional>
#include <memory>

#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "core/EventInfo.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"
#include "fighter/BoneInfo.h"
#include "fighter/GroundInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonData.h"

namespace battle_test {
namespace {

class FighterInBattleTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeManual; // the player's fighter does nothing by itself
        man->m_bAIPaused = true;
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        me = addBookFighter(1, 1000.f, true);
        enemy = addBookFighter(2, 1100.f, false);
        me->curTarget = enemy;
        enemy->curTarget = me;
        game.step();
    }
    void TearDown() override {
        man->m_bAIPaused = false;
        BattleFixture::TearDown();
    }

    MatchstickPlayer* addBookFighter(int team, float x, bool isMain) {
        MatchstickPlayer* role = MatchstickPlayer::createRoleWithConfig(
            battle, false, "whole_book_0001_1", isMain ? "role_main_0001" : "role_soldier_0002", 1, team,
            false, isMain);
        EXPECT_NE(role, nullptr);
        role->setPosition(engine::Vec2(x, 273.f));
        role->setMaxHP(100.f);
        role->setCurHP(100.f);
        role->getRoleInfo()->stamina = role->getRoleInfo()->maxStamina = 1000.f;
        battle->addRoleToBattle(role, isMain);
        return role;
    }
    // The fighter's own record of the skill plays this timeline from its next start.
    static void setTimeline(MatchstickPlayer* role, const std::string& skillId,
                            std::vector<EventInfo> events) {
        SkillInfo* own = role->getOneSkillInfoWithSkillId(skillId);
        ASSERT_NE(own, nullptr) << skillId;
        own->eventArrayInfo.clear();
        for (EventInfo& e : events)
            own->eventArrayInfo.push_back(std::make_shared<EventInfo>(std::move(e)));
    }
    static EventInfo entry(const char* name, std::vector<std::string> parts = {}) {
        EventInfo e;
        e.name = name;
        e.defParts = std::move(parts);
        return e;
    }
    // The next entry of the running skill's timeline, as its track's event listener hands it over.
    static void fire(MatchstickPlayer* role, int times = 1) {
        for (int i = 0; i < times; ++i)
            role->respondCallback(skeleton::Event{}, role->curSkillInfo->name);
    }
    static void run(MatchstickPlayer* role, const std::string& skillId, MatchstickPlayer* target) {
        role->prepareToUseSkill(skillId, target, false);
        role->executeAction(false);
    }
    // The player's fighter opens an attack whose reach covers the whole floor and the battle runs on.
    void strike(int frames = 4) {
        EventInfo start = entry("atkStart");
        start.atkSkels = {"righthand"};
        start.damage = 10.f;
        start.checkRadius = 5000.f;
        setTimeline(me, attackId(), {start});
        me->prepareToUseSkill(attackId(), enemy, false);
        me->attackAction(false);
        fire(me);
        game.step(frames);
    }
    std::string attackId() const { return me->attackSkillIds.front(); }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    MatchstickPlayer* enemy = nullptr;
};

TEST_F(FighterInBattleTest, AGuardOrDodgeRaisedByASkillEndsWithItsSkillTheReadyPoseAHurtOrAGuardsEnd) {
    ASSERT_GE(enemy->attackSkillIds.size(), 2u);
    const std::string raising = enemy->attackSkillIds[0], next = enemy->attackSkillIds[1];
    struct Case {
        const char* what;
        std::function<void()> ends;
    } cases[] = {
        {"another skill starts", [&] { run(enemy, next, me); }},
        {"the ready pose", [&] { enemy->showReadySkillAnim(); }},
        {"a hurt",
         [&] {
             enemy->lastHitInfo = HitInfoStruct();
             enemy->lastHitInfo.hitPart = MatchstickPlayer::HitPartBody;
             enemy->playNormalhurt(nullptr, nullptr, false);
         }},
        {"the guard's end",
         [&] {
             enemy->setDefending(true);
             enemy->playDefenseEnd(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->setCurHP(100.f);
        // Flags alone: parts would leave their bones guarding until a part's own end.
        setTimeline(enemy, raising, {entry("dodgeStart"), entry("defStart")});
        run(enemy, raising, me);
        fire(enemy, 2);
        ASSERT_TRUE(enemy->dodgingByEvent && enemy->defendingByEvent);
        c.ends();
        EXPECT_FALSE(enemy->dodgingByEvent);
        EXPECT_FALSE(enemy->defendingByEvent);

        strike();
        EXPECT_NE(enemy->lastHitInfo.hitPart, 0) << "the blow is not dodged";
        EXPECT_FALSE(enemy->lastHitInfo.isGuarded);
        EXPECT_LT(enemy->getCurHP(), 95.f) << "the battle resolved the whole blow";
        me->showReadySkillAnim();
        game.step(2);
    }
}

TEST_F(FighterInBattleTest, AKnockedUpBodyLeavesTheGroundSlamsItsNeighbourAndSmashesProps) {
    // The enemy stands between the attacker and a fellow of the attacker's, next to a jar.
    MatchstickPlayer* fellow = addBookFighter(1, 1250.f, false);
    Json::Value d(Json::objectValue);
    d["category"] = "jdjar";
    d["x"] = enemy->getPositionX() + 100.f;
    d["y"] = 273.f;
    GameItem* jar = battle->addGameItemWithJsonData(d);
    ASSERT_NE(jar, nullptr);
    engine::RefPtr<GameItem> keepJar(jar);
    game.step();
    EXPECT_TRUE(enemy->onGround);
    fellow->setTimeScale(0.f); // it stands still: its own moves would reach the jar

    // Every roll low: the slam's 30 % chance comes up.
    engine::Random::script(std::vector<uint32_t>(400, 0u));
    EventInfo start = entry("atkStart");
    start.atkSkels = {"righthand"};
    start.damage = 1.f;
    start.checkRadius = 5000.f;
    start.getHitEffect = "skill_0106"; // a blow that throws the body up
    start.bonusEffect = "knockUp";
    start.bonusEffectValue = 500.f;
    setTimeline(me, attackId(), {start});
    me->prepareToUseSkill(attackId(), enemy, false);
    me->attackAction(false);
    fire(me);

    bool leftTheGround = false;
    game.stepUntil(
        [&] {
            leftTheGround = leftTheGround || !enemy->onGround;
            return fellow->lastHitInfo.hitPart != 0 && fellow->getCurHP() < 100.f;
        },
        120);
    engine::Random::script({});
    EXPECT_TRUE(leftTheGround);
    EXPECT_EQ(fellow->lastHitInfo.bonusEffect, "knockUp") << "slammed by the flying body";
    EXPECT_LT(fellow->getCurHP(), 100.f) << "the battle resolved the slam";
    EXPECT_EQ(fellow->getActState(), MatchstickPlayer::MotionHurt);
    bool jarListed = false;
    for (GameItem* item : battle->getGameItems())
        jarListed = jarListed || item == jar;
    EXPECT_FALSE(jarListed) << "the flying body broke the jar";

    // Back on its feet the enemy is on the ground again.
    EXPECT_TRUE(game.stepUntil([&] { return enemy->onGround && !enemy->getHurting(); }, 600));
}

TEST_F(FighterInBattleTest, AnAimedAttackMissesAFighterInTheAir) {
    EventInfo start = entry("atkStart");
    start.atkSkels = {"righthand"};
    start.targetParts = {"body"};
    start.damage = 1.f;
    start.checkRadius = 5000.f;
    setTimeline(me, attackId(), {start});
    struct Case {
        const char* what;
        bool inTheAir;
    } cases[] = {{"standing", false}, {"in the air", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->showReadySkillAnim();
        game.step(5);
        if (c.inTheAir) {
            enemy->setAnimation(0, "skill_0106", false, 0.f, nullptr);
            ASSERT_TRUE(game.stepUntil([&] { return !enemy->onGround; }, 60));
        }
        enemy->lastHitInfo = HitInfoStruct();
        me->prepareToUseSkill(attackId(), enemy, false);
        me->attackAction(false);
        fire(me);
        game.step(2);
        EXPECT_EQ(enemy->lastHitInfo.hitPart != 0, !c.inTheAir);
        me->showReadySkillAnim();
    }
}

} // namespace
} // namespace battle_test
