// The kungfu package list (prices, owned entries, buying at the exact price) and the timed special offer
// (family codes, the book it offers, its three-day window, its countdown and its purchase).
#include <string>

#include "HubFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/KungfuPackagePurchaseLayer.h"
#include "hub/PopUpPurchaseLayer.h"
#include "records/SkillBookInfo.h"

namespace hub_test {
namespace {

using engine::ui::Button;

// Checks two ways of buying a whole book with gold. The list shows entries with fixed prices,
// found here by the family code that names their buy button; the timed offer picks one book from
// the recorded use and keeps it, with an end time, in the store. Both end in the same profile
// state, the price spent and the package owned. The offer's fixture builds on the list's one to
// reuse its way of granting fragments.
class PackageListTest : public HubFixture {
protected:
    KungfuPackagePurchaseLayer* openList(MainScene* hub) {
        hub->popUPInAppView();
        return dynamic_cast<KungfuPackagePurchaseLayer*>(hub->getTempLayer());
    }
    // The buy button of a book's entry (named after its family).
    static Button* entryButton(KungfuPackagePurchaseLayer* list, const std::string& family) {
        // Entries are children of the scroll view's inner container, not of the scroll view
        // itself. A family without an entry gives null.
        auto* scroll = list->getRootNode()->getChildByName<engine::ui::ScrollView*>("scroll");
        for (engine::Node* entry : scroll->getInnerContainer()->getChildren())
            if (auto* button = entry->getChildByName<Button*>(family)) return button;
        return nullptr;
    }
    // Owned means the whole set of changes: the label visible, the price and its image hidden, the
    // button disabled. An entry that is only partly updated counts as not owned.
    static bool shownOwned(Button* button) {
        return button->getChildByName("Text_lab")->isVisible() &&
               !button->getChildByName("price")->isVisible() &&
               !button->getChildByName("Image_12")->isVisible() && !button->isEnabled();
    }
    // Fragment ids are the book id plus a number from 1 up to the configured total, so the loop
    // follows the configuration instead of a fixed count.
    void ownAllFragments(const std::string& bookId) {
        SkillBookInfo* book = profile->getOneSkillBookConstInfoWithConstId(bookId);
        ASSERT_NE(book, nullptr);
        for (int i = 1; i <= book->skillSetTotalNum; ++i)
            profile->addSkillBook(bookId + "_" + std::to_string(i), false, false);
    }
};

TEST_F(PackageListTest, TenEntriesTwoARowPricedInThousands) {
    MainScene* hub = openHub();
    KungfuPackagePurchaseLayer* list = openList(hub);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRootNode()->getChildByName("item"), nullptr) << "the template is taken out";
    struct Case {
        const char* family;
        const char* price;
    };
    // Five of the ten families are sampled, covering the three prices 80K, 100K and 120K.
    for (const Case c : {Case{"sl", "100K"}, Case{"boxing", "80K"}, Case{"ds", "120K"}, Case{"qs", "120K"},
                         Case{"ksd", "100K"}}) {
        Button* button = entryButton(list, c.family);
        ASSERT_NE(button, nullptr) << c.family;
        EXPECT_EQ(button->getChildByName<engine::ui::TextBMFont*>("price")->getString(), c.price) << c.family;
        EXPECT_FALSE(shownOwned(button)) << c.family;
    }
    // Book 1 top left, book 2 top right, book 10 bottom right.
    engine::Node* first = entryButton(list, "sl")->getParent();
    engine::Node* second = entryButton(list, "cq")->getParent();
    engine::Node* last = entryButton(list, "ksd")->getParent();
    // Equal heights and rising x show that the entries fill a row from left to right. The tenth
    // shares the second one's column and sits lower, since y grows upwards.
    EXPECT_EQ(first->getPositionY(), second->getPositionY());
    EXPECT_LT(first->getPositionX(), second->getPositionX());
    EXPECT_EQ(last->getPositionX(), second->getPositionX());
    EXPECT_LT(last->getPositionY(), first->getPositionY());
    EXPECT_EQ(first->getChildByName<engine::ui::Text*>("name")->getString(), "长拳");
}

TEST_F(PackageListTest, AllFragmentsOwnedShowsOwnedBeforeAssembly) {
    ownAllFragments("whole_book_0002");
    MainScene* hub = openHub();
    KungfuPackagePurchaseLayer* list = openList(hub);
    ASSERT_NE(list, nullptr);
    // Ownership is judged by the fragments held, so the entry can't be bought again while the book
    // is still unassembled. The untouched family beside it shows that the change is not applied to
    // the whole list.
    EXPECT_TRUE(shownOwned(entryButton(list, "cq")));
    EXPECT_FALSE(shownOwned(entryButton(list, "sl")));
}

TEST_F(PackageListTest, BuyingAtTheExactPriceGrantsTheBookAndMarksItOwned) {
    MainScene* hub = openHub();
    KungfuPackagePurchaseLayer* list = openList(hub);
    ASSERT_NE(list, nullptr);
    // One gold below the price leaves the gold and the books as they were; the exact price must
    // then go through.
    profile->gold = 79999;
    tapNode(entryButton(list, "boxing"));
    EXPECT_EQ(profile->gold, 79999);
    EXPECT_FALSE(profile->hasOwnedSkillbook("whole_book_0004_1"));

    profile->gold = 80000;
    tapNode(entryButton(list, "boxing"));
    EXPECT_EQ(profile->gold, 0);
    // Buying the package grants the five fragments of the book one by one, as well as the package
    // as a whole.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0004_" + std::to_string(i)));
    EXPECT_TRUE(profile->hasKungfuPackage("whole_book_0004"));
    EXPECT_TRUE(shownOwned(entryButton(list, "boxing")));

    list = openList(openHub());
    // A rebuilt list has to show the entry as owned from the profile alone, without the click that
    // changed it the first time.
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(shownOwned(entryButton(list, "boxing")));
}

TEST_F(PackageListTest, TheCloseButtonsHandTheHubBackAndRemoveTheList) {
    MainScene* hub = openHub();
    KungfuPackagePurchaseLayer* list = openList(hub);
    ASSERT_NE(list, nullptr);
    tapNode(list->getRootNode()->getChildByName("btn_close"));
    // Closing is not immediate, so the checks wait 0.2 s.
    game.stepSeconds(0.2);
    EXPECT_EQ(hub->getTempLayer(), nullptr);
    // The list hangs under the map layer by its popup name, so both the hub's pointer and this
    // child have to be gone.
    EXPECT_EQ(hub->getMapLayer()->getChildByName(MainScene::kPopupName), nullptr);
}

// The lookup is static, so it runs without the hub fixture.
TEST(PackageIdTest, FamilyCodesMapExactlyAndCaseSensitively) {
    struct Case {
        const char* family;
        const char* id;
    };
    // The code boxing is the exception: its product id ends in qj, while qj itself is no family
    // code. Another letter case or a trailing space finds nothing either, so the match is exact.
    for (const Case c :
         {Case{"sl", "com.tarnwillow.sl"}, Case{"cq", "com.tarnwillow.cq"}, Case{"gs", "com.tarnwillow.gs"},
          Case{"boxing", "com.tarnwillow.qj"}, Case{"tq", "com.tarnwillow.tq"},
          Case{"yc", "com.tarnwillow.yc"}, Case{"ds", "com.tarnwillow.ds"}, Case{"qs", "com.tarnwillow.qs"},
          Case{"js", "com.tarnwillow.js"}, Case{"ksd", "com.tarnwillow.ksd"}, Case{"qj", ""}, Case{"", ""},
          Case{"Boxing", ""}, Case{"sl ", ""}})
        EXPECT_EQ(PopUpPurchaseLayer::getIapProductWithKungfu(c.family), c.id) << c.family;
}

class SpecialOfferTest : public PackageListTest {
protected:
    double now() const { return static_cast<double>(man->getCurrentTime()); }
    // The delegate and the parent are in place before the content is loaded. A failed creation
    // gives null, which the callers check.
    PopUpPurchaseLayer* openOffer(MainScene* hub) {
        PopUpPurchaseLayer* offer = PopUpPurchaseLayer::create();
        if (!offer) return nullptr;
        offer->setDelegate(hub);
        hub->addChild(offer);
        offer->loadContent();
        return offer;
    }
    static engine::Node* content(PopUpPurchaseLayer* offer, const std::string& name) {
        return offer->getcontentNode()->getChildByName(name);
    }
};

TEST_F(SpecialOfferTest, CountdownShowsDaysAndHoursThenHoursThenMinutes) {
    struct Case {
        long long remaining;
        const char* text;
    };
    // The two largest units are shown only when there are days: 90061 s is one day and 3661 s,
    // hence one hour. Below a day just the hours are given, and below an hour just the minutes, so
    // 3599 s gives 59 and 59 s gives 00. Hours and minutes are padded to two digits, days are not.
    for (const Case c : {Case{86400 + 3600 + 61, "1天01时"}, Case{86400, "1天00时"}, Case{3600, "01时"},
                         Case{3599, "59分"}, Case{59, "00分"}})
        EXPECT_EQ(PopUpPurchaseLayer::countdownText(c.remaining), c.text) << c.remaining;
}

TEST_F(SpecialOfferTest, WithoutRecordedUseThereIsNoOfferAndNothingIsWritten) {
    // The offer is chosen from this map, so an empty one leaves no candidate.
    profile->usedSkillBookMap.clear();
    MainScene* hub = openHub();
    PopUpPurchaseLayer* offer = openOffer(hub);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getOfferedBook(), nullptr);
    EXPECT_FALSE(store()->hasKey(PopUpPurchaseLayer::kBookKey));
    // The end time is still set in the layer, three days (259200 s) ahead, although no book is
    // stored.
    EXPECT_DOUBLE_EQ(offer->getEndTime(), now() + 259200.0);
}

