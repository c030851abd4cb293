// The JSON file store and the game record.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>

#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"

namespace GM {

namespace {

constexpr const char* kGameRecordFile = "gameRecord2.txt";

// The stored documents' text: the library's compact form (no indentation, ":" between key and value), written
// straight into one buffer. The library's own writer goes through a stream and builds a text per number; on
// the profile (some thousand members) that was most of a save. The text is the one the library's compact
// writer gives, so any reader of the library reads back the same document, number types included.
class CompactJsonWriter {
public:
    // `sizeHint`: the buffer's first size (it grows as needed).
    CompactJsonWriter(std::string& out, std::size_t sizeHint) : m_out(out) { m_out.resize(sizeHint); }
    ~CompactJsonWriter() { m_out.resize(m_used); }
    CompactJsonWriter(const CompactJsonWriter&) = delete;
    CompactJsonWriter& operator=(const CompactJsonWriter&) = delete;

    void write(const Json::Value& value) {
        switch (value.type()) {
        case Json::nullValue:
            put("null");
            break;
        case Json::intValue:
            number(value.asLargestInt());
            break;
        case Json::uintValue:
            number(value.asLargestUInt());
            break;
        case Json::realValue:
            real(value.asDouble());
            break;
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            if (value.getString(&begin, &end))
                text(std::string_view(begin, static_cast<std::size_t>(end - begin)));
            else
                put("\"\"");
            break;
        }
        case Json::booleanValue:
            put(value.asBool() ? std::string_view("true") : std::string_view("false"));
            break;
        case Json::arrayValue: {
            put('[');
            // Arrays may be sparse (an element set past the end): the missing ones are written as null.
            Json::ArrayIndex next = 0;
            for (auto it = value.begin(); it != value.end(); ++it) {
                for (const Json::ArrayIndex index = it.index(); next < index; ++next)
                    put(next == 0 ? std::string_view("null") : std::string_view(",null"));
                if (next++ > 0) put(',');
                write(*it);
            }
            put(']');
            break;
        }
        case Json::objectValue: {
            put('{');
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) put(',');
                first = false;
                const char* end = nullptr;
                const char* name = it.memberName(&end);
                text(std::string_view(name, static_cast<std::size_t>(end - name)));
                put(':');
                write(*it);
            }
            put('}');
            break;
        }
        }
    }

private:
    char* room(std::size_t n) {
        if (m_out.size() - m_used < n) m_out.resize(std::max(m_out.size() * 2, m_used + n));
        return m_out.data() + m_used;
    }
    void put(char c) {
        *room(1) = c;
        ++m_used;
    }
    void put(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        m_used += s.size();
    }

    template <typename Int> void number(Int n) {
        char* at = room(24);
        m_used += static_cast<std::size_t>(std::to_chars(at, at + 24, n).ptr - at);
    }

    // The library's form of a real: 17 significant digits as "%.17g" writes them, ".0" added when that shows
    // no fraction or exponent (so it reads back as a real), and its stand-ins for values JSON lacks.
    void real(double v) {
        if (!std::isfinite(v)) {
            put(std::isnan(v) ? "null" : v < 0 ? "-1e+9999" : "1e+9999");
            return;
        }
        // A whole number below 10^15 has all its digits among the 17: "%.17g" writes it as an integer. (-0.0
        // takes the general path for its sign.)
        if (std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
            number(static_cast<int64_t>(v));
            put(".0");
            return;
        }
        char* at = room(40);
        const auto done = std::to_chars(at, at + 40, v, std::chars_format::general, 17);
        const std::string_view digits(at, static_cast<std::size_t>(done.ptr - at));
        m_used += digits.size();
        if (digits.find_first_of(".e") == std::string_view::npos) put(".0");
    }

    // Plain printable ASCII is written as it is; a text with anything to escape (quotes, backslashes, control
    // characters, non-ASCII, which the library writes as escaped code points) goes through the library
    // itself.
    void text(std::string_view s) {
        for (const char c : s)
            if (kNeedsEscape[static_cast<unsigned char>(c)]) {
                escaped(s);
                return;
            }
        char* at = room(s.size() + 2);
        at[0] = '"';
        std::memcpy(at + 1, s.data(), s.size());
        at[s.size() + 1] = '"';
        m_used += s.size() + 2;
    }

    static constexpr std::array<bool, 256> kNeedsEscape = [] {
        std::array<bool, 256> table{};
        for (std::size_t c = 0; c < table.size(); ++c)
            table[c] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
        return table;
    }();

    void escaped(std::string_view s) {
        static const Json::StreamWriterBuilder builder = [] {
            Json::StreamWriterBuilder b;
            b["indentation"] = "";
            return b;
        }();
        put(Json::writeString(builder, Json::Value(s.data(), s.data() + s.size())));
    }

    std::string& m_out;
    std::size_t m_used = 0;
};

