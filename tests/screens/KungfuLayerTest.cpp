// The collection grid, the detail with its fragment page, the assembly of a complete set and the fly-in of
// newly collected fragments.
#include "KungfuScreensFixture.h"

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "screens/KungFuCustomizeLayer.h"
#include "screens/KungfuLayer.h"
#include "screens/KungfuSynthesisLayer.h"
#include "screens/helpLayer.h"

namespace kungfu_test {
namespace {

using engine::ui::Text;
using engine::ui::TextBMFont;
using engine::ui::Widget;

class KungfuLayerTest : public KungfuScreensTest {
protected:
    KungfuLayer* open() {
        KungfuLayer* layer = KungfuLayer::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        scene->addChild(layer);
        game.step();
        return layer;
    }
    static Widget* cell(KungfuLayer* layer, const std::string& family) {
        return dynamic_cast<Widget*>(layer->getRootScroll()->getChildByName(family));
    }
    // The detail of a family's book: tapped in the grid, then the frames of its opening fade.
    engine::Node* openDetail(KungfuLayer* layer, const std::string& family) {
        tapNode(cell(layer, family));
        return layer->getDetailLayer();
    }
    static engine::Node* panel(KungfuLayer* layer) {
        return find(layer->getDetailLayer(), "click/listViewBg");
    }
    static engine::ui::ScrollView* tileGrid(KungfuLayer* layer) {
        return at<engine::ui::ScrollView>(panel(layer), "kungFuChip/chipView/chipScrollView");
    }
    static Widget* tile(KungfuLayer* layer, int tag) {
        return dynamic_cast<Widget*>(tileGrid(layer)->getChildByTag(tag));
    }
    static std::size_t tileCount(KungfuLayer* layer) {
        std::size_t n = 0;
        for (engine::Node* child : tileGrid(layer)->getChildren())
            if (dynamic_cast<Widget*>(child)) ++n;
        return n;
    }
    // The owned stamp of a tile (its only child at z 10).
    static engine::Node* stampOf(engine::Node* tile) {
        for (engine::Node* child : tile->getChildren())
            if (child->getLocalZOrder() == 10) return child;
        return nullptr;
    }
};

TEST_F(KungfuLayerTest, GridPlacesTheTenBooksWithCountsBadgesAndTheCompleteMark) {
    for (int n = 1; n <= 8; ++n)
        own(bookId("sl", n));
    own(bookId("gs", 1), 1);
    own(bookId("gs", 2), 1);
    own(bookId("gs", 3), 1);
    KungfuLayer* layer = open();
    ASSERT_NE(layer, nullptr);

    for (int n = 0; n < 10; ++n) {
        Widget* c = cell(layer, kFamilies[n]);
        ASSERT_NE(c, nullptr) << kFamilies[n];
        EXPECT_FLOAT_EQ(c->getPositionX(), 130.f + 275.f * static_cast<float>(n % 5)) << n;
        EXPECT_FLOAT_EQ(c->getPositionY(), 431.f - 290.f * static_cast<float>(n / 5)) << n;
        EXPECT_EQ(c->getTag(), n);
    }
    // Three new fragments, none of them on the fly-in list: the badge counts three.
    EXPECT_TRUE(shown(find(cell(layer, "gs"), "numImage")));
    EXPECT_EQ(at<Text>(cell(layer, "gs"), "numImage/txt_num")->getString(), "3");
    EXPECT_EQ(at<TextBMFont>(cell(layer, "gs"), "txt_numb")->getString(), "3/4");
    EXPECT_FALSE(shown(find(cell(layer, "cq"), "numImage")));
    EXPECT_EQ(at<TextBMFont>(cell(layer, "cq"), "txt_numb")->getString(), "0/1");
    // Every fragment found: the count gives way to the mark after the name.
    EXPECT_FALSE(shown(find(cell(layer, "sl"), "txt_numb")));
    EXPECT_EQ(at<Text>(cell(layer, "sl"), "txt_name")->getString(), "书sl(集齐)");
    EXPECT_FLOAT_EQ(at<TextBMFont>(cell(layer, "gs"), "txt_numb")->getScale(), 0.54f);
}

TEST_F(KungfuLayerTest, DetailOpensOverTheGridAndTheBackdropClosesIt) {
    own(bookId("gs", 1), 1);
    KungfuLayer* layer = open();
    engine::Node* closeButton = find(layer->getRootNode(), "btn_close");
    auto* layerButton = at<Widget>(layer->getRootNode(), "btn_layer");

    engine::Node* detail = openDetail(layer, "gs");
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(shown(find(cell(layer, "gs"), "numImage")));
    EXPECT_NE(profile->getOneSkillBookWithConstId(bookId("gs", 1))->isNew, 1) << "seen in the detail";
    EXPECT_FALSE(layer->getRootScroll()->isTouchEnabled());
    EXPECT_FALSE(layerButton->isEnabled());
    EXPECT_FALSE(closeButton->isVisible());
    EXPECT_EQ(at<Text>(detail, "click/txt_name")->getString(), "书gs");
    EXPECT_EQ(at<TextBMFont>(detail, "click/txt_numb")->getString(), "1/4");
    EXPECT_EQ(at<Text>(panel(layer), "txt_gongfu")->getFontSize(), 55.f);
    // The third cell of the top row lies right of the screen's middle and above it: the panel opens to its
    // left and downwards.
    EXPECT_EQ(panel(layer)->getPosition(), engine::Vec2(-710.f, -15.f));
    game.stepSeconds(0.3);
    EXPECT_EQ(layer->getBlackView()->getOpacity(), 255);
    // A grid cell does not answer while the detail covers it.
    EXPECT_EQ(layer->getCurBook()->id, bookId("gs"));

    game.tap(100.f, 1200.f);
    game.stepSeconds(0.3);
    EXPECT_EQ(layer->getDetailLayer(), nullptr);
    EXPECT_TRUE(layer->getRootScroll()->isTouchEnabled());
    EXPECT_TRUE(layerButton->isEnabled());
    EXPECT_TRUE(closeButton->isVisible());
    EXPECT_EQ(layer->getBlackView()->getOpacity(), 0);
}

TEST_F(KungfuLayerTest, FragmentPageRevealsNewFragmentsOneAfterAnother) {
    own(bookId("sl", 1), 1);
    own(bookId("sl", 2), 0);
    own(bookId("sl", 4), 2);
    own(bookId("sl", 8), 1);
    KungfuLayer* layer = open();
    openDetail(layer, "sl");
    ASSERT_NE(layer->getDetailLayer(), nullptr);
    ASSERT_EQ(tileCount(layer), 8u);
    EXPECT_EQ(textureOf(tile(layer, 2)), "fragment/sl/3_1.png");
    EXPECT_EQ(textureOf(tile(layer, 0)), "fragment/sl/1.png");
    EXPECT_FALSE(shown(find(tile(layer, 0), "select")));
    // Three rows of three tiles, the first row at the top.
    EXPECT_EQ(tile(layer, 4)->getPosition(), engine::Vec2(120.f + 192.f, 645.f - 100.f - 210.f));

    auto isNew = [&](int n) { return profile->getOneSkillBookWithConstId(bookId("sl", n))->isNew; };
    // The first reveal fades 0.6 s from the start, the second 0.18 s later; each stamp drops 0.4 s after its
    // reveal begins, in 0.2 s. A fragment seen before has neither.
    game.stepSeconds(0.55);
    EXPECT_NE(isNew(1), 2);
    EXPECT_GT(stampOf(tile(layer, 0))->getOpacity(), 0);
    EXPECT_LT(stampOf(tile(layer, 0))->getOpacity(), 255);
    EXPECT_EQ(stampOf(tile(layer, 1))->getOpacity(), 0);
    EXPECT_EQ(stampOf(tile(layer, 3))->getOpacity(), 255);
    game.stepSeconds(0.1);
    EXPECT_EQ(isNew(1), 2);
    EXPECT_EQ(stampOf(tile(layer, 0))->getOpacity(), 255);
    EXPECT_NE(isNew(2), 2);
    game.stepSeconds(0.18);
    EXPECT_EQ(isNew(2), 2);
    EXPECT_EQ(stampOf(tile(layer, 1))->getOpacity(), 255);
    EXPECT_TRUE(shown(find(panel(layer), "kungFuChip/chipView/bottom_1")));
    EXPECT_EQ(at<TextBMFont>(panel(layer), "kungFuChip/chipView/bottom_1/Text_numb")->getString(), "4/8");
    // The eighth fragment's reveal (the third, at 0.36 s) scrolls the tiles to their bottom in 0.4 s.
    EXPECT_NEAR(tileGrid(layer)->getScrolledPercentVertical(), 100.f, 0.5f);
}

TEST_F(KungfuLayerTest, ACompleteSetAssemblesIntoTheProfilesBookAfterItsReveals) {
    own(bookId("gs", 1));
    own(bookId("gs", 2));
    own(bookId("gs", 3), 1);
    own(bookId("gs", 4), 1);
    KungfuLayer* layer = open();
    openDetail(layer, "gs");
    ASSERT_NE(layer->getDetailLayer(), nullptr);

    SkillBookInfo* whole = profile->getOneSkillBookWithConstId(bookId("gs"));
    ASSERT_NE(whole, nullptr) << "the assembled book is the profile's own";
    EXPECT_TRUE(whole->isWholeKungfu());
    EXPECT_EQ(layer->getCurBook(), whole);

    // Two reveals: t = 0.36, the set's stamp lands 0.5 s later, the footer fades in after 0.4 s.
    auto* stamp = find(panel(layer), "imploded");
    auto* footer = find(panel(layer), "kungFuChip/chipView/bottom_2");
    auto* customise = find(footer, "Button_1");
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->isVisible());
    EXPECT_FALSE(shown(find(panel(layer), "kungFuChip/chipView/bottom_1")));
    game.stepSeconds(0.72);
    EXPECT_EQ(stamp->getOpacity(), 0);
    EXPECT_EQ(customise->getOpacity(), 0);
    game.stepSeconds(0.28);
    EXPECT_EQ(customise->getOpacity(), 255);
    EXPECT_EQ(stamp->getOpacity(), 255);
    EXPECT_EQ(stamp->getScale(), 1.f);

