#pragma once
// The one way text from outside (replies, files, settings, layouts, skeletons, form values) becomes a JSON
// value. Nothing here throws: a text that is not a document within the limits gives false and leaves `out`
// as it was. Strict JSON is read by a fast reader; anything beyond it (comments, trailing commas, a
// byte-order mark...) goes to the JSON library's reader under the same nesting limit, so a document nests
// as deep whether or not it holds comments.
#include <string>
#include <string_view>

#include <json/value.h>

namespace jsontext {

// Deeper nesting than any document of ours needs. A value at nesting level n (the root is level 0) is read
// while n < kMaxDepth: kMaxDepth brackets with nothing inside read, one more does not.
inline constexpr int kMaxDepth = 256;

struct Rules {
    bool rejectDuplicateKeys = false;
    // Anything but space and comments after the document makes it unreadable.
    bool rejectTrailingText = false;
    // NaN, Infinity and -Infinity as numbers.
    bool allowSpecialFloats = false;
    // At most kMaxDepth; a reader may ask for less.
    int maxDepth = kMaxDepth;
    // The objects' keys taken from the process's pool (KeyPool.h) instead of copied: for a document read
    // again and again whose keys are few.
    bool keepKeys = false;
};

// `error`, when given, receives why the text does not read (for tools; it may quote the text, so a reader of
// secrets leaves it out).
bool parse(std::string_view text, Json::Value& out, const Rules& rules = {}, std::string* error = nullptr);

// The member `key` of `object`, or null when `object` is not an object or lacks it: a typed look-up for
// values whose kind was not checked (Json::Value's operator[] stops the program on a value of another
// kind).
const Json::Value* find(const Json::Value& object, std::string_view key);
// The element `index` of `array`, or null when `array` is not an array or is shorter.
const Json::Value* at(const Json::Value& array, Json::ArrayIndex index);

} // namespace jsontext
