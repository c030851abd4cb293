// Texts the battle fills in as it runs (the gold counter, the level digits, the clock, the floor label and the
// damage numbers), in the English and the Chinese edition, drawn by the software renderer with the build's
// pictures: each lies within the frame and within the plate it is drawn on, and reads against what lies
// under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/GameScene.h"
#include "bridge/JavaStandIn.h"
#include "core/Local.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/MatchstickPlayer.h"
#include "support/ShownText.h"

namespace battle_test {
namespace {

class HudTextsRead : public BattleFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.isCN = !GetParam();
        bridge::JavaStandIn::instance().setAnswers(answers);
        GM::Local::resetForTests();
        // Gold past what the counter spells out: it shows its widest text, "99999+".
        profile->gold = 123456;
        battle = dynamic_cast<GameScene*>(enterBareTower());
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, 1000.f, true);
        enemy = addFighter(battle, 2, 1150.f);
        game.step(2);
    }
    void TearDown() override {
        BattleFixture::TearDown();
        GM::Local::resetForTests();
    }

    std::string faults(engine::Node* text, const std::string& what) {
        return support::whereTextFails(renderer, engine::Director::getInstance()->getRunningScene(), text,
                                       what);
    }
    std::vector<engine::Label*> damageNumbers() const {
        std::vector<engine::Label*> found;
        for (engine::Node* child : battle->getbaseLayer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && child->getLocalZOrder() == 123)
                found.push_back(label);
        return found;
    }

    engine::Renderer renderer{engine::Size(support::kFrameWidth, support::kFrameHeight), 0.5f};
    GameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    MatchstickPlayer* enemy = nullptr;
};

TEST_P(HudTextsRead, TheHudsCountersAndTheFloorLabelFitTheirPlatesAndRead) {
    ASSERT_EQ(battle->getGoldLabel()->getString(), "99999+");
    // The level digits at their widest.
    battle->getLevelLabel()->setString("99");
    EXPECT_EQ(faults(battle->getGoldLabel(), "the gold counter"), "");
    EXPECT_EQ(faults(battle->getLevelLabel(), "the level digits"), "");
    EXPECT_EQ(faults(battle->getFloorLabel(), "the floor label"), "");
    if (battle->getTimeLabel()->isVisible()) {
        EXPECT_EQ(faults(battle->getTimeLabel(), "the clock"), "");
    }
}

TEST_P(HudTextsRead, ADamageNumberReadsOverTheFloorAndStaysInTheFrameAsItRisesUnderTheZoom) {
    // The camera closer than its base zoom, the victim high on the floor: the number still rises within the
    // frame.
    battle->getContentNode()->setScale(battle->getContentScale() * 1.5f);
    enemy->setPositionY(enemy->getPositionY() + 400.f);
    enemy->lastHitInfo = HitInfoStruct();
    enemy->lastHitInfo.hitPart = MatchstickPlayer::HitPartBody;
    enemy->lastHitInfo.damage = 99.9f;
    enemy->lastHitInfo.attacker = me;
    battle->cacheAttackAction(me, enemy, nullptr, engine::Vec2());
    std::vector<engine::Label*> numbers = damageNumbers();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(faults(numbers[0], "a damage number as it shows"), "");
    engine::RefPtr<engine::Label> held(numbers[0]);
    game.step(33); // its rise takes 0.6 s; it is removed at the end
    const support::ScreenBox risen = support::onScreen(held.get());
    EXPECT_LE(risen.y1, support::kFrameHeight + 0.5f) << "the risen number is cut by the top of the frame";
}

INSTANTIATE_TEST_SUITE_P(Editions, HudTextsRead, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& edition) {
                             return std::string(edition.param ? "English" : "Chinese");
                         });

} // namespace
} // namespace battle_test
