/*
 * Drives buttons and other widgets with simulated touches and checks what they report, whom they
 * block and how they are cloned and measured. EventLog turns a widget's reports into a string: "0"
 * press, "1" move, "2" release inside, "3" release outside, "c" click, so a plain tap reads "02c".
 * addButton places a button of known size, and the coordinates in the tests are chosen against
 * that rectangle. Events go from the harness through the dispatcher to the front-most widget
 * first, which passes them on or swallows them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;
using Type = Widget::TouchEventType;

// Every touch event a widget reports, as its number, and its clicks as 'c'.
struct EventLog {
    // Both callbacks capture this object, so it must outlive the touches sent to the widget it
    // listens to.
    std::string events;
    void listen(Widget* w) {
        w->addTouchEventListener(
            [this](engine::Ref*, Type t) { events += std::to_string(static_cast<int>(t)); });
        w->addClickEventListener([this](engine::Ref*) { events += 'c'; });
    }
};

// A 200 × 100 button with its lower-left corner at (x, y) in the scene.
Button* addButton(engine::Node* parent, float x, float y, int z = 0) {
    // Adapting to the picture is switched off before the size is set, so that the 200 × 100
    // stands. With the anchor at zero, the position is the lower-left corner.
    Button* b = Button::create("ui/btn_n.png", "ui/btn_p.png", "ui/btn_d.png");
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(engine::Size(200, 100));
    b->setAnchorPoint(Vec2::ZERO);
    b->setPosition(x, y);
    parent->addChild(b, z);
    return b;
}

class WidgetTest : public ::testing::Test {
protected:
    // Has to be declared before the scene pointer, whose initializer calls it: members are
    // initialized in the order of declaration.
    support::EngineHarness harness;
    engine::Scene* scene = harness.runScene();
};

TEST_F(WidgetTest, ButtonReportsPressMoveAndReleaseInsideOrOutside) {
    struct Case {
        const char* name;
        Vec2 move;
        Vec2 end;
        const char* expected;
    };
    // The button covers x 100 to 300 and y 100 to 200, so x = 400 is outside. The place of release
    // decides the outcome: leaving and coming back still counts as a click, "012c", while ending
    // outside gives "013" without one.
    const Case cases[] = {
        {"tap", {150, 150}, {150, 150}, "02c"},
        {"moved inside", {160, 150}, {170, 150}, "012c"},
        {"released outside", {400, 150}, {400, 150}, "013"},
        {"out and back in", {400, 150}, {150, 120}, "012c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = addButton(scene, 100, 100);
        EventLog log;
        log.listen(b);
        harness.touchBegin(1, 150, 150);
        // Checked while the finger is down: the pressed state and its picture must appear before
        // the release.
        EXPECT_TRUE(b->isHighlighted());
        EXPECT_EQ(b->getDisplayedFile(), "ui/btn_p.png");
        // In the tap case the position doesn't change, so no move is sent and no "1" may appear.
        if (!(c.move == Vec2(150, 150))) harness.touchMove(1, c.move.x, c.move.y);
        harness.touchEnd(1, c.end.x, c.end.y);
        harness.step();
        EXPECT_EQ(log.events, c.expected);
        EXPECT_FALSE(b->isHighlighted());
        // Each round puts its button in the same place, so the old one has to go or it would
        // compete for the next touch.
        b->removeFromParent();
    }
}

TEST_F(WidgetTest, SwallowingWidgetHidesTheTouchFromTheOneBelowAndNonSwallowingSharesIt) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing" : "not swallowing");
        Button* below = addButton(scene, 100, 100, 0);
        // Covers x 150 to 350 and y 120 to 220. The tap at (200, 150) lies in both buttons, the
        // later one at (120, 110) in the lower button alone.
        Button* above = addButton(scene, 150, 120, 1);
        above->setSwallowTouches(swallow);
        EventLog lowLog, highLog;
        lowLog.listen(below);
        highLog.listen(above);
        harness.tap(200, 150);
        EXPECT_EQ(highLog.events, "02c");
        // Without swallowing, the lower button gets the whole sequence including its own click,
        // not just the press.
        EXPECT_EQ(lowLog.events, swallow ? "" : "02c");
        // Outside the upper one only the lower one hears.
        highLog.events.clear();
        lowLog.events.clear();
        harness.tap(120, 110);
        EXPECT_EQ(highLog.events, "");
        EXPECT_EQ(lowLog.events, "02c");
        below->removeFromParent();
        above->removeFromParent();
    }
}

TEST_F(WidgetTest, InvisibleDisabledOrUntouchableWidgetsGetNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing. The
        // holder is passed along for the case that hides the parent and leaves the button itself
        // visible.
        void (*apply)(Button*, engine::Node* holder);
    };
    const Case cases[] = {
        {"invisible", [](Button* b, engine::Node*) { b->setVisible(false); }},
        {"invisible parent", [](Button*, engine::Node* holder) { holder->setVisible(false); }},
        {"disabled", [](Button* b, engine::Node*) { b->setEnabled(false); }},
        {"touch disabled", [](Button* b, engine::Node*) { b->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new holder for each case, so a hidden parent has no effect on the next one.
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        Button* b = addButton(holder, 100, 100);
        EventLog log;
        log.listen(b);
        c.apply(b, holder);
        harness.tap(150, 150);
        EXPECT_EQ(log.events, "");
        holder->removeFromParent();
    }
    // A disabled button shows its disabled picture, and takes touches again once enabled.
    Button* b = addButton(scene, 100, 100);
    EventLog log;
    log.listen(b);
    b->setEnabled(false);
    EXPECT_EQ(b->getDisplayedFile(), "ui/btn_d.png");
    b->setEnabled(true);
    EXPECT_EQ(b->getDisplayedFile(), "ui/btn_n.png");
    harness.tap(150, 150);
    EXPECT_EQ(log.events, "02c");
}

TEST_F(WidgetTest, IntervalGuardIgnoresASecondTapWithinTheIntervalAfterAnAcceptedOne) {
    Button* b = addButton(scene, 100, 100);
    EXPECT_FALSE(b->isTouchIntervalEnabled());
    b->setTouchIntervalEnabled(true);
    // The times below are chosen around this 1.2 s: taps at about 0, 1.0, 1.3 and 2.55 s, of which
    // the second alone is ignored.
    b->setTouchInterval(1.2f);
    EventLog log;
    log.listen(b);
    // What lies below must not hear an ignored tap either.
    int belowHeard = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it; the comma expression returns true.
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++belowHeard, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below,
                                                                                                  scene);

    harness.tap(150, 150);
    EXPECT_EQ(log.events, "02c");
    harness.stepSeconds(1.0);
    harness.tap(150, 150); // 1.0 s after the accepted one
    EXPECT_EQ(log.events, "02c");
    // Zero after an accepted and an ignored tap: the guarded button swallows the touch even when
    // it doesn't act on it.
    EXPECT_EQ(belowHeard, 0);
    // Just 0.3 s after the ignored tap but 1.3 s after the accepted one. If the ignored tap had
    // restarted the interval, this one would be refused.
    harness.stepSeconds(0.3);
    harness.tap(150, 150); // 1.3 s after the accepted one
    EXPECT_EQ(log.events, "02c02c");
    // The ignored tap did not restart the interval: measured from the accepted tap only.
    harness.stepSeconds(1.25);
    harness.tap(150, 150);
    EXPECT_EQ(log.events, "02c02c02c");
}

// A layer with a swallowing listener acts as a modal screen. The three taps hit the same point,
// which is covered first by the layer's button, then by the layer alone, and at last by neither.
TEST_F(WidgetTest, ModalLayerBlocksNodesBelowWhileItsOwnWidgetsHearFirst) {
    Button* underneath = addButton(scene, 100, 100);
    EventLog underLog;
    underLog.listen(underneath);

    auto* modal = engine::Layer::create();
    scene->addChild(modal, 10);
    int modalHeard = 0;
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++modalHeard, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker,
                                                                                                  modal);
    // Placed exactly over the button underneath, so which of them hears depends on order and not
    // on position.
    Button* ok = addButton(modal, 100, 100);
    EventLog okLog;
    okLog.listen(ok);

    harness.tap(150, 150);
    EXPECT_EQ(okLog.events, "02c");
    EXPECT_EQ(modalHeard, 0); // the modal's own button swallowed it first
    EXPECT_EQ(underLog.events, "");
    // With its button hidden, the layer's own listener is next in line and stops the touch before
    // it reaches the scene below.
    ok->setVisible(false);
    harness.tap(150, 150);
    EXPECT_EQ(modalHeard, 1);
    EXPECT_EQ(underLog.events, "");
    modal->removeFromParent();
    // Gives the engine a frame to finish the removal before the next tap.
    harness.step();
    harness.tap(150, 150);
    EXPECT_EQ(underLog.events, "02c");
}

TEST_F(WidgetTest, ClickHandlerMayRemoveItsOwnWidgetAndListenersReplaceEachOther) {
    Button* b = addButton(scene, 100, 100);
    std::string log;
    b->addClickEventListener([&](engine::Ref*) { log += "first"; });
    // Takes the place of the first handler instead of joining it, so "first" must not appear in
    // the log.
    b->addClickEventListener([&](engine::Ref* sender) {
        log += "second";
        // Removes the widget while its own click is being delivered; the widget has to last until
        // the handler has returned.
        static_cast<engine::Node*>(sender)->removeFromParent();
    });
    harness.tap(150, 150);
    EXPECT_EQ(log, "second");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The same spot again: a removed button must not react, so the log stays as it was.
    harness.tap(150, 150);
    EXPECT_EQ(log, "second");
}

TEST_F(WidgetTest, ClippingLayoutLimitsWhereItsChildrenCanBeTouched) {
    auto* panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(150, 150));
    panel->setPosition(100, 100);
    // Clipping has to affect touches as well as drawing: a child can't be hit where the panel cuts
    // it off.
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    Button* b = addButton(panel, 0, 0); // 200 wide: its right part is clipped away
    EventLog log;
    log.listen(b);
    harness.tap(280, 150); // inside the button, outside the panel
    EXPECT_EQ(log.events, "");
    harness.tap(150, 150);
    EXPECT_EQ(log.events, "02c");
}

// Builds a small tree that mixes widgets with plain nodes, clones it and compares the copy piece
// by piece. Values that differ from the usual defaults are set on purpose, since a property the
// clone forgot would otherwise go unnoticed.
TEST_F(WidgetTest, CloneCopiesTheSubtreeWithNamesTagsTextsAndKindsButNotListeners) {
    auto* card = engine::ui::Layout::create();
    card->setName("single");
    card->setTag(7);
    card->setContentSize(engine::Size(300, 400));
    card->setPosition(50, 60);
    card->setClippingEnabled(true);
    card->setTouchEnabled(true);
    card->setTouchIntervalEnabled(true);
    card->setTouchInterval(2.f);
    Button* buy = addButton(card, 10, 20);
    buy->setName("buyBtn");
    buy->setTag(3);
    buy->setTitleText("Buy");
    buy->setTitleFontSize(30);
    buy->setEnabled(false);
    auto* txt = engine::ui::Text::create("功夫", "Arial", 40);
    txt->setName("label");
    txt->setTextColor(engine::Color4B(255, 0, 0, 255));
    buy->addChild(txt);
    auto* image = engine::ui::ImageView::create("ui/bg.png");
    image->setName("bg");
    image->setVisible(false);
    image->setOpacity(128);
    // Added after the button but with z order -1, so it is drawn first. The copy is later checked
    // for that order.
    card->addChild(image, -1);
    auto* bar = engine::ui::LoadingBar::create("ui/bar.png", 40.f);
    bar->setName("bar");
    card->addChild(bar);
    engine::Node* plain = engine::Node::create();
    plain->setName("lightLine");
    plain->setRotation(30);
    // A sprite inside a plain node, neither of them a widget: cloning has to carry such children
    // along and keep the sprite's kind.
    plain->addChild(engine::Sprite::create());
    plain->getChildren().front()->setName("line_0");
    card->addChild(plain);
    int clicks = 0;
    card->addClickEventListener([&](engine::Ref*) { ++clicks; });

    Widget* copy = card->clone();
    ASSERT_NE(copy, nullptr);
    // The static type is just Widget, so the cast proves that the copy is really a Layout.
    auto* c = dynamic_cast<engine::ui::Layout*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getName(), "single");
    EXPECT_EQ(c->getTag(), 7);
    EXPECT_EQ(c->getContentSize(), engine::Size(300, 400));
    EXPECT_EQ(c->getPosition(), Vec2(50, 60));
    EXPECT_TRUE(c->isClippingEnabled());
    EXPECT_TRUE(c->isTouchEnabled());
    EXPECT_TRUE(c->isTouchIntervalEnabled());
    EXPECT_FLOAT_EQ(c->getTouchInterval(), 2.f);
    // Button, image, bar and plain node. The label and the sprite belong to deeper levels and are
    // not counted here.
    ASSERT_EQ(c->getChildrenCount(), 4u);
    EXPECT_EQ(c->getChildren().front()->getName(), "bg"); // drawing order kept

    auto* b2 = c->getChildByName<Button*>("buyBtn");
    ASSERT_NE(b2, nullptr);
    // The name must lead to a new button; finding the original would mean that the subtree is
    // shared.
    EXPECT_NE(b2, buy);
    EXPECT_EQ(b2->getTag(), 3);
    EXPECT_EQ(b2->getTitleText(), "Buy");
    EXPECT_FLOAT_EQ(b2->getTitleFontSize(), 30.f);
    EXPECT_FALSE(b2->isEnabled());
    EXPECT_EQ(b2->getDisabledFile(), "ui/btn_d.png");
    EXPECT_EQ(b2->getContentSize(), engine::Size(200, 100));
    auto* t2 = b2->getChildByName<engine::ui::Text*>("label");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->getString(), "功夫");
    EXPECT_EQ(t2->getTextColor(), engine::Color4B(255, 0, 0, 255));
    // Compared with the source's measured size instead of a fixed number, so text, font and font
    // size must all have been carried over.
    EXPECT_EQ(t2->getContentSize(), txt->getContentSize());
    auto* i2 = c->getChildByName<engine::ui::ImageView*>("bg");
    ASSERT_NE(i2, nullptr);
    EXPECT_FALSE(i2->isVisible());
    EXPECT_EQ(i2->getOpacity(), 128);
    EXPECT_EQ(i2->getTextureFile(), "ui/bg.png");
    EXPECT_FLOAT_EQ(c->getChildByName<engine::ui::LoadingBar*>("bar")->getPercent(), 40.f);
    engine::Node* p2 = c->getChildByName("lightLine");
    ASSERT_NE(p2, nullptr);
    EXPECT_FLOAT_EQ(p2->getRotation(), 30.f);
    ASSERT_EQ(p2->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(p2->getChildByName("line_0")), nullptr);

    // The copy's touches are its own: the original's click handler is not called.
    c->setAnchorPoint(Vec2::ZERO);
    // The copy now covers x 1000 to 1300 and y 100 to 500, and the tap at (1200, 300) falls inside
    // it, above its button, which ends at y = 220.
    c->setPosition(1000, 100);
    // The guard was copied too; it is switched off so that it can't be the reason for the missing
    // click.
    c->setTouchIntervalEnabled(false);
    scene->addChild(c);
    harness.tap(1200, 300);
    EXPECT_EQ(clicks, 0);
}

// Expected sizes follow from the font size: a Latin character is 0.6 of it wide, a Chinese one its
// full width, and a line is 1.2 of it high. "Hello" at 20 gives 5 × 12 = 60 by 24.
TEST_F(WidgetTest, TextAndRichTextMeasureWithTheSharedTextMetrics) {
    auto* ascii = engine::ui::Text::create("Hello", "Arial", 20);
    EXPECT_EQ(ascii->getContentSize(), engine::Size(60, 24));
    auto* cjk = engine::ui::Text::create("功夫碎片", "Helvetica", 30);
    EXPECT_EQ(cjk->getContentSize(), engine::Size(120, 36));
    cjk->setString("ab\n功夫");
    EXPECT_EQ(cjk->getContentSize(), engine::Size(60, 72));
    cjk->setTextAreaSize(engine::Size(300, 100));
    // Once a text area is set, it is the content size, whatever the text would need.
    EXPECT_EQ(cjk->getContentSize(), engine::Size(300, 100));
    // A text area wraps its lines at its width: "Start with" and "full HP" (18 × 10 = 180 wide, 2 × 36 high).
    auto* wrapped = engine::ui::Text::create("Start with full HP", "Arial", 30);
    wrapped->setTextAreaSize(engine::Size(260, 88));
    // The content size stays the area, while getAutoRenderSize() gives the room the wrapped text
    // takes. Adding "full" to the first line would need 15 × 18 = 270, more than 260.
    EXPECT_EQ(wrapped->getContentSize(), engine::Size(260, 88));
    EXPECT_EQ(wrapped->getAutoRenderSize(), engine::Size(180, 72));

    auto* rich = engine::ui::RichText::create();
    rich->pushBackElement(
        engine::ui::RichElementText::create(1, engine::Color3B::RED, 255, "Hit ", "Helvetica", 35));
    rich->pushBackElement(
        engine::ui::RichElementText::create(2, engine::Color3B::WHITE, 255, "功", "Helvetica", 35));
    rich->pushBackElement(engine::ui::RichElementNewLine::create(3, engine::Color3B::WHITE, 255));
    rich->pushBackElement(
        engine::ui::RichElementText::create(4, engine::Color3B::WHITE, 255, "ab", "Arial", 10));
    // Line 1: 4 × 21 + 35 = 119 wide, 42 high; line 2: 12 wide, 12 high.
    EXPECT_FLOAT_EQ(rich->getContentSize().width, 119.f);
    // Each line is as high as its tallest element and the heights add up: 42 + 12 = 54.
    EXPECT_FLOAT_EQ(rich->getContentSize().height, 54.f);
}

} // namespace