    // The footer's button opens the editor; cancelling it brings the detail back.
    tapNode(customise);
    game.step();
    // Held by the test: the editor frees itself once it has closed, and the test still reads it.
    engine::RefPtr<KungFuCustomizeLayer> editor;
    for (engine::Node* child : scene->getChildren())
        if (auto* e = dynamic_cast<KungFuCustomizeLayer*>(child)) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(layer->getDetailLayer(), nullptr);
    tapNode(find(editor->getRootNode(), "Button_1"));
    game.step();
    EXPECT_EQ(editor->getParent(), nullptr);
    EXPECT_NE(layer->getDetailLayer(), nullptr);
}

TEST_F(KungfuLayerTest, AMissingFragmentRecordLeavesItsTileOut) {
    own(bookId("yc", 1));
    KungfuLayer* layer = open();
    openDetail(layer, "yc");
    ASSERT_NE(layer->getDetailLayer(), nullptr);
    EXPECT_EQ(tileCount(layer), 3u);
    EXPECT_EQ(tile(layer, 2), nullptr);
    EXPECT_NE(tile(layer, 3), nullptr);
}

TEST_F(KungfuLayerTest, EditorIconLeadsTheTilesOnceTheBookHasACustomListAndATileOpensHelp) {
    SkillBookInfo* whole = assembled("cq");
    ASSERT_NE(whole, nullptr);
    whole->customSkillInfoArray = moves({"skill_0320", "skill_0321"});
    KungfuLayer* layer = open();
    openDetail(layer, "cq");
    ASSERT_NE(layer->getDetailLayer(), nullptr);
    Widget* icon = tile(layer, KungfuLayer::kEditorIconTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(textureOf(icon), "fragment/cq/zs.png");
    EXPECT_EQ(icon->getPosition(), engine::Vec2(120.f, 215.f - 100.f));
    EXPECT_EQ(tile(layer, 0)->getPosition(), engine::Vec2(312.f, 115.f));

    tapNode(tile(layer, 0));
    game.step();
    helpLayer* help = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* h = dynamic_cast<helpLayer*>(child)) help = h;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getLocalZOrder(), KungfuLayer::kHelpZ);
    EXPECT_EQ(help->getSkillBook(), whole);
}

