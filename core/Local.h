#pragma once
// Edition and language. The Chinese source text is the key of every text; the English edition looks it up
// in "enString.json", read once at the first edition query. When that table cannot be read, does not parse or
// is empty, the game runs as the Chinese edition.
#include <string>

namespace GM {

class Local {
public:
    static bool isChineseVersion();
    static bool isEnglishVersion() { return !isChineseVersion(); }
    // Chinese: the key (and the health notice for "warningTxt"). English: the table's text, which may be
    // empty; a key containing "$" without an English text comes back unchanged.
    static std::string localString(const std::string& key);
    static std::string gameFont();

    static constexpr const char* kEnglishTableFile = "enString.json";

    // Tests: forget the edition answer and the table, as in a new process.
    static void resetForTests();
};

} // namespace GM
