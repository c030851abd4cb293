/*
 * Times the hand-over between two scenes, retaining both and releasing them in the destructor.
 * initWithDuration must succeed before start, which uses the incoming scene unchecked. After that,
 * update sums frame times and tells the director once the duration is reached.
 */
#include "engine/TransitionScene.h"
#include "engine/TimeTolerance.h"

#include <algorithm>

#include "engine/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    m_duration = std::max(0.f, duration);
    m_inScene = incoming;
    m_inScene->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (m_inScene) m_inScene->release();
    if (m_outScene) m_outScene->release();
}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also keeps the division below from dividing by
    // zero.
    if (m_duration <= 0.f) return 1.f;
    return static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
}

void TransitionScene::start(Scene* outgoing) {
    m_outScene = outgoing;
    if (m_outScene) {
        m_outScene->retain();
        m_outScene->onExitTransitionDidStart();
    }
    m_inScene->onEnter();
    onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed + kTimeEpsilon >= m_duration) {
        // Set before the director is called, so a further update cannot report the end twice.
        m_finished = true;
        unscheduleUpdate();
        Director::getInstance()->transitionDidFinish(this);
    }
}

template <class T> static T* makeTransition(float duration, Scene* scene) {
    auto* t = new T();
    if (t->initWithDuration(duration, scene)) return static_cast<T*>(t->autorelease());
    // Deleted directly, since a failed object was never autoreleased.
    delete t;
    return nullptr;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return makeTransition<TransitionFade>(duration, scene);
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return makeTransition<TransitionSlideInR>(duration, scene);
}

float TransitionSlideInR::incomingOffsetX() const {
    // With a width of 800, progress 0.25 gives 600 and progress 1 gives 0.
    return (1.f - getProgress()) * Director::getInstance()->getWinSize().width;
}

} // namespace engine
