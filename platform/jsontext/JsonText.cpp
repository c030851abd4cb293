#include "jsontext/JsonText.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include <json/reader.h>

#include "jsontext/KeyPool.h"
#include "jsontext/StrictJsonReader.h"

namespace jsontext {

namespace {

// The library's reader for text the fast reader gave up on. Its "stackLimit" counts the values being read
// (the root included), which is the nesting level plus one: the same limit as the fast reader's.
bool libraryParse(std::string_view text, Json::Value& out, const Rules& rules, int depth,
                  std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    builder["stackLimit"] = depth;
    builder["failIfExtra"] = rules.rejectTrailingText;
    builder["rejectDupKeys"] = rules.rejectDuplicateKeys;
    builder["allowSpecialFloats"] = rules.allowSpecialFloats;
    // The library answers a few faults (nesting past its limit among them) by throwing, and running out of
    // memory throws too: to the caller each is a text that does not read.
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
        return false;
    } catch (...) {
        errors = "unreadable";
        return false;
    }
}

} // namespace

bool parse(std::string_view text, Json::Value& out, const Rules& rules, std::string* error) {
    const int depth = std::clamp(rules.maxDepth, 1, kMaxDepth);
    try {
        Json::Value parsed;
        switch (StrictJsonReader(text, depth, rules.keepKeys ? &KeyPool::shared() : nullptr).read(parsed)) {
        case StrictJsonReader::Result::Read:
            out = std::move(parsed);
            return true;
        case StrictJsonReader::Result::TooDeep:
            // The part before the deep point was strict JSON, which the library reads alike: it would
            // reach the same depth.
            if (error) *error = "nested deeper than " + std::to_string(depth) + " levels";
            return false;
        case StrictJsonReader::Result::NotStrict:
            break;
        }
        parsed = Json::Value();
        std::string errors;
        if (!libraryParse(text, parsed, rules, depth, errors)) {
            if (error) *error = std::move(errors);
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (...) {
        if (error) *error = "unreadable";
        return false;
    }
}

const Json::Value* find(const Json::Value& object, std::string_view key) {
    if (!object.isObject()) return nullptr;
    return object.find(key.data(), key.data() + key.size());
}

const Json::Value* at(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) return nullptr;
    return &array[index];
}

} // namespace jsontext
