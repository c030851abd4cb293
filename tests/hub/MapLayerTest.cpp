// The tower map: locks and progress, the two-tap road into battle, the entering flag, the unlock tour, the
// card styling by scroll offset, and the map's animations and first-launch page.
#include <string>

#include "HubFixture.h"
#include "battle/GameScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "records/SkillBookInfo.h"
#include "screens/SelectKungfu.h"

namespace hub_test {
namespace {

// Opens the hub on a prepared profile and store, then taps screen points or moves the scroll view
// and checks the selection, the styling and the screen that follows. Card i stands for scene 5 * i
// and sits at x = 1104 + 736 * i in the container, so an offset of -736 * i centres it at screen x
// 1104. With card 0 centred, a tap at 1104 hits it and a tap at 1840 hits card 1. Unlocked scenes
// and tour flags are written before the hub opens, because they decide where the map starts.
class MapLayerTest : public HubFixture {
protected:
    // Null means that no page is open, which some tests expect, so callers check the result
    // themselves.
    engine::Node* firstLaunchPage(MainScene* hub) { return hub->getChildByName("firstLaunch"); }
    bool inBattle() const { return GameScene::getCurrent() != nullptr; }
    // A player who owns at least two books and fragments.
    void ownTwoBooks() {
        // Two fragments of the same book count as two entries in the map, which is enough to pass
        // the limit of two.
        profile->addSkillBook("whole_book_0002_1", false, false);
        profile->addSkillBook("whole_book_0002_2", false, false);
        ASSERT_GE(profile->skillBookInfoMap.size(), 2u);
    }
};

TEST_F(MapLayerTest, ANewProfileHasOnlyTheFirstCardOpen) {
    MainScene* hub = openHub();
    EXPECT_EQ(cardChild<engine::ui::Text>(hub, 0, "title/label")->getString(), "挑战模式");
    EXPECT_EQ(cardChild<engine::ui::Text>(hub, 0, "title/clgLabel")->getString(), "【挑战到1层 共12层】");
    EXPECT_TRUE(card(hub, 0)->isTouchEnabled());
    EXPECT_FALSE(cardChild(hub, 0, "buyBtn/suo")->isVisible());
    const char* titles[] = {"挑战模式", "单挑模式", "限时模式", "生存模式", "无限模式"};
    // A locked card still shows its title, but its floor text is blank, both lock images are
    // visible and the price is hidden.
    for (int i = 1; i < MapLayer::kCardCount; ++i) {
        EXPECT_EQ(cardChild<engine::ui::Text>(hub, i, "title/label")->getString(), titles[i]);
        EXPECT_EQ(cardChild<engine::ui::Text>(hub, i, "title/clgLabel")->getString(), "") << i;
        EXPECT_FALSE(card(hub, i)->isTouchEnabled()) << i;
        EXPECT_TRUE(cardChild(hub, i, "buyBtn/suo")->isVisible()) << i;
        EXPECT_TRUE(cardChild(hub, i, "buyBtn/suo1")->isVisible()) << i;
        EXPECT_FALSE(cardChild(hub, i, "buyBtn/price")->isVisible()) << i;
        EXPECT_FLOAT_EQ(card(hub, i)->getPositionX(), 1104.f + 736.f * static_cast<float>(i));
    }
    // A tap on a locked card is not delivered.
    const int books = static_cast<int>(profile->skillBookInfoMap.size());
    // 1840 is 1104 + 736, the centre of locked card 1. The selection and the number of books must
    // both stay as they were.
    game.tap(1840.f, 335.f);
    EXPECT_EQ(hub->getMapLayer()->getSelectedIndex(), 0);
    EXPECT_EQ(static_cast<int>(profile->skillBookInfoMap.size()), books);
}

TEST_F(MapLayerTest, UnlockedScenesShowTheirFloors) {
    // The key is the scene number and the value the highest floor reached: scene 5 is card 1 and
    // scene 20 is card 4.
    profile->unlockedSceneMap[5] = 7;
    profile->unlockedSceneMap[20] = 3;
    // A false flag means that the scene's unlock tour has already run. Left unset, the newly
    // unlocked scenes would start one on opening.
    store()->setBoolForKey("_moveTo5__", false);
    store()->setBoolForKey("_moveTo20__", false);
    MainScene* hub = openHub();
    EXPECT_EQ(cardChild<engine::ui::Text>(hub, 1, "title/clgLabel")->getString(), "【挑战到7层 共30层】");
    // The endless tower has no total, so its text gives only the best floor.
    EXPECT_EQ(cardChild<engine::ui::Text>(hub, 4, "title/clgLabel")->getString(), "【最高楼层3层 无限楼层】");
    EXPECT_TRUE(card(hub, 1)->isTouchEnabled());
    EXPECT_FALSE(cardChild(hub, 1, "buyBtn/suo")->isVisible());
}

TEST_F(MapLayerTest, FewerThanTwoBooksGoThroughTheFirstLaunchPageOnceThenStraightIn) {
    // The first-launch page depends on owning fewer than two books, so the test checks this
    // starting point instead of relying on it.
    ASSERT_LT(profile->skillBookInfoMap.size(), 2u);
    // Without missing HP the refill checked after the tap could not be noticed.
    setMissingHP(30);
    MainScene* hub = openHub();
    game.tap(1104.f, 335.f); // the centred card is already the selected one
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), profile->curMaxHP);
    // The default passed to the read is the opposite of the expected value, here and in the next
    // check, so a key that was never written fails the test.
    EXPECT_FALSE(store()->getBoolForKey(MapLayer::kFirstLaunchKey, true));
    EXPECT_TRUE(store()->getBoolForKey("_warehouse_", false));
    engine::Node* page = firstLaunchPage(hub);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(inBattle());

