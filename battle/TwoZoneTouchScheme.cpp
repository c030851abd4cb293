/*
 * Splits the battle layer into a movement zone on the left and an attack zone on the right, and
 * passes each touch to the handler of the zone it is in. The listener calls the battle layer's own
 * touch methods, while the methods here take the same touches plus a covered flag that limits what
 * gets through. Zones are chosen anew from the touch position in each event, not remembered from
 * the begin.
 */
#include "battle/TwoZoneTouchScheme.h"

#include "battle/GameScene.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/OpHandlerForMove.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

// Either handler may fail to be created; its zone then ignores touches, as each use checks the
// pointer.
TwoZoneTouchScheme::TwoZoneTouchScheme(GameScene& layer) : battle(layer) {
    moveHandler = OpHandlerForMove::create(&battle);
    if (moveHandler) {
        battle.addChild(moveHandler);
        moveHandler->setFixed(true);
    }
    atkHandler = OpHandlerForAtk::create(&battle);
    if (atkHandler) battle.addChild(atkHandler);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // For a window 960 wide the bounds are 288 and 480. Touches strictly between them reach no
    // handler, and a touch exactly on a bound belongs to its zone.
    leftBound = static_cast<float>(0.3 * static_cast<double>(win.width));
    rightBound = 0.5f * win.width;
}

// Later calls return early, so each touch event is delivered once. The callbacks hold a plain
// pointer to the layer, which must live as long as the listener.
void TwoZoneTouchScheme::install() {
    if (listener) return;
    listener = engine::EventListenerTouchAllAtOnce::create();
    GameScene* layer = &battle;
    listener->onTouchesBegan = [layer](const std::vector<engine::Touch*>& t, engine::Event* e) {
        layer->onTouchesBegan(t, e);
    };
    listener->onTouchesMoved = [layer](const std::vector<engine::Touch*>& t, engine::Event* e) {
        layer->onTouchesMoved(t, e);
    };
    listener->onTouchesEnded = [layer](const std::vector<engine::Touch*>& t, engine::Event* e) {
        layer->onTouchesEnded(t, e);
    };
    listener->onTouchesCancelled = [layer](const std::vector<engine::Touch*>& t, engine::Event* e) {
        layer->onTouchesCancelled(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  layer);
}

// A covered layer starts nothing new, though the other events may still finish a press that is
// already under way.
void TwoZoneTouchScheme::onTouchesBegan(const std::vector<engine::Touch*>& touches, bool covered) {
    if (covered) return;
    for (engine::Touch* touch : touches) {
        const engine::Vec2 p = battle.convertToNodeSpace(touch->getLocation());
        if (p.x <= leftBound) {
            if (moveHandler) moveHandler->onTouchBegin(p);
        } else if (p.x >= rightBound) {
            if (atkHandler) atkHandler->onTouchBegin(p);
        }
    }
}

void TwoZoneTouchScheme::onTouchesMoved(const std::vector<engine::Touch*>& touches, bool covered) {
    bool leftTouched = false;
    for (engine::Touch* touch : touches) {
        // Leaving the loop here keeps leftTouched false, so covering the layer also releases a
        // held stick at the next move.
        if (covered) break;
        const engine::Vec2 p = battle.convertToNodeSpace(touch->getLocation());
        if (p.x <= leftBound) {
            leftTouched = true;
            if (moveHandler) moveHandler->onTouchMove(p);
        } else if (p.x >= rightBound) {
            if (atkHandler) atkHandler->onTouchMove(p);
        }
    }
    // No touch of the stick's side in a moved event: the stick lets go.
    if (!leftTouched && moveHandler && moveHandler->isTouching()) moveHandler->dealWithTouchOutBound();
}

// When covered, an end still reaches a handler that is being touched; otherwise its press would
// stay on with no finger down. A handler that is not touching hears nothing.
void TwoZoneTouchScheme::onTouchesEnded(const std::vector<engine::Touch*>& touches, bool covered) {
    for (engine::Touch* touch : touches) {
        const engine::Vec2 p = battle.convertToNodeSpace(touch->getLocation());
        if (p.x <= leftBound) {
            if (moveHandler && (!covered || moveHandler->isTouching())) moveHandler->onTouchEnd(p);
        } else if (p.x >= rightBound) {
            if (atkHandler && (!covered || atkHandler->isTouching())) atkHandler->onTouchEnd(p);
        }
    }
}

// Follows the same rule as onTouchesEnded but calls onTouchCancel, so the handlers can tell an
// interrupted touch from a lifted finger.
void TwoZoneTouchScheme::onTouchesCancelled(const std::vector<engine::Touch*>& touches, bool covered) {
    for (engine::Touch* touch : touches) {
        const engine::Vec2 p = battle.convertToNodeSpace(touch->getLocation());
        if (p.x <= leftBound) {
            if (moveHandler && (!covered || moveHandler->isTouching())) moveHandler->onTouchCancel(p);
        } else if (p.x >= rightBound) {
            if (atkHandler && (!covered || atkHandler->isTouching())) atkHandler->onTouchCancel(p);
        }
    }
}
