// The pre-battle selection's book names, filled in by the selection from the books the game ships, in the
// English and the Chinese edition, drawn by the software renderer with the build's pictures: each fits the
// frame, reads against its item (the chosen one on its plate too) and keeps clear of its neighbours' names.
#include "SelectKungfuFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "bridge/JavaStandIn.h"
#include "core/Local.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "support/ShownText.h"

namespace screens_test {
namespace {

class SelectionTextsRead : public SelectKungfuTest, public ::testing::WithParamInterface<bool> {
protected:
    SelectionTextsRead() { shippedContent = true; }
    void SetUp() override {
        bridge::JavaAnswers answers = java().answers();
        answers.isCN = !GetParam();
        java().setAnswers(answers);
        GM::Local::resetForTests();
        SelectKungfuTest::SetUp();
    }
    void TearDown() override {
        SelectKungfuTest::TearDown();
        GM::Local::resetForTests();
    }

    engine::Renderer renderer{engine::Size(support::kFrameWidth, support::kFrameHeight), 0.5f};
};

TEST_P(SelectionTextsRead, TheBookNamesReadAndKeepClearOfEachOther) {
    // The longest English names of the shipped fist and weapon books, one of them in use.
    own(bookId("ds", 1), false, true);
    own(bookId("yc", 1));
    own(bookId("qs", 1));
    SelectKungfu* layer = open();
    ASSERT_NE(layer, nullptr);
    game.step(60);
    std::vector<engine::Node*> names;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (!node->isVisible()) return;
        if (node->getName() == "txt_name" && dynamic_cast<engine::ui::Text*>(node)) names.push_back(node);
        for (engine::Node* child : node->getChildren())
            walk(child);
    };
    walk(layer);
    ASSERT_GE(names.size(), 3u);
    engine::Node* running = engine::Director::getInstance()->getRunningScene();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string what =
            "the book name \"" + dynamic_cast<engine::ui::Text*>(names[i])->getString() + "\"";
        EXPECT_EQ(support::whereTextFails(renderer, running, names[i], what), "");
        const support::ScreenBox box = support::onScreen(names[i]);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const support::ScreenBox other = support::onScreen(names[j]);
            const bool apart = box.x1 <= other.x0 + 0.5f || other.x1 <= box.x0 + 0.5f ||
                               box.y1 <= other.y0 + 0.5f || other.y1 <= box.y0 + 0.5f;
            EXPECT_TRUE(apart) << what << " runs into the next name at " << other.describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, SelectionTextsRead, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& edition) {
                             return std::string(edition.param ? "English" : "Chinese");
                         });

} // namespace
} // namespace screens_test
