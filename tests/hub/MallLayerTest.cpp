// The shop: its two fragment rows drawn and kept current on their periods, the special and listed purchases
// with the marks of both rows, the permanent full-HP feature and the section layout, the video's gold and the
// way to the package list.
#include <string>

#include <json/json.h>

#include "HubFixture.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/KungfuPackagePurchaseLayer.h"
#include "hub/MallLayer.h"

namespace hub_test {
namespace {

using engine::ui::Button;

// Drives the shop through a running hub and compares three records of the same state: the profile
// (gold, owned books), the key-value store (slot ids, due times) and the nodes on screen. Slots
// 0-2 belong to the listed row and slots 3-5 to the special row, which sells as one lot. A test
// that needs known slots writes the store before it opens the shop, because opening is when an
// overdue row is redrawn. Where the draw itself is under test, a scripted random sequence fixes
// the picks.
class MallLayerTest : public HubFixture {
protected:
    // The layer is read one frame after the tap. If the hub's temporary layer is of another type
    // the cast gives null, so callers assert the result before they use it.
    MallLayer* openShop(MainScene* hub, const char* button = "btn_shop") {
        tapNode(rootChild(hub, button));
        game.step();
        return dynamic_cast<MallLayer*>(hub->getTempLayer());
    }
    // A double, because the store keeps the due times as doubles and the tests compare them
    // directly.
    double now() const { return static_cast<double>(man->getCurrentTime()); }
    // Both rows set and due far from now, so opening the shop redraws nothing.
    void setRows(const char* const (&ids)[6]) {
        for (int i = 0; i < 6; ++i)
            store()->setStringForKey(MallLayer::chipKey(i), ids[i]);
        store()->setDoubleForKey(MallLayer::kBigTimeKey, now() + 1000.0);
        store()->setDoubleForKey(MallLayer::kSmallTimeKey, now() + 1000.0);
    }
    // Looks a path up below one section rather than from the scene root, since both rows use the
    // same child names, such as layou/Image_1. A node of another type than T comes back as null.
    template <class T = engine::Node> static T* in(engine::Node* section, const std::string& path) {
        return dynamic_cast<T*>(support::EngineHarness::find(path, section));
    }
    // The owned/lacking mark on a slot's image.
    static std::string mark(engine::Node* section, const std::string& image) {
        // Failures are returned as text instead of null, so a failed comparison prints whether the
        // image or its mark was absent.
        auto* view = in(section, "layou/" + image);
        if (!view) return "no image";
        // The mark is told apart from other children by being a Sprite; the first one found
        // decides. Its texture name is the only sign of owned or lacking that these tests read.
        for (engine::Node* child : view->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite->getTexture()->getName();
        return "no mark";
    }
    // A null button counts as not live, so a true result also proves that the button was found.
    static bool live(Button* button) { return button && button->isEnabled() && button->isTouchEnabled(); }
};

// The three operations nothing in the game reaches: the timed offer's countdown, the redraw by fragment
// count and the ordering of counts.
TEST_F(MallLayerTest, TheSpecialCountdownTheCountRedrawAndTheOrdering) {
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub);
    ASSERT_NE(shop, nullptr);
    auto* label = engine::ui::Text::create();
    // The label has no parent node to own it, so the test holds its own reference until the
    // release below.
    label->retain();
    // No target yet: the offer's end time is read from the store, once; here it has passed too.
    store()->setDoubleForKey(PopUpPurchaseLayer::kEndKey, now() - 10.0);
    shop->spCountdown(label);
    // Ten seconds past the end still reads as zero minutes; the text does not go negative.
    EXPECT_EQ(label->getString(), "00分");
    // Run out: read anew.
    store()->setDoubleForKey(PopUpPurchaseLayer::kEndKey, now() + 86400.0 + 3600.0 + 61.0);
    shop->spCountdown(label);
    // The remaining 90061 s are one day plus 3661 s, which is one hour and 61 s over. Once days
    // are shown, the minutes and seconds are dropped.
    EXPECT_EQ(label->getString(), "1天01时");
    // The target is the absolute end time as stored, not the seconds left.
    EXPECT_EQ(shop->getSpCountdownTarget(), now() + 86400.0 + 3600.0 + 61.0);
    // Still ahead: the store is not read.
    store()->setDoubleForKey(PopUpPurchaseLayer::kEndKey, now() + 3599.0);
    shop->spCountdown(label);
    // The store now holds an end 3599 s ahead, which would read 59分. The unchanged text shows that
    // the remembered target was used.
    EXPECT_EQ(label->getString(), "1天01时");
    label->release();

