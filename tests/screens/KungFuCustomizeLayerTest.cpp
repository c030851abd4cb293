// The move-set editor: its six key slots, the move pool on the left, saving, cancelling and the first-time
// animation.
#include "KungfuScreensFixture.h"

#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "fighter/ShowModePlayer.h"
#include "screens/KungFuCustomizeLayer.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

namespace kungfu_test {
namespace {

using engine::ui::Widget;

// Drives the editor mostly through touches: open() puts it on the scene, press() selects a slot,
// pick() taps a pool move for that slot, and tapButton() ends the session. What the editor reports
// through its handler gathers in words, while the static helpers read the state of keys, pool and
// fighter.
class EditorTest : public KungfuScreensTest {
protected:
    KungFuCustomizeLayer* open(SkillBookInfo* book) {
        KungFuCustomizeLayer* editor = KungFuCustomizeLayer::create(book, true, 0);
        EXPECT_NE(editor, nullptr);
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // pointer; callers check for null themselves.
        if (!editor) return nullptr;
        editor->setHandler([this](const std::string& word) { words.push_back(word); });
        scene->addChild(editor);
        game.stepSeconds(0.25);
        return editor;
    }
    static engine::Node* key(KungFuCustomizeLayer* editor, int slot) {
        // Key tags run from 298 for slot 0 to 303 for slot 5; slot 4 is therefore 302, the number
        // getSelectTag() gives once it is pressed.
        return editor->getKeyLayout()->getChildByTag(298 + slot);
    }
    static std::string keyIcon(KungFuCustomizeLayer* editor, int slot) {
        return textureOf(find(key(editor, slot), "Texture"));
    }
    // The pool icon of fragment `page`'s move `k`.
    static Widget* poolIcon(KungFuCustomizeLayer* editor, int page, int k) {
        engine::Node* p = editor->getChipScroll()->getChildByTag(page);
        if (!p) return nullptr;
        // An icon's tag joins page and move, so move 1 of page 2 has tag 21. The name is tested
        // too, since another child could carry the same tag.
        for (engine::Node* child : p->getChildren())
            if (child->getTag() == k + 10 * page && child->getName().find("skill_") != std::string::npos)
                return dynamic_cast<Widget*>(child);
        return nullptr;
    }
    static bool dimmed(Widget* icon) {
        // Both signs must agree: the icon takes no touch and its picture is at 76 of 255, about 30
        // percent. The icon must not be null.
        return !icon->isTouchEnabled() && find(icon, "Texture")->getOpacity() == 76;
    }
    // This is not the plain opposite of dimmed(): an icon with only one of the two changed is
    // neither, and fails either check.
    static bool bright(Widget* icon) {
        return icon->isTouchEnabled() && find(icon, "Texture")->getOpacity() == 255;
    }
    // Brings the fragment's page into the pool's view and taps its move `k`.
    void pick(KungFuCustomizeLayer* editor, int page, int k) {
        Widget* icon = poolIcon(editor, page, k);
        // A failed ASSERT leaves only pick(); the calling test runs on with the move not placed.
        ASSERT_NE(icon, nullptr);
        const int pages = static_cast<int>(editor->getChipScroll()->getChildrenCount());
        // The scroll range is one page shorter than the content, so page 2 of 8 lies at 100 * 2 /
        // 7, about 28.6 percent. A single page would divide by zero and needs no scrolling.
        if (pages > 1)
            editor->getChipScroll()->jumpToPercentVertical(100.f * static_cast<float>(page) /
                                                           static_cast<float>(pages - 1));
        tapNode(icon);
    }
    void tapButton(KungFuCustomizeLayer* editor, const char* name) {
        tapNode(find(editor->getRootNode(), name));
        game.step();
    }
    static std::string playing(KungFuCustomizeLayer* editor) {
        skeleton::TrackEntry* entry = editor->getPlayer()->getSpinePlayer()->getCurrent(0);
        // An empty track gives an empty name, so a comparison fails instead of reading through
        // null.
        return entry ? entry->getAnimationName() : std::string();
    }

