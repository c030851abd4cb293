// Texts the hub fills in (the gold counter) and the shop's video line, in the English and the Chinese
// edition, drawn by the software renderer with the build's pictures: each lies within the frame and the
// plate it is drawn on, and reads against what lies under it.
#include <string>

#include "HubFixture.h"
#include "bridge/JavaStandIn.h"
#include "core/Local.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MallLayer.h"
#include "support/ShownText.h"

namespace hub_test {
namespace {

class HubTextsRead : public HubFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.isCN = !GetParam();
        bridge::JavaStandIn::instance().setAnswers(answers);
        GM::Local::resetForTests();
        // Gold past what the counter spells out: it shows its widest text.
        profile->gold = 123456;
        hub = openHub();
        ASSERT_NE(hub, nullptr);
        game.step(60);
    }
    void TearDown() override {
        HubFixture::TearDown();
        GM::Local::resetForTests();
    }
    std::string faults(engine::Node* text, const std::string& what) {
        return support::whereTextFails(renderer, engine::Director::getInstance()->getRunningScene(), text,
                                       what);
    }

    engine::Renderer renderer{engine::Size(support::kFrameWidth, support::kFrameHeight), 0.5f};
    MainScene* hub = nullptr;
};

TEST_P(HubTextsRead, TheGoldCounterAndTheShopsVideoLineFitAndRead) {
    ASSERT_EQ(hub->getGoldLabel()->getString(), MainScene::kGoldOverflowText);
    EXPECT_EQ(faults(hub->getGoldLabel(), "the hub's gold counter"), "");

    tapNode(rootChild(hub, "btn_shop"));
    game.step(60); // the shop's entrance
    auto* shop = dynamic_cast<MallLayer*>(hub->getTempLayer());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->getADVideoNode(), nullptr);
    // The video section is the shop's last: the player scrolls down to it.
    ASSERT_NE(shop->getScrollView(), nullptr);
    shop->getScrollView()->jumpToBottom();
    game.step();
    EXPECT_EQ(faults(shop->getADVideoNode()->getChildByName("text"), "the shop's video line"), "");
}

INSTANTIATE_TEST_SUITE_P(Editions, HubTextsRead, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "English" : "Chinese");
                         });

} // namespace
} // namespace hub_test
