// The selection's right-hand side: weapon pages (free, locked, the rolling total), the full-HP option and its
// looks, and the start button's ways into the battle.
#include "SelectKungfuFixture.h"

#include "core/Local.h"
#include "core/UINumberTextAction.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"

namespace screens_test {
namespace {

constexpr const char* kStart = "res/clickPage/kungfu/selectKungfu/stratbtn.png";
constexpr const char* kLockedStart = "res/clickPage/kungfu/selectKungfu/startbtn_1.png";

class SelectionStart : public SelectKungfuTest {
protected:
    // The row's item of that book.
    engine::ui::Widget* rowItem(SelectKungfu* layer, const std::string& family, int fragment) {
        return itemWithIcon(find(layer, "bg1"), icon(family, fragment));
    }
    engine::ui::PageView* weaponPages(SelectKungfu* layer) {
        return at<engine::ui::PageView>(layer, "weaponView/weaponBg/PageView");
    }
    // Chooses the book and waits for its weapon pages to slide in.
    engine::ui::PageView* chooseWeaponBook(SelectKungfu* layer, const std::string& family, int fragment) {
        tapNode(rowItem(layer, family, fragment));
        game.stepSeconds(0.3);
        return weaponPages(layer);
    }
    static bool playedEffect(const std::string& file) {
        for (const engine::AudioEvent& e : engine::AudioEngine::getInstance()->getRecord())
            if (e.action == engine::AudioEvent::Action::PlayEffect && e.file == "sound/" + file) return true;
        return false;
    }
    std::string weaponInUse(const std::string& type) {
        GameItemInfo* w = profile->getOneUsinWeaponItemInfoOfType(type);
        return w ? w->id : std::string();
    }
    // The start button's look: "plain" (start text alone) or "cost" (shrunken text and the gold).
    std::string look(SelectKungfu* layer) {
        engine::Node* txt = find(layer, "btn_start/txt");
        engine::Node* gold = find(layer, "btn_start/gold");
        const bool plain = txt->getScale() == 1.f && txt->getPositionY() == 75.f && gold->getOpacity() == 0;
        const bool cost =
            txt->getScale() == 0.65f && txt->getPositionY() == 45.f && gold->getOpacity() == 255;
        if (plain && !layer->isCostShown()) return "plain";
        if (cost && layer->isCostShown()) return "cost";
        return "mixed";
    }
};

TEST_F(SelectionStart, FullHpCostRule) {
    struct Case {
        float max, hp;
        int cost;
    };
    for (const Case& c : {Case{1000.f, 600.f, 1050}, Case{100.f, 99.9f, 2}, Case{1000.f, 1000.f, 0},
                          Case{1000.f, 999.f, 2}, Case{1000.f, 997.f, 7}, Case{1000.f, 900.f, 262}})
        EXPECT_EQ(SelectKungfu::fullHpCostFor(c.max, c.hp), c.cost) << c.max << " " << c.hp;
}

TEST_F(SelectionStart, WeaponPagesListTheTypeWithPricesAndLocks) {
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = open();
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    ASSERT_NE(pages, nullptr);
    EXPECT_FLOAT_EQ(layer->getChildByName("weaponView")->getPositionX(), 1940.f);
    ASSERT_EQ(pages->getPageCount(), 4u);
    const char* names[] = {"500", "200", "900", "9600"};
    for (int i = 0; i < 4; ++i) {
        engine::ui::Widget* page = pages->getItem(i);
        EXPECT_EQ(page->getName(), names[i]);
        EXPECT_EQ(page->getTag(), i);
    }
    engine::ui::Widget* first = pages->getItem(0);
    EXPECT_EQ(at<engine::ui::Text>(first, "pageTxt")->getString(), "1/4");
    EXPECT_EQ(at<engine::ui::Text>(first, "wuqiName")->getString(), "刀1");
    EXPECT_EQ(at<engine::ui::Text>(first, "wuqiAtk/num")->getString(), "12");
    EXPECT_EQ(at<engine::ui::Text>(first, "wuqiHp/num")->getString(), "350");
    EXPECT_EQ(at<engine::ui::TextBMFont>(first, "gold/txt")->getString(), "500");
    EXPECT_EQ(at<engine::ui::ImageView>(first, "wuqiImg")->getTextureFile(), "weapon/dao1.png");
    EXPECT_TRUE(shows(first, "gold"));
    EXPECT_FALSE(shows(first, "lockTxt") || shows(first, "free"));
    // Level 30 against a level-1 player: the price gives way to the lock.
    engine::ui::Widget* locked = pages->getItem(2);
    EXPECT_FALSE(shows(locked, "gold"));
    EXPECT_TRUE(shows(locked, "lockTxt"));
    EXPECT_EQ(at<engine::ui::Text>(locked, "lockTxt")->getString(), "需要30级");
    EXPECT_EQ(at<engine::ui::Text>(locked, "weaponid")->getString(), "item_dao_0003");
    // No page is free: none is shown at once and no weapon is equipped yet.
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(weaponInUse("dao"), "");
}

TEST_F(SelectionStart, TheEnglishEditionLocalisesAndMakesRoomForTheDurability) {
    bridge::JavaAnswers answers = java().answers();
    answers.isCN = false;
    java().setAnswers(answers);
    GM::Local::resetForTests();
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = open();
    EXPECT_EQ(at<engine::ui::Text>(layer, "SelectKungfu/btn_start/txt")->getString(), "Start");
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    for (int i : {0, 3}) {
        engine::ui::Widget* page = pages->getItem(i);
        auto* hp = at<engine::ui::Text>(page, "wuqiHp");
        EXPECT_EQ(hp->getString(), "Durability");
        EXPECT_EQ(hp->getFontName(), "font/MarkerFelt.ttf");
        // Placed on the first page; the others are its copies.
        EXPECT_FLOAT_EQ(at<engine::ui::Text>(hp, "num")->getPositionX(),
                        pages->getItem(0)->getChildByName("wuqiHp")->getContentSize().width + 20.f);
    }
    EXPECT_EQ(at<engine::ui::Text>(pages->getItem(3), "lockTxt")->getString(), "Requires level 23");
    // Gloves carry no durability of their own: a translated "0".
    own(bookId("boxing", 1));
    layer->removeFromParent();
    layer = open();
    pages = chooseWeaponBook(layer, "boxing", 1);
    EXPECT_EQ(at<engine::ui::Text>(pages->getItem(0), "wuqiHp/num")->getString(), "0");
}

TEST_F(SelectionStart, AFreePageIsShownOwnedAndInUseAtOnce) {
    own(bookId("sl", 1), false, true);
    own(bookId("boxing", 1));
    own(bookId("gs", 1));
    SelectKungfu* layer = open();
    // Gloves: the price-0 pair is free on its page.
    engine::ui::PageView* pages = chooseWeaponBook(layer, "boxing", 1);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_TRUE(shows(pages->getItem(1), "free"));
    EXPECT_FALSE(shows(pages->getItem(1), "gold"));
    EXPECT_EQ(at<engine::ui::Text>(pages->getItem(1), "wuqiHp/num")->getString(), "0"); // boxing
    EXPECT_FLOAT_EQ(at<engine::ui::Widget>(pages->getItem(1), "wuqiImg")->getPositionY(), 206.f);
    EXPECT_TRUE(profile->hasOwendWeapon("item_gloves_0002"));
    EXPECT_EQ(weaponInUse("gloves"), "item_gloves_0002");

    // Staffs: two free ones (one above the player's level, so its level is waived); the later one wins.
    pages = chooseWeaponBook(layer, "gs", 1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_TRUE(shows(pages->getItem(0), "free"));
    EXPECT_FALSE(shows(pages->getItem(0), "lockTxt"));
    EXPECT_EQ(profile->getOneGameItemInfoFromTotalMap("item_staff_0001")->requiredRoleLevel, 0);
    EXPECT_EQ(weaponInUse("staff"), "item_staff_0002");
}

TEST_F(SelectionStart, ThePackageWeaponIsFreeForTheRestOfTheRun) {
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    profile->KungfuPackage[bookId("ds")] = 1;
    SelectKungfu* layer = open();
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 3);
    EXPECT_EQ(pages->getItem(3)->getName(), "0");
    EXPECT_TRUE(shows(pages->getItem(3), "free"));
    EXPECT_EQ(weaponInUse("dao"), "item_dao_0012");
    GameItemInfo* record = profile->getOneGameItemInfoFromTotalMap("item_dao_0012");
    EXPECT_EQ(record->price, 0.f);
    EXPECT_EQ(record->requiredRoleLevel, 0);
}

TEST_F(SelectionStart, TurningPagesRollsTheTotalAndLocksTheStart) {
    setHp(960.f, 1000.f); // the refill costs 105
    profile->gold = 100000;
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = open();
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    EXPECT_EQ(goldShown(layer), "105");

    engine::AudioEngine::getInstance()->clearRecord();
    swipe(pages, -300.f);                            // 200
    EXPECT_TRUE(playedEffect("weaponViewShow.mp3")); // the drag's sound
    EXPECT_TRUE(UINumberTextAction::speed);
    game.stepSeconds(1.0);
    EXPECT_EQ(goldShown(layer), "305");
    swipe(pages, 300.f); // back to 500: the label rolls on by the difference
    EXPECT_EQ(layer->getWeaponPrice(), 500);
    EXPECT_EQ(goldShown(layer), "605");
    EXPECT_EQ(layer->totalCost(), 605);

    swipe(pages, -300.f);
    swipe(pages, -300.f); // 900, level 30
    EXPECT_EQ(startButton(layer)->getNormalFile(), kLockedStart);
    EXPECT_FALSE(startButton(layer)->isTouchEnabled());
    swipe(pages, 300.f);
    EXPECT_EQ(startButton(layer)->getNormalFile(), kStart);
    EXPECT_TRUE(startButton(layer)->isTouchEnabled());
}

// A page shown is only this battle's choice: its weapon is the player's once the start pays for it. Closing
// keeps the weapon the player had; a locked page gives nothing; the duel pays and equips each slot's weapon.
TEST_F(SelectionStart, AShownWeaponIsTheirsOnlyWhenTheStartPaysForIt) {
    profile->gold = 100000;
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = open();
    layer->retain();
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    swipe(pages, -300.f); // 200
    swipe(pages, -300.f); // 900, level 30
    EXPECT_FALSE(profile->hasOwendWeapon("item_dao_0002"));
    EXPECT_FALSE(profile->hasOwendWeapon("item_dao_0003"));
    EXPECT_EQ(weaponInUse("dao"), "");
    swipe(pages, 300.f);  // back to 200
    game.tap(30.f, 30.f); // the close area around the panels
    game.stepSeconds(0.3);
    EXPECT_FALSE(layer->isRunning());
    layer->release();
    EXPECT_FALSE(profile->hasOwendWeapon("item_dao_0002"));
    EXPECT_EQ(weaponInUse("dao"), "");
    EXPECT_EQ(profile->gold, 100000);

    // The next opening fights with what the start pays for.
    layer = open();
    pages = chooseWeaponBook(layer, "ds", 1);
    swipe(pages, -300.f); // 200
    tapNode(startButton(layer));
    game.step();
    EXPECT_TRUE(entered());
    EXPECT_EQ(profile->gold, 99800);
    EXPECT_TRUE(profile->hasOwendWeapon("item_dao_0002"));
    EXPECT_EQ(weaponInUse("dao"), "item_dao_0002");
}

TEST_F(SelectionStart, TheDuelPaysAndEquipsEachSlotsWeapon) {
    profile->gold = 100000;
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    own(bookId("ds", 2));
    SelectKungfu* layer = open(SelectKungfu::kDuelIndex);
    swipe(chooseWeaponBook(layer, "ds", 1), -300.f); // slot A: 200
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 2);
    swipe(pages, -300.f);
    swipe(pages, 300.f); // slot B: 500
    EXPECT_EQ(layer->totalCost(), 700);
    EXPECT_FALSE(profile->hasOwendWeapon("item_dao_0001"));
    EXPECT_FALSE(profile->hasOwendWeapon("item_dao_0002"));
    tapNode(startButton(layer));
    game.step();
    EXPECT_TRUE(entered());
    EXPECT_EQ(profile->gold, 99300);
    EXPECT_TRUE(profile->hasOwendWeapon("item_dao_0002"));
    EXPECT_EQ(weaponInUse("dao"), "item_dao_0001"); // slot B's, equipped last
}

TEST_F(SelectionStart, FullHpOptionAndTheStartButtonsLooks) {
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    // At full HP: no option, nothing to pay, the plain look.
    SelectKungfu* layer = open();
    EXPECT_FALSE(find(layer, "full")->isVisible());
    EXPECT_EQ(layer->getFullHpCost(), 0);
    EXPECT_EQ(look(layer), "plain");
    EXPECT_EQ(at<engine::ui::Text>(layer, "SelectKungfu/btn_start/txt")->getString(), "开始游戏");
    layer->removeFromParent();

    setHp(600.f, 1000.f);
    profile->gold = 5000;
    layer = open();
    engine::Node* full = find(layer, "full");
    auto* img = at<engine::ui::ImageView>(full, "img");
    EXPECT_TRUE(full->isVisible());
    EXPECT_EQ(layer->getFullHpCost(), 1050);
    EXPECT_EQ(goldShown(layer), "1050");
    EXPECT_EQ(look(layer), "cost");

    tapNode(full); // the refill off: nothing to pay, the plain look
    game.stepSeconds(0.5);
    EXPECT_TRUE(layer->isFullHpDeclined());
    EXPECT_EQ(img->getTextureFile(), "res/clickPage/kungfu/selectKungfu/under.png");
    EXPECT_EQ(look(layer), "plain");
    EXPECT_EQ(layer->totalCost(), 0);
    // The option waits out the change and a pause before it takes another tap.
    tapNode(full);
    EXPECT_TRUE(layer->isFullHpDeclined());
    game.stepSeconds(1.0);

    tapNode(full); // and on again
    game.stepSeconds(0.5);
    EXPECT_FALSE(layer->isFullHpDeclined());
    EXPECT_EQ(img->getTextureFile(), "res/clickPage/kungfu/selectKungfu/full.png");
    EXPECT_EQ(look(layer), "cost");
    EXPECT_EQ(layer->totalCost(), 1050);
}

TEST_F(SelectionStart, ShortOfTheRefillWithAnAdTheButtonOffersIt) {
    setHp(600.f, 1000.f);
    profile->gold = 10;
    setRewardAdReady(true);
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    SelectKungfu* layer = open();
    EXPECT_TRUE(find(layer, "btn_start/adimg")->isVisible());
    EXPECT_FALSE(find(layer, "btn_start/gold")->isVisible());
    EXPECT_FALSE(find(layer, "btn_start/txt")->isVisible());
}

// The start: each row sets the gold, the HP, the ad and the refill switch, taps the start button and checks
// what was spent, whether the battle was entered and whether HP was refilled.
struct StartCase {
    const char* what;
    int gold;
    float hp;
    bool adReady;
    bool adWatched;
    bool decline;
    int goldAfter;
    bool entered;
    bool refilled;
    bool layerGone;
    bool adOffered;
};

class StartButton : public SelectionStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartButton, PaysAndEnters) {
    const StartCase& c = GetParam();
    setHp(c.hp, 1000.f);
    profile->gold = c.gold;
    setRewardAdReady(c.adReady);
    java().setAdBehaviour({0.0, 0.0, c.adWatched});
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    SelectKungfu* layer = open();
    layer->retain();
    if (c.decline) {
        tapNode(find(layer, "full"));
        game.stepSeconds(0.5);
    }
    java().clearCalls();
    tapNode(startButton(layer));
    java().waitForAds();
    // One frame: a reward reaches the game and a requested battle replaces the hub, before any battle step.
    game.step();

