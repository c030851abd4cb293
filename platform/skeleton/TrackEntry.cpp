#include "skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/TimeTolerance.h"

namespace skeleton {

float TrackEntry::getAnimationTime() const {
    const double d = m_animation->duration;
    const double t = std::max(m_trackTime, 0.0);
    if (d <= 0.0) return 0.f;
    if (!m_loop) return static_cast<float>(std::min(t, d));
    // Within the tolerance of a loop's end, that loop has completed: the pose is the next loop's start.
    const double r = std::fmod(t + engine::kTimeEpsilon, d) - engine::kTimeEpsilon;
    return static_cast<float>(std::max(r, 0.0));
}

} // namespace skeleton
