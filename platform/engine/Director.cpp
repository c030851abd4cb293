/*
 * Runs the frame loop and changes scenes inside it. A requested scene waits, retained, in
 * m_nextScene until applyPendingScene swaps it in, after the scheduler has stepped and before
 * drawing, so a step that asks for a new scene does not have its own scene torn down under it. The
 * current scene sits in m_runningScene; while a transition runs, that is null and m_transition
 * leads to the incoming and outgoing scenes.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TransitionScene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main (leaked on purpose by the game) still find their director.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    m_scheduler = new Scheduler();
    m_actionManager = new ActionManager();
    m_scheduler->setActionManager(m_actionManager);
    m_dispatcher = new EventDispatcher();
}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene) {
        // With a scene already running, the new one waits for the frame's replacement step like
        // any other.
        replaceScene(scene);
        return;
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        startTransition(transition);
        return;
    }
    setRunningScenePlain(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the release below, so asking again for the scene already pending does not
    // destroy it. The last request before the swap wins.
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
}

Scene* Director::getRunningScene() const {
    return m_transition ? m_transition->getInScene() : m_runningScene;
}

Scene* Director::getSceneToDraw() const {
    return m_transition ? static_cast<Scene*>(m_transition) : m_runningScene;
}

void Director::setRunningScenePlain(Scene* next) {
    Scene* old = m_runningScene;
    // Taken before the old scene is let go, so replacing a scene with itself makes it exit and
    // enter again without being destroyed.
    next->retain();
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    if (old) old->release();
}

void Director::startTransition(TransitionScene* transition) {
    transition->retain();
    m_transition = transition;
    m_transitionDone = false;
    // Switching input off blocks only new touches, so fingers already down are cancelled here;
    // otherwise their moves would go on reaching the outgoing scene.
    m_dispatcher->cancelAllTouches();
    m_dispatcher->setEnabled(false);
    transition->start(m_runningScene); // the transition holds the outgoing scene from now on
    if (m_runningScene) m_runningScene->release();
    m_runningScene = nullptr;
}

void Director::transitionDidFinish(TransitionScene* transition) {
    // Only sets a flag: the transition is still in its own step here, and finishing could release
    // its last reference. A call from a transition that is no longer current is ignored.
    if (transition == m_transition) m_transitionDone = true;
}

void Director::finishTransition() {
    TransitionScene* t = m_transition;
    m_transition = nullptr;
    m_transitionDone = false;
    Scene* in = t->getInScene();
    Scene* out = t->getOutScene();
    // The director's own reference, taken before the transition, which may hold the only other
    // one, is released.
    in->retain();
    m_runningScene = in;
    if (out) {
        out->onExit();
        out->cleanup();
    }
    t->onExit();
    t->cleanup();
    m_dispatcher->setEnabled(true);
    // Releasing the transition releases the outgoing scene: it is destroyed here unless the game holds it.
    t->release();
    in->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    // Done before m_nextScene is read, so a replacement requested while the transition finishes is
    // applied in this same frame.
    if (m_transition && m_transitionDone) finishTransition();
    if (!m_nextScene) return;
    if (m_transition) finishTransition(); // a new replacement cuts the running transition short
    Scene* next = m_nextScene;
    // Cleared before the scene callbacks run, so a replacement they request is kept for the next
    // frame.
    m_nextScene = nullptr;
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        startTransition(transition);
        // With no time to run, the transition ends at once and is never drawn: the incoming scene
        // is drawn this frame.
        if (transition->getDuration() <= 0.f) finishTransition();
    } else {
        setRunningScenePlain(next);
    }
    next->release();
}

// ---------------------------------------------------------------- window

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) return;
    if (view) view->retain();
    if (m_view) m_view->release();
    m_view = view;
}

Size Director::getWinSize() const {
    // Without a view, layout falls back to 2208 by 1242, a 16:9 shape.
    if (!m_view) return Size(kDesignWidth, 1242.f);
    return m_view->getDesignResolutionSize();
}

Size Director::getVisibleSize() const {
    return getWinSize();
}
Vec2 Director::getVisibleOrigin() const {
    return Vec2::ZERO;
}

void Director::setAnimationInterval(double seconds) {
    // Zero and negative intervals are ignored and the previous one stays.
    if (seconds > 0) m_frameInterval = seconds;
}

// ---------------------------------------------------------------- frame

void Director::mainLoop(float dt) {
    if (!m_animating) return;
    if (Clock::isVirtual()) {
        Clock::advance(dt);
        Clock::releaseDueSleepers();
    }
    m_mainQueue.drain();
    m_scheduler->update(dt);
    applyPendingScene();
    Scene* drawn = getSceneToDraw();
    // Drawing is skipped without a scene, but the after-draw callbacks below still run and receive
    // null.
    if (m_renderHook && drawn) m_renderHook(drawn);
    if (!m_afterDraw.empty()) {
        // Swapped out first: a callback may ask for another one, which belongs to the next frame.
        std::vector<std::function<void(Scene*)>> due;
        due.swap(m_afterDraw);
        for (auto& fn : due)
            fn(drawn);
    }
    // Emptied last, so objects auto-released during the frame live through drawing and the
    // after-draw callbacks.
    AutoreleasePool::getInstance().clear();
    ++m_totalFrames;
}

void Director::addPurgeHook(const std::string& name, std::function<void()> hook) {
    for (auto& [n, h] : m_purgeHooks) {
        // One hook per name: registering again replaces the hook in its old place in the order.
        if (n == name) {
            h = std::move(hook);
            return;
        }
    }
    m_purgeHooks.emplace_back(name, std::move(hook));
}

void Director::purgeCachedData() {
    for (auto& [name, hook] : m_purgeHooks)
        hook();
}

void Director::reset() {
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    // Makes the incoming scene the running one, so the block below exits it too.
    if (m_transition) finishTransition();
    if (m_runningScene) {
        Scene* old = m_runningScene;
        m_runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    // Drained before the pool is cleared, so whatever the queued work auto-releases goes as well.
    m_mainQueue.drain();
    AutoreleasePool::getInstance().clear();
    m_dispatcher->cancelAllTouches();
    m_dispatcher->setEnabled(true);
    m_scheduler->setTimeScale(1.f);
    m_frameInterval = kDefaultFrameInterval;
    m_animating = true;
    m_totalFrames = 0;
    m_renderHook = nullptr;
    m_afterDraw.clear();
}

} // namespace engine
