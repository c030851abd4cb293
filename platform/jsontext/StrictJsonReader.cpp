/*
 * Reads JSON by recursive descent: one cursor, m_p, moves forward over the text while values are
 * written in place into the caller's tree. read() takes the whole document at once; beginObject()
 * and then repeated readMembers() calls take a root object in slices. Both ways go through
 * member() and value(), which recurse for nested containers. A failure is a false handed up the
 * calls, with m_tooDeep telling the nesting limit from other causes. The cursor is not rewound, so
 * a reader serves one document once.
 */
#include "jsontext/StrictJsonReader.h"

#include "jsontext/KeyPool.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jsontext {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

StrictJsonReader::StrictJsonReader(std::string_view text, int maxDepth, KeyPool* keys)
    : m_p(text.data()), m_end(text.data() + text.size()), m_maxDepth(maxDepth), m_keys(keys) {}

StrictJsonReader::Result StrictJsonReader::read(Json::Value& root) {
    std::unique_lock<std::mutex> keysLocked;
    if (m_keys) keysLocked = m_keys->lock();
    m_keysHeld = m_keys;
    skipSpace();
    const bool read = value(root, 0);
    m_keysHeld = nullptr;
    if (!read) return m_tooDeep ? Result::TooDeep : Result::NotStrict;
    skipSpace();
    return m_p == m_end ? Result::Read : Result::NotStrict;
}

StrictJsonReader::Step StrictJsonReader::beginObject(Json::Value& root) {
    // The root stands at level 0, so a limit of zero leaves no room even for it; value() makes
    // this check for read(), but the sliced way does not pass the root through value().
    if (m_maxDepth <= 0) return Step::TooDeep;
    skipSpace();
    if (m_p == m_end || *m_p != '{') return Step::NotStrict;
    ++m_p;
    root = Json::Value(Json::objectValue);
    skipSpace();
    return take('}') ? endOfRoot() : Step::More;
}

StrictJsonReader::Step StrictJsonReader::readMembers(Json::Value& root, std::size_t bytes) {
    // The budget is compared with what is left before a pointer is made from it, so a huge `bytes`
    // cannot carry `stop` past the end of the text.
    const char* stop = static_cast<std::size_t>(m_end - m_p) > bytes ? m_p + bytes : m_end;
    for (;;) {
        skipSpace();
        if (!member(root, 0)) return m_tooDeep ? Step::TooDeep : Step::NotStrict;
        skipSpace();
        // The budget is looked at only after a comma, so members are read whole and a call with
        // `bytes` 0 still reads one. The comma is already taken when More is returned, so the next
        // call must find a member: a trailing comma fails there.
        if (take(',')) {
            if (m_p >= stop) return Step::More;
            continue;
        }
        return take('}') ? endOfRoot() : Step::NotStrict;
    }
}

StrictJsonReader::Step StrictJsonReader::endOfRoot() {
    skipSpace();
    return m_p == m_end ? Step::Read : Step::NotStrict;
}

void StrictJsonReader::skipSpace() {
    while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
        ++m_p;
}

bool StrictJsonReader::take(char c) {
    if (m_p == m_end || *m_p != c) return false;
    ++m_p;
    return true;
}

bool StrictJsonReader::value(Json::Value& out, int depth) {
    // Checked before the kind of value is known, so plain values count as a level too: with a
    // limit of 1, [] reads but [1] is too deep.
    if (depth >= m_maxDepth) {
        m_tooDeep = true;
        return false;
    }
    if (m_p == m_end) return false;
    switch (*m_p) {
    case '{':
        return object(out, depth);
    case '[':
        return array(out, depth);
    case '"': {
        std::string_view text;
        if (!string(text)) return false;
        out = Json::Value(text.data(), text.data() + text.size());
        return true;
    }
    case 't':
        return literal("true", Json::Value(true), out);
    case 'f':
        return literal("false", Json::Value(false), out);
    case 'n':
        return literal("null", Json::Value(), out);
    default:
        return number(out);
    }
}

