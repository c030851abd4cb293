// The game-server stand-in's form bodies: any body splits into fields, and any text encodes to a form
// that decodes back to it.
#include "FuzzInput.h"
#include "tools/gameserver/FormBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text(data, size);
    const tools::FormBody body(input);
    for (const auto& [key, value] : body.fields())
        (void)body.get(key);
    (void)tools::FormBody::decode(input);
    if (tools::FormBody::decode(tools::FormBody::encode(input)) != input) {
        fuzz::fail("an encoded text does not decode back to itself");
    }
    return 0;
}
