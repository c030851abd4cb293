// The window's mouse as the player's fingers: what reaches the touch dispatcher for each press, drag, release
// and Shift, with the stick-and-skill hold a phone does with two fingers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MouseTouches.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/EngineHarness.h"

namespace {

class MouseAsFingers : public testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = harness.runScene();
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* what) {
            return [this, what](const std::vector<engine::Touch*>& touches, engine::Event*) {
                for (engine::Touch* t : touches) {
                    const engine::Vec2 p = t->getLocation();
                    log.push_back(std::string(what) + std::to_string(t->getId()) + "@" +
                                  std::to_string(static_cast<int>(p.x)) + "," +
                                  std::to_string(static_cast<int>(p.y)));
                }
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, scene);
        mouse.setScreen({2208, 1242});
    }

    support::EngineHarness harness;
    MouseTouches mouse;
    std::vector<std::string> log;
};

TEST_F(MouseAsFingers, TheLeftButtonIsOneFingerKeptWithinTheScreen) {
    EXPECT_TRUE(mouse.press({300, 295}, true));
    EXPECT_TRUE(mouse.drag({420, 300}, true));
    EXPECT_FALSE(mouse.drag({420, 300}, true)); // no movement, no moved event
    EXPECT_TRUE(mouse.drag({-50, 1300}, true)); // past the screen's corner: at its edge
    EXPECT_TRUE(mouse.release({-60, 1400}, true));
    EXPECT_FALSE(mouse.drag({500, 500}, true)); // the button is up: the pointer only moves
    EXPECT_EQ(log, (std::vector<std::string>{"began0@300,295", "moved0@420,300", "moved0@0,1242",
                                             "ended0@0,1242"}));
    EXPECT_EQ(mouse.sent(), 4);
}

TEST_F(MouseAsFingers, APressOnTheBordersOrInTheBackgroundTouchesNothing) {
    EXPECT_FALSE(mouse.press({-10, 600}, true)); // the window's black border beside the screen
    EXPECT_FALSE(mouse.release({-10, 600}, true));
    EXPECT_FALSE(mouse.press({600, 600}, false)); // the app in the background
    EXPECT_FALSE(mouse.drag({650, 600}, false));
    EXPECT_FALSE(mouse.release({650, 600}, false));
    EXPECT_TRUE(log.empty());
}

TEST_F(MouseAsFingers, ShiftKeepsTheStickHeldWhileTheMouseTapsASkill) {
    // The stick pushed forward and kept there...
    mouse.press({300, 295}, true);
    mouse.drag({400, 295}, true);
    mouse.shiftDown();
    mouse.shiftDown();                           // the key's repeat changes nothing
    EXPECT_FALSE(mouse.drag({1900, 300}, true)); // the kept finger stays; the pointer goes to the skill
    EXPECT_FALSE(mouse.release({1900, 300}, true));
    // ...two taps of a skill button with the second finger...
    for (int tap = 0; tap < 2; ++tap) {
        EXPECT_TRUE(mouse.press({1950, 200}, true));
        EXPECT_TRUE(mouse.release({1950, 200}, true));
    }
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->activeTouchCount(), 1u);
    // ...and Shift released lifts the stick's finger where it was.
    EXPECT_TRUE(mouse.shiftUp(true));
    EXPECT_FALSE(mouse.shiftUp(true));
    EXPECT_EQ(log, (std::vector<std::string>{"began0@300,295", "moved0@400,295", "began1@1950,200",
                                             "ended1@1950,200", "began1@1950,200", "ended1@1950,200",
                                             "ended0@400,295"}));
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->activeTouchCount(), 0u);
}

TEST_F(MouseAsFingers, TheSecondFingerTakesTheFreeIdWhenTheKeptOneIsTheSecond) {
    mouse.press({300, 295}, true); // finger 0 follows the pointer
    mouse.shiftDown();             // kept
    mouse.press({1950, 200}, true);
    mouse.shiftUp(true); // finger 0 lifted; finger 1 still follows the pointer
    mouse.shiftDown();   // now finger 1 is kept
    EXPECT_TRUE(mouse.press({1000, 600}, true));
    EXPECT_EQ(log.back(), "began0@1000,600");
}

TEST_F(MouseAsFingers, ForgottenFingersSendNothingMore) {
    mouse.press({300, 295}, true);
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches(); // to the background
    mouse.forget();
    EXPECT_FALSE(mouse.release({300, 295}, true));
    EXPECT_EQ(log, (std::vector<std::string>{"began0@300,295", "cancelled0@300,295"}));
}

} // namespace
