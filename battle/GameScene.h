#pragma once
// The battle layer on a tower floor, as far as the start-up and lifecycle code uses it: which battle is
// current, whether its pause view is open, and opening it.
//
// For now the smallest battle layer: it registers itself as the current battle while it is in the running
// scene, and its pause view is only a flag. The battle's own issue replaces this with the whole layer.
#include <string>

#include "engine/Layer.h"

class GameItem;

class GameScene : public engine::Layer {
public:
    static GameScene* create();

    // The battle registered as current (in the scene registry), or null when no battle runs.
    static GameScene* getCurrent();

    bool isShowingPauseView() const { return m_isShowingPauseView; }
    // While the battle runs: pauses the music, opens the pause view and sets the scheduler's time scale back
    // to 1. Does nothing when the battle is not running.
    void showPauseView();

    // The fight is on (spawning and the result check run).
    bool isRunning() const { return m_bRunning; }
    void setRunning(bool running) { m_bRunning = running; }

    // A battle item of the item table's entry, added to the battlefield (hidden until someone shows it).
    GameItem* addGameItemWithItemConstId(const std::string& itemId);

    void onEnter() override;
    void onExit() override;
    ~GameScene() override;

private:
    bool m_isShowingPauseView = false;
    bool m_bRunning = false;
};
