// The player's fighter changing its kungfu in the middle of a fight: the kungfu bag's tap on another book
// replaces the fighter, and the skill buttons, the grid panels and the HUD's kungfu icon follow the new book;
// in a duel the buttons and the icon rows follow each fighter of the line-up as it enters, and a restart
// begins the line-up again.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "battle/OpHandlerForAtk.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace battle_test {
namespace {

constexpr const char* kOtherBook = "whole_book_0007";

// The moves a book puts on the skill buttons, in button order.
const std::vector<SkillInfo*>& buttonSkills(const SkillBookInfo* book) {
    return book->isWholeKungfu() && !book->customSkillInfoArray.empty() ? book->customSkillInfoArray
                                                                        : book->basicSkillInfoArray;
}

class BookChangeTest : public BattleFixture {
protected:
    // A press and release on skill button `index`; answers the skill the player's fighter took up.
    std::string pressSkillButton(GameScene* battle, int index) {
        engine::ui::Button* button = battle->getAtkHandler()->getSkillButton(index);
        if (!button) return "(no button)";
        MatchstickPlayer* main = battle->getMainRole();
        main->setSkillName("");
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        game.touchBegin(5, at.x, at.y);
        game.touchEnd(5, at.x, at.y);
        return main->getSkillName();
    }
};

TEST_F(BookChangeTest, ATappedBagBookRebuildsTheButtonsAndTheKungfuIcon) {
    BaseGameScene* battle = enterTower();
    ASSERT_NE(battle, nullptr);
    // No enemy reaches the fighter while it changes books.
    profile->curBattleLevelInfo->spawnEnemyMode = "none";
    MatchstickPlayer* before = battle->getMainRole();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->getSkillBook()->id, kOtherBook);
    battle->addKungfuToBag(kOtherBook);
    battle->addKungfuToBag(before->getSkillBook()->id);
    engine::ui::Widget* entry = nullptr;
    for (engine::ui::Widget* e : battle->getKungfuBagEntries())
        if (e->getName() == kOtherBook) entry = e;
    ASSERT_NE(entry, nullptr);
    const engine::Size size = entry->getContentSize();
    const engine::Vec2 at = entry->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    game.tap(at.x, at.y);
    game.step();

    MatchstickPlayer* after = battle->getMainRole();
    ASSERT_NE(after, before) << "the tap replaced the fighter";
    SkillBookInfo* book = after->getSkillBook();
    ASSERT_EQ(book->id, kOtherBook);
    // The buttons flash, take the new moves half a second later, and the flying icon lands in the HUD.
    game.stepSeconds(0.6);
    const std::vector<SkillInfo*>& skills = buttonSkills(book);
    ASSERT_GE(skills.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(pressSkillButton(battle, i), skills[static_cast<std::size_t>(i)]->name) << i;
        EXPECT_TRUE(after->nextSkillInfo->needPerform) << i;
        after->nextSkillInfo->needPerform = false;
    }
    ASSERT_NE(battle->getKungfuIcon(), nullptr);
    EXPECT_EQ(battle->getKungfuIcon()->getName(), book->getIconFile(true));
}

