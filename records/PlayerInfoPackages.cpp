// The goods the shop sells for gold (kungfu packages and the permanent full-HP feature), the text form of the
// save document, the server id and the clock texts of the hub.
#include <cstdio>
#include <string>

#include <json/json.h>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/Clock.h"
#include "records/PlayerInfo.h"

using GM::GameManager;

namespace {

// Serves the gold-priced packages from one fixed table that ties each package id to a book, a
// price and sometimes a weapon. A purchase arrives by package id but is recorded in KungfuPackage
// under the book id, so the ownership and weapon queries take a book id. The save document srcData
// is also turned into text here and carries the server id. The clock part reads local time and
// formats a countdown from it.
struct KungfuPackageOffer {
    const char* packageId;
    const char* bookId;
    int price;            // gold
    const char* weaponId; // "" when the package names none
};

constexpr KungfuPackageOffer kKungfuPackages[] = {
    {"com.tarnwillow.sl", "whole_book_0001", 100000, ""},
    {"com.tarnwillow.cq", "whole_book_0002", 100000, ""},
    {"com.tarnwillow.gs", "whole_book_0003", 100000, "item_staff_0011"},
    {"com.tarnwillow.qj", "whole_book_0004", 80000, "item_gloves_0008"},
    {"com.tarnwillow.tq", "whole_book_0005", 100000, ""},
    {"com.tarnwillow.yc", "whole_book_0006", 100000, ""},
    {"com.tarnwillow.ds", "whole_book_0007", 120000, "item_dao_0012"},
    {"com.tarnwillow.qs", "whole_book_0008", 120000, "item_spear_0010"},
    {"com.tarnwillow.js", "whole_book_0009", 120000, "item_sword_0010"},
    {"com.tarnwillow.ksd", "whole_book_0010", 100000, ""},
};

constexpr const char* kServerIdKey = "id";

const KungfuPackageOffer* offerForPackage(const std::string& packageId) {
    for (const auto& offer : kKungfuPackages)
        if (packageId == offer.packageId) return &offer;
    return nullptr;
}

const KungfuPackageOffer* offerForBook(const std::string& bookId) {
    for (const auto& offer : kKungfuPackages)
        if (bookId == offer.bookId) return &offer;
    return nullptr;
}

} // namespace

// ---- Packages and the full-HP feature

int PlayerInfo::getKungfuPackagePrice(const std::string& packageId) const {
    const KungfuPackageOffer* offer = offerForPackage(packageId);
    // A price of 0 means the package id is not in the table, not that the goods are free; no row
    // has that price.
    return offer ? offer->price : 0;
}

void PlayerInfo::processIAPKungfuPackage(const std::string& packageId) {
    const KungfuPackageOffer* offer = offerForPackage(packageId);
    if (!offer) return;
    addSkillBookPackage(offer->bookId);
    // The record may not be an object yet, so it becomes an empty one before a member is written.
    if (!KungfuPackage.isObject()) KungfuPackage = Json::Value(Json::objectValue);
    KungfuPackage[offer->bookId] = 1;
}

bool PlayerInfo::hasKungfuPackage(const std::string& bookId) const {
    return GM::jsonHasMember(KungfuPackage, bookId);
}

std::string PlayerInfo::getKungfuPackageWeaponID(const std::string& bookId) const {
    if (!hasKungfuPackage(bookId)) return {};
    const KungfuPackageOffer* offer = offerForBook(bookId);
    // The result is empty in three cases: the book's package is not owned, no offer names the
    // book, or its row has "" as the weapon.
    return offer ? offer->weaponId : std::string();
}

void PlayerInfo::processIAPFullHPFunction(const std::string& productId) {
    if (productId != kFullHPProductId) return;
    FullHPLost = 1;
    saveJsonData();
}

// ---- Document text, server id and clock

std::string PlayerInfo::getJsonDataString() const {
    return GameManager::getStringWithJsonData(srcData);
}

std::string PlayerInfo::getJsonDataString(const Json::Value& value) const {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, value);
}

int PlayerInfo::getServerID() const {
    return GM::jsonInt(GM::jsonMember(srcData, kServerIdKey));
}

void PlayerInfo::setServerID(int id) {
    // The first positive id wins: ids below 1 are ignored, and once one above 0 is stored later
    // calls change nothing and save nothing.
    if (id < 1 || getServerID() > 0) return;
    if (!srcData.isObject()) srcData = Json::Value(Json::objectValue);
    srcData[kServerIdKey] = id;
    saveJsonData();
}

std::tm PlayerInfo::TimeT() const {
    return engine::Clock::localTime();
}

// dayOfYear must count like tm_yday, with January 1st as 0. The text is empty while the local
// second is 59, so callers must expect that.
std::string PlayerInfo::updaDrawTime(int dayOfYear, int hour, int minute) const {
    const std::tm now = TimeT();
    if (now.tm_sec == 59) return {};
    int minutes = minute - now.tm_min - 1;
    const bool borrowed = minutes < 0;
    if (borrowed) minutes += 60;
    // The countdown runs to that minute plus eight hours, less one second.
    int hours = (dayOfYear - now.tm_yday) * 24 + hour - now.tm_hour + 7;
    // The extra minute taken off above is covered by the seconds. For 10:30 on the same day, a
    // clock of 10:20:15 gives 08:09:44; at 10:40:15 the minutes fall to -11, become 49, and the
    // hour stays at 7, giving 07:49:44.
    if (!borrowed) hours += 1;
    const int seconds = 59 - now.tm_sec;
    char text[48];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", hours, minutes, seconds);
    return text;
}
