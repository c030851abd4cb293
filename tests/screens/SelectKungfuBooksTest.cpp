// The selection's book choice as it opens: one row for up to five entries, pages for more, the family pages
// and their records in the key-value store, the page dots.
#include "SelectKungfuFixture.h"

#include "engine/Action.h"

namespace screens_test {
namespace {

class SelectionBooks : public SelectKungfuTest {
protected:
    static std::string lastBannerCall() {
        std::string shown = "none";
        for (const bridge::JavaCall& call : java().calls())
            if (call.method == "showAdmobBanner") shown = call.args.at(0);
        return shown;
    }
};

TEST_F(SelectionBooks, FiveEntriesInOneRowNewFirstThenInUseThenTheRest) {
    own(bookId("sl", 1));
    own(bookId("sl", 2), false, true);
    own(bookId("sl", 3));
    own(bookId("boxing", 1), true);
    own(bookId("ds", 1), true);
    SelectKungfu* layer = open();

    EXPECT_TRUE(find(layer, "bg1")->isVisible());
    EXPECT_FALSE(find(layer, "bg2")->isVisible());
    EXPECT_FALSE(find(layer, "PageView")->isVisible());
    const auto items = itemsOf(find(layer, "bg1"));
    ASSERT_EQ(items.size(), 5u);
    // The new entries lead, the last new one in id order first; then the book in use; then id order.
    const std::vector<std::string> order = {icon("ds", 1), icon("boxing", 1), icon("sl", 2), icon("sl", 1),
                                            icon("sl", 3)};
    const float xs[] = {350.f, 580.f, 810.f, 1040.f, 1270.f};
    for (std::size_t j = 0; j < items.size(); ++j) {
        EXPECT_EQ(iconOf(items[j]), order[j]) << j;
        EXPECT_FLOAT_EQ(items[j]->getPositionX(), xs[j]) << j;
        EXPECT_FLOAT_EQ(items[j]->getPositionY(), 260.f) << j;
    }
    // Markers: the book in use is chosen; both new entries show their mark, and one of them (both open
    // weapon pages) blinks its hint dot.
    EXPECT_TRUE(shows(items[2], "select"));
    EXPECT_FALSE(shows(items[0], "select"));
    EXPECT_TRUE(shows(items[0], "new_img") && shows(items[1], "new_img"));
    EXPECT_FALSE(shows(items[2], "new_img"));
    const int dots = int(shows(items[0], "dian")) + int(shows(items[1], "dian"));
    EXPECT_EQ(dots, 1);
    auto* name = at<engine::ui::Text>(items[2], "txt_name");
    EXPECT_EQ(name->getString(), "书sl2");
    EXPECT_EQ(name->getFontName(), "Helvetica");
}

TEST_F(SelectionBooks, RowWidthFollowsTheCount) {
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    SelectKungfu* layer = open();
    const auto items = itemsOf(find(layer, "bg1"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), 710.f);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 940.f);
    // No page view in a row: the store keeps no families.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("_sl_"));
}

TEST_F(SelectionBooks, SixEntriesOpenThePagesAndRecordTheirFamilies) {
    own(bookId("sl"));
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2), true);
    own(bookId("sl", 10));
    own(bookId("ds", 1));
    own(bookId("boxing", 10));
    own(bookId("boxing", 2));
    SelectKungfu* layer = open();

    EXPECT_FALSE(find(layer, "bg1")->isVisible());
    EXPECT_TRUE(find(layer, "bg2")->isVisible());
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isVisible());

    auto* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("_pageNum_"), 3);
    for (const char* family : {"sl", "boxing", "ds"}) {
        EXPECT_TRUE(store->getBoolForKey("_" + std::string(family) + "_")) << family;
        EXPECT_EQ(store->getStringForKey("__" + std::string(family) + "__"), family);
    }
    EXPECT_FALSE(store->hasKey("_cq_"));

    // All books: the new fragment, then the fragment in use (the whole book has no custom list). The
    // family pages follow in page order, fragment 10 last where the family says so.
    ASSERT_EQ(pages->getPageCount(), 4u);
    EXPECT_EQ(iconsOf(pages->getItem(0)), (std::vector<std::string>{icon("sl", 2), icon("sl", 1)}));
    EXPECT_EQ(pages->getItem(1)->getName(), "sl");
    EXPECT_EQ(pages->getItem(1)->getTag(), 1);
    EXPECT_EQ(iconsOf(pages->getItem(1)),
              (std::vector<std::string>{icon("sl", 1), icon("sl", 2), icon("sl", 10)}));
    EXPECT_EQ(pages->getItem(2)->getName(), "boxing");
    EXPECT_EQ(iconsOf(pages->getItem(2)), (std::vector<std::string>{icon("boxing", 10), icon("boxing", 2)}));
    EXPECT_EQ(pages->getItem(3)->getName(), "ds");
    EXPECT_EQ(iconsOf(pages->getItem(3)), (std::vector<std::string>{icon("ds", 1)}));

    // Five to a row from (112, 415); the fragment in use is chosen on the all-books page only.
    engine::ui::Widget* inUse = itemWithIcon(pages->getItem(0), icon("sl", 1));
    ASSERT_NE(inUse, nullptr);
    EXPECT_FLOAT_EQ(inUse->getPositionX(), 342.f);
    EXPECT_FLOAT_EQ(inUse->getPositionY(), 415.f);
    EXPECT_TRUE(shows(inUse, "select"));
    EXPECT_FALSE(shows(itemWithIcon(pages->getItem(1), icon("sl", 1)), "select"));
    EXPECT_TRUE(shows(itemWithIcon(pages->getItem(0), icon("sl", 2)), "new_img"));
    EXPECT_FALSE(shows(itemWithIcon(pages->getItem(1), icon("sl", 2)), "new_img"));
}

