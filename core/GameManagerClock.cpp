// The game clock, the texts built from times and names, the part and pose tables and the small shared rules.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SRE.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"

namespace GM {

namespace {

// Puts the number where the (localised) template says "%d". A table text is never used as a printf format:
// a translation with other conversions would read arguments that are not there.
std::string withNumber(std::string text, long long number) {
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

std::tm localTimeOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Days since the epoch of the local calendar date of t.
long localDayNumber(std::time_t t) {
    std::tm tm = localTimeOf(t);
    tm.tm_hour = 12; // noon: away from any daylight-saving edge
    tm.tm_min = tm.tm_sec = 0;
    return static_cast<long>(timegm(&tm) / 86400);
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray continuation byte).
std::size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

} // namespace

int64_t GameManager::getCurrentTime() const {
    return m_dLaunchTime + SRE::getAppRunDuration();
}

void GameManager::resetCurrentTime(long t) {
    SRE::resetAppRunTime();
    m_dLaunchTime = t;
}

void GameManager::setLaunchTime(long t) {
    m_dLaunchTime = t;
}

int64_t GameManager::getAppRunDuration() const {
    return SRE::getAppRunDuration();
}

std::string GameManager::localStringForTime(long t) const {
    const int64_t now = getCurrentTime();
    const int64_t e = now - t;
    if (t <= 60 || e < 60) return Local::localString("刚刚");
    if (e < 3600) return withNumber(Local::localString("%d分钟前"), e / 60);
    if (e <= 86399) return withNumber(Local::localString("%d小时前"), e / 3600);
    if (e > 2678399) {
        const std::tm then = localTimeOf(static_cast<std::time_t>(t));
        const std::tm nowTm = localTimeOf(static_cast<std::time_t>(now));
        const int months = 12 * (nowTm.tm_year - then.tm_year) + (nowTm.tm_mon - then.tm_mon);
        return withNumber(Local::localString("%d月前"), months);
    }
    return withNumber(Local::localString("%d天前"), e / 86400);
}

std::string GameManager::getTimeString(long seconds, bool withSeconds) {
    const long h = seconds / 3600;
    const long m = (seconds % 3600) / 60;
    const long s = (seconds % 3600) % 60;
    char buf[64];
    if (withSeconds)
        std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02ld:%02ld", h, m);
    return buf;
}

std::string GameManager::getStringForBookName(const std::string& name) {
    // Characters, not bytes: an English or emoji name must not be cut inside a character.
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(name[i])), name.size() - i);
        chars.push_back(name.substr(i, n));
        i += n;
    }
    const char* separator = name.size() > 8 ? "\n" : "\n\n";
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0) out += separator;
        out += chars[i];
    }
    return out;
}

std::string GameManager::getStringForBookLevel(int level) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const int n = level < 1 ? 1 : (level > 9 ? 9 : level);
    return Local::localString(std::string("第") + kNumerals[n - 1] + "级");
}

std::string GameManager::getStringForBattleControlMode(GM::HandleMode mode) {
    switch (mode) {
    case HandleModeManual:
        return "手动模式";
    case HandleModeSemiAuto:
        return "半自动模式";
    default:
        return "自动模式";
    }
}

int GameManager::getHitPartWithString(std::string name) const {
    const auto it = m_partNameMap.find(name);
    return it == m_partNameMap.end() ? 0 : it->second;
}

int GameManager::getPoseStateWithString(std::string name) const {
    const auto it = m_poseMap.find(name);
    return it == m_poseMap.end() ? -1 : it->second;
}

float GameManager::getLevelUpExpNeededForRoleLevel(int level) {
    switch (level) {
    case 2:
        return 100.f;
    case 3:
        return 300.f;
    case 4:
        return 600.f;
    case 5:
        return 1200.f;
    case 6:
        return 2400.f;
    default:
        return level < 2 ? 0.f : 1000.f * static_cast<float>(level) - 4000.f;
    }
}

std::vector<engine::RefPtr<engine::SpriteFrame>>
GameManager::addAndGetSpriteFrameVecForAnim(const std::string& plist, const std::string& prefix,
                                            const std::string& suffix) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist);
    const engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(plist);
    std::size_t count = 0;
    if (const auto it = sheet.find("frames");
        it != sheet.end() && it->second.getType() == engine::Value::Type::Map)
        count = it->second.asValueMap().size();
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    frames.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(prefix + std::to_string(i) + suffix);
        if (!frame) continue; // a gap in the numbering: skip rather than hand out a null frame
        frames.push_back(frame);
    }
    return frames;
}

bool GameManager::isFestival() const {
    return Platform::isInChineseNewYear(static_cast<double>(getCurrentTime()));
}

int GameManager::getDirectoryContentSize(const std::string& path) const {
    return Platform::contentsSizeAtPath(path);
}

int GameManager::continuousLoginDays(long t) {
    const std::time_t when =
        t <= 1 ? static_cast<std::time_t>(getCurrentTime()) : static_cast<std::time_t>(t);
    // Local day numbers since the epoch (not days of the year), so the streak survives the turn of the year;
    // "__LaunchDay__" holds the day after the last counted one.
    const long day = localDayNumber(when);
    auto* kv = engine::UserDefault::getInstance();
    const int expected = kv->getIntegerForKey("__LaunchDay__", 0);
    const int stored = kv->getIntegerForKey("__LaunchDayCount__", 0);
    int count = 1;
    if (expected >= 1 && day == expected)
        count = std::min(stored + 1, 7);
    else if (expected >= 1 && day == expected - 1)
        count = std::max(stored, 1); // a second launch on the same day keeps the streak
    kv->setIntegerForKey("__LaunchDayCount__", count);
    kv->setIntegerForKey("__LaunchDay__", static_cast<int>(day + 1));
    kv->flush();
    return count;
}

Json::Value GameManager::getOneLevelUpInfo(const std::string& key) const {
    return jsonMember(m_levelUpConfigDoc, key);
}

std::vector<std::string> GameManager::getNewFeatureIdArrayForRoleLevel(int level) const {
    std::vector<std::string> ids;
    mySetStringArrayWithJsonData(ids, jsonMember(m_levelUpConfigDoc, std::to_string(level)),
                                 "newFeatureIdArray");
    return ids;
}

std::vector<std::string> GameManager::getNewBattleLevelIdArrayForRoleLevel(int level) const {
    std::vector<std::string> ids;
    mySetStringArrayWithJsonData(ids, jsonMember(m_levelUpConfigDoc, std::to_string(level)),
                                 "unlockBattleLevelArray");
    return ids;
}

std::string GameManager::getIconFileNameForFeatureId(const std::string& id) const {
    return jsonString(jsonMember(jsonMember(m_featureConfigDoc, id), "icon"));
}

std::string GameManager::getTitleStringForFeatureId(const std::string& id) const {
    return Local::localString(jsonString(jsonMember(jsonMember(m_featureConfigDoc, id), "title")));
}

} // namespace GM