    EXPECT_EQ(profile->gold, c.goldAfter);
    EXPECT_EQ(entered(), c.entered);
    if (c.entered) {
        EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0001");
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene);
    }
    EXPECT_EQ((c.entered ? hpSavedAtEntry() : profile->getCurrentHP()) == 1000.f, c.refilled);
    EXPECT_EQ(!layer->isRunning(), c.layerGone);
    EXPECT_EQ(java().callCount("showRewardAd"), c.adOffered ? 1u : 0u);
    if (c.adOffered) {
        EXPECT_EQ(java().calls().front(),
                  (bridge::JavaCall{"umevent", {"reward", "选择功夫后满血开始游戏"}}));
    }
    layer->release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartButton,
    ::testing::Values(
        StartCase{"spend_and_enter", 2000, 600.f, false, false, false, 950, true, true, true, false},
        StartCase{"exactly_the_gold", 1050, 600.f, false, false, false, 0, true, true, true, false},
        StartCase{"total_0_with_0_gold", 0, 1000.f, true, true, false, 0, true, true, true, false},
        StartCase{"declined_refill_pays_nothing_and_keeps_hp", 0, 600.f, false, false, true, 0, true, false,
                  true, false},
        StartCase{"short_without_an_ad", 1049, 600.f, false, false, false, 1049, false, false, true, false},
        StartCase{"short_with_the_ad_watched", 10, 600.f, true, true, false, 10, true, true, true, true},
        StartCase{"short_with_the_ad_closed_early", 10, 600.f, true, false, false, 10, false, false, true,
                  true}),
    [](const ::testing::TestParamInfo<StartCase>& run) { return std::string(run.param.what); });

