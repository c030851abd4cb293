// The tower floor: geometry per floor, themes, the recycled pages and the props of the item pages.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "records/BattleRoleInfo.h"

namespace battle_test {
namespace {

using TowerFloorTest = BattleFixture;

// Each floor has three heights that move apart as the tower rises. The baseline stays 110 above
// the ground (273 - 163, 1027 - 917, 1982 - 1872), while the layer sinks by more than the baseline
// climbs: 773.85 against 754 for floor 2. A change to one of the three functions has to keep both
// relations.
TEST_F(TowerFloorTest, FloorGeometry) {
    struct Case {
        int floor;
        float baseLayerY, baseline, groundY;
    } cases[] = {{1, 0.f, 273.f, 163.f}, {2, -773.85f, 1027.f, 917.f}, {3, -1730.19f, 1982.f, 1872.f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BaseGameScene::baseLayerYForFloor(c.floor), c.baseLayerY, 1e-3f) << c.floor;
        EXPECT_FLOAT_EQ(BaseGameScene::baselineForFloor(c.floor), c.baseline) << c.floor;
        EXPECT_FLOAT_EQ(BaseGameScene::groundYForFloor(c.floor), c.groundY) << c.floor;
    }
    BaseGameScene* battle = enterTower();
    EXPECT_EQ(battle->getbaseLayer()->getPositionY(), 0.f);
    // Entering the tower also fills these globals with floor 1's baseline and ground; fighters are
    // checked against RolesPosY further down.
    EXPECT_EQ(GM::RolesPosY, 273.f);
    EXPECT_EQ(GM::defaultGroundY, 163.f);
    EXPECT_EQ(battle->getFloorCount(), 20) << "tower 1 has no chest floor";
    EXPECT_EQ(battle->getPageList().size(), 6u);
    EXPECT_EQ(battle->getFrontList().size(), 6u);
}

TEST_F(TowerFloorTest, PagesRecycleInLeftToRightOrderAsTheCameraCrossesThem) {
    BaseGameScene* battle = enterTower();
    // The comparison is exact, not within a tolerance, so a page has to be set one width from its
    // neighbour without rounding drift. A list of one page or none would pass, which is why the
    // sizes are checked in the geometry test.
    auto inOrder = [](const engine::Vector<engine::Node*>& list) {
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list.at(i)->getPositionX() != list.at(i - 1)->getPositionX() + BaseGameScene::kPageWidth)
                return false;
        return true;
    };
    const float firstX = battle->getPageList().front()->getPositionX();
    // Four pages to the left, then back and four to the right.
    for (int i = 1; i <= 4; ++i) {
        // The front page is read again on every pass, so each call crosses exactly one more page:
        // after pass i the list starts i widths left of firstX. The 1104 is half of the 2208 by
        // which the props' pages are spaced.
        battle->fixedBackgroundPlace(battle->getPageList().front()->getPositionX() + 1104.f);
        EXPECT_TRUE(inOrder(battle->getPageList())) << i;
        EXPECT_TRUE(inOrder(battle->getFrontList())) << i;
        EXPECT_FLOAT_EQ(battle->getPageList().front()->getPositionX(),
                        firstX - BaseGameScene::kPageWidth * i);
    }
    // The first four passes undo the walk to the left and the other four go beyond the start, so
    // the list ends at -4 + 8 = 4 widths right of firstX.
    for (int i = 1; i <= 8; ++i) {
        battle->fixedBackgroundPlace(battle->getPageList().back()->getPositionX() + 1104.f);
        EXPECT_TRUE(inOrder(battle->getPageList())) << i;
        EXPECT_TRUE(inOrder(battle->getFrontList())) << i;
    }
    EXPECT_FLOAT_EQ(battle->getPageList().front()->getPositionX(), firstX + BaseGameScene::kPageWidth * 4);
    EXPECT_FLOAT_EQ(battle->getFrontList().front()->getPositionX(), firstX + BaseGameScene::kPageWidth * 4);
}

TEST_F(TowerFloorTest, TheSixItemPagesArePlacedOnceWithTheirDrawOrders) {
    BaseGameScene* battle = enterTower();
    EXPECT_EQ(battle->getLoadedItemPages(), (std::vector<int>{-3, -2, -1, 0, 1, 2}));
    engine::Node* base = battle->getbaseLayer();
    auto propsNamed = [&](const std::string& name) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : base->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    };
    // Sub-scene 0 holds pages -3 and 0, sub-scene 1 pages -2 and 1, sub-scene 2 pages -1 and 2.
    const std::vector<engine::Node*> jars = propsNamed("ver20bmjar");
    // Both jars come from the same entry of sub-scene 0, at x 700 within the page: page -3 puts
    // one at -6624 + 700 = -5924, page 0 the other at 700. The indexes below rely on the lower
    // page being placed first.
    ASSERT_EQ(jars.size(), 2u);
    EXPECT_EQ(jars[0]->getLocalZOrder(), 118);
    EXPECT_FLOAT_EQ(jars[0]->getPositionX(), 2208.f * -3 + 700.f);
    EXPECT_FLOAT_EQ(jars[1]->getPositionX(), 700.f);
    // The height is floor 1's ground, 163, plus half the jar, so a jar positioned by its middle
    // stands on the ground.
    EXPECT_FLOAT_EQ(jars[1]->getPositionY(), 163.f + jars[1]->getContentSize().height / 2);
    ASSERT_EQ(propsNamed("pgstone").size(), 2u);
    EXPECT_EQ(propsNamed("pgstone")[0]->getLocalZOrder(), 100);
    const std::vector<engine::Node*> steamers =
        propsNamed("jdsteamer1"); // the entry's, and the table's contents
    // The name matches loose steamers as well as those on a table, and they need not share a draw
    // order, so one at 132 is enough.
    EXPECT_TRUE(std::any_of(steamers.begin(), steamers.end(),
                            [](engine::Node* n) { return n->getLocalZOrder() == 132; }));
    EXPECT_EQ(propsNamed("pggrass1")[0]->getLocalZOrder(), 110);

