// What beaten fighters leave for the player: their skins and weapons with pick-up buttons, collected items
// and their use, the kungfu bag, and the ingots and gold counter of the HUD.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "engine/Random.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "support/NullPlayerDelegate.h"

namespace battle_test {
namespace {

// Puts fighters and items into a bare tower battle by hand, calls the drop, bag and treasure
// methods directly, then steps the game so that timers and flights run their course. The fixture
// supplies the battle, the level record and the player's fighter; the tests add the opponents or
// items they need. Results are read from the scene itself: tagged children of the base layer, the
// level's hint count, the bag's entries and the HUD's children. Hints and dropped weapons
// disappear with time, so what must be seen on the ground is checked before the long steps.
constexpr float kFarX = 30000.f;

// Counts the collected drops and the book switches a fighter asks for.
struct CollectingDelegate : support::NullPlayerDelegate {
    int collected = 0;
    std::vector<std::string> books;
    void clickDropedItem() override { ++collected; }
    MatchstickPlayer* changeRoleSkillBook(MatchstickPlayer* role, std::string bookId, bool) override {
        books.push_back(bookId);
        // Handing the same fighter back means that no replacement is made: only the request is
        // recorded.
        return role;
    }
};

class DropsAndRewardsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        level = profile->curBattleLevelInfo;
        ASSERT_NE(level, nullptr);
        me = addFighter(battle, 1, kFarX, true);
        // A record of its own for each fighter: setting the skin on one must not change the
        // other's, or the comparison of skins would always find them equal.
        me->roleInfo = engine::makeRef<BattleRoleInfo>();
    }
    MatchstickPlayer* addEnemy(float x) {
        MatchstickPlayer* role = addFighter(battle, 2, x);
        role->roleInfo = engine::makeRef<BattleRoleInfo>();
        return role;
    }
    // The book and skin pick-up hints on the base layer.
    int bookHints() const {
        // Hints are recognised by tag 1 alone. A tapped hint gets tag 0, so it leaves this count
        // while it is still flying.
        int n = 0;
        for (engine::Node* child : battle->getbaseLayer()->getChildren())
            if (child->getTag() == 1) ++n;
        return n;
    }

    BaseGameScene* battle = nullptr;
    BattleLevelInfo* level = nullptr;
    MatchstickPlayer* me = nullptr;
};

TEST_F(DropsAndRewardsTest, ASkinDropsOnlyWhenItDiffersFromThePlayersAndItsHintExpires) {
    me->roleInfo->skinInfo.body = "8";
    MatchstickPlayer* same = addEnemy(kFarX + 500.f);
    same->roleInfo->skinInfo.body = "8";
    EXPECT_FALSE(same->dropEquippedSkin(true));
    EXPECT_EQ(bookHints(), 0);

    MatchstickPlayer* other = addEnemy(kFarX + 800.f);
    other->roleInfo->skinInfo.body = "9";
    const int hints = level->itemHintNum;
    ASSERT_TRUE(other->dropEquippedSkin(true));
    EXPECT_EQ(bookHints(), 1);
    EXPECT_EQ(level->itemHintNum, hints + 1);
    // Not collected within 5 s: the hint goes, the count stays (the stored win continuation runs instead).
    game.step(5 * 60 + 2);
    EXPECT_EQ(bookHints(), 0);
    EXPECT_EQ(level->itemHintNum, hints + 1);
}

TEST_F(DropsAndRewardsTest, ACollectedSkinHintReleasesItsRecordOnce) {
    // On screen, where the player can tap the hint.
    me->setPosition(engine::Vec2(800.f, 273.f));
    MatchstickPlayer* other = addEnemy(1000.f);
    other->roleInfo->skinInfo.body = "9";
    const int hints = level->itemHintNum;
    ASSERT_TRUE(other->dropEquippedSkin(true));
    engine::Node* hint = nullptr;
    for (engine::Node* child : battle->getbaseLayer()->getChildren())
        if (child->getTag() == 1) hint = child;
    ASSERT_NE(hint, nullptr);
    // The flight ends with the hint taken off its parent. This reference keeps the node alive so
    // that its tag and parent can still be read afterwards.
    engine::RefPtr<engine::Node> keepHint(hint);
    // The button is found by position: it has to be the last child the hint was given.
    auto* button = dynamic_cast<engine::ui::Widget*>(hint->getChildren().back());
    ASSERT_NE(button, nullptr);
    // A tap: the hint flies to the player's fighter, which puts the skin on; then the expiry never comes.
    game.step(2);
    // The tap is given in screen coordinates, so the centre of the button is converted from the
    // button's own space.
    const engine::Vec2 at = button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    game.tap(at.x, at.y);
    EXPECT_EQ(hint->getTag(), 0) << "a second tap is ignored";
    game.step(60);
    EXPECT_EQ(level->itemHintNum, hints);
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_EQ(me->roleInfo->skinInfo.body, "9");
    // With the 60 frames above this runs past the 5 s expiry while the hint is already off the
    // layer and its record released.
    game.step(5 * 60);
}

