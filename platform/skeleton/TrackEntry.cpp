#include "skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

float TrackEntry::getAnimationTime() const {
    const float d = m_animation->duration;
    const float t = std::max(m_trackTime, 0.f);
    if (d <= 0.f) return 0.f;
    if (m_loop) return std::fmod(t, d);
    return std::min(t, d);
}

} // namespace skeleton