    // Page 0 was loaded on entry, so asking for it again must leave the layer's child count as it
    // is; a second copy would double its props.
    const std::size_t children = base->getChildren().size();
    battle->loadItemsAtPage(0);
    EXPECT_EQ(base->getChildren().size(), children) << "a page is placed once";

    // Static props stay scenery; the table keeps the steamer it was given.
    const auto& items = battle->getGameItems();
    for (GameItem* item : items) {
        EXPECT_NE(item->getName(), "pggrass1");
        EXPECT_NE(item->getName(), "pgstone");
        EXPECT_NE(item->getName(), "jdsteamer1") << "children are only nodes";
    }
    // Contents are reached through their table alone: the steamer is absent from the item list
    // checked above but present in the table's own list.
    auto table =
        std::find_if(items.begin(), items.end(), [](GameItem* i) { return i->getName() == "jdtable1"; });
    ASSERT_NE(table, items.end());
    ASSERT_EQ((*table)->getContentItems().size(), 1u);
    EXPECT_EQ((*table)->getContentItems().front()->getName(), "jdsteamer1");
}

TEST_F(TowerFloorTest, GroupsCloseAfterAPlainPropOrWhenThePageEnds) {
    // A parent, two children, an ordinary prop; then a parent and a child that end the page.
    std::filesystem::create_directories(game.writableDir() + "res");
    // The file has to be written before loadConstData reads it, and the tower entered only after
    // that, since the pages are furnished on entry.
    support::GameHarness::writeEnciphered(game.writableDir() + "res/levelConfig.json",
                                          R"({"": {"sub_scenes": [
        {"items": [{"name": "jdtable1", "x": 100}, {"name": "jdsteamer1", "x": 100},
                   {"name": "jdsteamer2", "x": 120}, {"name": "ver20bmbarrel", "x": 400},
                   {"name": "pgblock", "x": 600}, {"name": "jdtable1", "x": 800}, {"name": "jdsteamer1", "x": 800}]}]}})");
    man->loadConstData(1);
    BaseGameScene* battle = enterTower();
    std::vector<GameItem*> tables, others;
    // Only x from 0 up to 2208, the span of page 0, is counted, so a copy of this sub-scene on
    // another page cannot change the totals.
    for (GameItem* item : battle->getGameItems())
        if (item->getPositionX() >= 0.f && item->getPositionX() < 2208.f)
            (item->getName() == "jdtable1" ? tables : others).push_back(item);
    // Traced through the list: the table at 100 takes two steamers until the barrel closes its
    // group, and the table at 800 takes one before the items run out.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->getContentItems().size(), 2u);
    EXPECT_EQ(tables[1]->getContentItems().size(), 1u) << "the open group is closed at the page's end";
    ASSERT_EQ(others.size(), 2u) << "the barrel and the desk of the item table; no steamer";
    EXPECT_EQ(others[0]->getName(), "ver20bmbarrel");
    // This one is compared by item type and not by name, as the prop has become an item of the
    // item table.
    EXPECT_EQ(others[1]->getItemType(), SceneObject::typeForItemName("pgblock"));
}