    std::vector<std::string> words;
};

TEST_F(EditorTest, AnEmptyCustomListShowsTheHintAndEveryKeySelectsItsSlot) {
    SkillBookInfo* book = assembled("sl");
    KungFuCustomizeLayer* editor = open(book);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isFirstSetup());
    auto* hint = dynamic_cast<engine::Label*>(editor->getHintText());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "从左边\n选择招式");
    EXPECT_EQ(hint->getParent(), key(editor, 0));
    EXPECT_EQ(hint->getPosition(), engine::Vec2(147.f, 132.f));
    EXPECT_EQ(find(key(editor, 0), "Texture"), nullptr);

    press(key(editor, 4));
    EXPECT_EQ(editor->getSelectTag(), 302);
    EXPECT_TRUE(shown(find(key(editor, 4), "skill_bg")));
    EXPECT_TRUE(editor->getSlotMoves().empty()) << "a tap on an empty slot only selects it";

    // The move goes to slot 4, the selected one, and the hint disappears although it hung on key
    // 0.
    pick(editor, 1, 2);
    EXPECT_EQ(editor->getHintText(), nullptr);
    EXPECT_EQ(keyIcon(editor, 4), "iconSkill/skill_0302.png");
    EXPECT_EQ(playing(editor), "skill_0302");
}

TEST_F(EditorTest, ASixMoveListShowsOnTheKeysAndDimsItsMovesInThePool) {
    SkillBookInfo* book = assembled("sl");
    book->customSkillInfoArray =
        moves({"skill_0316", "skill_0301", "skill_0302", "skill_0303", "skill_0304", "skill_0310"});
    KungFuCustomizeLayer* editor = open(book);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isFirstSetup());
    EXPECT_EQ(editor->getHintText(), nullptr);
    EXPECT_EQ(keyIcon(editor, 0), "iconSkill/skill_0316.png");
    EXPECT_FLOAT_EQ(find(key(editor, 0), "Texture")->getScale(), 1.8f);
    EXPECT_EQ(keyIcon(editor, 5), "iconSkill/skill_0310.png");
    // Every page shows the fragment's first six moves; five of them are on slots, on all eight pages.
    for (int page = 0; page < 8; ++page) {
        // Move 0 is skill_0300, which no slot holds. The skill_0316 on slot 0 is not among the six
        // shown, so it dims nothing, and only moves 1 to 5 are dimmed.
        EXPECT_TRUE(bright(poolIcon(editor, page, 0))) << page;
        for (int k = 1; k < 6; ++k)
            EXPECT_TRUE(dimmed(poolIcon(editor, page, k))) << page << " " << k;
    }
    ASSERT_NE(editor->getPlayer(), nullptr);
    press(key(editor, 2));
    EXPECT_EQ(playing(editor), "skill_0302");
    // The period is the animation's length plus 0.2 s, so a move of 1 s would repeat every 1.2 s.
    EXPECT_FLOAT_EQ(editor->getLoopPeriod(),
                    editor->getPlayer()->getSpinePlayer()->findAnimation("skill_0302")->duration + 0.2f);

    // Closing takes the editor off the scene, which drops the scene's reference. This extra one
    // keeps it readable for the getParent() check, and release() at the end balances it.
    editor->retain();
    tapButton(editor, "Button_2");
    EXPECT_EQ(words, std::vector<std::string>{"save"});
    EXPECT_EQ(idsOf(book->customSkillInfoArray),
              (std::vector<std::string>{"skill_0316", "skill_0301", "skill_0302", "skill_0303", "skill_0304",
                                        "skill_0310"}));
    EXPECT_EQ(editor->getParent(), nullptr);
    editor->release();
}

