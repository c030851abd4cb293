/*
 * Steps a retained inner action and, when it is done, stops it, restarts it on the same target and
 * steps it again with the time it overshot by. The generation counter, raised on start and stop,
 * tells step that the inner action ended or restarted this one, so that it does not restart the
 * inner action afterwards.
 */
#include "engine/RepeatForever.h"

namespace engine {
namespace {
// Bounds the catch-up runs of one frame (a very long frame over a very short inner action).
constexpr int kMaxRunsPerFrame = 1000;
} // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createObject<RepeatForever>(action);
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++m_generation;
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    Node* const target = m_target;
    if (!target) return;
    const std::uint32_t generation = m_generation;
    m_inner->step(dt);
    for (int runs = 0; runs < kMaxRunsPerFrame; ++runs) {
        if (m_target != target || m_generation != generation) return;
        if (!m_inner->isDone()) return;
        // Read before the restart, as it belongs to the finished run: 0.035 s elapsed of a 0.01 s
        // action passes 0.025 s on.
        const double left = m_inner->getElapsed() - static_cast<double>(m_inner->getDuration());
        m_inner->stop();
        m_inner->startWithTarget(target);
        if (m_inner->getDuration() <= 0.f || left <= 0.0) return;
        m_inner->step(static_cast<float>(left));
    }
}

void RepeatForever::stop() {
    m_inner->stop();
    ++m_generation;
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()));
}

} // namespace engine