    // The page swallows touches: another tap on the card goes nowhere.
    game.tap(1104.f, 335.f);
    // If touches passed through the page, this second tap would reach the centred card and start
    // the battle.
    EXPECT_FALSE(inBattle());
    // Its texts fade in one after another.
    auto* txt1 = dynamic_cast<engine::ui::Text*>(support::EngineHarness::find("page1/txt1", page));
    auto* txt3 = dynamic_cast<engine::ui::Text*>(support::EngineHarness::find("page1/txt3", page));
    EXPECT_EQ(txt1->getOpacity(), 0);
    game.stepSeconds(0.95);
    EXPECT_EQ(txt1->getOpacity(), 255);
    // At 0.95 s the third text is still fully transparent, and 0.2 s later it is opaque, so both
    // the order and the timing of the fades are pinned.
    EXPECT_EQ(txt3->getOpacity(), 0);
    game.stepSeconds(0.2);
    EXPECT_EQ(txt3->getOpacity(), 255);

    tapNode(page->getChildByName("btn_start"));
    game.step(2);
    ASSERT_TRUE(inBattle());
    // The flag must drop after the start, because while it is set the cards ignore taps and the
    // player could not enter again.
    EXPECT_FALSE(profile->isEnteringBattle) << "cleared when the battle has started";

    // Back at the hub: the same tap enters at once.
    hub = openHub();
    EXPECT_FALSE(profile->isEnteringBattle);
    game.tap(1104.f, 335.f); // no page this time: the battle replaces the hub at once
    game.step(2);
    EXPECT_TRUE(inBattle());
}

TEST_F(MapLayerTest, OnAWideScreenTheFirstLaunchPageShrinksAndItsMiddleSitsLower) {
    // 2208 / 993.6 is about 2.22, past the ratio of 2 at which the page changes its layout.
    setDevice(0.45f); // 2208 × 993.6: wider than twice its height
    MainScene* hub = openHub();
    tapNode(card(hub, 0));
    engine::Node* page = firstLaunchPage(hub);
    ASSERT_NE(page, nullptr);
    // The page node and its large background keep full scale; the shrinking to 0.8 is applied to
    // the content nodes one by one.
    EXPECT_FLOAT_EQ(page->getScale(), 1.f);
    EXPECT_FLOAT_EQ(page->getChildByName("bigBg")->getScale(), 1.f);
    for (const char* name : {"bg", "page1", "btn_start"})
        EXPECT_FLOAT_EQ(page->getChildByName(name)->getScale(), 0.8f) << name;
    // The middle part drops by 100, from 680 to 580, while the start button keeps its height of
    // 170.
    EXPECT_FLOAT_EQ(page->getChildByName("page1")->getPositionY(), 680.f - 100.f);
    EXPECT_FLOAT_EQ(page->getChildByName("bg")->getPositionY(), 680.f - 100.f);
    EXPECT_FLOAT_EQ(page->getChildByName("btn_start")->getPositionY(), 170.f);
}