// The battle's entry saves the profile: that save holds the refill along with its price, so an app killed
// during the battle comes back with the HP it paid for.
TEST_F(SelectionStart, TheSaveAtTheBattlesEntryHoldsTheRefillItPaidFor) {
    setHp(600.f, 1000.f);
    profile->gold = 5000;
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    tapNode(startButton(open()));
    game.step();
    ASSERT_TRUE(entered());
    Json::Value saved;
    ASSERT_TRUE(GM::GameManager::sharedManager()->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &saved));
    EXPECT_EQ(saved["gold"].asInt(), 3950);
    EXPECT_EQ(saved["curRemainHP"].asFloat(), 1000.f);
}

TEST_F(SelectionStart, TwoTapsInOneFrameSpendOnce) {
    setHp(600.f, 1000.f);
    profile->gold = 5000;
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    SelectKungfu* layer = open();
    const engine::Vec2 p = centreOf(startButton(layer));
    for (int id : {1, 2}) {
        game.touchBegin(id, p.x, p.y);
        game.touchEnd(id, p.x, p.y);
    }
    game.step();
    EXPECT_EQ(profile->gold, 3950);
}

TEST_F(SelectionStart, ARewardAfterAnotherEntryEntersNothingMore) {
    setHp(600.f, 1000.f);
    profile->gold = 10;
    setRewardAdReady(true);
    java().setAdBehaviour({0.2, 0.0, true}); // the ad stays on screen a moment
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    SelectKungfu* layer = open();
    tapNode(startButton(layer));
    profile->enterGameScene(); // another way into the battle came first
    profile->curRemainHP = 600.f;
    java().waitForAds();
    game.step(); // the reward arrives
    EXPECT_EQ(hpSavedAtEntry(), 600.f);
}