TEST_F(SelectionBooks, AllBooksPageHoldsWholeBooksWithTheirOwnMoves) {
    SkillBookInfo* ds = own(bookId("ds"));
    SkillBookInfo* sl = own(bookId("sl"), false, true);
    for (const char* f : {"cq", "gs", "tq", "yc"})
        own(bookId(f));
    SelectKungfu* layer = open();
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    // No entry is new, no whole book has moves of its own and the book in use is whole: nothing to show.
    EXPECT_TRUE(iconsOf(pages->getItem(0)).empty());
    // Families count once any entry of theirs is seen, even a whole book; their pages list only fragments.
    EXPECT_EQ(pages->getPageCount(), 7u);
    EXPECT_TRUE(iconsOf(pages->getItem(1)).empty());
    layer->removeFromParent();
    game.step();

    for (SkillBookInfo* book : {ds, sl})
        book->customSkillInfoArray.push_back(book->addOneSkillInfoWithIdIfNeeded("skill_0008"));
    layer = open();
    pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    EXPECT_EQ(iconsOf(pages->getItem(0)), (std::vector<std::string>{icon("ds", 0), icon("sl", 0)}));
}

TEST_F(SelectionBooks, TenFamiliesRecordedStopTheScan) {
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("_pageNum_", 10);
    store->setStringForKey("__qs__", "qs");
    for (int n = 1; n <= 6; ++n)
        own(bookId("sl", n), false, n == 1);
    SelectKungfu* layer = open();
    EXPECT_FALSE(store->hasKey("_sl_"));
    EXPECT_EQ(store->getIntegerForKey("_pageNum_"), 10);
    // The pages come from the stored names alone.
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getItem(1)->getName(), "qs");
}

struct DotCase {
    std::vector<const char*> families;
    std::vector<float> xs;
};

class SelectionDots : public SelectKungfuTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(SelectionDots, SitByThePageCount) {
    own(bookId("sl", 1), false, true);
    int n = 2;
    while (profile->skillBookInfoMap.size() < 6)
        own(bookId("sl", n++));
    for (const char* family : GetParam().families)
        own(bookId(family, 1));
    SelectKungfu* layer = open();
    std::vector<float> xs;
    engine::Node* currentDot = nullptr;
    for (engine::Node* child : find(layer, "bg2")->getChildren()) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(child);
        if (!image) continue;
        if (image->getTextureFile() == "dian_1.png") {
            xs.push_back(child->getPositionX());
            EXPECT_FLOAT_EQ(child->getPositionY(), 50.f);
        } else if (image->getTextureFile() == "dian.png") {
            currentDot = child;
        }
    }
    EXPECT_EQ(xs, GetParam().xs);
    ASSERT_NE(currentDot, nullptr);
    EXPECT_FLOAT_EQ(currentDot->getPositionX(), GetParam().xs.front());
}

INSTANTIATE_TEST_SUITE_P(FamilyPages, SelectionDots,
                         ::testing::Values(DotCase{{"ds", "qs"}, {652.f, 682.f, 712.f, 742.f}},
                                           DotCase{{"ds"}, {682.f, 722.f, 762.f}}),
                         [](const ::testing::TestParamInfo<DotCase>& dots) {
                             std::string name;
                             for (const char* family : dots.param.families)
                                 name += family;
                             return name + "_" + std::to_string(dots.param.xs.size()) + "dots";
                         });

TEST_F(SelectionBooks, TurningAPageShowsItsFamilyAndMovesTheDot) {
    for (int n = 1; n <= 5; ++n)
        own(bookId("sl", n), false, n == 1);
    own(bookId("ds", 1));
    SelectKungfu* layer = open();
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    auto* title = dynamic_cast<engine::ui::ImageView*>(find(layer, "bg2/kungfuBg"));
    EXPECT_FALSE(title->isVisible());

    swipe(pages, -400.f);
    ASSERT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->getTextureFile(), "res/clickPage/kungfu/selectKungfu/sl.png");
    engine::Node* currentDot = nullptr;
    for (engine::Node* child : find(layer, "bg2")->getChildren())
        if (auto* i = dynamic_cast<engine::ui::ImageView*>(child); i && i->getTextureFile() == "dian.png")
            currentDot = child;
    ASSERT_NE(currentDot, nullptr);
    EXPECT_FLOAT_EQ(currentDot->getPositionX(), 722.f);

    swipe(pages, 400.f);
    ASSERT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FALSE(title->isVisible());
    EXPECT_FLOAT_EQ(currentDot->getPositionX(), 682.f);
}

TEST_F(SelectionBooks, OpeningHidesTheBannerAndTheCloseAreaShowsItAgain) {
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    java().clearCalls();
    SelectKungfu* layer = open();
    EXPECT_EQ(lastBannerCall(), "false");
    EXPECT_LT(layer->getSelectNode()->getOpacity(), 255); // fading in
    game.stepSeconds(0.3);
    EXPECT_EQ(layer->getSelectNode()->getOpacity(), 255);

    layer->retain();
    // The close area lies behind the panels: tap a corner outside them.
    game.tap(30.f, 30.f);
    game.stepSeconds(0.2);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(lastBannerCall(), "true");
    layer->release();
}

} // namespace
} // namespace screens_test