TEST_F(DropsAndRewardsTest, AWeaponDrop) {
    struct Case {
        const char* what;
        const char* weapon;
        uint32_t roll; // random / 2^31 below 0.4 drops
        float durability, expected;
        bool drops;
    } cases[] = {
        {"40 % roll won", "item_dao_0001", 100u, 10.f, 8.f, true},
        {"worn down to 1, not below", "item_dao_0001", 100u, 1.1f, 1.f, true},
        {"roll lost: the weapon goes", "item_dao_0001", 2000000000u, 10.f, 10.f, false},
        {"gloves are forgotten", "item_gloves_0001", 100u, 10.f, 10.f, false},
    };
    float x = kFarX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case stands 1000 units further on, so that its fighter and weapon stay clear of
        // those from the case before.
        MatchstickPlayer* enemy = addEnemy(x += 1000.f);
        GameItem* weapon = battle->addGameItemWithItemConstId(c.weapon);
        ASSERT_NE(weapon, nullptr);
        // In every case the weapon may lose its other owners, by being forgotten or by expiring,
        // yet its durability and parent are read after that.
        engine::RefPtr<GameItem> keep(weapon);
        weapon->itemInfo->curHp = c.durability;
        enemy->equippedWeapon = weapon;
        // The scripted roll decides the case: 100 / 2^31 is nearly 0 and wins, 2000000000 / 2^31
        // is about 0.93 and loses. The gloves get the winning roll too, so their result comes from
        // the kind of weapon and not from chance.
        engine::Random::script({c.roll});
        EXPECT_EQ(enemy->dropEquippedWeapon(), c.drops);
        // A dropped weapon is still the fighter's equippedWeapon right after the call; one that
        // does not drop is no longer held there.
        EXPECT_EQ(enemy->equippedWeapon == weapon, c.drops);
        // Only a real drop wears the weapon: 10 becomes 8, and 1.1 stops at 1. Without a drop the
        // durability stays at 10.
        EXPECT_FLOAT_EQ(weapon->itemInfo->curHp, c.expected);
        if (c.drops) {
            EXPECT_TRUE(weapon->isVisible());
            EXPECT_FLOAT_EQ(weapon->getPositionX(), enemy->getPositionX());
            EXPECT_NE(weapon->getChildByTag(123), nullptr) << "its pick-up button";
            game.step(5 * 60 + 2);
            EXPECT_EQ(weapon->getParent(), nullptr) << "gone when nobody picked it up in 5 s";
        }
    }
}

