// The layout loader: any document gives a node tree or null, and the tree goes away with the frame's
// autorelease pool.
#include <memory>

#include "FuzzInput.h"
#include "engine/AutoreleasePool.h"
#include "engine/ui/CSLoader.h"
#include "support/EngineHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static support::EngineHarness* harness = new support::EngineHarness();
    (void)harness;
    engine::Node* root = engine::CSLoader::createNodeFromString(std::string(fuzz::text(data, size)));
    (void)root;
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
