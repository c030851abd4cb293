#pragma once
// A bitmap font read from the text form of a .fnt file:
//   info face="..." size=32 ...
//   common lineHeight=36 base=29 scaleW=256 scaleH=256 pages=1
//   page id=0 file="digits.png"
//   chars count=N
//   char id=48 x=0 y=0 width=18 height=26 xoffset=1 yoffset=4 xadvance=20 page=0
//   kernings count=M
//   kerning first=49 second=50 amount=-2
// Unknown lines and keys are skipped. Page files are relative to the .fnt file's folder.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

struct BMFontChar {
    Rect rect; // in the page image, pixels from the top-left
    float xOffset = 0.f;
    float yOffset = 0.f;
    float xAdvance = 0.f;
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    // Parsed once per file and cached; null when the file is missing or holds no "common" line and no chars.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    static void purgeCache();
    // Parses text; `folder` prefixes page names ("" or ending in '/').
    static BMFontConfiguration* createWithString(std::string_view text, const std::string& folder);

    bool init() { return true; }
    bool parse(std::string_view text, const std::string& folder);

    float getLineHeight() const { return m_lineHeight; }
    float getBase() const { return m_base; }
    float getFontSize() const { return m_fontSize; }
    const std::string& getFace() const { return m_face; }
    // Page image names (folder-prefixed) by page id.
    const std::map<int, std::string>& getPages() const { return m_pages; }
    const BMFontChar* getChar(char32_t cp) const;
    std::size_t getCharCount() const { return m_chars.size(); }
    float getKerning(char32_t first, char32_t second) const;
    // Advance of cp after `previous` (kerning included); an unknown character advances 0.
    float advance(char32_t previous, char32_t cp) const;

private:
    std::string m_face;
    float m_fontSize = 0.f;
    float m_lineHeight = 0.f;
    float m_base = 0.f;
    std::map<int, std::string> m_pages;
    std::map<char32_t, BMFontChar> m_chars;
    std::map<uint64_t, float> m_kernings;
};

} // namespace engine
