#pragma once
// Strict JSON built straight into the library's values. The library's reader makes a string stream for every
// real it reads, which was most of a restore of the game's profile. Anything beyond strict JSON (comments,
// trailing commas, a byte-order mark, duplicate keys, raw control characters in a text, numbers outside the
// plain forms, text after the document) answers NotStrict, and the library's reader reads the text instead:
// every text reads as the library reads it.
#include <cstddef>
#include <string>
#include <string_view>

#include <json/value.h>

namespace jsontext {

class KeyPool;

class StrictJsonReader {
public:
    enum class Result { Read, NotStrict, TooDeep };

    // `maxDepth`: a value at nesting level n (the root is 0) is read while n < maxDepth. `keys`: objects take
    // their members' names from the pool (read() holds its lock), or copy them when it has none to give.
    StrictJsonReader(std::string_view text, int maxDepth, KeyPool* keys = nullptr);

    // Fills `root` (which may be left half-built unless the result is Read).
    Result read(Json::Value& root);

    // A document whose root is an object, read a few of its members at a time (a long table spread over
    // frames): beginObject takes the root's opening brace, then each readMembers call adds members to `root`
    // until it has gone `bytes` of text past where it started, or the object ends. More: members are left;
    // Read: the document is read, as read() would read it. Anything else ends the reading.
    enum class Step { More, Read, NotStrict, TooDeep };
    Step beginObject(Json::Value& root);
    Step readMembers(Json::Value& root, std::size_t bytes);

private:
    void skipSpace();
    bool take(char c);
    bool value(Json::Value& out, int depth);
    bool literal(std::string_view word, Json::Value&& v, Json::Value& out);
    bool member(Json::Value& object, int depth);
    Step endOfRoot();
    bool object(Json::Value& out, int depth);
    bool array(Json::Value& out, int depth);
    bool string(std::string_view& out);
    bool hex4(uint32_t& code);
    void appendUtf8(uint32_t code);
    bool number(Json::Value& out);

    const char* m_p;
    const char* m_end;
    int m_maxDepth;
    KeyPool* m_keys;
    KeyPool* m_keysHeld = nullptr; // m_keys while read() holds its lock
    bool m_tooDeep = false;
    std::string m_buffer;
};

} // namespace jsontext