TEST_F(EditorTest, PuttingAnotherMoveOnASlotFreesTheFormerOne) {
    SkillBookInfo* book = assembled("sl");
    KungFuCustomizeLayer* editor = open(book);
    // No key has been pressed, so the move lands on slot 0, which is selected from the start.
    pick(editor, 0, 0);
    EXPECT_TRUE(dimmed(poolIcon(editor, 3, 0)));
    // Slot 0 is still selected, so skill_0301 replaces skill_0300 there; the old move must
    // brighten and the new one dim on every page, not just on the page tapped.
    pick(editor, 2, 1);
    EXPECT_TRUE(bright(poolIcon(editor, 0, 0)));
    EXPECT_TRUE(bright(poolIcon(editor, 3, 0)));
    EXPECT_TRUE(dimmed(poolIcon(editor, 0, 1)));
    EXPECT_TRUE(dimmed(poolIcon(editor, 7, 1)));
    EXPECT_EQ(keyIcon(editor, 0), "iconSkill/skill_0301.png");
    EXPECT_FLOAT_EQ(find(key(editor, 0), "Texture")->getScale(), 1.8f);
    EXPECT_EQ(playing(editor), "skill_0301");
    EXPECT_EQ(editor->getSlotMoves().size(), 1u);
    // A dimmed move does not answer.
    pick(editor, 0, 1);
    // Slot 0 already holds this move, so a repeated pick there would change nothing visible. With
    // the empty slot 1 selected, an accepted tap would show up as a new entry.
    press(key(editor, 1));
    pick(editor, 4, 1);
    EXPECT_EQ(editor->getSlotMoves().count(1), 0u);
}

TEST_F(EditorTest, DoneTurnsOnWhenSixSlotsHoldAMove) {
    SkillBookInfo* book = assembled("sl");
    KungFuCustomizeLayer* editor = open(book);
    auto* done = at<Widget>(editor->getRootNode(), "Button_2");
    // Switched off by hand, so that finding it on at the end proves the sixth move did it.
    done->setEnabled(false);
    for (int slot = 0; slot < 6; ++slot) {
        // Checked before each pick: in the last round five slots are filled and the button must
        // still be off. Each round takes a different move, because one already placed is dimmed on
        // all pages.
        EXPECT_FALSE(done->isEnabled()) << slot;
        press(key(editor, slot));
        pick(editor, slot, slot);
    }
    EXPECT_TRUE(done->isEnabled());
    EXPECT_TRUE(done->isTouchEnabled());
}