TEST_F(SelectionStart, TheDuelCardNeedsTwoBooks) {
    setHp(600.f, 1000.f);
    profile->gold = 5000;
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    own(bookId("ds", 1));
    SelectKungfu* layer = open(SelectKungfu::kDuelIndex);
    tapNode(rowItem(layer, "sl", 1));
    tapNode(startButton(layer));
    // One book: the two-book hint blinks, nothing else.
    engine::Node* hint = find(layer, "kungfu2_txt");
    EXPECT_GT(hint->getNumberOfRunningActions(), 0u);
    game.stepSeconds(0.5);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(profile->gold, 5000);
    EXPECT_FALSE(entered());

    // The second book carries a weapon: slot B is priced by its pages.
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    swipe(pages, -300.f); // 200
    EXPECT_EQ(layer->totalCost(), 1250);
    game.stepSeconds(1.0);
    EXPECT_EQ(goldShown(layer), "1250");
    tapNode(startButton(layer));
    game.step();
    EXPECT_EQ(profile->gold, 3750);
    EXPECT_TRUE(entered());
    EXPECT_EQ(profile->selfRolesSkillBookIdArrayForDuelMode,
              (std::vector<std::string>{bookId("sl", 1), bookId("ds", 1)}));
}

} // namespace
} // namespace screens_test

