// The fast JSON reader against the JSON library's: whatever the fast reader reads, the library reads too,
// to an equal value, so handing a text to either gives the game the same document.
#include <memory>

#include <json/reader.h>
#include <json/value.h>

#include "FuzzInput.h"
#include "jsontext/JsonText.h"
#include "jsontext/StrictJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text(data, size);
    Json::Value fast;
    if (jsontext::StrictJsonReader(input, jsontext::kMaxDepth).read(fast) !=
        jsontext::StrictJsonReader::Result::Read) {
        return 0;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = jsontext::kMaxDepth;
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value library;
    std::string errors;
    bool read = false;
    try {
        read = reader->parse(input.data(), input.data() + input.size(), &library, &errors);
    } catch (...) {
        fuzz::fail("the library threw on a text the fast reader read");
    }
    if (!read) fuzz::fail("the library does not read a text the fast reader read");
    if (!(fast == library)) fuzz::fail("the two readers read different values");
    return 0;
}