    // Slots 4 and 5 redrawn: a book by the ten-book list, its fragment by its count.
    for (int i = 0; i < 6; ++i)
        store()->setStringForKey(MallLayer::chipKey(i), "kept");
    // Two numbers are used per slot, both counted from zero: 6 and 2 give book 0007, fragment 3,
    // and 0 and 0 give book 0001, fragment 1.
    engine::Random::script({6, 2, 0, 0});
    // The argument acts as the first slot to redraw, and the work runs on to slot 5. Slot 3
    // therefore keeps its old id.
    MallLayer::defauleUpdateChip(4);
    EXPECT_EQ(store()->getStringForKey(MallLayer::chipKey(3)), "kept");
    EXPECT_EQ(store()->getStringForKey(MallLayer::chipKey(4)), "whole_book_0007_3");
    EXPECT_EQ(store()->getStringForKey(MallLayer::chipKey(5)), "whole_book_0001_1");
    // Six lies just past the last slot, so no slot is written.
    MallLayer::defauleUpdateChip(6);
    EXPECT_EQ(store()->getStringForKey(MallLayer::chipKey(5)), "whole_book_0001_1");

    // The larger count sorts first. Equal counts compare false, as a strict weak ordering
    // requires; a sort given a comparison that answers true for equals has undefined behaviour.
    EXPECT_TRUE(MallLayer::compareSort({"whole_book_0002", 5}, {"whole_book_0001", 2}));
    EXPECT_FALSE(MallLayer::compareSort({"whole_book_0002", 2}, {"whole_book_0001", 2}));
    EXPECT_FALSE(MallLayer::compareSort({"whole_book_0002", 1}, {"whole_book_0001", 2}));
}

TEST_F(MallLayerTest, FirstOpeningDrawsAllSixSlotsAndShowsFullCountdowns) {
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub);
    ASSERT_NE(shop, nullptr);
    for (int i = 0; i < 6; ++i) {
        // No random sequence is scripted here, so the test can't name the ids. It checks what must
        // hold for any draw: the id has a configured record, and that record is a fragment, not a
        // whole book.
        const std::string id = store()->getStringForKey(MallLayer::chipKey(i));
        SkillBookInfo* record = profile->getOneSkillBookConstInfoWithConstId(id);
        ASSERT_NE(record, nullptr) << i << " " << id;
        EXPECT_TRUE(record->isFragment()) << id;
    }
    // With no earlier due time to continue from, the period starts now: 36 hours (129600 s) for
    // the special row and 24 hours (86400 s) for the listed one.
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey(MallLayer::kBigTimeKey), now() + 129600.0);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey(MallLayer::kSmallTimeKey), now() + 86400.0);
    EXPECT_EQ(in<engine::ui::TextBMFont>(shop->getADNode(), "layou/buy_btn/Text_time")->getString(),
              "36:00:00");
    EXPECT_EQ(in<engine::ui::TextBMFont>(shop->getChipNode(), "layou/Text_2")->getString(), "24:00:00");
    // The countdown runs while the shop stays open, without reopening it.
    game.stepSeconds(1.0);
    EXPECT_EQ(in<engine::ui::TextBMFont>(shop->getChipNode(), "layou/Text_2")->getString(), "23:59:59");
}

TEST_F(MallLayerTest, AHundredHoursAwayCatchesUpWholePeriodsAndRedrawsEachRowOnce) {
    man->resetCurrentTime(1767225600L); // the game clock follows the wall clock from the start button on
    const double t = now();
    const double big = t - 100 * 3600.0;
    const double small = t - 100 * 3600.0;
    // The old ids are wiped so that the expected ones below can only come from the redraw.
    for (int i = 0; i < 6; ++i)
        store()->setStringForKey(MallLayer::chipKey(i), "");
    store()->setDoubleForKey(MallLayer::kBigTimeKey, big);
    store()->setDoubleForKey(MallLayer::kSmallTimeKey, small);
    // Special row first (slots 3-5), then the listed row (0-2): a book pick, then a fragment pick per slot.
    engine::Random::script({3, 0, 4, 1, 9, 2, 0, 0, 1, 1, 2, 2});
    MainScene* hub = openHub();
    ASSERT_NE(openShop(hub), nullptr);
    // The due time moves in whole periods from its old value, not from the present. Two periods of
    // 36 h make 72 h, still behind the 100 h that passed; the third makes 108 h, so the next
    // redraw is 8 h away.
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey(MallLayer::kBigTimeKey), big + 3 * 129600.0);
    // Four days make 96 h, 4 h short of the present, so a fifth is added and the row is next due
    // in 20 h.
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey(MallLayer::kSmallTimeKey), small + 5 * 86400.0);
    // The script's first pair, 3 and 0, lands in slot 3 as book 0004, fragment 1; the fourth pair,
    // 0 and 0, lands in slot 0. Twelve numbers are enough for six slots because the missed periods
    // cause one redraw, not one per period.
    const char* drawn[6] = {"whole_book_0001_1", "whole_book_0002_2", "whole_book_0003_3",
                            "whole_book_0004_1", "whole_book_0005_2", "whole_book_0010_3"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(store()->getStringForKey(MallLayer::chipKey(i)), drawn[i]) << i;
}