namespace screens_test {
namespace {

// PvP mode, which no screen opens: made directly.
class PvpSelection : public SelectionStart {
protected:
    SelectKungfu* openPvp() {
        SelectKungfu* layer = SelectKungfu::createPVP();
        EXPECT_NE(layer, nullptr);
        layer->setPvpDelegate([this] { ++delegateCalls; });
        scene->addChild(layer);
        game.step();
        return layer;
    }
    int delegateCalls = 0;
};

TEST_F(PvpSelection, PaysTheWeaponAloneAndEntersNoBattle) {
    setHp(600.f, 1000.f);
    setRewardAdReady(true);
    profile->gold = 1000;
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = openPvp();
    layer->retain();
    EXPECT_FALSE(find(layer, "full")->isVisible());
    EXPECT_EQ(at<engine::ui::Text>(layer, "SelectKungfu/btn_start/txt")->getString(), "确定");
    EXPECT_EQ(look(layer), "plain");
    EXPECT_EQ(java().callCount("hasRewardAdmob"), 0u);

    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    swipe(pages, -300.f); // 200
    EXPECT_EQ(layer->totalCost(), 200);
    game.stepSeconds(1.0);
    EXPECT_EQ(goldShown(layer), "200");
    tapNode(startButton(layer));
    game.step();
    EXPECT_EQ(profile->gold, 800);
    EXPECT_EQ(delegateCalls, 1);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(profile->isEnteringBattle);
    layer->release();
}

TEST_F(PvpSelection, ShortOfTheWeaponNothingHappensAndClosingTellsTheDelegate) {
    profile->gold = 100;
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    SelectKungfu* layer = openPvp();
    layer->retain();
    engine::ui::PageView* pages = chooseWeaponBook(layer, "ds", 1);
    swipe(pages, -300.f); // 200 against 100 gold
    tapNode(startButton(layer));
    game.step();
    EXPECT_EQ(profile->gold, 100);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_EQ(delegateCalls, 0);
    game.tap(1104.f, 1230.f); // outside every panel, on the close area
    game.stepSeconds(0.2);
    EXPECT_EQ(delegateCalls, 1);
    EXPECT_FALSE(layer->isRunning());
    layer->release();
}

} // namespace
} // namespace screens_test
