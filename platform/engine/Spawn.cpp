/*
 * Steps all members from one shared clock. init takes the longest duration, startWithTarget starts
 * every member at once, and update turns the elapsed time into each member's own progress.
 * m_finished records which members have been stopped, so a member is neither stepped nor stopped
 * again after its end.
 */
#include "engine/Spawn.h"
#include "engine/TimeTolerance.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Spawn>(actions);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return create(actions.data());
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    setMembers(actions);
    float longest = 0.f;
    for (FiniteTimeAction* a : m_actions)
        longest = std::max(longest, a->getDuration());
    m_finished.assign(m_actions.size(), 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const std::uint32_t generation = ++m_generation;
    std::fill(m_finished.begin(), m_finished.end(), 0);
    for (FiniteTimeAction* a : m_actions) {
        a->startWithTarget(target);
        // Starting a member may restart or stop this spawn; the changed generation then ends this
        // loop.
        if (m_generation != generation) return;
    }
}

void Spawn::update(float t) {
    Node* const target = m_target;
    if (!target) return;
    const std::uint32_t generation = m_generation;
    const double now = static_cast<double>(t) * m_duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* action = m_actions[i];
        const double length = action->getDuration();
        double local = 1.0;
        if (t < 1.f && length > 0.0) {
            // With members of 1 and 2 seconds, t = 0.5 gives now = 1: the first gets 1 and is
            // stopped, the second gets 0.5.
            local = now / length;
            if (local + kTimeEpsilon >= 1.0) local = 1.0;
        }
        local = std::max(local, 0.0);
        action->update(static_cast<float>(local));
        if (m_target != target || m_generation != generation) return;
        if (local >= 1.0) {
            m_finished[i] = 1;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    // Marking all as finished makes a repeated stop leave the members alone until the next start
    // clears the marks.
    std::fill(m_finished.begin(), m_finished.end(), 1);
    ++m_generation;
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    return create(cloneMembers());
}

} // namespace engine