TEST_F(MapLayerTest, EnteringFlagBlocksEveryCard) {
    // With the first-launch page out of the way, the flag is the only thing left that can hold the
    // tap back.
    store()->setBoolForKey(MapLayer::kFirstLaunchKey, false);
    openHub();
    profile->isEnteringBattle = true;
    game.tap(1104.f, 335.f);
    game.step(2);
    EXPECT_FALSE(inBattle());
    // The tap is dropped before any of its side effects: this key, which a normal entry sets,
    // stays unset.
    EXPECT_FALSE(store()->getBoolForKey("_warehouse_", false));
}

TEST_F(MapLayerTest, TwoBooksOpenThePreBattleSelectionInsteadOfTheBattle) {
    ownTwoBooks();
    store()->setBoolForKey(MapLayer::kFirstLaunchKey, false);
    setMissingHP(30);
    MainScene* hub = openHub();
    game.tap(1104.f, 335.f);
    game.step(2);
    EXPECT_FALSE(inBattle());
    EXPECT_EQ(firstLaunchPage(hub), nullptr);
    // The selection is added as a child of the hub rather than replacing it, so it is counted
    // there. Exactly one must appear for one tap.
    int selections = 0;
    for (engine::Node* child : hub->getChildren())
        if (dynamic_cast<SelectKungfu*>(child)) ++selections;
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(store()->getBoolForKey("_warehouse_", false));
    // The selection decides the refill: the map leaves HP as it is.
    EXPECT_LT(profile->getCurrentHP(), profile->curMaxHP);
}

TEST_F(MapLayerTest, FirstTapSelectsAnotherCardAndItsBackground) {
    profile->unlockedSceneMap[5] = 1;
    store()->setBoolForKey("_moveTo5__", false);
    store()->setBoolForKey(MapLayer::kFirstLaunchKey, false);
    MainScene* hub = openHub();
    game.tap(1840.f, 335.f);
    MapLayer* map = hub->getMapLayer();
    EXPECT_EQ(map->getSelectedIndex(), 1);
    // Selecting card 1 also writes its scene, 1 * 5, to the profile before any battle starts.
    EXPECT_EQ(profile->curScene, 5);
    EXPECT_FALSE(inBattle());
    // The scroll to the chosen card is animated, so its end position and the background are
    // checked after it has had time to finish.
    game.stepSeconds(1.1);
    // Card 1 now stands at screen x 1104, which is why the second tap aims there and not at 1840.
    EXPECT_NEAR(scroll(hub)->getInnerContainerPosition().x, -736.f, 0.5f);
    EXPECT_EQ(map->getBackgroundIndex(), 1);
    // The second tap on it enters its tower.
    game.tap(1104.f, 335.f);
    game.step(2);
    EXPECT_TRUE(inBattle());
    EXPECT_EQ(profile->curTower, 2);
}

TEST_F(MapLayerTest, UnlockTourRunsOnceThenTheMapStartsAtTheScene) {
    // The tour flag is left unset on purpose, so this unlocked scene still has its tour ahead.
    profile->unlockedSceneMap[5] = 1;
    MainScene* hub = openHub();
    game.step();
    EXPECT_EQ(profile->curScene, 5);
    // The flag is written as soon as the tour starts, not when it ends, so a tour that is cut
    // short does not run again.
    EXPECT_FALSE(store()->getBoolForKey("_moveTo5__", true));
    EXPECT_FALSE(scroll(hub)->isTouchEnabled());
    EXPECT_GT(scroll(hub)->getInnerContainerPosition().x, -50.f); // the tour starts from card 0
    game.stepSeconds(2.6);
    EXPECT_NEAR(scroll(hub)->getInnerContainerPosition().x, -736.f, 0.5f);
    EXPECT_EQ(hub->getMapLayer()->getCurrentIndex(), 1);
    // The scroll has arrived, but touch stays off for the rest of the tour. It is back on by 7.6 s
    // after the opening frame.
    EXPECT_FALSE(scroll(hub)->isTouchEnabled());
    game.stepSeconds(5.0);
    EXPECT_TRUE(scroll(hub)->isTouchEnabled());

    hub = openHub();
    // With the flag cleared, the second opening places the map at the scene at once and leaves
    // touch on.
    EXPECT_TRUE(scroll(hub)->isTouchEnabled());
    EXPECT_FLOAT_EQ(scroll(hub)->getInnerContainerPosition().x, -736.f);
    EXPECT_EQ(hub->getMapLayer()->getSelectedIndex(), 1);
    EXPECT_EQ(hub->getMapLayer()->getBackgroundIndex(), 1);
}

