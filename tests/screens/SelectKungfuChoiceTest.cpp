// Taps on the selection's books: the chosen marker, the new flag, the book in use, drags that choose nothing,
// and the two book slots of the duel card.
#include "SelectKungfuFixture.h"

#include "engine/AudioEngine.h"

namespace screens_test {
namespace {

class BookChoice : public SelectKungfuTest {};

TEST_F(BookChoice, ATapMovesTheMarkerSeesTheNewFlagAndUsesTheBook) {
    own(bookId("sl", 1), false, true);
    SkillBookInfo* fresh = own(bookId("cq", 1), true);
    SelectKungfu* layer = open();
    engine::Node* row = find(layer, "bg1");
    engine::ui::Widget* inUse = itemWithIcon(row, icon("sl", 1));
    engine::ui::Widget* other = itemWithIcon(row, icon("cq", 1));
    ASSERT_TRUE(shows(inUse, "select"));
    ASSERT_TRUE(shows(other, "new_img"));

    engine::AudioEngine::getInstance()->clearRecord();
    tapNode(other);
    for (const engine::AudioEvent& e : engine::AudioEngine::getInstance()->getRecord())
        EXPECT_NE(e.file, "sound/MenuBtn.mp3"); // a row item's press is silent
    EXPECT_FALSE(shows(inUse, "select"));
    EXPECT_TRUE(shows(other, "select"));
    EXPECT_FALSE(shows(other, "new_img"));
    EXPECT_EQ(fresh->isNew, 2);
    EXPECT_EQ(profile->usingSkillBook, fresh);
    EXPECT_EQ(other->getName(), "cq");
    // A book without a weapon opens no weapon pages.
    EXPECT_EQ(layer->getChildByName("weaponView"), nullptr);
}

TEST_F(BookChoice, ADragThatThePagesTakeOverChoosesNothing) {
    for (int n = 1; n <= 5; ++n)
        own(bookId("sl", n), false, n == 1);
    own(bookId("cq", 1), true);
    SelectKungfu* layer = open();
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    engine::ui::Widget* fresh = itemWithIcon(pages->getItem(0), icon("cq", 1));
    ASSERT_NE(fresh, nullptr);
    const engine::Vec2 p = centreOf(fresh);
    engine::AudioEngine::getInstance()->clearRecord();
    game.touchBegin(1, p.x, p.y);
    game.step();
    // Items on pages sound the press (the row's do not).
    ASSERT_FALSE(engine::AudioEngine::getInstance()->getRecord().empty());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getRecord().back().file, "sound/MenuBtn.mp3");
    game.touchMove(1, p.x - 60.f, p.y);
    game.step();
    game.touchEnd(1, p.x - 60.f, p.y);
    game.stepSeconds(0.5);
    EXPECT_EQ(profile->usingSkillBook->id, bookId("sl", 1));
    EXPECT_FALSE(shows(fresh, "select"));

    tapNode(fresh);
    EXPECT_EQ(profile->usingSkillBook->id, bookId("cq", 1));
}

TEST_F(BookChoice, AWeaponBookBringsItsPagesAndABookWithoutDropsThem) {
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = open();
    engine::Node* row = find(layer, "bg1");
    tapNode(itemWithIcon(row, icon("ds", 1)));
    game.stepSeconds(0.3); // the pages slide in
    engine::Node* weapons = layer->getChildByName("weaponView");
    ASSERT_NE(weapons, nullptr);
    auto* pages = at<engine::ui::PageView>(weapons, "weaponBg/PageView");
    ASSERT_NE(pages, nullptr);
    swipe(pages, -300.f);
    EXPECT_EQ(layer->getWeaponPrice(), 200);

    tapNode(itemWithIcon(row, icon("sl", 1)));
    game.step();
    EXPECT_EQ(layer->getChildByName("weaponView"), nullptr);
    EXPECT_EQ(layer->getWeaponPrice(), 0);
    EXPECT_EQ(layer->totalCost(), 0);
}

// The duel card's two slots: each row is a tap on an item (by its book) and what the slots hold after it.
struct DuelStep {
    const char* tap; // "a", "b" or "c": the row's items for sl 1, sl 2 and sl 3
    std::vector<const char*> ids;
    std::vector<const char*> stored; // the profile's two-book team
    bool slotA;
    bool slotB;
    bool othersDimmed;
};

class TwoBookChoice : public SelectKungfuTest {
protected:
    static std::string idFor(const std::string& letter) { return bookId("sl", letter[0] - 'a' + 1); }
    static std::vector<std::string> ids(const std::vector<const char*>& letters) {
        std::vector<std::string> out;
        for (const char* l : letters)
            out.push_back(idFor(l));
        return out;
    }
};

TEST_F(TwoBookChoice, SlotsFollowTheTaps) {
    for (int n = 1; n <= 4; ++n)
        own(bookId("sl", n), n == 1, n == 4);
    SelectKungfu* layer = open(SelectKungfu::kDuelIndex);
    engine::Node* row = find(layer, "bg1");
    auto item = [&](const std::string& letter) { return itemWithIcon(row, icon("sl", letter[0] - 'a' + 1)); };
    // Index 3 chooses nothing at opening, not even the book in use.
    for (engine::ui::Widget* w : itemsOf(row))
        EXPECT_FALSE(shows(w, "select"));
    EXPECT_TRUE(find(layer, "kungfu2_txt")->isVisible());

    const std::vector<DuelStep> steps = {
        {"a", {"a"}, {"a"}, true, false, false},         // first pick fills A
        {"b", {"a", "b"}, {"a", "b"}, true, true, true}, // B filled: the others dim
        {"c", {"a", "b"}, {"a", "b"}, true, true, true}, // dimmed: no touch reaches it
        {"a", {"b"}, {"b"}, false, true, false},         // clearing A lights all
        {"c", {"c", "b"}, {"c", "b"}, true, true, true}, // A again: the new book first
        {"b", {"c"}, {"c"}, true, false, false},         // clearing B
        {"c", {}, {"c"}, false, false, false},           // the only filled slot: nothing stored
        {"d", {"d"}, {"d"}, true, false, false},         // A once more
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DuelStep& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << " taps " << s.tap);
        tapNode(item(s.tap));
        game.stepSeconds(0.3);
        const auto& chosen = layer->getDuelBookIds();
        EXPECT_EQ(chosen, ids(s.ids));
        EXPECT_EQ(profile->selfRolesSkillBookIdArrayForDuelMode, ids(s.stored));
        EXPECT_EQ(find(layer, "kungfu2_img1")->isVisible(), s.slotA);
        EXPECT_EQ(find(layer, "kungfu2_img2")->isVisible(), s.slotB);
        for (const char* other : {"a", "b", "c", "d"}) {
            const bool inSlot = std::find(chosen.begin(), chosen.end(), idFor(other)) != chosen.end();
            const bool dimmed = s.othersDimmed && !inSlot;
            EXPECT_EQ(item(other)->isTouchEnabled(), !dimmed) << other;
            EXPECT_EQ(item(other)->getColor().r, dimmed ? 80 : 255) << other;
        }
    }
}