// A reader for the documents the store keeps: strict JSON, built straight into the library's values. The
// library's reader makes a string stream for every real it reads, which was most of a restore of the profile.
// Anything beyond strict JSON (comments, trailing commas, a byte-order mark, duplicate keys, raw control
// characters in a text, numbers outside the plain forms, deep nesting, text after the document) makes it give
// up, and the library's reader reads the text instead: every text reads as the library reads it.
class StrictJsonReader {
public:
    StrictJsonReader(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    bool read(Json::Value& root) {
        skipSpace();
        if (!value(root, 0)) return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    static constexpr int kMaxDepth = 256;

    void skipSpace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool take(char c) {
        if (m_p == m_end || *m_p != c) return false;
        ++m_p;
        return true;
    }

    bool value(Json::Value& out, int depth) {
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

    bool literal(std::string_view word, Json::Value&& v, Json::Value& out) {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        out = std::move(v);
        return true;
    }

    bool object(Json::Value& out, int depth) {
        if (depth >= kMaxDepth) return false;
        ++m_p;
        out = Json::Value(Json::objectValue);
        skipSpace();
        if (take('}')) return true;
        for (;;) {
            skipSpace();
            std::string_view key;
            if (m_p == m_end || *m_p != '"' || !string(key)) return false;
            skipSpace();
            if (!take(':')) return false;
            skipSpace();
            const Json::ArrayIndex before = out.size();
            Json::Value* slot = out.demand(key.data(), key.data() + key.size());
            if (!slot || out.size() == before) return false; // a key given twice
            if (!value(*slot, depth + 1)) return false;
            skipSpace();
            if (take(',')) continue;
            return take('}');
        }
    }

    bool array(Json::Value& out, int depth) {
        if (depth >= kMaxDepth) return false;
        ++m_p;
        out = Json::Value(Json::arrayValue);
        skipSpace();
        if (take(']')) return true;
        for (Json::ArrayIndex index = 0;; ++index) {
            skipSpace();
            if (!value(out[index], depth + 1)) return false;
            skipSpace();
            if (take(',')) continue;
            return take(']');
        }
    }

    // A text without escapes is a view of the document; one with escapes is decoded into the buffer.
    bool string(std::string_view& out) {
        const char* start = ++m_p;
        while (m_p != m_end && *m_p != '"' && *m_p != '\\' && static_cast<unsigned char>(*m_p) >= 0x20)
            ++m_p;
        if (m_p == m_end || static_cast<unsigned char>(*m_p) < 0x20) return false;
        if (*m_p == '"') {
            out = std::string_view(start, static_cast<std::size_t>(m_p - start));
            ++m_p;
            return true;
        }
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
                if (code >= 0xDC00 && code <= 0xDFFF) return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low = 0;
                    if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code & 0x3FF) << 10) + (low & 0x3FF);
                }
                appendUtf8(code);
                break;
            }
            default:
                return false;
            }
        }
        if (!take('"')) return false;
        out = m_buffer;
        return true;
    }

    bool hex4(uint32_t& code) {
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

    void appendUtf8(uint32_t code) {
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

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, read as the library reads it: an integer of up to 18
    // digits as a 64-bit integer, anything with a fraction or an exponent as a real (correctly rounded, as
    // the library's stream read is). Longer integers and reals that overflow or fall below the normal range
    // are left to the library.
    bool number(Json::Value& out) {
        const char* start = m_p;
        const bool negative = take('-');
        const char* digits = m_p;
        if (m_p == m_end || !digit(*m_p)) return false;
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
            if (integerDigits > 18) return false;
            int64_t n = 0;
            for (const char* d = digits; d != m_p; ++d)
                n = n * 10 + (*d - '0');
            out = Json::Value(static_cast<Json::Int64>(negative ? -n : n));
            return true;
        }
        double v = 0;
        const auto done = std::from_chars(start, m_p, v);
        if (done.ec != std::errc() || done.ptr != m_p) return false;
        if (v != 0 && std::fabs(v) < std::numeric_limits<double>::min()) return false;
        out = Json::Value(v);
        return true;
    }

    const char* m_p;
    const char* m_end;
    std::string m_buffer;
};

} // namespace

bool GameManager::loadJsonDataFromFile(std::string name, Json::Value* doc) {
    if (!doc) return false;
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + name;
    if (!files->isFileExist(path)) {
        path = files->fullPathForFilename(name);
        if (path.empty()) return false;
    }
    const std::string text = AES::getString(path);
    if (text.empty()) return false;

    // Parsed into a temporary so that a damaged file leaves the caller's document as it was.
    Json::Value parsed;
    if (!StrictJsonReader(text.data(), text.data() + text.size()).read(parsed)) {
        parsed = Json::Value();
        std::unique_ptr<Json::CharReader> reader(m_readerBuilder.newCharReader());
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) return false;
    }
    *doc = std::move(parsed);
    return true;
}

void GameManager::saveJsonDataToFile(std::string name, Json::Value& doc) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // Every stored document is read back by the library's reader, which takes the compact form as it takes
    // the indented one; the compact text is about a third smaller to encipher, write and parse again.
    thread_local std::size_t sizeHint = 4096;
    std::string text;
    CompactJsonWriter(text, sizeHint).write(doc);
    sizeHint = std::max(sizeHint, text.size() + text.size() / 8);
    AES::setString(text, path);
}

std::string GameManager::getStringWithJsonData(const Json::Value& doc) {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, doc);
}

void GameManager::loadGameRecord() {
    auto* files = engine::FileUtils::getInstance();
    m_gameRecord = files->getValueMapFromFile(files->getWritablePath() + kGameRecordFile);
}

bool GameManager::saveGameRecord() {
    auto* files = engine::FileUtils::getInstance();
    return files->writeValueMapToFile(m_gameRecord, files->getWritablePath() + kGameRecordFile);
}

} // namespace GM
