/*
 * Hides and shows the target by where the action's progress falls within equal slices, one per
 * blink; startWithTarget records the visibility that update and stop later restore.
 */
#include "engine/Blink.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

Blink* Blink::create(float duration, int count) {
    return createObject<Blink>(duration, count);
}

bool Blink::init(float duration, int count) {
    if (count < 1) return false;
    m_count = count;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    const float slice = 1.f / static_cast<float>(m_count);
    // With 2 blinks a slice is 0.5: t 0.6 leaves 0.1, under 0.25, so hidden; t 0.8 leaves 0.3, so
    // shown.
    m_target->setVisible(std::fmod(t, slice) >= slice * 0.5f);
}

void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return create(m_duration, m_count);
}

} // namespace engine