// Matches just the word's own letters. What follows is left to the caller: in "truex" the x fails
// where a comma, a bracket or the end is due.
bool StrictJsonReader::literal(std::string_view word, Json::Value&& v, Json::Value& out) {
    if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
        return false;
    m_p += word.size();
    out = std::move(v);
    return true;
}

bool StrictJsonReader::object(Json::Value& out, int depth) {
    ++m_p;
    out = Json::Value(Json::objectValue);
    skipSpace();
    if (take('}')) return true;
    for (;;) {
        skipSpace();
        if (!member(out, depth)) return false;
        skipSpace();
        if (take(',')) continue;
        return take('}');
    }
}

// One "key": value of an object at nesting level `depth`.
bool StrictJsonReader::member(Json::Value& object, int depth) {
    // The key may be a view of m_buffer, so it has to be looked up before value() reads any
    // further text.
    std::string_view key;
    if (m_p == m_end || *m_p != '"' || !string(key)) return false;
    skipSpace();
    if (!take(':')) return false;
    skipSpace();
    // The look-up below adds a missing key, so a size that did not grow shows the key was there:
    // in {"a":1,"a":2} the second "a" leaves it at 1.
    const Json::ArrayIndex before = object.size();
    // A kept key is taken as the library's static string: neither copied into the member nor freed with it.
    // (The sliced read takes no lock, so it copies its keys.)
    const char* kept = m_keysHeld ? m_keysHeld->find(key) : nullptr;
    Json::Value* slot =
        kept ? &object[Json::StaticString(kept)] : object.demand(key.data(), key.data() + key.size());
    if (!slot || object.size() == before) return false; // a key given twice
    return value(*slot, depth + 1);
}

bool StrictJsonReader::array(Json::Value& out, int depth) {
    ++m_p;
    out = Json::Value(Json::arrayValue);
    skipSpace();
    if (take(']')) return true;
    for (Json::ArrayIndex index = 0;; ++index) {
        skipSpace();
        // Indexing one past the last element grows the array by a null, which value() then fills
        // in place.
        if (!value(out[index], depth + 1)) return false;
        skipSpace();
        if (take(',')) continue;
        return take(']');
    }
}

// A text without escapes is a view of the document; one with escapes is decoded into the buffer.
bool StrictJsonReader::string(std::string_view& out) {
    // Steps over the opening quote, which both callers have already seen.
    const char* start = ++m_p;
#if defined(__SSE2__)
    // Sixteen bytes a step to the first quote, backslash or control character (most of a save's text is
    // in its texts).
    while (m_end - m_p >= 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p));
        // The unsigned maximum with 0x1F stays 0x1F just for bytes 0 to 0x1F. A signed comparison
        // would also take UTF-8 bytes from 0x80 up for control characters.
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(c, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
        const int stops =
            _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('"')),
                                                                 _mm_cmpeq_epi8(c, _mm_set1_epi8('\\')))));
        if (stops != 0) {
            // Bit i of the mask stands for byte i, so the trailing zeros give the distance to the
            // first stop: 0x28 has bits 3 and 5 set and moves the cursor by 3.
            m_p += __builtin_ctz(static_cast<unsigned>(stops));
            break;
        }
        m_p += 16;
    }
#endif
    // Covers the last bytes, fewer than sixteen, or the whole text without SSE2; after a stop
    // found above it ends at once.
    while (m_p != m_end && *m_p != '"' && *m_p != '\\' && static_cast<unsigned char>(*m_p) >= 0x20)
        ++m_p;
    if (m_p == m_end || static_cast<unsigned char>(*m_p) < 0x20) return false;
    if (*m_p == '"') {
        out = std::string_view(start, static_cast<std::size_t>(m_p - start));
        ++m_p;
        return true;
    }
    // The cursor is on the first backslash: the plain part before it is copied, and the rest is
    // decoded byte by byte.
    m_buffer.assign(start, m_p);
    while (m_p != m_end && *m_p != '"') {
        const char c = *m_p++;
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c != '\\') {
            m_buffer += c;
            continue;
        }
        if (m_p == m_end) return false;
        switch (*m_p++) {
        case '"':
            m_buffer += '"';
            break;
        case '\\':
            m_buffer += '\\';
            break;
        case '/':
            m_buffer += '/';
            break;
        case 'b':
            m_buffer += '\b';
            break;
        case 'f':
            m_buffer += '\f';
            break;
        case 'n':
            m_buffer += '\n';
            break;
        case 'r':
            m_buffer += '\r';
            break;
        case 't':
            m_buffer += '\t';
            break;
        case 'u': {
            uint32_t code = 0;
            if (!hex4(code)) return false;
            // A low surrogate may only follow a high one, so one met first is refused.
            if (code >= 0xDC00 && code <= 0xDFFF) return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
                uint32_t low = 0;
                if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code & 0x3FF) << 10) + (low & 0x3FF);
            }
            appendUtf8(code);
            break;
        }
        default:
            return false;
        }
    }
    // The loop also ends when the text runs out, and then there is no closing quote to take.
    if (!take('"')) return false;
    out = m_buffer;
    return true;
}

