// The device's settings document.
#include "FuzzInput.h"
#include "bridge/Settings.h"

// Builds settings from arbitrary bytes and calls two getters, discarding the results: the run
// itself is the check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bridge::Settings settings = bridge::Settings::fromJsonText(std::string(fuzz::text(data, size)));
    (void)settings.serverBaseUrl();
    (void)settings.pushEndpoint();
    return 0;
}
