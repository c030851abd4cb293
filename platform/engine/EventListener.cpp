/*
 * Makes the two kinds of touch listener through createObject; their callbacks start empty, so the
 * caller fills them in.
 */
#include "engine/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createObject<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createObject<EventListenerTouchAllAtOnce>();
}

} // namespace engine
