#pragma once
// The single-touch control scheme: one swallowing listener for the whole screen. The finger leaves a light
// trail, highlights a usable battle item under it and writes the profile's gesture record; when it lifts, the
// gesture goes to the battle (GameScene::dealWithOpInfo) as an action of the player's fighter. The battle
// installs the two-zone handlers instead, so this scheme is only ever installed by a caller of
// GameScene::addHandleEvent.
#include <cstdint>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/WeakRef.h"

namespace engine {
class EventListenerTouchOneByOne;
class MotionStreak;
class Touch;
} // namespace engine
class GameItem;
class GameScene;

class SingleTouchScheme {
public:
    explicit SingleTouchScheme(GameScene& layer) : battle(layer) {}
    SingleTouchScheme(const SingleTouchScheme&) = delete;
    SingleTouchScheme& operator=(const SingleTouchScheme&) = delete;

    // The listener goes onto the battle layer once; later calls keep the first.
    void install();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The gesture of the lifted finger finished and handed to the battle.
    void dealWithTouchEnd(engine::Touch* touch, engine::Event* event);
    // The usable item under the point (window coordinates) lights up; the one lit before goes dark.
    void selectAndHighlightGameItemIfPossible(engine::Vec2 point);

    // TouchRange of the touch under way: 3 left of the main fighter, 4 right of it, 1/2 once it slid.
    int getPressType() const { return pressType; }
    void setPressType(int type) { pressType = type; }
    bool isTouching() const { return touching; }
    bool hasMoved() const { return moved; }
    GameItem* getSelectedGameItem() const { return selectedGameItem.get(); }
    void clearSelectedGameItem() { selectedGameItem = nullptr; }
    engine::MotionStreak* getTrack() const { return track; }
    void setTrack(engine::MotionStreak* streak) { track = streak; }
    void setItemSelectionSuspended(bool on) { itemSelectionSuspended = on; }

private:
    GameScene& battle;
    engine::EventListenerTouchOneByOne* listener = nullptr;
    engine::Vec2 start; // layer coordinates
    int64_t startTime = 0;
    bool touching = false, moved = false;
    int pressType = 0;
    engine::MotionStreak* track = nullptr; // child of the battle layer while it fades
    engine::Vec2 trailPoints[3];           // start, previous, latest
    engine::WeakRef<GameItem> selectedGameItem;
    bool itemSelectionSuspended = false;
    // Fixed once per touch when its slide direction is classified; cleared at touch begin.
    bool slideClassified = false;
};
