/*
 * Maps the repeat's own 0 to 1 progress onto runs of a retained inner action. Each update finishes
 * the runs that progress has passed and leaves the next one partway; stopping ends a run left
 * open. Both start and stop change m_generation, so update can tell that the inner action stopped
 * or restarted this repeat and must leave its counters alone.
 */
#include "engine/Repeat.h"
#include "engine/TimeTolerance.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createObject<Repeat>(action, times);
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    m_times = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerStarted = false;
    ++m_generation;
}

void Repeat::update(float t) {
    Node* const target = m_target;
    if (!target) return;
    const std::uint32_t generation = m_generation;
    // With 3 runs and t = 0.5, runs is 1.5: the first run gets 1 and is stopped, the second gets
    // 0.5 and stays open.
    const double runs = t >= 1.f ? static_cast<double>(m_times) : static_cast<double>(t) * m_times;
    while (m_completed < m_times) {
        if (!m_innerStarted) {
            m_innerStarted = true;
            m_inner->startWithTarget(target);
        }
        const bool finished = runs + kTimeEpsilon >= static_cast<double>(m_completed) + 1.0;
        const float local = finished ? 1.f : static_cast<float>(std::clamp(runs - m_completed, 0.0, 1.0));
        m_inner->update(local);
        if (m_target != target || m_generation != generation) return;
        if (!finished) return;
        m_inner->stop();
        m_innerStarted = false;
        ++m_completed;
    }
}

void Repeat::stop() {
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    ++m_generation;
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(m_inner->clone()), m_times);
}

} // namespace engine
