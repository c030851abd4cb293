// The profile's restore from its save document: any document that parses restores the profile's fields and
// builds its data fighter. The pool is drained after each input, as the frame that follows a restore in the
// game drains it: the fighters the restore replaced (and the boot's probes) go then, and only the one the
// profile holds is left.
#include "FuzzInput.h"
#include "GameFuzz.h"
#include "engine/AutoreleasePool.h"
#include "jsontext/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerInfo* profile = fuzz::bootedProfile();
    Json::Value doc;
    if (jsontext::parse(fuzz::text(data, size), doc)) {
        profile->srcData = std::move(doc);
        profile->loadDataFromPlayerJson();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