TEST_F(BookChangeTest, TheNextDuelFighterGetsItsOwnBooksButtons) {
    const std::vector<std::string> books = {profile->usingSkillBook->id, kOtherBook};
    ASSERT_NE(books[0], books[1]);
    profile->setSelfRolesSkillBookIdArrayForDuelMode(books);
    profile->curTower = 2;
    profile->curScene = 5;
    profile->curFloor = 2;
    ASSERT_NE(profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("towerLevel_002_0002"), nullptr);
    engine::Director::getInstance()->replaceScene(
        profile->getSceneWithBattleLevelInfo(profile->curBattleLevelInfo));
    game.step(2);
    BaseGameScene* battle = layer();
    ASSERT_NE(battle, nullptr);
    MatchstickPlayer* first = battle->getMainRole();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getSkillBook()->id, books[0]);
    // The first fighter falls; the second comes in and, after its entrance, the buttons carry its moves.
    ASSERT_TRUE(game.stepUntil([this] { return !profile->inputLocked; }, 900));
    first->setCurHP(0.f);
    game.step();
    MatchstickPlayer* second = battle->getMainRole();
    ASSERT_NE(second, first);
    ASSERT_EQ(second->getSkillBook()->id, books[1]);
    // Two seconds on, the beaten fighter's icon takes its beaten look and mark; the newcomer's icon glows.
    ASSERT_EQ(battle->getSelfDuelIcons().size(), 2u);
    engine::ui::ImageView* beaten = battle->getSelfDuelIcons()[0];
    engine::ui::ImageView* next = battle->getSelfDuelIcons()[1];
    const std::size_t nextChildren = next->getChildrenCount();
    ASSERT_TRUE(game.stepUntil([beaten] { return beaten->getChildByName("fork")->isVisible(); }, 600));
    EXPECT_EQ(beaten->getTextureFile(), beaten->getName());
    EXPECT_TRUE(game.stepUntil([next, nextChildren] { return next->getChildrenCount() > nextChildren; }, 120))
        << "the glow over the newcomer's icon";
    ASSERT_TRUE(game.stepUntil([this] { return !profile->inputLocked; }, 900));
    ASSERT_TRUE(game.stepUntil([second] { return second->canAcceptManualCommand(); }, 600));
    const std::vector<SkillInfo*>& skills = buttonSkills(second->getSkillBook());
    ASSERT_FALSE(skills.empty());
    EXPECT_EQ(pressSkillButton(battle, 0), skills[0]->name);

    // A restart from the pause view begins the duel again: the first book's fighter, no icon beaten.
    battle->showPauseView();
    battle->onPauseViewChoice("Restart");
    game.stepSeconds(1.1);
    ASSERT_NE(battle->getMainRole(), nullptr);
    EXPECT_EQ(battle->getMainRole()->getSkillBook()->id, books[0]);
    ASSERT_EQ(battle->getSelfDuelIcons().size(), 2u);
    for (engine::ui::ImageView* icon : battle->getSelfDuelIcons())
        EXPECT_FALSE(icon->getChildByName("fork")->isVisible());
}

// A weapon taken up switches the fighter to the weapon's book and, when the way it was taken up names a
// move, the new fighter goes straight into it; a way that names no move of the book starts nothing.
TEST_F(BookChangeTest, APickedUpWeaponLeadsIntoTheMoveItsPickUpNames) {
    BaseGameScene* battle = enterTower();
    ASSERT_NE(battle, nullptr);
    profile->curBattleLevelInfo->spawnEnemyMode = "none";
    game.stepSeconds(2.0);
    const struct {
        const char* pickMode;
        const char* move; // the skill the new fighter should run, or empty
    } cases[] = {{"crouch", "skill_0126"}, {"pickUpItem", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pickMode);
        MatchstickPlayer* before = battle->getMainRole();
        ASSERT_NE(before, nullptr);
        Json::Value data = man->getGameItemConstInfo("item_dao_0001");
        GameItem* dao = battle->addGameItemWithJsonData(data);
        ASSERT_NE(dao, nullptr);
        ASSERT_EQ(dao->equipRequiredSkillBookConstId, kOtherBook);
        dao->setPosition(before->getPosition());
        dao->pickMode = c.pickMode;
        ASSERT_TRUE(before->pickUpAndUseOneWeaponIfPossible(dao));
        MatchstickPlayer* after = battle->getMainRole();
        ASSERT_NE(after, before);
        EXPECT_EQ(after->getSkillBook()->id, kOtherBook);
        EXPECT_EQ(after->equippedWeapon, dao);
        bool ran = false;
        for (int i = 0; i < 30 && !ran; ++i) {
            ran = after->curSkillInfo->name == "skill_0126" && after->curSkillInfo->needPerform;
            game.step();
        }
        EXPECT_EQ(ran, *c.move != '\0');
        game.stepSeconds(1.5);
    }
}

} // namespace
} // namespace battle_test
