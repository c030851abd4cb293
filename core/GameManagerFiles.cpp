// The JSON file store and the game record.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <string_view>

#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"

namespace GM {

namespace {

constexpr const char* kGameRecordFile = "gameRecord2.txt";

// The stored documents' text: the library's compact form (no indentation, ":" between key and value), written
// straight into one string. The library's own writer goes through a stream and builds a text per number; on the
// profile (some thousand members) that was most of a save. The text is the one the library's compact writer
// gives, so any reader of the library reads back the same document, number types included.
class CompactJsonWriter {
public:
    explicit CompactJsonWriter(std::string& out) : m_out(out) {}

    void write(const Json::Value& value) {
        switch (value.type()) {
        case Json::nullValue:
            m_out += "null";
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
            if (value.getString(&begin, &end)) text(std::string_view(begin, static_cast<std::size_t>(end - begin)));
            else m_out += "\"\"";
            break;
        }
        case Json::booleanValue:
            m_out += value.asBool() ? "true" : "false";
            break;
        case Json::arrayValue: {
            m_out += '[';
            // Arrays may be sparse (an element set past the end): the missing ones are written as null.
            Json::ArrayIndex next = 0;
            for (auto it = value.begin(); it != value.end(); ++it) {
                for (const Json::ArrayIndex index = it.index(); next < index; ++next)
                    m_out += next == 0 ? "null" : ",null";
                if (next++ > 0) m_out += ',';
                write(*it);
            }
            m_out += ']';
            break;
        }
        case Json::objectValue: {
            m_out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) m_out += ',';
                first = false;
                const char* end = nullptr;
                const char* name = it.memberName(&end);
                text(std::string_view(name, static_cast<std::size_t>(end - name)));
                m_out += ':';
                write(*it);
            }
            m_out += '}';
            break;
        }
        }
    }

private:
    template <typename Int> void number(Int n) {
        char buffer[24];
        const auto done = std::to_chars(buffer, buffer + sizeof buffer, n);
        m_out.append(buffer, done.ptr);
    }

    // The library's form of a real: 17 significant digits as "%.17g" writes them, ".0" added when that shows
    // no fraction or exponent (so it reads back as a real), and its stand-ins for values JSON lacks.
    void real(double v) {
        if (!std::isfinite(v)) {
            m_out += std::isnan(v) ? "null" : v < 0 ? "-1e+9999" : "1e+9999";
            return;
        }
        char buffer[40];
        const auto done = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 17);
        const std::string_view digits(buffer, static_cast<std::size_t>(done.ptr - buffer));
        m_out += digits;
        if (digits.find_first_of(".e") == std::string_view::npos) m_out += ".0";
    }

    // Plain printable ASCII is written as it is; a text with anything to escape (quotes, backslashes, control
    // characters, non-ASCII, which the library writes as escaped code points) goes through the library itself.
    void text(std::string_view s) {
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
                escaped(s);
                return;
            }
        }
        m_out += '"';
        m_out += s;
        m_out += '"';
    }

    void escaped(std::string_view s) {
        static const Json::StreamWriterBuilder builder = [] {
            Json::StreamWriterBuilder b;
            b["indentation"] = "";
            return b;
        }();
        m_out += Json::writeString(builder, Json::Value(s.data(), s.data() + s.size()));
    }

    std::string& m_out;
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
    std::unique_ptr<Json::CharReader> reader(m_readerBuilder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) return false;
    *doc = std::move(parsed);
    return true;
}

void GameManager::saveJsonDataToFile(std::string name, Json::Value& doc) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // Every stored document is read back by the library's reader, which takes the compact form as it takes the
    // indented one; the compact text is about a third smaller to encipher, write and parse again.
    thread_local std::size_t sizeHint = 4096;
    std::string text;
    text.reserve(sizeHint);
    CompactJsonWriter(text).write(doc);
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
