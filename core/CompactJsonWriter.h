#pragma once
// The stored documents' text: the library's compact form (no indentation, ":" between key and value), written
// straight into one buffer. The library's own writer goes through a stream and builds a text per number; on
// the profile (some thousand members) that was most of a save. The text is the one the library's compact
// writer gives, so any reader of the library reads back the same document, number types included.
//
// Besides a whole document, a writer takes the pieces of one (texts, numbers, literal punctuation), so a
// record can write its own form's text straight from its fields, byte for byte what the document holding
// that form would give, without building the document first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <json/value.h>

namespace GM {

class CompactJsonWriter {
public:
    // A member of the root object whose text its owner writes: `write` must give exactly the text of the
    // document's member by that key (its owner has just written that member from the same records).
    struct MemberText {
        std::string_view key;
        std::function<void(CompactJsonWriter&)> write;
    };

    // `sizeHint`: the buffer's first size (it grows as needed).
    CompactJsonWriter(std::string& out, std::size_t sizeHint) : m_out(out) { m_out.resize(sizeHint); }
    ~CompactJsonWriter() { m_out.resize(m_used); }
    CompactJsonWriter(const CompactJsonWriter&) = delete;
    CompactJsonWriter& operator=(const CompactJsonWriter&) = delete;

    void write(const Json::Value& value);
    // The document with the root members named in `byOwner` written by their owners instead of from the
    // document (a root that is not an object is written whole).
    void write(const Json::Value& doc, std::span<const MemberText> byOwner);

    // The pieces. `raw` is copied as it is (punctuation and keys known to need no escapes, quotes included).
    void raw(char c) {
        *room(1) = c;
        ++m_used;
    }
    void raw(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        m_used += s.size();
    }
    void number(int64_t n);
    void number(uint64_t n);
    // A real as the library writes one: 17 significant digits, ".0" when that shows no fraction.
    void real(double v);
    void boolean(bool b) { raw(b ? std::string_view("true") : std::string_view("false")); }
    // A quoted text, escaped as the library escapes it.
    void text(std::string_view s);

private:
    char* room(std::size_t n) {
        if (m_out.size() - m_used < n) grow(n);
        return m_out.data() + m_used;
    }
    void grow(std::size_t n);
    static bool needsEscape(std::string_view s);
    void escaped(std::string_view s);

    std::string& m_out;
    std::size_t m_used = 0;
};

} // namespace GM
