/*
 * Plays touches into scroll, page and list views and checks where the inner container ends up and
 * which events reach the view and a button inside it. The fixture's listeners append event codes
 * to viewEvents and buttonEvents, which are shared by the views and buttons a test makes with its
 * helpers. In buttonEvents 0 is a touch begun, 1 moved, 2 ended and 3 cancelled, so "013" reads as
 * a press that a drag took away. Timed scrolls advance only while the harness steps frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "support/EngineHarness.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::PageView;
using engine::ui::ScrollView;
using Type = engine::ui::Widget::TouchEventType;

// Turns the log into text for a failure message, so a wrong last event is shown with those before
// it.
std::string eventsOf(std::vector<int>& log) {
    std::string s;
    for (int e : log)
        s += std::to_string(e) + " ";
    return s;
}

class ScrollViewTest : public ::testing::Test {
protected:
    support::EngineHarness harness;
    // The initialiser calls harness, so harness has to be declared first.
    engine::Scene* scene = harness.runScene();

    // A 1000 × 400 horizontal view at (100, 100) over a 3000 × 400 container.
    ScrollView* makeView(ScrollView::Direction direction = ScrollView::Direction::HORIZONTAL) {
        auto* view = ScrollView::create();
        view->setDirection(direction);
        view->setContentSize(Size(1000, 400));
        view->setPosition(100, 100);
        // The container is larger than the view along one axis, which leaves 2000 units to scroll
        // horizontally (3000 - 1000) or 1200 vertically (1600 - 400).
        view->setInnerContainerSize(direction == ScrollView::Direction::HORIZONTAL ? Size(3000, 400)
                                                                                   : Size(1000, 1600));
        view->addEventListener(
            [this](engine::Ref*, ScrollView::EventType t) { viewEvents.push_back(static_cast<int>(t)); });
        scene->addChild(view);
        return view;
    }
    // A 200 × 100 button at (200, 200) in the container, its events recorded.
    Button* addButton(engine::Node* parent) {
        Button* b = Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(Size(200, 100));
        // With a zero anchor the position is the lower left corner. In a view at (100, 100) that
        // is not scrolled, the button therefore covers world x 300 to 500 and y 300 to 400, where
        // the tests touch it.
        b->setAnchorPoint(Vec2::ZERO);
        b->setPosition(200, 200);
        b->addTouchEventListener(
            [this](engine::Ref*, Type t) { buttonEvents += std::to_string(static_cast<int>(t)); });
        parent->addChild(b);
        return b;
    }
    // Tells whether the event was reported at any time since viewEvents was last cleared, without
    // regard to order or count.
    bool sawView(ScrollView::EventType t) const {
        for (int e : viewEvents)
            if (e == static_cast<int>(t)) return true;
        return false;
    }

    std::vector<int> viewEvents;
    std::string buttonEvents;
};

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainerAndAreFoundThroughTheView) {
    ScrollView* view = makeView();
    Button* b = addButton(view);
    b->setName("model");
    EXPECT_EQ(b->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("model"), b);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // The same lookup through a Node pointer has to reach the view's own version, or it would
    // search the view's direct children and miss the button.
    engine::Node* asNode = view;
    EXPECT_EQ(asNode->getChildByName("model"), b);
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    // Removing the children empties the container but leaves the container itself attached to the
    // view.
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
}

TEST_F(ScrollViewTest, ADragBeyondTenUnitsCancelsTheChildsTouchAndMovesTheContainer) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "child swallows" : "child lets the touch through");
        ScrollView* view = makeView();
        Button* b = addButton(view);
        b->setSwallowTouches(swallow);
        // Both logs run on from the previous pass, so they are emptied before the exact
        // comparisons below.
        buttonEvents.clear();
        viewEvents.clear();

        // Button at world (300..500, 300..400).
        harness.touchBegin(1, 400, 350);
        harness.touchMove(1, 392, 350); // 8 units: still the button's
        EXPECT_EQ(buttonEvents, "01");
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
        // The distance counts from where the touch began, 400 - 370 = 30, so the container also
        // catches up the 8 units that had left it still.
        harness.touchMove(1, 370, 350); // 30 units: a drag
        EXPECT_EQ(buttonEvents, "013");
        EXPECT_TRUE(view->isDragging());
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-30, 0));
        harness.touchMove(1, 300, 352);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-100, 0)); // horizontal only
        harness.touchEnd(1, 300, 352);
        harness.step(30);
        EXPECT_EQ(buttonEvents, "013") << "the button never sees its release";
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-100, 0)) << "no inertia";
        EXPECT_TRUE(sawView(ScrollView::EventType::SCROLLING_BEGAN));
        ASSERT_FALSE(viewEvents.empty());
        EXPECT_EQ(viewEvents.back(), 11) << eventsOf(viewEvents);
        // One report per move, though the view may hear it twice (its own listener and the child's).
        int moved = 0;
        for (int e : viewEvents)
            moved += e == static_cast<int>(ScrollView::EventType::CONTAINER_MOVED);
        // The 8-unit move reports nothing; the moves to 370 and 300 report once each.
        EXPECT_EQ(moved, 2);
        // The next pass puts its view in the same place, so this one must not be left there to
        // take the touches.
        view->removeFromParent();
        harness.step();
    }
}

TEST_F(ScrollViewTest, TapOnAChildIsTheChildsAndEndsNoScrolling) {
    ScrollView* view = makeView();
    addButton(view);
    int clicks = 0;
    // getChildren() on the view gives the container's children, so the first one is the button
    // just added.
    static_cast<Button*>(view->getChildren().front())->addClickEventListener([&](engine::Ref*) { ++clicks; });
    harness.touchBegin(1, 400, 350);
    // 5 units across and 2 up stay under the drag limit, so the release still counts as a click.
    harness.touchMove(1, 395, 352);
    harness.touchEnd(1, 395, 352);
    EXPECT_EQ(buttonEvents, "012");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(sawView(ScrollView::EventType::SCROLLING_ENDED));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DragsStopAtTheEndsOfTheContainer) {
    // At y = 400 - 1600 = -1200 the container's top edge meets the view's; at y = 0 the bottom
    // edges meet. The position stays between these two.
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
    // A taller container starts showing its top.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -1200));
    harness.touchBegin(1, 500, 300);
    harness.touchMove(1, 500, 200); // dragging down shows more of the top: already there
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -1200));
    // From y 200 to 3000 is far more than the 1200 units there are, so the container stops at 0,
    // which is 100 percent.
    harness.touchMove(1, 500, 3000);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_TRUE(sawView(ScrollView::EventType::SCROLL_TO_BOTTOM));
    harness.touchEnd(1, 500, 3000);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100.f);
}

TEST_F(ScrollViewTest, ScrollToPercentMovesOverTimeWithEasingOnTheFrameLoop) {
    ScrollView* view = makeView();
    view->scrollToPercentHorizontal(50, 1.0f, true); // range 2000: target x = -1000
    EXPECT_TRUE(view->isAutoScrolling());
    harness.stepSeconds(0.5);
    const float x = view->getInnerContainerPosition().x;
    EXPECT_LT(x, -500.f) << "attenuated: more than half way at half time";
    EXPECT_GT(x, -1000.f);
    // 1.1 s in total is past the 1 s duration, so the scroll has arrived and the position can be
    // compared exactly.
    harness.stepSeconds(0.6);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-1000, 0));
    EXPECT_FALSE(view->isAutoScrolling());
    int ended = 0;
    for (int e : viewEvents)
        ended += e == static_cast<int>(ScrollView::EventType::AUTOSCROLL_ENDED);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sawView(ScrollView::EventType::SCROLLING_ENDED))
        << "11 is the player's, not a timed scroll's";

    // Linear scrolls are half way at half time; jumps are immediate.
    view->scrollToPercentHorizontal(0, 1.0f, false);
    harness.stepSeconds(0.5);
    // The way is from -1000 to 0. One frame covers about 16.7 units, so a tolerance of 1 allows
    // for rounding but not for a frame too many or too few.
    EXPECT_NEAR(view->getInnerContainerPosition().x, -500.f, 1.f);
    // The linear scroll is only half done here; the jump ends it as well as setting the position.
    view->jumpToPercentHorizontal(100);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-2000, 0));
    EXPECT_FALSE(view->isAutoScrolling());

    ScrollView* vertical = makeView(ScrollView::Direction::VERTICAL);
    // Vertical percent counts from the top: 0 is y = -1200 and 100 is y = 0.
    vertical->jumpToPercentVertical(100);
    EXPECT_EQ(vertical->getInnerContainerPosition(), Vec2(0, 0));
    vertical->scrollToPercentVertical(0, 0.5f, true);
    harness.stepSeconds(0.6);
    EXPECT_EQ(vertical->getInnerContainerPosition(), Vec2(0, -1200));
}

TEST_F(ScrollViewTest, ATouchDisabledViewLeavesItsChildrenTheirTouches) {
    ScrollView* view = makeView();
    addButton(view);
    view->setTouchEnabled(false);
    harness.touchBegin(1, 400, 350);
    // The same 30 units cancel the button when the view takes touches; here they stay an ordinary
    // move and the release arrives.
    harness.touchMove(1, 370, 350);
    harness.touchEnd(1, 370, 350);
    EXPECT_EQ(buttonEvents, "012");
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_TRUE(viewEvents.empty());
}

TEST_F(ScrollViewTest, PageViewTurnsOnASwipeAndReportsDragBeganAndTurning) {
    auto* pages = PageView::create();
    pages->setContentSize(Size(1000, 400));
    pages->setPosition(100, 100);
    std::vector<PageView::EventType> events;
    pages->addEventListener([&](engine::Ref*, PageView::EventType t) { events.push_back(t); });
    for (int i = 0; i < 3; ++i) {
        auto* page = engine::ui::Layout::create();
        page->setTag(i);
        pages->addPage(page);
    }
    addButton(pages->getItem(0));
    scene->addChild(pages);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getItems().size(), 3u);
    // The layouts were given no size; pages are spaced by the view's width, so page 2 starts at 2
    // × 1000.
    EXPECT_EQ(pages->getItem(2)->getPosition(), Vec2(2000, 0));

    // A short swipe snaps back.
    harness.touchBegin(1, 800, 300);
    // 50 of 1000 units is too little to turn the page. The touch starts at x 800, outside the
    // button, so buttonEvents stays empty for the next swipe.
    harness.touchMove(1, 750, 300);
    harness.touchEnd(1, 750, 300);
    harness.stepSeconds(0.3);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(0, 0));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], PageView::EventType::DRAG_BEGAN);

    // A swipe over the page's button that passes the turn fraction turns one page; the button is cancelled.
    events.clear();
    harness.touchBegin(1, 400, 350);
    // This first move is already 20 units, so the button goes from begun straight to cancelled,
    // with no 1 in between.
    harness.touchMove(1, 380, 350);
    harness.touchMove(1, 100, 350);
    harness.touchEnd(1, 100, 350);
    EXPECT_EQ(buttonEvents, "03");
    harness.stepSeconds(0.3);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-1000, 0));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], PageView::EventType::DRAG_BEGAN);
    EXPECT_EQ(events[1], PageView::EventType::TURNING);

    // Turning at once reports nothing; a timed turn reports on arrival.
    events.clear();
    pages->setCurrentPageIndex(2);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-2000, 0));
    EXPECT_TRUE(events.empty());
    // Going from page 2 to page 0 passes page 1, yet one TURNING is reported for the whole way.
    pages->scrollToPage(0, 0.3f);
    harness.stepSeconds(0.4);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], PageView::EventType::TURNING);

    // Pages (and their children) are found by name through the view; clones keep them.
    pages->getItem(1)->setName("PageModel");
    EXPECT_EQ(pages->getChildByName("PageModel"), pages->getItem(1));
    auto* copy = static_cast<PageView*>(pages->clone());
    EXPECT_EQ(copy->getPageCount(), 3u);
    EXPECT_NE(copy->getChildByName("PageModel"), nullptr);
    // The pages behind move up: the former page 1 is now item 0 and is laid out again at x = 0.
    pages->removePageAtIndex(0);
    EXPECT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getItem(0)->getPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ListViewStacksItemsFromTheTop) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(Size(300, 500));
    list->setItemsMargin(10);
    for (int i = 0; i < 3; ++i) {
        auto* item = engine::ui::Layout::create();
        item->setContentSize(Size(300, 200));
        list->pushBackCustomItem(item);
    }
    // Three items of 200 and two margins of 10 make 620, more than the list's own 500. Item 0
    // starts at 620 - 200 = 420, and the following ones lie 210 lower each, at 210 and 0.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 620));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 420));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(0, 0));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
}

} // namespace
