/*
 * Maps the sequence's progress onto one member at a time. init lays the members end to end and
 * records their start times; update then starts, steps and stops each member that the current time
 * has reached. m_generation changes on every start and stop, which lets update notice that a
 * member's step restarted or stopped the sequence.
 */
#include "engine/Sequence.h"
#include "engine/TimeTolerance.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Sequence>(actions);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return create(actions.data());
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    setMembers(actions);
    double total = 0.0;
    for (FiniteTimeAction* a : m_actions) {
        m_starts.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    ++m_generation;
}

// With members of 1 and 2 seconds, t = 0.5 gives now = 1.5: the first member gets update(1) and
// stop, then the second starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    Node* const target = m_target;
    if (!target) return;
    const std::uint32_t generation = m_generation;
    const double now = static_cast<double>(t) * m_duration;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            m_currentStarted = true;
            action->startWithTarget(target);
        }
        const double start = m_starts[m_current];
        const double length = action->getDuration();
        // At t = 1 every remaining member finishes, whatever rounding did to the summed times.
        const bool finished = t >= 1.f || now + kTimeEpsilon >= start + length;
        float local = 1.f;
        if (!finished && length > 0.0)
            local = static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0));
        action->update(local);
        // The member may have stopped this sequence, restarted it, or removed the node.
        if (m_target != target || m_generation != generation) return;
        if (!finished) return;
        action->stop();
        m_currentStarted = false;
        ++m_current;
    }
}

void Sequence::stop() {
    // Earlier members were stopped as they finished and later ones never started, so at most one
    // needs stopping.
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    ++m_generation;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    return create(cloneMembers());
}

} // namespace engine
