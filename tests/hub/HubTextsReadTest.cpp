// Texts the hub fills in (the gold counter, the kungfu collection's book names) and the shop's video line, in
// the English and the Chinese edition, drawn by the software renderer with the build's pictures: each lies within the frame and the
// plate it is drawn on, and reads against what lies under it.
#include <functional>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "bridge/JavaStandIn.h"
#include "core/Local.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MallLayer.h"
#include "screens/KungfuLayer.h"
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

// The names the collection fills in: each fits the frame and reads on the cream page, and none runs into a
// count of its own cell or the next one.
TEST_P(HubTextsRead, TheKungfuCollectionsBookNamesReadAndKeepClearOfTheCounts) {
    tapNode(rootChild(hub, "btn_kungfu"));
    game.step(60); // the collection's entrance
    auto* collection = dynamic_cast<KungfuLayer*>(hub->getTempLayer());
    ASSERT_NE(collection, nullptr);
    std::vector<engine::Node*> names, counts;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (!node->isVisible()) return;
        if (node->getName() == "txt_name" && dynamic_cast<engine::ui::Text*>(node)) names.push_back(node);
        if (node->getName() == "txt_numb" && dynamic_cast<engine::ui::TextBMFont*>(node))
            counts.push_back(node);
        for (engine::Node* child : node->getChildren())
            walk(child);
    };
    walk(collection);
    ASSERT_GE(names.size(), 10u);
    for (engine::Node* name : names) {
        const std::string what =
            "the book name \"" + dynamic_cast<engine::ui::Text*>(name)->getString() + "\"";
        const support::ScreenBox box = support::onScreen(name);
        // Names scrolled out past the frame are not on show.
        if (box.x1 > support::kFrameWidth || box.x0 < 0.f) continue;
        EXPECT_EQ(faults(name, what), "");
        for (engine::Node* count : counts) {
            const support::ScreenBox other = support::onScreen(count);
            const bool apart = box.x1 <= other.x0 + 0.5f || other.x1 <= box.x0 + 0.5f ||
                               box.y1 <= other.y0 + 0.5f || other.y1 <= box.y0 + 0.5f;
            EXPECT_TRUE(apart) << what << " runs into a count at " << other.describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, HubTextsRead, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& edition) {
                             return std::string(edition.param ? "English" : "Chinese");
                         });

} // namespace
} // namespace hub_test