TEST_F(KungfuLayerTest, AnEditorThatOutlivesTheCollectionReportsToNobody) {
    assembled("gs")->customSkillInfoArray = moves({"skill_0320", "skill_0321"});
    KungfuLayer* layer = open();
    openDetail(layer, "gs");
    tapNode(tile(layer, KungfuLayer::kEditorIconTag));
    game.step();
    // Held by the test: the editor frees itself once it has closed, and the test still reads it.
    engine::RefPtr<KungFuCustomizeLayer> editor;
    for (engine::Node* child : scene->getChildren())
        if (auto* e = dynamic_cast<KungFuCustomizeLayer*>(child)) editor = e;
    ASSERT_NE(editor, nullptr);
    layer->removeFromParent();
    game.step();
    tapNode(find(editor->getRootNode(), "Button_1"));
    game.step();
    EXPECT_EQ(editor->getParent(), nullptr);
}

TEST_F(KungfuLayerTest, TheSummaryPanelFillsItsCardAndTheLineBelowIt) {
    KungfuLayer* layer = open();
    auto named = [](engine::Node* node, const char* name, engine::Node* parent) {
        node->setName(name);
        parent->addChild(node);
        return node;
    };
    engine::RefPtr<engine::Node> panel(engine::Node::create());
    engine::Node* view = named(engine::Node::create(), "compositeView", panel.get());
    engine::Node* card = named(engine::Node::create(), "chipBack", view);
    engine::Node* icon = named(engine::Sprite::create(), "icon", card);
    for (const char* name : {"Text_1", "Text_2", "Text_3"})
        named(Text::create(), name, card);
    named(Text::create(), "detail", view);

    SkillBookInfo* book = profile->getOneSkillBookConstInfoWithConstId(bookId("sl"));
    ASSERT_NE(book, nullptr);
    book->curLevel = 3;
    layer->chipSynthesis(panel.get(), book);
    EXPECT_EQ(textureOf(icon), "kungfuIcon/sl.png");
    EXPECT_EQ(at<Text>(card, "Text_1")->getString(), "招数  " + std::to_string(book->skillInfoArray.size()));
    EXPECT_EQ(at<Text>(card, "Text_2")->getString(), "伤害  150");
    EXPECT_EQ(at<Text>(card, "Text_3")->getString(), "防御  90");
    EXPECT_EQ(at<Text>(view, "detail")->getString(), "根据自己喜好，设计自己出招功夫");
}

