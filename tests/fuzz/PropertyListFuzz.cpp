// Property lists (sprite sheets, particle files, the game record): read as a dictionary and as an array,
// and what was read writes out and reads back.
#include "FuzzInput.h"
#include "engine/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml = fuzz::text(data, size);
    const engine::ValueMap dict = engine::PropertyList::parseDictionary(xml);
    const engine::ValueVector array = engine::PropertyList::parseArray(xml);
    const std::string dictXml = engine::PropertyList::toXml(dict);
    const std::string arrayXml = engine::PropertyList::toXml(array);
    if (engine::PropertyList::parseDictionary(dictXml).size() != dict.size()) {
        fuzz::fail("a dictionary written out reads back with another number of keys");
    }
    if (engine::PropertyList::parseArray(arrayXml).size() != array.size()) {
        fuzz::fail("an array written out reads back with another number of elements");
    }
    return 0;
}
