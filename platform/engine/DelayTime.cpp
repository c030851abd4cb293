/*
 * Makes delays; a clone is a new action of equal duration.
 */
#include "engine/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float seconds) {
    return createObject<DelayTime>(seconds);
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

} // namespace engine
