// The item slot bar: its slot count and width, the seven-slot limit, and a tap reported by slot name.
#include <gtest/gtest.h>

#include "battle/GameitemMenuBar.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "support/GameHarness.h"

namespace {

// Creates bars of several sizes, adds slots past the limit and passes a slot to the click handler,
// with this recorder collecting the names that the bar reports.
struct Recorder : GameitemMenuBarDelegate {
    std::vector<std::string> names;
    void itemSlotClicked(std::string name) override { names.push_back(name); }
};

TEST(GameitemMenuBarTest, SlotsWidenTheBarUpToSevenAndTapsReportTheirName) {
    support::GameHarness game;
    game.runScene();
    const struct {
        int asked, slots;
        // Three slots take 538 and each further one 172, so five take 538 + 2 * 172 = 882. A
        // request for one slot is raised to three.
        float width;
    } cases[] = {{1, 3, 538.f}, {5, 5, 882.f}};
    for (const auto& c : cases) {
        GameitemMenuBar* bar = GameitemMenuBar::create(c.asked);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getSlotCount(), c.slots);
        EXPECT_FLOAT_EQ(bar->getContentSize().width, c.width);
    }

    GameitemMenuBar* bar = GameitemMenuBar::create(3);
    bar->addItemSlot();
    EXPECT_EQ(bar->getSlotCount(), 4);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 710.f);
    // Four slots plus five would be nine; the calls beyond the seventh slot change nothing.
    for (int i = 0; i < 5; ++i)
        bar->addItemSlot();
    EXPECT_EQ(bar->getSlotCount(), 7);
    // Valid indices are 0 to 6; either side of them gives null.
    EXPECT_EQ(bar->getSlotItem(-1), nullptr);
    EXPECT_EQ(bar->getSlotItem(7), nullptr);
    ASSERT_NE(bar->getSlotItem(6), nullptr);
    EXPECT_EQ(bar->getSlotItem(6)->getName(), "item_6");

    Recorder recorder;
    // Without a delegate the click is dropped, not stored: only the second one is recorded.
    bar->itemClicked(bar->getSlotItem(2));
    bar->setDelegate(&recorder);
    bar->itemClicked(bar->getSlotItem(2));
    EXPECT_EQ(recorder.names, std::vector<std::string>{"item_2"});
}

} // namespace