TEST_F(MapLayerTest, StartingOffsetFollowsTheCurrentScene) {
    // The tours are marked as done; a pending one would start the map at card 0 instead of the
    // current scene.
    for (const char* key : {"_moveTo5__", "_moveTo10__", "_moveTo15__", "_moveTo20__"})
        store()->setBoolForKey(key, false);
    for (int scene : {5, 10, 15, 20})
        profile->unlockedSceneMap[scene] = 1;
    for (int index = 0; index < MapLayer::kCardCount; ++index) {
        profile->curScene = index * 5;
        MainScene* hub = openHub();
        // Scene 15, for example, is card 3 and needs an offset of -2208.
        EXPECT_FLOAT_EQ(scroll(hub)->getInnerContainerPosition().x, -736.f * static_cast<float>(index))
            << index;
        EXPECT_EQ(hub->getMapLayer()->getSelectedIndex(), index);
        EXPECT_EQ(hub->getMapLayer()->getCurrentIndex(), index);
    }
}

TEST_F(MapLayerTest, CardsAreStyledByTheirDistanceFromTheCentre) {
    MainScene* hub = openHub();
    // With d the card's distance from the centre and k = 1 - d / 1104, the scale is 0.9 + 0.1 * k.
    // For the card nearest the centre the title opacity is 255 * k and the cover 255 * (1 - (k -
    // 0.33) * 10 / 6.7), both cut to whole numbers. In the last case card 1 stands at 1840 - 1000
    // = 840, so d = 264 and k = 0.761, giving 194 and 91. A neighbour a full step away gets title
    // 0, cover 255 and the lower z.
    struct Case {
        float x;       // the inner container's offset
        int cardIndex; // the card looked at
        int z;
        int titleOpacity;
        float scale;
        int coverOpacity;
        bool light;
    };
    // Card 0 and the current scene 0 are unlocked.
    const Case cases[] = {
        {0.f, 0, 8, 255, 1.f, 0, true},
        {0.f, 1, 0, 0, 0.9f + 0.1f * (1.f - 736.f / 1104.f), 255, false},
        {-368.f, 0, 8, static_cast<int>((1.f - 368.f / 1104.f) * 255.f), 0.9f + 0.1f * (1.f - 368.f / 1104.f),
         static_cast<int>(255.f * (1.f - ((1.f - 368.f / 1104.f) - 0.33f) * 10.f / 6.7f)), false},
        {-1000.f, 1, 8, 194, 0.9f + 0.1f * (1.f - 264.f / 1104.f), 91, false},
    };
    for (const Case& c : cases) {
        // Moving the container restyles the cards at once; no frame is stepped before the checks.
        scroll(hub)->setInnerContainerPosition(engine::Vec2(c.x, 0.f));
        engine::ui::Widget* w = card(hub, c.cardIndex);
        EXPECT_EQ(w->getLocalZOrder(), c.z) << c.x << " card " << c.cardIndex;
        EXPECT_EQ(static_cast<int>(cardChild(hub, c.cardIndex, "title")->getOpacity()), c.titleOpacity)
            << c.x;
        EXPECT_NEAR(w->getScale(), c.scale, 1e-4f) << c.x;
        EXPECT_EQ(static_cast<int>(cardChild(hub, c.cardIndex, "backCover")->getOpacity()), c.coverOpacity)
            << c.x;
        // In these cases the light line shows only at distance zero; 368 off the centre it is
        // already hidden.
        EXPECT_EQ(cardChild(hub, c.cardIndex, "lightLine")->isVisible(), c.light) << c.x;
    }
    // A card at least a view's half-width away is left as it was.
    scroll(hub)->setInnerContainerPosition(engine::Vec2(-2944.f, 0.f));
    EXPECT_FALSE(cardChild(hub, 0, "lightLine")->isVisible());
    // -2944 is four steps of 736, so the current index follows the offset to the last card even
    // though that card is locked.
    EXPECT_EQ(hub->getMapLayer()->getCurrentIndex(), 4);
}

