/*
 * Passes an event's id and text label unchanged to the bridge.
 */
#include "core/UMeng.h"

#include "bridge/AppBridge.h"

namespace GM {

void UMeng::event(const std::string& id, const std::string& label) {
    bridge::AppBridge::umevent(id, label);
}

} // namespace GM
