// The host's touch scripts: what reads is in frame order and every event reaches the touch dispatcher.
#include "FuzzInput.h"
#include "InputScript.h"
#include "support/EngineHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static support::EngineHarness* harness = new support::EngineHarness();
    (void)harness;
    InputScript script;
    std::string error;
    if (!script.parse(std::string(fuzz::text(data, size)), error)) return 0;
    long last = 0;
    for (const auto& event : script.events()) {
        if (event.frame < last) fuzz::fail("events out of frame order");
        last = event.frame;
    }
    script.dispatchFrame(last);
    if (script.sentCount() + script.droppedCount() != script.events().size()) {
        fuzz::fail("an event due was neither sent nor dropped");
    }
    return 0;
}
