/*
 * Decides once per process which edition runs and turns source texts into what the player reads.
 * Text and font queries go through isChineseVersion(), whose first call asks the app layer and,
 * for English, loads the table; the answer and table then stay in one function-local record.
 * localString() relies on that order, as it reads the table only after the edition is known.
 */
#include "core/Local.h"

#include <json/json.h>

#include "bridge/AppBridge.h"
#include "core/JsonRead.h"
#include "engine/FileUtils.h"
#include "jsontext/JsonText.h"
#include "process/ProcessResets.h"

namespace GM {

namespace {

struct Edition {
    bool asked = false;
    bool chinese = true;
    Json::Value english; // null until loaded
};

Edition& edition() {
    static Edition e;
    // The static initializer runs once, so the reset is registered a single time however often
    // edition() is called.
    static const bool registered = (engine::ProcessResets::add("edition", [] { e = Edition{}; }), true);
    (void)registered;
    return e;
}

// The English table, or null when it cannot be read or parsed.
Json::Value loadEnglishTable() {
    auto* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(Local::kEnglishTableFile);
    if (text.empty()) return {};
    Json::Value table;
    if (!jsontext::parse(text, table)) return {};
    return table;
}

const char* const kHealthNotice = "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷"
                                  "游戏伤身。合理安排时间，享受健康生活。";

} // namespace

bool Local::isChineseVersion() {
    Edition& e = edition();
    if (!e.asked) {
        // Set before loading, so a failed load is not tried again.
        e.asked = true;
        e.chinese = bridge::AppBridge::isCN();
        if (!e.chinese) {
            e.english = loadEnglishTable();
            // Without a usable table every text would be empty: run as the Chinese edition instead.
            if (!e.english.isObject() || e.english.empty()) e.chinese = true;
        }
    }
    return e.chinese;
}

std::string Local::localString(const std::string& key) {
    if (isChineseVersion()) return key == "warningTxt" ? std::string(kHealthNotice) : key;
    std::string text = jsonString(jsonMember(edition().english, key));
    if (text.empty() && key.find('$') != std::string::npos) return key;
    return text;
}

std::string Local::gameFont() {
    return isChineseVersion() ? "YuppySC-Regular" : "font/MarkerFelt.ttf";
}

void Local::resetForTests() {
    edition() = Edition{};
}

} // namespace GM