TEST_F(MallLayerTest, AStaleSlotOffersNothingAndTheOthersStillSell) {
    setRows({"whole_book_0009_9", "whole_book_0003_2", "", "gone", "whole_book_0003_1", "whole_book_0005_1"});
    profile->gold = 30000;
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub);
    ASSERT_NE(shop, nullptr);
    engine::Node* listed = shop->getChipNode();
    // Button n of the listed row sells slot n - 1, so buttons 1 and 3 stand for slots 0 and 2,
    // which have no fragment to sell.
    EXPECT_FALSE(live(in<Button>(listed, "layou/buy_btn1")));
    EXPECT_FALSE(live(in<Button>(listed, "layou/buy_btn3")));
    tapNode(in(listed, "layou/buy_btn2"));
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0003_2"));
    // A listed fragment costs 10000 gold.
    EXPECT_EQ(profile->gold, 20000);
    // The special row sells its two real fragments for the row's price.
    tapNode(in(shop->getADNode(), "layou/buy_btn"));
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0003_1"));
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0005_1"));
    // The row costs 18000 as a lot, even with one of its three slots unusable: 20000 - 18000
    // leaves 2000.
    EXPECT_EQ(profile->gold, 2000);
}

TEST_F(MallLayerTest, PurchasesMarkTheFragmentOwnedInBothRows) {
    // Fragment 0003_2 sits in slot 0 and again in slot 3, so buying it in one row has to show in
    // the other.
    setRows({"whole_book_0003_2", "whole_book_0006_1", "whole_book_0006_2", "whole_book_0003_2",
             "whole_book_0003_1", "whole_book_0005_1"});
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub);
    ASSERT_NE(shop, nullptr);
    engine::Node* listed = shop->getChipNode();
    engine::Node* special = shop->getADNode();
    EXPECT_EQ(mark(listed, "Image_1"), "public/lack.png");
    EXPECT_EQ(mark(special, "Image_1"), "public/lack.png");

    // Short of gold: nothing changes.
    profile->gold = 9999;
    tapNode(in(listed, "layou/buy_btn1"));
    EXPECT_EQ(profile->gold, 9999);
    EXPECT_TRUE(live(in<Button>(listed, "layou/buy_btn1")));

    profile->gold = 10000;
    tapNode(in(listed, "layou/buy_btn1"));
    EXPECT_EQ(profile->gold, 0);
    SkillBookInfo* bought = profile->getOneSkillBookWithConstId("whole_book_0003_2");
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->isNew, 1);
    EXPECT_FALSE(live(in<Button>(listed, "layou/buy_btn1")));
    EXPECT_TRUE(live(in<Button>(listed, "layou/buy_btn2")));
    EXPECT_EQ(mark(listed, "Image_1"), "public/have.png");
    // The purchase was made in the listed row, yet the special row's mark changes as well. Image_2
    // stays lacking, so the update follows the fragment and not the whole row.
    EXPECT_EQ(mark(special, "Image_1"), "public/have.png");
    EXPECT_EQ(mark(special, "Image_2"), "public/lack.png");

    // One of three owned: the row still sells, at its full price, and grants only the missing two.
    auto* rowButton = in<Button>(special, "layou/buy_btn");
    EXPECT_EQ(in<engine::ui::Text>(rowButton, "text_label3")->getString(), "限时折扣");
    profile->gold = 18000;
    tapNode(rowButton);
    EXPECT_EQ(profile->gold, 0);
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0003_1"));
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0005_1"));
    // Once the last missing fragments are granted the row can't be bought again, and its label,
    // icon and digits change along with the button state.
    EXPECT_FALSE(live(rowButton));
    EXPECT_EQ(in<engine::ui::Text>(rowButton, "text_label3")->getString(), "已购买");
    EXPECT_EQ(in<engine::Sprite>(rowButton, "back_icon")->getTexture()->getName(),
              "clickPage/shop/back_icon1.png");
    EXPECT_NE(in<engine::ui::TextBMFont>(rowButton, "numbs")->getColor(), engine::Color3B(0, 0, 0));
    for (const char* image : {"Image_1", "Image_2", "Image_3"})
        EXPECT_EQ(mark(special, image), "public/have.png");

    // Reopened with all three owned, the row is sold out from the start.
    shop = openShop(openHub());
    // The hub was replaced, so the section pointers taken earlier belong to the old shop and
    // everything is looked up again.
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(live(in<Button>(shop->getADNode(), "layou/buy_btn")));
}