TEST_F(SpecialOfferTest, TheMostUsedBookNotOwnedInFullIsOfferedForThreeDays) {
    // Book 0002 has the most uses but is fully owned below, so the choice falls to 0007 with 5
    // uses, ahead of 0001 with 1.
    profile->usedSkillBookMap = {{"whole_book_0002", 9}, {"whole_book_0007", 5}, {"whole_book_0001", 1}};
    ownAllFragments("whole_book_0002");
    MainScene* hub = openHub();
    PopUpPurchaseLayer* offer = openOffer(hub);
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->getOfferedBook(), nullptr);
    EXPECT_EQ(offer->getOfferedBook()->id, "whole_book_0007");
    EXPECT_EQ(store()->getStringForKey(PopUpPurchaseLayer::kBookKey), "whole_book_0007");
    const double end = now() + 259200.0;
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey(PopUpPurchaseLayer::kEndKey), end);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(content(offer, "Text_name"))->getString(), "八卦刀");
    // Exactly three days are left at the moment of opening, so no hour has been lost yet.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(content(offer, "Text_time_num"))->getString(), "3天00时");
    auto* buy = dynamic_cast<Button*>(content(offer, "buy_btn"));
    EXPECT_EQ(buy->getChildByName<engine::ui::TextBMFont*>("text_numb")->getString(), "120K");
    EXPECT_EQ(buy->getChildByName<engine::ui::Text*>("Text_lab")->getString(), "限时折扣");

    // Kept while the window lasts; past it, the window moves on in whole periods and a book is chosen again.
    man->resetCurrentTime(static_cast<long>(now() + 1000));
    offer = openOffer(hub);
    // Opening again 1000 s later must not extend the offer; the end stays where it was first set.
    EXPECT_DOUBLE_EQ(offer->getEndTime(), end);
    // Two more periods would end 5 s before this moment, so a third is needed to reach an end that
    // lies ahead.
    man->resetCurrentTime(static_cast<long>(end + 259200.0 * 2 + 5));
    offer = openOffer(hub);
    EXPECT_DOUBLE_EQ(offer->getEndTime(), end + 259200.0 * 3);
    // A stored book that is no longer configured starts a new window.
    store()->setStringForKey(PopUpPurchaseLayer::kBookKey, "whole_book_0099");
    offer = openOffer(hub);
    // In contrast to an expired window, the new one counts from the present and not from the old
    // end.
    EXPECT_DOUBLE_EQ(offer->getEndTime(), now() + 259200.0);
    // The recorded use has not changed, so the new choice gives the same book.
    EXPECT_EQ(offer->getOfferedBook()->id, "whole_book_0007");
}

TEST_F(SpecialOfferTest, BuyingSpendsThePriceGrantsTheBookAndClearsTheOffer) {
    profile->usedSkillBookMap = {{"whole_book_0004", 3}};
    profile->gold = 80000;
    MainScene* hub = openHub();
    PopUpPurchaseLayer* offer = openOffer(hub);
    ASSERT_NE(offer, nullptr);
    auto* buy = dynamic_cast<Button*>(content(offer, "buy_btn"));
    ASSERT_NE(buy, nullptr);
    // The handler is called directly with the button, since this case is about the purchase and
    // not about the touch.
    offer->BuyClick(buy);
    // The gold equals the price, so the balance must end at exactly zero.
    EXPECT_EQ(profile->gold, 0);
    EXPECT_TRUE(profile->hasKungfuPackage("whole_book_0004"));
    EXPECT_FALSE(buy->isEnabled());
    EXPECT_EQ(buy->getChildByName<engine::ui::Text*>("Text_lab")->getString(), "已购买");
    // The stored book is wiped along with the purchase, so the store no longer names a book that
    // is already owned.
    EXPECT_EQ(store()->getStringForKey(PopUpPurchaseLayer::kBookKey), "");
}

} // namespace
} // namespace hub_test
