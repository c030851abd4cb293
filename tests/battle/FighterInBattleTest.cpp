// Fighters of a real book in a real battle: a blow is tested by the attacker's own step, queued by the battle
// and resolved a frame later, so what a skill's timeline leaves behind on the struck fighter shows in what
// the blow does.
#include <functional>
#include <memory>

#include "BattleFixture.h"
#include "core/EventInfo.h"
#include "core/GameGlobals.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonData.h"

namespace battle_test {
namespace {

class FighterInBattleTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        savedMode = GM::AtkMode;
        GM::AtkMode = 2; // the player's fighter does nothing by itself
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
        GM::AtkMode = savedMode;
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
    int savedMode = 0;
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

} // namespace
} // namespace battle_test