TEST_F(MallLayerTest, FullHPSellsAtEightyThousandAndTheSectionsCloseUp) {
    setRows({"whole_book_0003_2", "whole_book_0006_1", "whole_book_0006_2", "whole_book_0003_2",
             "whole_book_0003_1", "whole_book_0005_1"});
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub);
    ASSERT_NE(shop, nullptr);
    engine::ui::ScrollView* view = shop->getScrollView();
    ASSERT_NE(shop->getaddBloodNode(), nullptr);
    // 330 + 380 + 200 + 180, and 20 more.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 1110.f);
    EXPECT_EQ(in<engine::ui::TextBMFont>(shop->getaddBloodNode(), "layou/buy_btn/label")->getString(), "80K");
    const float specialY = shop->getADNode()->getPositionY();
    const float listedY = shop->getChipNode()->getPositionY();
    const float videoY = shop->getADVideoNode()->getPositionY();
    // Positions are measured from the bottom of the container. The special section starts 5 below
    // the top, 1110 - 5 = 1105, and the listed one follows after its height: 1105 - 330 = 775.
    EXPECT_FLOAT_EQ(specialY, 1105.f);
    EXPECT_FLOAT_EQ(listedY, 775.f);

    // The tap is delivered at a screen point, so the low-lying full-HP section has to be scrolled
    // into view first.
    view->jumpToBottom();
    profile->gold = 79999;
    tapNode(in(shop->getaddBloodNode(), "layou/buy_btn"));
    EXPECT_EQ(profile->gold, 79999);
    EXPECT_EQ(profile->FullHPLost, 0);
    ASSERT_NE(shop->getaddBloodNode(), nullptr);

    profile->gold = 80000;
    tapNode(in(shop->getaddBloodNode(), "layou/buy_btn"));
    EXPECT_EQ(profile->gold, 0);
    EXPECT_GT(profile->FullHPLost, 0);
    // The getter must return null once the section is gone, since callers use it to tell whether
    // the section exists.
    EXPECT_EQ(shop->getaddBloodNode(), nullptr);
    EXPECT_TRUE(shop->getMember());
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 910.f);
    // Removing a section 200 high lowers what stood above it by 200, so 1105 becomes 905 and 775
    // becomes 575. The video section lies below the gap and keeps its place.
    EXPECT_FLOAT_EQ(shop->getADNode()->getPositionY(), specialY - 200.f);
    EXPECT_FLOAT_EQ(shop->getChipNode()->getPositionY(), listedY - 200.f);
    EXPECT_FLOAT_EQ(shop->getADVideoNode()->getPositionY(), videoY);

    // A member's shop has no full-HP section.
    shop = openShop(openHub());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getaddBloodNode(), nullptr);
    EXPECT_FLOAT_EQ(shop->getScrollView()->getInnerContainerSize().height, 910.f);
}

TEST_F(MallLayerTest, TheVideoPaysAThousandGoldAndIsAskedForEvenWhenNoneIsReady) {
    // The last value decides whether the finished ad pays: true here, false in the second run
    // below.
    bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, true});
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub, "btn_gold");
    ASSERT_NE(shop, nullptr);
    auto* button = in<Button>(shop->getADVideoNode(), "btn");
    EXPECT_NE(button->getColor(), engine::Color3B(255, 255, 255));
    // btn_gold scrolls down to the video in 1.5 s.
    game.stepSeconds(1.6);
    // Offset 0 is the bottom end of the container. The button must be on screen before it can be
    // tapped.
    EXPECT_FLOAT_EQ(shop->getScrollView()->getInnerContainerPosition().y, 0.f);

    profile->gold = 5;
    setRewardAdReady(true);
    tapNode(button);
    // The ad has to finish before the frame is stepped; the gold is checked only after that frame.
    bridge::JavaStandIn::instance().waitForAds();
    game.step();
    EXPECT_EQ(profile->gold, 1005);
    Json::Value saved;
    // The reward must reach the save file as well as the profile in memory.
    ASSERT_TRUE(man->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &saved));
    EXPECT_EQ(saved["gold"].asInt(), 1005);

    bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, false});
    tapNode(button);
    bridge::JavaStandIn::instance().waitForAds();
    game.step();
    // An ad that ends without a reward leaves the gold at 1005.
    EXPECT_EQ(profile->gold, 1005);
}

TEST_F(MallLayerTest, ThePackageButtonSwapsTheShopForThePackageList) {
    MainScene* hub = openHub();
    MallLayer* shop = openShop(hub);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(MallLayer::__Vc, shop);
    tapNode(support::EngineHarness::find("btn_Pro", shop->getRootNode()));
    game.step();
    // The static pointer must be null once the shop has gone, or later users would reach a removed
    // layer.
    EXPECT_EQ(MallLayer::__Vc, nullptr);
    EXPECT_NE(dynamic_cast<KungfuPackagePurchaseLayer*>(hub->getTempLayer()), nullptr);
}

} // namespace
} // namespace hub_test