TEST_F(TowerFloorTest, ThemesByMapScene) {
    struct Case {
        int scene, theme;
        const char* folder;
    } cases[] = {{0, 1, "warehouse"},    {5, 2, "teahouse"},    {10, 3, "desert"},
                 {15, 4, "kungfuplaza"}, {20, 5, "greentower"}, {7, 1, "warehouse"}};
    // Only the exact scene numbers select a theme. Scene 7 gets theme 1, whereas dividing by five
    // and adding one would give 2.
    for (const Case& c : cases) {
        EXPECT_EQ(BaseGameScene::themeIndexForScene(c.scene), c.theme) << c.scene;
        EXPECT_STREQ(BaseGameScene::themeFolder(c.theme), c.folder);
    }
    // Two different z values share the order 110, so the draw order is not simply z plus an
    // offset.
    EXPECT_EQ(BaseGameScene::drawOrderForZ(4), 110);
    EXPECT_EQ(BaseGameScene::drawOrderForZ(-3), 110);
    // The flag alone decides whether this prop has an item id, so the name is not enough to look
    // one up.
    EXPECT_EQ(BaseGameScene::itemIdForPropName("jdtable2", true), "");
    EXPECT_EQ(BaseGameScene::itemIdForPropName("jdtable2", false), "item_desk_0003");
}

TEST_F(TowerFloorTest, TheTeahouseHangsItsOverlaysLowerAndTheGreenTowerTopsWithMiddleStrips) {
    // Gives an empty name for a node that is no sprite or has no texture, so a wrong node fails
    // the comparison instead of being dereferenced.
    auto textureOf = [](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : std::string();
    };
    BaseGameScene* teahouse = enterTower(5);
    ASSERT_NE(teahouse, nullptr);
    const auto& overlays = teahouse->getFrontList().front()->getChildren();
    ASSERT_FALSE(overlays.empty());
    for (engine::Node* overlay : overlays) {
        // Recovers the strip number by undoing y = height * strip - 291. Rounding picks the
        // nearest strip even for a misplaced overlay, and the exact check on the next line then
        // exposes the error.
        const float strip = std::round((overlay->getPositionY() + 291.f) / BaseGameScene::kStripHeight);
        EXPECT_FLOAT_EQ(overlay->getPositionY(), BaseGameScene::kStripHeight * strip - 291.f);
        EXPECT_EQ(overlay->getOpacity(), 125);
        EXPECT_NE(textureOf(overlay).find("_s.png"), std::string::npos);
    }
    // The first battle is left before the next is entered; neither teahouse nor its overlays may
    // be used from here on.
    leaveBattle();

    BaseGameScene* green = enterTower(20);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getFloorCount(), 10);
    const auto& strips = green->getPageList().front()->getChildren();
    // Ten floors are drawn with twenty strips. This is an ASSERT because index 19 is read below.
    ASSERT_EQ(strips.size(), 20u);
    EXPECT_EQ(textureOf(strips.at(0)), "greentower/b_0.png");
    EXPECT_EQ(textureOf(strips.at(19)), "greentower/m_1.png") << "the top strip";
}

