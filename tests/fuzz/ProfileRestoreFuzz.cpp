// The profile's restore from its save document: any document that parses restores the profile's fields and
// builds its data fighter.
#include "FuzzInput.h"
#include "GameFuzz.h"
#include "jsontext/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerInfo* profile = fuzz::bootedProfile();
    Json::Value doc;
    if (!jsontext::parse(fuzz::text(data, size), doc)) return 0;
    profile->srcData = std::move(doc);
    profile->loadDataFromPlayerJson();
    return 0;
}