// Slots 0 and 3 given moves on a book without a custom list, then "完成": the default list with those two
// places replaced. A four-move default list keeps its length: a move put on slot 5 has no place in it.
TEST_F(EditorTest, SavingReplacesTheSlottedPlacesOfTheDefaultList) {
    struct Case {
        const char* family;
        // Gives the index of the page's last move, and a value of 4 also adds the attempt on slot
        // 5.
        int movesOnPage;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"sl", 6, {"skill_0310", "skill_0301", "skill_0302", "skill_0300", "skill_0304", "skill_0310"}},
        {"gs", 4, {"skill_0323", "skill_0321", "skill_0322", "skill_0320"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        SkillBookInfo* book = assembled(c.family);
        KungFuCustomizeLayer* editor = open(book);
        ASSERT_NE(editor, nullptr);
        // For sl, slot 0 gets skill_0310 and slot 3 gets skill_0300. The other places keep their
        // defaults, so skill_0310 stands in the saved list twice: a default place is not cleared
        // when its move is also slotted elsewhere.
        pick(editor, 0, c.movesOnPage - 1);
        press(key(editor, 3));
        pick(editor, 0, 0);
        if (c.movesOnPage == 4) {
            press(key(editor, 5));
            // Move 1 can be picked although the default list contains it: only moves on slots are
            // dimmed, not those of the default list.
            pick(editor, 0, 1);
        }
        tapButton(editor, "Button_2");
        EXPECT_EQ(idsOf(book->customSkillInfoArray), c.saved);
        EXPECT_EQ(profile->usingSkillBook, book);
        // A first save leaves the editor on the scene for about two seconds, so it is taken off
        // before the next family opens its own.
        editor->removeFromParent();
    }
}

TEST_F(EditorTest, TheFirstSaveShowsTheBookThenReportsFirstAfterTwoSeconds) {
    SkillBookInfo* book = assembled("gs");
    KungFuCustomizeLayer* editor = open(book);
    editor->retain();
    // Move 2 of gs is skill_0322; it replaces skill_0320 in place 0 and also remains in its
    // default place 2.
    pick(editor, 0, 2);
    tapButton(editor, "Button_2");
    EXPECT_EQ(idsOf(book->customSkillInfoArray),
              (std::vector<std::string>{"skill_0322", "skill_0321", "skill_0322", "skill_0323"}));
    EXPECT_EQ(editor->getRootNode(), nullptr) << "keys, pool and fighter give way to the book";
    // The two waits bracket the two seconds: nothing is reported after 1.9 s, and the word has
    // arrived after 2.05 s.
    game.stepSeconds(1.9);
    EXPECT_TRUE(words.empty());
    EXPECT_NE(editor->getParent(), nullptr);
    game.stepSeconds(0.15);
    EXPECT_EQ(words, std::vector<std::string>{"first"});
    EXPECT_EQ(editor->getParent(), nullptr);
    editor->release();
}

TEST_F(EditorTest, CancelKeepsTheCustomListAndReportsCancel) {
    SkillBookInfo* book = assembled("sl");
    book->customSkillInfoArray = moves({"skill_0300", "skill_0301"});
    KungFuCustomizeLayer* editor = open(book);
    editor->retain();
    // This puts another move on slot 0, so the unchanged list below shows that edits stay in the
    // editor until they are saved.
    pick(editor, 1, 4);
    tapButton(editor, "Button_1");
    EXPECT_EQ(idsOf(book->customSkillInfoArray), (std::vector<std::string>{"skill_0300", "skill_0301"}));
    EXPECT_EQ(words, std::vector<std::string>{"cancel"});
    EXPECT_EQ(editor->getParent(), nullptr);
    // The handler runs once: a second tap on the gone editor reaches nothing.
    tapButton(editor, "Button_1");
    EXPECT_EQ(words.size(), 1u);
    editor->release();
}

TEST_F(EditorTest, ThePoolGlidesToThePageInFocusWhenTheFingerLetsGo) {
    KungFuCustomizeLayer* editor = open(assembled("sl"));
    engine::ui::ScrollView* pool = editor->getChipScroll();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getInnerContainerSize().height, 8.f * 620.f);
    // Drag the pool up by two pages and a bit; page 2's top then stands near the focus line.
    const engine::Vec2 p = centreOf(pool);
    // The finger starts 200 below the centre and rises ten times by 132, which is 1320 in all and
    // ends at 1120 above it. Two pages take 1240, so the drag goes 80 past page 2's top. One frame
    // per move lets the pool follow each step.
    game.touchBegin(1, p.x, p.y - 200.f);
    game.step();
    for (int i = 1; i <= 10; ++i) {
        game.touchMove(1, p.x, p.y - 200.f + 132.f * static_cast<float>(i));
        game.step();
    }
    game.touchEnd(1, p.x, p.y + 1120.f);
    game.step();
    EXPECT_EQ(editor->getFocusPage(), 2);
    game.stepSeconds(1.05);
    // Eight pages leave seven page steps of scrolling, so page 2 rests at 200 / 7, about 28.6
    // percent.
    EXPECT_NEAR(pool->getScrolledPercentVertical(), 2.f * 100.f / 7.f, 0.5f);
}

TEST_F(EditorTest, ASingleFragmentPoolGlidesToItsTopAndHidesPlacesPastItsMoves) {
    KungFuCustomizeLayer* editor = open(assembled("cq"));
    engine::ui::ScrollView* pool = editor->getChipScroll();
    ASSERT_NE(pool, nullptr);
    engine::Node* page = pool->getChildByTag(0);
    ASSERT_NE(page, nullptr);
    // The fragment has four moves, so places 4 and 5 have nothing to show while the icon of move
    // 3, the last, exists.
    EXPECT_FALSE(shown(find(page, "skill_4")));
    EXPECT_FALSE(shown(find(page, "skill_5")));
    EXPECT_NE(poolIcon(editor, 0, 3), nullptr);
    EXPECT_EQ(textureOf(find(page, "icon")), "fragment/cq/1.png");
    // Called directly, without a drag: with one page the glide has only the top to go to, and the
    // position must come out as 0 percent although there are no page steps to divide by.
    editor->skillDidSelected();
    game.stepSeconds(1.05);
    EXPECT_NEAR(pool->getScrolledPercentVertical(), 0.f, 0.5f);
}

} // namespace
} // namespace kungfu_test