TEST_F(MapLayerTest, ALockedCurrentSceneDarkensTheCentredCard) {
    profile->curScene = 10; // locked: its tour is pending, so the map starts at card 0
    MainScene* hub = openHub();
    scroll(hub)->setInnerContainerPosition(engine::Vec2(0.f, 0.f));
    // The same centred card has cover opacity 0 when the current scene is open; a locked scene
    // leaves it half dark, without its light line.
    EXPECT_EQ(cardChild(hub, 0, "backCover")->getOpacity(), 128);
    EXPECT_FALSE(cardChild(hub, 0, "lightLine")->isVisible());
    // A second tap finds the current scene locked: only the selection stays.
    game.tap(1104.f, 335.f);
    game.step(2);
    EXPECT_FALSE(inBattle());
}

TEST_F(MapLayerTest, TheRunningLightStartsOncePerCard) {
    MainScene* hub = openHub();
    engine::Node* line0 = cardChild(hub, 0, "lightLine/line_0");
    ASSERT_NE(line0, nullptr);
    EXPECT_EQ(line0->getNumberOfRunningActions(), 1u);
    // Scrolling one card away and back makes card 0 the centred card a second time. A second
    // running action on the same segment would make two animations fight over its position and
    // scale.
    scroll(hub)->setInnerContainerPosition(engine::Vec2(-736.f, 0.f));
    scroll(hub)->setInnerContainerPosition(engine::Vec2(0.f, 0.f));
    EXPECT_EQ(line0->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(cardChild(hub, 0, "lightLine")->isVisible());
    // One period later the segment is back at its corner.
    game.stepSeconds(5.8);
    // After 5.8 s the segment must be at its starting place and size again, or the repeated loop
    // would jump.
    EXPECT_NEAR(line0->getPositionY(), 0.f, 1e-3f);
    EXPECT_NEAR(line0->getScaleY(), 1.f, 1e-3f);
}

TEST_F(MapLayerTest, SunRaysAndTheBottomSweepRunForever) {
    MainScene* hub = openHub();
    engine::Node* mapRoot = hub->getMapLayer()->getRootNode();
    engine::Node* ray1 = support::EngineHarness::find("sunlight/sunline_1", mapRoot);
    EXPECT_EQ(ray1->getOpacity(), 0);
    game.stepSeconds(1.05);
    // One round lasts about four seconds: one to fade in, two held, one to fade out. The samples
    // at 1.05 s and 2.95 s lie just inside the hold, while those at 3.95 s and 5.05 s fall near
    // the changes and get loose limits.
    EXPECT_EQ(ray1->getOpacity(), 255);
    game.stepSeconds(1.9); // 2.95 s: the end of the hold
    EXPECT_EQ(ray1->getOpacity(), 255);
    game.stepSeconds(1.0); // 3.95 s: all but faded out
    EXPECT_LT(ray1->getOpacity(), 30);
    game.stepSeconds(1.1); // 5.05 s: the next round is fading in again
    EXPECT_GT(ray1->getOpacity(), 200);
    engine::Node* bottom = mapRoot->getChildByName("bottom");
    const float w = bottom->getContentSize().width;
    // The samples above add up to 5.05 s, so this step brings the total to 8.15 s, just after the
    // sweep has started over.
    game.stepSeconds(3.1); // past 8 s: placed back at the left
    EXPECT_LT(bottom->getPositionX(), 300.f);
    // The lower bound is half the image's width left of the origin.
    EXPECT_GE(bottom->getPositionX(), -w * 0.5f);
}

} // namespace
} // namespace hub_test
