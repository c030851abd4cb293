#pragma once

#include <string>
#include <string_view>

#include "engine/Value.h"

namespace engine {

// Property lists in their XML form (sprite sheets, particle files, the game record).
//
// Reading: <dict> becomes a ValueMap, <array> a ValueVector, <string> a String, <integer> an Int (an Unsigned
// or a Double when it does not fit), <real> a Double, <true/> and <false/> a Bool; <date> keeps its text and
// <data> its Base64 text (blanks removed). A document whose top element is not the asked container, or that
// is not XML at all, reads as an empty container.
//
// Writing: the reverse, with keys in the map's order; floats and doubles as <real> in the shortest form that
// reads back to the same number. Null has no property-list form and is left out (with its key).
class PropertyList {
public:
    static ValueMap parseDictionary(std::string_view xml);
    static ValueVector parseArray(std::string_view xml);

    static std::string toXml(const ValueMap& dict);
    static std::string toXml(const ValueVector& array);
};

} // namespace engine
