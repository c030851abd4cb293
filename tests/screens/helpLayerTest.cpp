// The help page: its book list, the fragment tiles, the six keys and the demonstration fighter that loops
// the pressed key's move; and the collect-all view it opens.
#include "KungfuScreensFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "fighter/ShowModePlayer.h"
#include "screens/helpLayer.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

namespace kungfu_test {
namespace {

using engine::ui::Widget;

class HelpLayerTest : public KungfuScreensTest {
protected:
    helpLayer* open(const std::string& family, int index = 0) {
        SkillBookInfo* book = profile->cacheSkillBookConstInfo(bookId(family));
        helpLayer* page = helpLayer::createKungfu(book, index);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        scene->addChild(page);
        game.step();
        return page;
    }
    static engine::ui::ScrollView* tiles(helpLayer* page) { return page->getchip_scroll(); }
    static Widget* tile(helpLayer* page, int i) {
        return dynamic_cast<Widget*>(tiles(page)->getChildByTag(i));
    }
    static engine::Node* key(helpLayer* page, int slot) {
        return page->getKeyLayout()->getChildByTag(298 + slot);
    }
    static std::string keyIcon(helpLayer* page, int slot) {
        return textureOf(find(key(page, slot), "Texture"));
    }
    static std::string playing(helpLayer* page) {
        skeleton::SkeletonNode* node = page->getPlayer() ? page->getPlayer()->getSpinePlayer() : nullptr;
        skeleton::TrackEntry* entry = node ? node->getCurrent(0) : nullptr;
        return entry ? entry->getAnimationName() : std::string();
    }
};

TEST_F(HelpLayerTest, OpensOnItsBookWithTheFirstTileSelectedSilentlyAndItsFirstSixMoves) {
    engine::AudioEngine::getInstance()->clearRecord();
    helpLayer* page = open("sl");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(effectsPlayed(), 0u) << "the first selection is silent";
    EXPECT_EQ(page->getChipIndex(), 0);
    EXPECT_FALSE(page->isFirstSelect());
    EXPECT_EQ(page->getSelectChip(), tile(page, 0));
    EXPECT_TRUE(shown(find(tile(page, 0), "select")));

    // The list: ten books, 258 apart from the top; the page's own book marked.
    Widget* item = dynamic_cast<Widget*>(page->getkungfu_scroll()->getChildByName("sl"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPosition(), engine::Vec2(130.f, 2451.f));
    EXPECT_EQ(page->getkungfu_scroll()->getChildByName("ksd")->getPositionY(), 2451.f - 258.f * 9.f);
    EXPECT_TRUE(shown(find(item, "Image/img_click")));
    EXPECT_EQ(page->getSelectKungfu(), item);

    // Eight fragments in two columns: the first owned one is missing here, so it shows its missing picture.
    EXPECT_EQ(textureOf(tile(page, 0)), "fragment/sl/1_1.png");
    EXPECT_EQ(tile(page, 3)->getPosition(), engine::Vec2(233.f, 667.f - 158.f - 75.f));
    EXPECT_FLOAT_EQ(tile(page, 3)->getScale(), 0.8f);

    // The keys: the fragment's first six of eight moves, the big key's icon larger.
    ASSERT_EQ(page->getKeySkillList().size(), 6u);
    EXPECT_EQ(idsOf(page->getKeySkillList()),
              (std::vector<std::string>{"skill_0300", "skill_0301", "skill_0302", "skill_0303", "skill_0304",
                                        "skill_0310"}));
    EXPECT_EQ(keyIcon(page, 5), "iconSkill/skill_0310.png");
    EXPECT_FLOAT_EQ(find(key(page, 0), "Texture")->getScale(), 1.8f);
    ASSERT_NE(page->getPlayer(), nullptr);
    EXPECT_FLOAT_EQ(page->getPlayer()->getScale(), 1.8f);
    EXPECT_TRUE(page->getPlayer()->getStayput());
}

TEST_F(HelpLayerTest, APressedKeyLoopsItsMoveWithAFifthOfASecondBetweenRuns) {
    helpLayer* page = open("sl");
    ASSERT_NE(page->getPlayer(), nullptr);
    press(key(page, 3));
    EXPECT_EQ(playing(page), "skill_0303");
    const float d = page->getPlayer()->getSpinePlayer()->findAnimation("skill_0303")->duration;
    EXPECT_FLOAT_EQ(page->getLoopPeriod(), d + 0.2f);
    EXPECT_TRUE(shown(find(key(page, 3), "skill_bg")));
    EXPECT_FALSE(page->getSkillKeySlectBig()->isVisible());

    // The move ends; one loop period after the press it starts again.
    game.stepSeconds(d + 0.15);
    EXPECT_EQ(playing(page), "");
    game.stepSeconds(0.1);
    EXPECT_EQ(playing(page), "skill_0303");

    press(key(page, 0));
    EXPECT_EQ(playing(page), "skill_0300");
    EXPECT_TRUE(page->getSkillKeySlectBig()->isVisible());
    EXPECT_FALSE(shown(find(key(page, 3), "skill_bg")));
}

TEST_F(HelpLayerTest, TilesSwitchTheKeysAndKeysPastAShortListDoNothing) {
    helpLayer* page = open("sl");
    engine::AudioEngine::getInstance()->clearRecord();
    tapNode(tile(page, 0));
    EXPECT_EQ(effectsPlayed(), 0u) << "the selected tile again does nothing";

    // Another book from the list: its first tile selected, now with the UI sound.
    tapNode(page->getkungfu_scroll()->getChildByName("gs"));
    game.step();
    EXPECT_EQ(page->getSkillBook()->id, bookId("gs"));
    EXPECT_EQ(page->getSelectChip(), tile(page, 0));
    EXPECT_GE(effectsPlayed(), 1u);
    ASSERT_EQ(page->getKeySkillList().size(), 4u);
    EXPECT_EQ(keyIcon(page, 0), "iconSkill/skill_0320.png");
    // Keys 4 and 5 keep the earlier book's icons and demonstrate nothing.
    EXPECT_EQ(keyIcon(page, 4), "iconSkill/skill_0304.png");
    press(key(page, 1));
    EXPECT_EQ(playing(page), "skill_0321");
    press(key(page, 5));
    EXPECT_EQ(playing(page), "skill_0321");

    // A missing fragment record leaves its tile out.
    page->getkungfu_scroll()->jumpToPercentVertical(5.f * 100.f / 9.f);
    tapNode(page->getkungfu_scroll()->getChildByName("yc"));
    game.step();
    ASSERT_EQ(page->getSkillBook()->id, bookId("yc"));
    EXPECT_EQ(tile(page, 2), nullptr);
    EXPECT_NE(tile(page, 3), nullptr);
}

// ---- The collect-all view

TEST_F(HelpLayerTest, CollectAllStampsEightFragmentsInTurnThenTheSetThenBlinksTheKeys) {
    helpLayer* page = open("sl");
    engine::Node* button = find(tiles(page), "helpFeatures/collect_btn");
    ASSERT_NE(button, nullptr);
    tapNode(button);
    engine::Node* view = page->getchipLayer();
    ASSERT_NE(view, nullptr);
    engine::ui::ImageView* host = page->getcom_Layout();
    EXPECT_TRUE(host->isVisible());
    auto* grid = at<engine::ui::ScrollView>(view, "chipView/chipScrollView");
    auto stamp = [&](int i) {
        engine::Node* t = grid->getChildByTag(i);
        for (engine::Node* child : t->getChildren())
            if (child->getLocalZOrder() == 10) return child;
        return static_cast<engine::Node*>(nullptr);
    };
    engine::Node* set = find(host, "imploded");
    ASSERT_EQ(set->getLocalZOrder(), 30);

    // Stamp i drops at 0.4 + 0.18 i s, in 0.1 s; with M = 8 × 0.18 the set's stamp drops at M + 0.5.
    game.stepSeconds(0.38);
    EXPECT_EQ(stamp(0)->getOpacity(), 0);
    game.stepSeconds(0.15);
    EXPECT_EQ(stamp(0)->getOpacity(), 255);
    EXPECT_EQ(stamp(1)->getOpacity(), 0);
    game.stepSeconds(1.6 - 0.53);
    EXPECT_EQ(stamp(6)->getOpacity(), 255);
    EXPECT_EQ(stamp(7)->getOpacity(), 0);
    game.stepSeconds(0.2);
    EXPECT_EQ(stamp(7)->getOpacity(), 255);
    EXPECT_NEAR(grid->getScrolledPercentVertical(), 100.f, 0.5f) << "the seventh and eighth scroll down";
    EXPECT_EQ(set->getOpacity(), 0);
    EXPECT_EQ(page->getchipBack(), nullptr);
    game.stepSeconds(2.08 - 1.8);
    EXPECT_EQ(set->getOpacity(), 255);
    ASSERT_NE(page->getchipBack(), nullptr) << "the backdrop follows the button's fade at M + 0.6";
    EXPECT_EQ(page->getchipBack()->getOpacity(), 178);
    EXPECT_EQ(page->getchipBack()->getLocalZOrder(), 40);
    // Keys ignore presses while the view is open.
    press(key(page, 2));
    EXPECT_NE(playing(page), "skill_0302");

    // The hand shows from M + 0.6 to M + 2.6, then each key's icon blinks three times.
    engine::Node* icon = find(key(page, 1), "Texture");
    game.stepSeconds(4.0 - 2.1);
    EXPECT_EQ(icon->getOpacity(), 255);
    game.stepSeconds(0.25);
    EXPECT_LT(icon->getOpacity(), 255);
    game.stepSeconds(3 * 1.6);
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
}

TEST_F(HelpLayerTest, ATileClosesTheCollectAllViewOnceHoweverOftenItIsPressed) {
    helpLayer* page = open("sl");
    tapNode(find(tiles(page), "helpFeatures/collect_btn"));
    game.stepSeconds(2.2);
    ASSERT_NE(page->getchipLayer(), nullptr);
    ASSERT_NE(page->getchipBack(), nullptr);
    // The view covers the tiles; the tiles answer through their click handler.
    page->itemClickSkill(tile(page, 0));
    game.step();
    page->itemClickSkill(tile(page, 0));
    game.stepSeconds(0.1);
    page->itemClickSkill(tile(page, 1));
    game.stepSeconds(0.25);
    EXPECT_EQ(page->getchipLayer(), nullptr);
    EXPECT_EQ(page->getchipBack(), nullptr);
    EXPECT_FALSE(page->getcom_Layout()->isVisible());
    EXPECT_EQ(page->getSelectChip(), tile(page, 1));
}

TEST_F(HelpLayerTest, ClosingRunsTheHandlerInsteadOfTheDelegate) {
    helpLayer* page = open("gs");
    int calls = 0;
    page->setHandler([&] { ++calls; });
    page->retain();
    tapNode(find(page->getRootNode(), "btn_close"));
    game.stepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(page->getParent(), nullptr);
    page->release();
}

} // namespace
} // namespace kungfu_test
