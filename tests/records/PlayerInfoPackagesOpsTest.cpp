// The goods the shop sells for gold (kungfu packages, the full-HP feature), the server id, the document text
// and the hub's countdown text.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ProfileOpsFixture.h"
#include "engine/Clock.h"

namespace {

class PackagesOpsTest : public records_test::ProfileOpsFixture {};

TEST_F(PackagesOpsTest, PackagePricesComeFromTheTable) {
    struct Case {
        const char* id;
        int price;
    };
    // Prices are keyed by product id; a book id, the full-HP product and an empty id have no price
    // here and give 0.
    for (const Case c : {Case{"com.tarnwillow.sl", 100000}, Case{"com.tarnwillow.qj", 80000},
                         Case{"com.tarnwillow.ds", 120000}, Case{"com.tarnwillow.ksd", 100000},
                         Case{"com.tarnwillow.fullhp", 0}, Case{"whole_book_0007", 0}, Case{"", 0}})
        EXPECT_EQ(profile->getKungfuPackagePrice(c.id), c.price) << c.id;
}

TEST_F(PackagesOpsTest, ABoughtPackageGivesEveryFragmentAndNamesItsWeapon) {
    profile->gold = 150000;
    // Paying and granting are separate calls: 150000 less 120000 leaves 30000, and
    // processIAPKungfuPackage takes no gold itself.
    ASSERT_TRUE(profile->spendGold(profile->getKungfuPackagePrice("com.tarnwillow.ds")));
    profile->processIAPKungfuPackage("com.tarnwillow.ds");
    EXPECT_EQ(profile->gold, 30000);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0007_" + std::to_string(i))) << i;
    // Ownership is kept under the book's id, not under the product id that was bought.
    EXPECT_TRUE(profile->hasKungfuPackage("whole_book_0007"));
    EXPECT_FALSE(profile->hasKungfuPackage("com.tarnwillow.ds"));
    EXPECT_EQ(profile->getKungfuPackageWeaponID("whole_book_0007"), "item_dao_0012");
    EXPECT_EQ(profile->getKungfuPackageWeaponID("whole_book_0008"), ""); // not bought
    // Granting a package does not save, so that is left to the caller, as saveJsonData does below.
    EXPECT_EQ(savesSinceLastCheck(), 0);

    profile->processIAPKungfuPackage("com.tarnwillow.sl");
    EXPECT_EQ(profile->getKungfuPackageWeaponID("whole_book_0001"), ""); // bought, no weapon
    profile->processIAPKungfuPackage("com.tarnwillow.nope");
    EXPECT_EQ(profile->KungfuPackage.size(), 2u);

    profile->saveJsonData();
    const Json::Value doc = savedDocument();
    EXPECT_EQ(doc["KungfuPackage"]["whole_book_0007"].asInt(), 1);
    EXPECT_TRUE(doc["skillBookInfoMap"].isMember("whole_book_0007_3"));
}

TEST_F(PackagesOpsTest, TheFullHPFeatureIsGrantedForItsOwnIdAndSavedAtOnce) {
    profile->processIAPFullHPFunction("com.tarnwillow.sl");
    EXPECT_EQ(profile->FullHPLost, 0);
    EXPECT_EQ(savesSinceLastCheck(), 0);
    profile->gold = 80000;
    // Spending does not save by itself. The one save made by the grant carries both the flag and
    // the lowered gold, so the two reach the file together.
    ASSERT_TRUE(profile->spendGold(80000));
    profile->processIAPFullHPFunction(PlayerInfo::kFullHPProductId);
    EXPECT_EQ(profile->FullHPLost, 1);
    EXPECT_EQ(savedDocument()["FullHPLost"].asInt(), 1);
    EXPECT_EQ(savedDocument()["gold"].asInt(), 0);
    EXPECT_EQ(savesSinceLastCheck(), 1);
}

TEST_F(PackagesOpsTest, TheServerIdIsSetOnceAndSaved) {
    EXPECT_EQ(profile->getServerID(), 0);
    profile->setServerID(0);
    EXPECT_EQ(savesSinceLastCheck(), 0);
    profile->setServerID(5);
    EXPECT_EQ(profile->getServerID(), 5);
    EXPECT_EQ(savedDocument()["id"].asInt(), 5);
    EXPECT_EQ(savesSinceLastCheck(), 1);

    // Putting 3 straight into the document shows that the id is read from there. As it is not 0,
    // setting 9 changes nothing and saves nothing.
    profile->getsrcData()["id"] = 3;
    profile->setServerID(9);
    EXPECT_EQ(profile->getServerID(), 3);
    EXPECT_EQ(savesSinceLastCheck(), 0);
}

TEST_F(PackagesOpsTest, TheDocumentAndAnyValueAsText) {
    profile->getsrcData()["name"] = "Lin";
    EXPECT_EQ(parse(profile->getJsonDataString()), profile->getsrcData());
    EXPECT_EQ(profile->getJsonDataString(Json::Value(7)), "7");
    EXPECT_EQ(profile->getJsonDataString(Json::Value()), "null");
}

TEST_F(PackagesOpsTest, TheCountdownRunsToTheGivenMinuteEightHoursOnLessASecond) {
    auto setLocal = [](int yday, int hour, int minute, int second) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 0;
        // mktime turns an overlong day of January into the right month: yday 100 gives 101
        // January, which becomes 11 April. A tm_isdst of -1 lets the library decide on summer
        // time.
        t.tm_mday = 1 + yday;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        engine::Clock::setWallSeconds(static_cast<double>(std::mktime(&t)));
    };
    setLocal(100, 10, 20, 30);
    ASSERT_EQ(profile->TimeT().tm_yday, 100);
    // From 10:20:30 to 12:00 is 1:39:30; eight hours more and a second less give 09:39:29.
    EXPECT_EQ(profile->updaDrawTime(100, 12, 0), "09:39:29");
    EXPECT_EQ(profile->updaDrawTime(100, 12, 25), "10:04:29"); // no borrow: one hour more
    // Hours are not wrapped at 24: the 23:59:30 to the next day's 10:20 become 31:59:29.
    EXPECT_EQ(profile->updaDrawTime(101, 10, 20), "31:59:29");
    setLocal(100, 10, 20, 59);
    // The seconds shown are 59 less the clock's, and at second 59, where that reaches 0, the text
    // is empty.
    EXPECT_EQ(profile->updaDrawTime(100, 12, 0), "");
}

} // namespace