TEST_F(KungfuLayerTest, TheTestGrantHandsOutNewFragmentsUpToKsdsFirst) {
    own(bookId("cq", 1)); // a complete set: its book is left alone
    own(bookId("ksd", 1));
    KungfuLayer* layer = open();
    layer->textAllBooks();
    for (int n = 1; n <= 8; ++n) {
        SkillBookInfo* fragment = profile->getOneSkillBookWithConstId(bookId("sl", n));
        ASSERT_NE(fragment, nullptr) << n;
        EXPECT_EQ(fragment->isNew, 1) << n;
    }
    EXPECT_EQ(profile->getOneSkillBookWithConstId(bookId("cq", 1))->isNew, 2);
    EXPECT_TRUE(profile->hasOwnedSkillbook(bookId("js", 4)));
    EXPECT_TRUE(profile->hasOwnedSkillbook(bookId("ksd", 2)));
    EXPECT_FALSE(profile->hasOwnedSkillbook(bookId("ksd", 3))) << "the grant ends after ksd's first";
}

// ---- The fly-in

class KungfuFlyInTest : public KungfuLayerTest {
protected:
    static KungfuSynthesisLayer* flyIn(KungfuLayer* layer) {
        for (engine::Node* child : layer->getChildren())
            if (auto* f = dynamic_cast<KungfuSynthesisLayer*>(child)) return f;
        return nullptr;
    }
    static std::string badge(KungfuLayer* layer, const std::string& family) {
        engine::Node* b = find(cell(layer, family), "numImage");
        return shown(b) ? at<Text>(b, "txt_num")->getString() : std::string("hidden");
    }
};