TEST_F(DropsAndRewardsTest, UsingACollectedItem) {
    CollectingDelegate d;
    // This fighter is never added to the battle, so the delegate is where the effects of using an
    // item can be seen.
    MatchstickPlayer* role = MatchstickPlayer::create();
    engine::RefPtr<MatchstickPlayer> keep(role);
    role->setDelegate(&d);
    struct Case {
        const char* category;
        const char* real;
        const char* book; // the book switched to ("" none)
    } cases[] = {
        {"skillbook", "whole_book_0002", "whole_book_0002"},
        {"weapon", "whole_book_0003", "whole_book_0003"},
        {"color", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        engine::RefPtr<GameItemInfo> record = engine::makeRef<GameItemInfo>();
        record->category = c.category;
        record->realGameItemId = c.real;
        // The books are emptied for each case, but the collected count runs on, which is why it is
        // compared with its value before the call.
        d.books.clear();
        const int before = d.collected;
        role->useOneGameItemWithItemInfo(record.get());
        EXPECT_EQ(d.collected, before + 1) << "every category counts as collected";
        EXPECT_EQ(d.books, *c.book ? std::vector<std::string>{c.book} : std::vector<std::string>{});
    }
    // The delegate is a local of this test; it is detached while it still exists, so the fighter
    // keeps no pointer to it.
    role->setDelegate(nullptr);
}

TEST_F(DropsAndRewardsTest, TheKungfuBag) {
    engine::ui::ScrollView* view = battle->getKungfuBagView();
    ASSERT_NE(view, nullptr);
    // Visibility is switched on the parent of the scroll view, not on the view itself.
    engine::Node* bar = view->getParent();
    // The book in use came in with the HUD.
    ASSERT_EQ(battle->getKungfuBagEntries().size(), 1u);
    const std::string first = battle->getKungfuBagEntries().at(0)->getName();
    EXPECT_FALSE(bar->isVisible()) << "a single book hides the bar";
    battle->addKungfuToBag(first);
    EXPECT_EQ(battle->getKungfuBagEntries().size(), 1u);
    EXPECT_FALSE(bar->isVisible()) << "a single book hides the bar";
    // A precondition for the next steps: if the starting book were this one, adding it would
    // select an entry instead of making a second.
    ASSERT_NE(first, "whole_book_0007");
    battle->addKungfuToBag("whole_book_0007");
    EXPECT_EQ(battle->getKungfuBagEntries().size(), 2u);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(battle->getSelectedKungfuBookId(), "whole_book_0007");
    battle->addKungfuToBag(first);
    EXPECT_EQ(battle->getKungfuBagEntries().size(), 2u) << "an entry is only re-selected";
    EXPECT_EQ(battle->getSelectedKungfuBookId(), first);

    // A broken weapon greys its book's entry out until another copy of the book is picked up.
    std::string broken = "whole_book_0007";
    battle->mainRoleWeaponBroken(broken);
    battle->switchKungfu(false);
    // Entries keep the order in which they were added, so index 1 is the book added second, the
    // one whose weapon broke.
    engine::ui::Widget* entry = battle->getKungfuBagEntries().at(1);
    EXPECT_FALSE(entry->isTouchEnabled());
    EXPECT_EQ(entry->getChildByName("icon")->getColor(), engine::Color3B(166, 166, 166));
    // A known book gets no second entry, so the widget held here is the same one that becomes
    // touchable again.
    battle->addKungfuToBag("whole_book_0007");
    EXPECT_TRUE(entry->isTouchEnabled());
}

TEST_F(DropsAndRewardsTest, IngotsAndTheGoldCounter) {
    engine::Node* hud = battle->getHudRoot();
    ASSERT_NE(hud, nullptr);
    // Flying ingots are extra children of the HUD, so their number is whatever exceeds this count,
    // taken before the first one starts.
    const std::size_t bare = hud->getChildren().size();
    auto ingots = [&] { return static_cast<int>(hud->getChildren().size() - bare); };
    struct Case {
        int amount;
        bool big;
        int flying;
    } cases[] = {{0, false, 0}, {1, false, 1}, {9, false, 2}, {9, true, 4}, {3, true, 3}};
    for (const Case& c : cases) {
        battle->soldierTreasure(me->getPosition(), c.amount, c.big);
        EXPECT_EQ(ingots(), c.flying) << c.amount;
        // The ingots must have landed before the next case, or they would be counted with its own.
        game.step(60);
        EXPECT_EQ(ingots(), 0);
    }

    // Gold that a beaten fighter gave the profile reaches the HUD's label when the first ingot arrives.
    auto* label =
        dynamic_cast<engine::ui::TextBMFont*>(battle->findHudChild("txt", battle->getIngotButton()));
    ASSERT_NE(label, nullptr);
    profile->addGold(250);
    battle->soldierTreasure(me->getPosition(), 250, false);
    // The wait covers both the flight of the ingots and the rolling of the label up to the new
    // sum.
    game.step(90);
    // Compared with the profile's whole sum rather than 250, since the profile may have held gold
    // before.
    EXPECT_EQ(label->getString(), std::to_string(profile->getGold()));
    // Above 99999 the label says so without rolling; below again it rolls down from 99999.
    profile->addGold(200000);
    battle->IngotAnimation();
    EXPECT_EQ(label->getString(), "99999+");
    EXPECT_FLOAT_EQ(label->getScale(), 0.54f);
    // Spending all but 5000 gives a known end value whatever the profile started with.
    ASSERT_TRUE(profile->spendGold(profile->getGold() - 5000));
    battle->IngotAnimation();
    // The scale changes at once, before the digits have rolled: 0.54 belongs to the capped text,
    // 0.6 to a plain number.
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
    game.step(90);
    EXPECT_EQ(label->getString(), "5000");
}

} // namespace
} // namespace battle_test