// Shifts the digits into `code`, which must come in as zero: 00e9 goes 0, 0, 0xE, 0xE9.
bool StrictJsonReader::hex4(uint32_t& code) {
    if (m_end - m_p < 4) return false;
    for (int i = 0; i < 4; ++i) {
        const char c = *m_p++;
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        code = (code << 4) | digit;
    }
    return true;
}

// Writes one to four bytes by the size of the code: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82
// AC. Surrogates do not reach this point, and a joined pair is at most 0x10FFFF, so four bytes are
// enough.
void StrictJsonReader::appendUtf8(uint32_t code) {
    if (code < 0x80) {
        m_buffer += static_cast<char>(code);
    } else if (code < 0x800) {
        m_buffer += static_cast<char>(0xC0 | (code >> 6));
        m_buffer += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        m_buffer += static_cast<char>(0xE0 | (code >> 12));
        m_buffer += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        m_buffer += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        m_buffer += static_cast<char>(0xF0 | (code >> 18));
        m_buffer += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        m_buffer += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        m_buffer += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, read as the library reads it: an integer of up to 18
// digits as a 64-bit integer, anything with a fraction or an exponent as a real (correctly rounded, as
// the library's stream read is). Longer integers and reals that overflow or fall below the normal range
// are left to the library.
bool StrictJsonReader::number(Json::Value& out) {
    const char* start = m_p;
    const bool negative = take('-');
    const char* digits = m_p;
    if (m_p == m_end || !digit(*m_p)) return false;
    // A leading zero ends the integer part: in 012 the cursor stops at the 1, and the caller
    // refuses it.
    if (*m_p == '0')
        ++m_p;
    else
        while (m_p != m_end && digit(*m_p))
            ++m_p;
    const std::size_t integerDigits = static_cast<std::size_t>(m_p - digits);
    bool real = false;
    if (m_p != m_end && *m_p == '.') {
        real = true;
        ++m_p;
        if (m_p == m_end || !digit(*m_p)) return false;
        while (m_p != m_end && digit(*m_p))
            ++m_p;
    }
    if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
        real = true;
        ++m_p;
        if (m_p != m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
        if (m_p == m_end || !digit(*m_p)) return false;
        while (m_p != m_end && digit(*m_p))
            ++m_p;
    }
    if (!real) {
        // Eighteen nines are below the 64-bit maximum of about 9.22e18, so neither the sum below
        // nor its negation can overflow.
        if (integerDigits > 18) return false;
        int64_t n = 0;
        for (const char* d = digits; d != m_p; ++d)
            n = n * 10 + (*d - '0');
        out = Json::Value(static_cast<Json::Int64>(negative ? -n : n));
        return true;
    }
    double v = 0;
    // Starts at the sign, since from_chars reads a leading minus itself. The form was checked
    // above, so a conversion that stops short of m_p counts as a failure.
    const auto done = std::from_chars(start, m_p, v);
    if (done.ec != std::errc() || done.ptr != m_p) return false;
    // A true zero such as 0.0 passes, while 1e-310, below the smallest normal double of about
    // 2.2e-308, does not.
    if (v != 0 && std::fabs(v) < std::numeric_limits<double>::min()) return false;
    out = Json::Value(v);
    return true;
}

} // namespace jsontext