TEST_F(TwoBookChoice, SlotImagesShowTheBooksAndLayOutOnce) {
    own(bookId("sl", 1), true);
    own(bookId("ds", 1), false, true);
    SelectKungfu* layer = open(SelectKungfu::kDuelIndex);
    engine::Node* row = find(layer, "bg1");
    auto* img1 = dynamic_cast<engine::ui::ImageView*>(find(layer, "kungfu2_img1"));
    auto* img2 = dynamic_cast<engine::ui::ImageView*>(find(layer, "kungfu2_img2"));
    const float titleY = find(layer, "kungfu2_txt")->getPositionY();
    const float img1X = img1->getPositionX();

    tapNode(itemWithIcon(row, icon("sl", 1)));
    game.stepSeconds(0.4);
    EXPECT_EQ(img1->getTextureFile(), icon("sl", 1));
    EXPECT_EQ(img1->getOpacity(), 255);
    EXPECT_FLOAT_EQ(find(layer, "kungfu2_txt")->getPositionY(), titleY + 110.f);
    // The first pick continues as an ordinary choice: the new flag is seen and the book used.
    EXPECT_EQ(profile->getOneSkillBookWithConstId(bookId("sl", 1))->isNew, 2);
    EXPECT_EQ(profile->usingSkillBook->id, bookId("sl", 1));

    tapNode(itemWithIcon(row, icon("ds", 1)));
    game.stepSeconds(0.4);
    EXPECT_EQ(img2->getTextureFile(), icon("ds", 1));
    EXPECT_FLOAT_EQ(img1->getPositionX(), img1X - 60.f);
    EXPECT_NE(layer->getChildByName("weaponView"), nullptr); // B is priced by the weapon pages

    // Clearing and filling again moves nothing further.
    tapNode(itemWithIcon(row, icon("sl", 1)));
    game.step();
    tapNode(itemWithIcon(row, icon("sl", 1)));
    game.stepSeconds(0.4);
    EXPECT_FLOAT_EQ(img1->getPositionX(), img1X - 60.f);
    EXPECT_EQ(layer->getDuelBookIds(), (std::vector<std::string>{bookId("sl", 1), bookId("ds", 1)}));
}

TEST_F(TwoBookChoice, OneBookOnTwoItemsCanFillBothSlots) {
    for (int n = 1; n <= 5; ++n)
        own(bookId("sl", n), n == 1, n == 2);
    own(bookId("cq", 1));
    SelectKungfu* layer = open(SelectKungfu::kDuelIndex);
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(layer, "PageView"));
    tapNode(itemWithIcon(pages->getItem(0), icon("sl", 1)));
    swipe(pages, -400.f);
    ASSERT_EQ(pages->getCurrentPageIndex(), 1);
    tapNode(itemWithIcon(pages->getItem(1), icon("sl", 1)));
    game.step();
    EXPECT_EQ(layer->getDuelBookIds(), (std::vector<std::string>{bookId("sl", 1), bookId("sl", 1)}));
    // Every item of every page but the two slots is dimmed.
    EXPECT_FALSE(itemWithIcon(pages->getItem(1), icon("sl", 3))->isTouchEnabled());
    EXPECT_FALSE(itemWithIcon(pages->getItem(2), icon("cq", 1))->isTouchEnabled());
}

} // namespace
} // namespace screens_test
