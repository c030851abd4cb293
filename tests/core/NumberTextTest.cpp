// Rolling numbers and the counting time label, stepped through the frame loop.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/UINumberTextAction.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "support/EngineHarness.h"

namespace {

// Puts one label of each kind into a running scene and drives the frames by hand. `speed` is a
// static member shared by all rolls in the process, so it is put back both before and after each
// test; otherwise the test of the fast mode would change the timing of those that run after it.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        UINumberTextAction::speed = false;
        scene = engine.runScene();
        text = engine::ui::Text::create("", "Arial", 30);
        bitmap = engine::ui::TextBMFont::create("", "");
        scene->addChild(text);
        scene->addChild(bitmap);
        engine.step();
    }
    void TearDown() override { UINumberTextAction::speed = false; }

    // One frame of exactly one roll step.
    static void tick(double seconds = 0.01) {
        // The frame time is passed in and not measured, so the number of roll steps does not
        // depend on how fast the machine is.
        engine::Director::getInstance()->mainLoop(static_cast<float>(seconds));
    }

    // Every text the label shows, one roll step (0.01 s) at a time, until it stops.
    template <class Label> std::vector<std::string> shown(Label* label, int maxSteps = 200) {
        // The start text goes in first, and after that only changes are added, so a roll from 5 to
        // 5 gives a single entry. `maxSteps` ends the loop if a roll never stops.
        std::vector<std::string> out{label->getString()};
        for (int i = 0; i < maxSteps && label->getNumberOfRunningActions() > 0; ++i) {
            tick();
            if (out.back() != label->getString()) out.push_back(label->getString());
        }
        return out;
    }

    support::EngineHarness engine;
    engine::Scene* scene = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::TextBMFont* bitmap = nullptr;
};

// The step is the distance divided by 30 in whole numbers, and at least 1. From 0 to 1000 it is
// 33: thirty steps reach 990 and a shorter one ends on 1000, which makes 32 texts with the start.
// From 10 to 0 the division gives 0, so the step is 1 and there are 11 texts.
TEST_F(NumberTextTest, RollsInStepsOfAThirtiethToTheTarget) {
    struct Case {
        int from, to;
        std::vector<std::string> first; // the first texts shown
        std::string last;
        std::size_t count; // texts shown in all, the start included
    };
    const std::vector<Case> cases = {
        {0, 1000, {"0", "33", "66", "99"}, "1000", 32}, {10, 0, {"10", "9", "8"}, "0", 11},
        {0, -45, {"0", "-1", "-2"}, "-45", 46},         {5, 5, {"5"}, "5", 1},
        {100, 130, {"100", "101"}, "130", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        UINumberTextAction::animationToNumber(text, c.from, c.to);
        const auto texts = shown(text);
        // Has to hold before the next line, which would otherwise read past the end of `texts`.
        ASSERT_GE(texts.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + c.first.size()), c.first);
        EXPECT_EQ(texts.back(), c.last);
        EXPECT_EQ(texts.size(), c.count);
        if (c.from == 0 && c.to == 1000) {
            EXPECT_EQ(texts[texts.size() - 2], "990");
        }
        EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
    }
}

// A node that is no label gets no action, and a null node is accepted: that last call only has to
// return.
TEST_F(NumberTextTest, BitmapLabelsRollTooAndOtherNodesAreLeftAlone) {
    UINumberTextAction::animationToNumber(bitmap, 0, 3);
    EXPECT_EQ(shown(bitmap), (std::vector<std::string>{"0", "1", "2", "3"}));

    auto* plain = engine::Node::create();
    scene->addChild(plain);
    UINumberTextAction::animationToNumber(plain, 0, 3);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    UINumberTextAction::animationToNumber(nullptr, 0, 3);
}

TEST_F(NumberTextTest, ANewRollReplacesTheRunningOneAndEditedTextIsRolledOn) {
    UINumberTextAction::animationToNumber(text, 0, 1000);
    tick(0.05);
    UINumberTextAction::animationToNumber(text, 500, 510);
    // The new start value is shown at once, before any frame has run.
    EXPECT_EQ(text->getString(), "500");
    EXPECT_EQ(shown(text).back(), "510");

    UINumberTextAction::animationToNumber(text, 0, 10);
    tick();
    tick();
    // Each step starts from the text the label shows and not from a counter of its own, so the
    // roll goes on from 7 to 8.
    text->setString("7");
    EXPECT_EQ(shown(text), (std::vector<std::string>{"7", "8", "9", "10"}));

    UINumberTextAction::animationToNumber(text, 0, 10);
    text->setString("abc"); // reads as 0
    tick();
    EXPECT_EQ(text->getString(), "1");
}

// Ten steps take 0.05 s here, half the time of the normal mode.
TEST_F(NumberTextTest, FastModeStepsEveryFiveMilliseconds) {
    UINumberTextAction::speed = true;
    UINumberTextAction::animationToNumber(text, 0, 10);
    for (int i = 0; i < 9; ++i)
        tick(0.005);
    EXPECT_EQ(text->getString(), "9");
    tick(0.005);
    EXPECT_EQ(text->getString(), "10");
}

// The distance is 4294967295, more than an int can hold. A thirtieth of it is 143165576; thirty
// such steps leave 15 over for a last short one, so with the start there are at most 32 texts.
TEST_F(NumberTextTest, ExtremesDoNotOverflow) {
    UINumberTextAction::animationToNumber(text, INT_MIN, INT_MAX);
    const auto texts = shown(text, 100);
    EXPECT_EQ(texts.back(), std::to_string(INT_MAX));
    EXPECT_LE(texts.size(), 32u);
}

// Uses the same thirtieth, counted in seconds: 125 / 30 gives steps of 4, hence "00:04" after one
// tick, and 125 s ends as "02:05". A target of 10 has steps of 1 and shows 11 texts. The tag gives
// the final time in plain seconds.
TEST_F(NumberTextTest, TimeCountsUpInMinutesAndSeconds) {
    UINumberTextAction::textToTime(text, 0, 125);
    EXPECT_EQ(text->getString(), "00:00");
    tick();
    EXPECT_EQ(text->getString(), "00:04");
    EXPECT_EQ(shown(text).back(), "02:05");
    EXPECT_EQ(text->getTag(), 125);

    UINumberTextAction::textToTime(text, 0, 10);
    const auto texts = shown(text);
    EXPECT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[1], "00:01");
    EXPECT_EQ(texts.back(), "00:10");

    // A negative target is no time at all.
    UINumberTextAction::textToTime(text, 0, -30);
    EXPECT_EQ(shown(text).back(), "00:00");
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
}

} // namespace
