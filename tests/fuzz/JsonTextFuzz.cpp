// Every text outside JSON reaches the game through jsontext::parse, under the reader's rules: the first
// byte picks them, the rest is the text. A text that does not read leaves the caller's value as it was.
#include <json/value.h>

#include "FuzzInput.h"
#include "jsontext/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    jsontext::Rules rules;
    rules.rejectDuplicateKeys = data[0] & 1;
    rules.rejectTrailingText = data[0] & 2;
    rules.allowSpecialFloats = data[0] & 4;
    rules.maxDepth = (data[0] & 8) ? 16 : jsontext::kMaxDepth;
    const std::string_view input = fuzz::text(data + 1, size - 1);
    Json::Value value(Json::arrayValue);
    value.append("untouched");
    const Json::Value before = value;
    std::string error;
    if (!jsontext::parse(input, value, rules, &error) && !(value == before)) {
        fuzz::fail("a text that does not read changed the value");
    }
    // The look-ups the game uses on values of unchecked kinds.
    jsontext::find(value, "key");
    jsontext::at(value, 0);
    return 0;
}