// A computer fighter enters on the side the rules give: beside a fled fighter's side, by the role's spawn
// side (or the level's), inside or just beyond the camera's edge; in test mode alternately close to the
// player's fighter. It always faces the player's fighter and is listed and on the floor.
TEST_F(TowerFloorTest, ComputerFightersEnterOnTheSideTheirRulesGive) {
    BaseGameScene* battle = enterBareTower();
    ASSERT_NE(battle, nullptr);
    MatchstickPlayer* hero = addFighter(battle, 1, 900.f, true);
    // The record is autoreleased, so the caller must not delete it and should pass it on at once,
    // before the pool is next emptied.
    auto record = [](const char* side, bool outside) {
        auto* role = new BattleRoleInfo("role_soldier_0002");
        role->autorelease();
        role->teamId = 2;
        role->spawnPosType = side;
        role->spawnPosOutsideScreen = outside;
        return role;
    };
    // A fled fighter overrides the record's side, and one at the hero's own x of 900 counts as
    // left. Otherwise the ranges fit a spread of 0 to 199 from a point 50 inside the edge: inwards
    // from the left gives 50 to 249, outwards gives 50 down to -149, and the right side mirrors
    // both.
    struct Case {
        const char* what;
        const char* side;
        bool outside;
        float fledX;    // < 0: nobody fled
        bool fromRight; // the x range below is relative to the camera's right edge, else its left
        float from, to;
    } cases[] = {
        {"fled at the hero's own x", "right", false, 900.f, false, -200.f, -200.f},
        {"fled to the right", "left", false, 1500.f, true, 200.f, 200.f},
        {"left, inside", "left", false, -1.f, false, 50.f, 249.f},
        {"any other side counts as left, up to 149 beyond", "up", true, -1.f, false, -149.f, 50.f},
        {"right, up to 149 beyond", "right", true, -1.f, true, -50.f, 149.f},
        {"right, inside", "right", false, -1.f, true, -249.f, -50.f},
    };
    for (const Case& c : cases) {
        if (c.fledX >= 0.f) {
            // One flight steers just the next entry: the later cases, where nobody flees, go by
            // the record's side again. The flight must therefore come right before makeCPUPlayer.
            MatchstickPlayer* runner = addFighter(battle, 2, c.fledX);
            battle->playerFleeFromGamescene(runner);
        }
        const auto [left, right] = battle->getCameraWidth();
        MatchstickPlayer* role = battle->makeCPUPlayer(record(c.side, c.outside));
        ASSERT_NE(role, nullptr) << c.what;
        const float offset = role->getPositionX() - (c.fromRight ? right : left);
        EXPECT_GE(offset, c.from) << c.what;
        EXPECT_LE(offset, c.to) << c.what;
        EXPECT_EQ(role->getPositionY(), GM::RolesPosY) << c.what;
        // Compares two truths, so it checks both ways: left of 900 the fighter must face right,
        // and from 900 on it must not.
        EXPECT_EQ(role->getdirection() == MatchstickPlayer::DirectionRight, role->getPositionX() < 900.f)
            << c.what << ": it faces the player's fighter";
        EXPECT_EQ(role->getParent(), battle->getbaseLayer()) << c.what;
        EXPECT_TRUE(battle->getPlayersArray().contains(role)) << c.what;
    }

    profile->curBattleLevelInfo->spawnEnemyPos = "right";
    const float right = battle->getCameraWidth().second;
    MatchstickPlayer* byLevel = battle->makeCPUPlayer(record("", false));
    // The same range as the "right, inside" case, 50 to 249 short of the edge, now reached through
    // the level's setting.
    EXPECT_LE(byLevel->getPositionX(), right - 50.f) << "no side of its own: the level's";
    EXPECT_GE(byLevel->getPositionX(), right - 249.f);

    // Both records ask for the left, yet test mode ignores that. With the hero at 900 the two land
    // at 750 and 1050 in either order: each is 150 away and their sum is 1800. The flag is
    // switched back before the checks.
    man->m_bTestMode = true;
    const float first = battle->makeCPUPlayer(record("left", false))->getPositionX();
    const float second = battle->makeCPUPlayer(record("left", false))->getPositionX();
    man->m_bTestMode = false;
    EXPECT_FLOAT_EQ(std::fabs(first - hero->getPositionX()), 150.f);
    EXPECT_FLOAT_EQ(first + second, 2.f * hero->getPositionX()) << "test mode alternates the side";
}

TEST_F(TowerFloorTest, TheDesertBackgroundFollowsAndSinksAtMostTwoUnitsAStep) {
    BaseGameScene* battle = enterTower(10);
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->getThemeIndex(), 3);
    engine::Node* desert = battle->getDesertBackground();
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(battle->getFrontList().size(), 6u) << "the six desert tiles";
    // The layer is put far below any real floor, so the background's goal is much more than one
    // step away and the limit of 2 shows.
    battle->getbaseLayer()->setPosition(engine::Vec2(1500.f, -10000.f));
    const float y = desert->getPositionY();
    battle->fixedDesertBackground(0.f, -10000.f);
    EXPECT_FLOAT_EQ(desert->getPositionY(), y - 2.f);
    // The x is the layer's own 1500, although the call passes 0, and it is reached in one step;
    // only the sinking is limited.
    EXPECT_FLOAT_EQ(desert->getPositionX(), 1500.f);
    // The lowest y is half of what 3726 exceeds the scene's height by; a scene 1242 high would
    // give -1242.
    const float target = -(0.5f * (3726.f - battle->getContentSize().height));
    // At 2 units a call, 2000 calls allow 4000 units, while the target is at most 1863 below zero.
    // The surplus calls prove that the background stops there.
    for (int i = 0; i < 2000; ++i)
        battle->fixedDesertBackground(0.f, -10000.f);
    EXPECT_FLOAT_EQ(desert->getPositionY(), target);
}

} // namespace
} // namespace battle_test
