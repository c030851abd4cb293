#include "hub/HubScreens.h"

namespace {

// Set once as the screens' library loads: wiring, not state, so no process reset clears it.
HubScreens& slot() {
    static HubScreens screens;
    return screens;
}

} // namespace

void HubScreens::set(const HubScreens& screens) {
    slot() = screens;
}

const HubScreens& HubScreens::registered() {
    return slot();
}
