/*
 * Fades opacity in a straight line from the value read at the start to m_value; FadeIn and FadeOut
 * only fix that end value.
 */
#include "engine/ActionFade.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    const float value =
        static_cast<float>(m_start) + (static_cast<float>(m_value) - static_cast<float>(m_start)) * t;
    const long rounded = std::lround(value);
    // An eased t can pass 1: from 0 to 255 at t = 1.088 the value is 277, which the cast alone
    // would wrap to 21.
    m_target->setOpacity(static_cast<uint8_t>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded)));
}

FadeIn* FadeIn::create(float duration) {
    return createObject<FadeIn>(duration, uint8_t{255});
}
FadeIn* FadeIn::clone() const {
    return create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
    return createObject<FadeOut>(duration, uint8_t{0});
}
FadeOut* FadeOut::clone() const {
    return create(m_duration);
}

} // namespace engine
