#pragma once
// The battle's own control scheme: the screen in two zones, the movement stick on the left (x at most
// 0.3 × the window width) and the attack handler on the right (x at least 0.5 ×), fed by one all-at-once
// listener. Each touch goes, in the engine's order, to the handler of its zone; the band between the two
// belongs to neither.
#include <vector>

namespace engine {
class EventListenerTouchAllAtOnce;
class Touch;
} // namespace engine
class GameScene;
class OpHandlerForAtk;
class OpHandlerForMove;

class TwoZoneTouchScheme {
public:
    // Both handlers become children of the battle layer at once (the stick fixed in place); the zones follow
    // the window's width.
    explicit TwoZoneTouchScheme(GameScene& layer);
    TwoZoneTouchScheme(const TwoZoneTouchScheme&) = delete;
    TwoZoneTouchScheme& operator=(const TwoZoneTouchScheme&) = delete;

    // The listener goes onto the battle layer once; later calls keep the first.
    void install();

    // While a view covers the battle (`covered`) no new touch and no move reaches a handler: a held stick
    // lets go at the first move, and only a touch begun before the view may end in its handler.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, bool covered);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, bool covered);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, bool covered);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, bool covered);

    OpHandlerForMove* getMoveHandler() const { return moveHandler; }
    OpHandlerForAtk* getAtkHandler() const { return atkHandler; }
    float getLeftBound() const { return leftBound; }
    float getRightBound() const { return rightBound; }

private:
    GameScene& battle;
    OpHandlerForMove* moveHandler = nullptr; // child of the battle layer
    OpHandlerForAtk* atkHandler = nullptr;   // child of the battle layer
    engine::EventListenerTouchAllAtOnce* listener = nullptr;
    float leftBound = 0.f, rightBound = 0.f;
};