TEST_F(KungfuFlyInTest, FragmentsFlyToTheirCellsFamilyByFamilyAndScrollTheGrid) {
    collect(bookId("gs", 1));
    collect(bookId("gs", 2));
    collect(bookId("sl", 1));
    collect(bookId("ksd", 1));
    KungfuLayer* layer = open();
    KungfuSynthesisLayer* fly = flyIn(layer);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->getLocalZOrder(), KungfuLayer::kFlyInZ);
    EXPECT_EQ(badge(layer, "gs"), "hidden") << "the badge leaves the fly-in's fragments to the fly-in";
    EXPECT_EQ(fly->flyTargets.size(), 10u);

    // Families in name order: gs at 0 and 0.1 s, ksd at 0.1 s, sl at 0.2 s, after the 0.5 s wait; each
    // flight takes 0.2 s.
    game.stepSeconds(0.5);
    EXPECT_EQ(badge(layer, "gs"), "hidden");
    // The layer takes every touch while it runs: the grid opens nothing.
    tapNode(cell(layer, "cq"));
    EXPECT_EQ(layer->getDetailLayer(), nullptr);
    game.stepSeconds(0.18);
    EXPECT_EQ(badge(layer, "gs"), "1");
    EXPECT_EQ(badge(layer, "ksd"), "hidden");
    game.stepSeconds(0.1);
    EXPECT_EQ(badge(layer, "gs"), "2");
    EXPECT_EQ(badge(layer, "ksd"), "1");
    EXPECT_EQ(badge(layer, "sl"), "hidden");
    EXPECT_TRUE(find(cell(layer, "gs"), "Image/light")->isVisible());
    EXPECT_EQ(flyIn(layer), fly);
    game.stepSeconds(0.1);
    EXPECT_EQ(badge(layer, "sl"), "1");
    EXPECT_EQ(flyIn(layer), nullptr);
    EXPECT_TRUE(profile->newChipArray.empty());
    // A ksd fragment flew: the grid scrolls to its end in 1 s.
    game.stepSeconds(1.05);
    EXPECT_NEAR(layer->getRootScroll()->getScrolledPercentHorizontal(), 100.f, 0.5f);

    tapNode(cell(layer, "gs"));
    EXPECT_NE(layer->getDetailLayer(), nullptr) << "touches reach the grid again";
}

TEST_F(KungfuFlyInTest, AFamilysLaterIconsStillLandAfterAKsdOneAndTheGridScrolls) {
    // gs flies at 0, 0.1 and 0.2 s, ksd at 0.1 s: the ksd icon is the last one started but lands before
    // gs's third, which ends the fly-in.
    for (int n = 1; n <= 3; ++n)
        collect(bookId("gs", n));
    collect(bookId("ksd", 1));
    KungfuLayer* layer = open();
    ASSERT_NE(flyIn(layer), nullptr);
    game.stepSeconds(0.5 + 0.32);
    EXPECT_EQ(badge(layer, "ksd"), "1");
    EXPECT_EQ(badge(layer, "gs"), "2");
    EXPECT_NE(flyIn(layer), nullptr);
    game.stepSeconds(0.1);
    EXPECT_EQ(badge(layer, "gs"), "3");
    EXPECT_EQ(flyIn(layer), nullptr);
    game.stepSeconds(1.05);
    EXPECT_NEAR(layer->getRootScroll()->getScrolledPercentHorizontal(), 100.f, 0.5f);
}

TEST_F(KungfuFlyInTest, AFragmentWithoutACellEndsTheFlyInAtOnce) {
    collect(kStrayFragment);
    KungfuLayer* layer = open();
    ASSERT_NE(flyIn(layer), nullptr);
    game.stepSeconds(0.55);
    EXPECT_EQ(flyIn(layer), nullptr);
    EXPECT_TRUE(profile->newChipArray.empty());
    tapNode(cell(layer, "sl"));
    EXPECT_NE(layer->getDetailLayer(), nullptr);
}

TEST_F(KungfuFlyInTest, NothingNewStartsNoFlyIn) {
    own(bookId("gs", 1), 1);
    KungfuLayer* layer = open();
    EXPECT_EQ(flyIn(layer), nullptr);
}

} // namespace
} // namespace kungfu_test
