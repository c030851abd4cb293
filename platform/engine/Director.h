#pragma once
// The director owns the frame loop and the running scene.
//
// One frame (mainLoop):
//   1. advance the clock by the frame time (virtual mode), release worker sleeps that are due and wait for
//      those workers (and the ones started since the last frame) to sleep again;
//   2. drain the main-thread queue;
//   3. scheduler: actions, per-frame steps, timers, each with dt × the global time scale;
//   4. apply a pending scene replacement, or finish a transition that has run its time;
//   5. render (when a renderer is attached);
//   6. drain the auto-release pool.
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/MainThreadQueue.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
public:
    static constexpr float kDesignWidth = 2208.f;
    static constexpr double kDefaultFrameInterval = 1.0 / 60.0;

    static Director* getInstance();

    // The first scene enters at once.
    void runWithScene(Scene* scene);
    // Takes effect at the next step 4: of this frame when asked for during it (main-thread queue, actions,
    // steps, timers), of the next frame when asked for between frames. A TransitionScene runs its transition
    // first; its time counts from the next frame.
    void replaceScene(Scene* scene);
    // The scene the game is in: during a transition, the incoming scene.
    Scene* getRunningScene() const;
    // What the renderer draws: the transition while one runs.
    Scene* getSceneToDraw() const;
    bool isInTransition() const { return m_transition != nullptr; }
    // Called by a transition when its time is up; finishes at step 4 of this frame.
    void transitionDidFinish(TransitionScene* transition);

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_frameInterval; }
    // Stop/start the frame loop (the app in the background); a stopped loop runs no frames.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimationRunning() const { return m_animating; }

    // One frame of `dt` seconds (the host measures real time; tests pass the frame interval). Does nothing
    // while the loop is stopped.
    void mainLoop(float dt);
    void mainLoop() { mainLoop(static_cast<float>(m_frameInterval)); }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void runOnMainThread(std::function<void()> fn) { m_mainQueue.post(std::move(fn)); }
    MainThreadQueue& getMainThreadQueue() { return m_mainQueue; }

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_dispatcher; }

    // Caches (textures, frames, fonts) register how to drop what no one uses; purgeCachedData runs them all.
    void addPurgeHook(const std::string& name, std::function<void()> hook);
    void purgeCachedData();

    // The renderer draws the scene to draw after each frame's logic.
    void setRenderHook(std::function<void(Scene*)> hook) { m_renderHook = std::move(hook); }
    // Main thread: runs fn once, right after this frame's drawing (the next frame's when asked for between
    // frames), with the scene just drawn (null when there was none).
    void runAfterDraw(std::function<void(Scene*)> fn) { m_afterDraw.push_back(std::move(fn)); }

    // Ends the running scene and every queue: the state of a fresh process (tests call it between cases).
    void reset();

private:
    Director();
    void applyPendingScene();
    void setRunningScenePlain(Scene* next);
    void startTransition(TransitionScene* transition);
    void finishTransition();

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_dispatcher = nullptr;
    GLView* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;            // retained until applied
    TransitionScene* m_transition = nullptr; // retained while it runs
    bool m_transitionDone = false;
    double m_frameInterval = kDefaultFrameInterval;
    bool m_animating = true;
    bool m_displayStats = false;
    uint64_t m_totalFrames = 0;
    MainThreadQueue m_mainQueue;
    std::vector<std::pair<std::string, std::function<void()>>> m_purgeHooks;
    std::function<void(Scene*)> m_renderHook;
    std::vector<std::function<void(Scene*)>> m_afterDraw;
};

} // namespace engine
