// The JSON file store and the game record.
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/AndroidLog.h"
#include "engine/FileUtils.h"
#include "jsontext/JsonText.h"

namespace GM {

namespace {

constexpr const char* kGameRecordFile = "gameRecord2.txt";

std::atomic<int>& failedSaves() {
    static std::atomic<int> count{0};
    return count;
}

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
        const std::size_t n = s.size();
        char* at = room(n + 2);
        // Copied while checked; a text that needs escapes is written again over the copy.
        at[0] = '"';
        std::memcpy(at + 1, s.data(), n);
        at[n + 1] = '"';
        if (needsEscape(s)) {
            escaped(s);
            return;
        }
        m_used += n + 2;
    }

    static bool needsEscape(std::string_view s) {
        const char* p = s.data();
        const std::size_t n = s.size();
#if defined(__SSE2__)
        if (n >= 16) {
            // Sixteen bytes a step, the last step overlapping the one before. As signed bytes, everything
            // from 0x80 up is below 0x20 too.
            const auto bad = [](const char* at) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                return _mm_movemask_epi8(
                           _mm_or_si128(_mm_cmplt_epi8(c, _mm_set1_epi8(0x20)),
                                        _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('"')),
                                                     _mm_cmpeq_epi8(c, _mm_set1_epi8('\\'))))) != 0;
            };
            for (std::size_t i = 0; i + 16 < n; i += 16)
                if (bad(p + i)) return true;
            return bad(p + n - 16);
        }
#endif
        // Short texts (most keys): no early exit, one test at the end.
        bool any = false;
        for (std::size_t i = 0; i < n; ++i)
            any |= kNeedsEscape[static_cast<unsigned char>(p[i])];
        return any;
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

} // namespace

std::string GameManager::readJsonTextFromFile(const std::string& name) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + name;
    if (!files->isFileExist(path)) {
        path = files->fullPathForFilename(name);
        if (path.empty()) return {};
    }
    return AES::getString(path);
}

bool GameManager::loadJsonDataFromFile(std::string name, Json::Value* doc) {
    if (!doc) return false;
    const std::string text = readJsonTextFromFile(name);
    if (text.empty()) return false;

    // A damaged file leaves the caller's document as it was.
    return jsontext::parse(text, *doc);
}

bool GameManager::saveJsonDataToFile(std::string name, Json::Value& doc) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // Every stored document is read back by the library's reader, which takes the compact form as it takes
    // the indented one; the compact text is about a third smaller to encipher, write and parse again.
    thread_local std::size_t sizeHint = 4096;
    std::string text;
    CompactJsonWriter(text, sizeHint).write(doc);
    sizeHint = std::max(sizeHint, text.size() + text.size() / 8);
    int error = 0;
    if (AES::setString(text, path, error)) return true;
    // Nothing here keeps the document back: each save point writes it whole, so the next one tries again.
    failedSaves().fetch_add(1, std::memory_order_relaxed);
    engine::androidLog(engine::ANDROID_LOG_ERROR, "GameManager", "could not save %s: %s", path.c_str(),
                       error ? std::strerror(error) : "the file cipher failed");
    return false;
}

int GameManager::getFailedSaveCount() {
    return failedSaves().load(std::memory_order_relaxed);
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

// The host's seam (host/GameEntry.cpp): it knows the game only through such entry points.
int gameFailedSaveCount() {
    return GM::GameManager::getFailedSaveCount();
}
