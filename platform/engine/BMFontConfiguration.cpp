/*
 * Turns the text of a bitmap font file into lookup maps and answers glyph, kerning and advance
 * queries from them. getOrLoad resolves the name, reads the text and hands it to parse, which
 * splits each line into a tag and key=value pairs and fills the maps. Loaded fonts share one
 * process-wide cache that holds a reference to each until purgeCache, while createWithString
 * bypasses it and returns an autoreleased object.
 */
#include "engine/BMFontConfiguration.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/FileUtils.h"

namespace engine {
namespace {

std::map<std::string, BMFontConfiguration*, std::less<>>& cache() {
    static std::map<std::string, BMFontConfiguration*, std::less<>> c;
    return c;
}

// One "key=value" pair of a line; values may be quoted.
struct Pair {
    // Both views point into the text being parsed, so a pair must not outlive it; parse copies
    // what it keeps.
    std::string_view key;
    std::string_view value;
};

// Splits `tag key=value key="quoted value" ...` into the tag and its pairs.
std::string_view splitLine(std::string_view line, std::vector<Pair>& pairs) {
    pairs.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const std::size_t tagStart = i;
    while (i < n && line[i] != ' ' && line[i] != '\t')
        ++i;
    const std::string_view tag = line.substr(tagStart, i - tagStart);
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        const std::string_view key = line.substr(keyStart, i - keyStart);
        // A word without '=' is dropped; the next pass skips the blank it stopped at, so the loop
        // still moves on.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string_view value;
        if (i < n && line[i] == '"') {
            const std::size_t start = ++i;
            while (i < n && line[i] != '"')
                ++i;
            value = line.substr(start, i - start);
            if (i < n) ++i;
        } else {
            const std::size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t')
                ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) pairs.push_back({key, value});
    }
    return tag;
}

float number(std::string_view v) {
    // strtof needs a terminated string, which a view into the line is not. Text that starts with
    // no number, or an absent key, gives 0.
    const std::string s(v);
    return std::strtof(s.c_str(), nullptr);
}

// A number of the file as a whole number within [low, high], or nullopt when it is not a finite number in
// that range (a font file is outside input: "id=1e30" or "page=nan" must not reach an integer conversion).
std::optional<int64_t> wholeNumber(std::string_view v, int64_t low, int64_t high) {
    const float f = number(v);
    if (!std::isfinite(f) || f < static_cast<float>(low) || f > static_cast<float>(high)) return std::nullopt;
    // INT_MAX as a float rounds up to 2147483648, so that value passes the test above; the clamp
    // brings it back to 2147483647. Fractions are cut: 48.9 becomes 48.
    return std::clamp(static_cast<int64_t>(f), low, high);
}

} // namespace

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    auto& c = cache();
    // The key is the name as passed, so two spellings of one path load twice. Failures are not
    // stored, so a later call tries again. The caller must retain the result to keep it past
    // purgeCache.
    if (auto it = c.find(fntFile); it != c.end()) return it->second;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(fntFile);
    if (full.empty()) return nullptr;
    const std::string text = files->getStringFromFile(full);
    const auto slash = fntFile.find_last_of('/');
    // "fonts/digits.fnt" gives "fonts/", so a page "digits.png" is stored as "fonts/digits.png".
    const std::string folder = slash == std::string::npos ? std::string() : fntFile.substr(0, slash + 1);
    auto* config = new BMFontConfiguration();
    if (!config->parse(text, folder)) {
        delete config;
        return nullptr;
    }
    c.emplace(fntFile, config);
    return config;
}

void BMFontConfiguration::purgeCache() {
    // The map is emptied before the first release, so code run by a destructor finds no entry that
    // is about to go.
    auto old = std::move(cache());
    cache().clear();
    for (auto& [name, config] : old)
        config->release();
}

BMFontConfiguration* BMFontConfiguration::createWithString(std::string_view text, const std::string& folder) {
    auto* config = new BMFontConfiguration();
    if (config->parse(text, folder)) return static_cast<BMFontConfiguration*>(config->autorelease());
    delete config;
    return nullptr;
}

bool BMFontConfiguration::parse(std::string_view text, const std::string& folder) {
    bool sawCommon = false;
    std::vector<Pair> pairs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // With Windows line ends the '\r' would otherwise stick to the last value of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view tag = splitLine(line, pairs);
        auto get = [&pairs](std::string_view key) -> std::string_view {
            for (const Pair& p : pairs)
                if (p.key == key) return p.value;
            return {};
        };
        if (tag == "info") {
            m_face = std::string(get("face"));
            m_fontSize = std::abs(number(get("size")));
        } else if (tag == "common") {
            m_lineHeight = number(get("lineHeight"));
            m_base = number(get("base"));
            sawCommon = true;
        } else if (tag == "page") {
            const auto id = wholeNumber(get("id"), INT_MIN, INT_MAX);
            if (!id) continue;
            m_pages[static_cast<int>(*id)] = folder + std::string(get("file"));
        } else if (tag == "char") {
            const auto id = wholeNumber(get("id"), 0, 0x10FFFF);
            if (!id) continue;
            BMFontChar c;
            c.rect = Rect(number(get("x")), number(get("y")), number(get("width")), number(get("height")));
            c.xOffset = number(get("xoffset"));
            c.yOffset = number(get("yoffset"));
            c.xAdvance = number(get("xadvance"));
            // A bad page number falls back to page 0 and keeps the character, whereas a bad id
            // drops the whole line.
            c.page = static_cast<int>(wholeNumber(get("page"), INT_MIN, INT_MAX).value_or(0));
            m_chars[static_cast<char32_t>(*id)] = c;
        } else if (tag == "kerning") {
            const auto first = wholeNumber(get("first"), 0, 0x10FFFF);
            const auto second = wholeNumber(get("second"), 0, 0x10FFFF);
            if (!first || !second) continue;
            // The first character sits in the upper 32 bits, so 49,50 and 50,49 are different
            // pairs; getKerning must pack its key the same way.
            const uint64_t key = (static_cast<uint64_t>(*first) << 32) | static_cast<uint64_t>(*second);
            m_kernings[key] = number(get("amount"));
        }
    }
    return sawCommon || !m_chars.empty();
}

const BMFontChar* BMFontConfiguration::getChar(char32_t cp) const {
    auto it = m_chars.find(cp);
    return it == m_chars.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    if (m_kernings.empty()) return 0.f;
    auto it = m_kernings.find((static_cast<uint64_t>(first) << 32) | second);
    return it == m_kernings.end() ? 0.f : it->second;
}

float BMFontConfiguration::advance(char32_t previous, char32_t cp) const {
    const BMFontChar* c = getChar(cp);
    if (!c) return 0.f;
    // A `previous` of 0 means no character before, so no kerning is added. With xAdvance 20 and an
    // amount of -2 for 49,50, advance(49, 50) is 18.
    return c->xAdvance + (previous ? getKerning(previous, cp) : 0.f);
}

} // namespace engine
