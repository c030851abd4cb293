/*
 * Builds a scene in which two endless animations run by themselves and a marker answers touches.
 * Everything is set up once in init from the window size; afterwards the actions and the touch
 * listener do the work, and the touch count appears in the scene's description.
 */
#include "DemoScene.h"

#include "engine/ActionMove.h"
#include "engine/ActionRotate.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"

DemoScene* DemoScene::create() {
    return engine::createObject<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    addChild(engine::LayerColor::create(engine::Color4B(24, 32, 56, 255)), 0, "background");

    // The title is optional: if no label can be made, the rest of the scene is still built.
    if (auto* title = engine::Label::createWithSystemFont("Quorlind - engine demonstration", "Arial", 72)) {
        title->setPosition(win.width / 2, win.height - 120);
        addChild(title, 2, "title");
    }

    // A square that walks to the right and back, turning as it goes.
    auto* mover = engine::LayerColor::create(engine::Color4B(230, 180, 40, 255), 160, 160);
    // The position is the square's lower left corner, so subtracting half its height of 160
    // centres it vertically.
    mover->setPosition(200, win.height / 2 - 80);
    addChild(mover, 1, "mover");
    // The 560 is the left margin of 200, the square's 160 and a right margin of 200. In a window
    // 2208 wide it moves 1648, from x = 200 to 1848, and the opposite second move brings it back
    // without drift.
    auto* walk = engine::Sequence::create(engine::MoveBy::create(2.f, engine::Vec2(win.width - 560, 0)),
                                          engine::MoveBy::create(2.f, engine::Vec2(560 - win.width, 0)));
    mover->runAction(engine::RepeatForever::create(walk));
    auto* turn = engine::LayerColor::create(engine::Color4B(200, 60, 60, 255), 60, 60);
    // Positioned by its centre, the small square turns about its own middle at (80, 80), the
    // centre of the larger square that carries it.
    turn->setIgnoreAnchorPointForPosition(false);
    turn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    turn->setPosition(80, 80);
    mover->addChild(turn, 1, "spinner");
    turn->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));

    // A marker that follows the finger: scripted input (--input) moves it.
    auto* marker = engine::LayerColor::create(engine::Color4B(80, 200, 120, 255), 40, 40);
    marker->setIgnoreAnchorPointForPosition(false);
    marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    marker->setPosition(win.width / 2, 160);
    addChild(marker, 3, "marker");
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, marker](engine::Touch* touch, engine::Event*) {
        ++m_touches;
        marker->setPosition(touch->getLocation());
        // Returning true claims the touch; otherwise onTouchMoved would not be called for it.
        return true;
    };
    listener->onTouchMoved = [marker](engine::Touch* touch, engine::Event*) {
        marker->setPosition(touch->getLocation());
    };
    // Tying the listener to the marker ends it together with the node that its callbacks move.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  marker);
    return true;
}

std::string DemoScene::describe() const {
    return "DemoScene (touches " + std::to_string(m_touches) + ")";
}
