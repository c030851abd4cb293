// The road into a battle: the hub's map opens the selection for a player with two books or more, and its
// start enters the battle; and how the selection sits on screens of other heights.
#include "SelectKungfuFixture.h"

#include "engine/GLView.h"
#include "hub/MainScene.h"
#include "hub/MapLayer.h"

namespace screens_test {
namespace {

class SelectionOnTheHub : public SelectKungfuTest {
protected:
    SelectKungfu* selectionOn(engine::Node* hub) {
        for (engine::Node* child : hub->getChildren())
            if (auto* selection = dynamic_cast<SelectKungfu*>(child)) return selection;
        return nullptr;
    }
    void setDesignHeight(float height) {
        bridge::JavaAnswers answers = java().answers();
        answers.deviceHeightWidthScale = height / 2208.f;
        java().setAnswers(answers);
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            2208.f, height, engine::ResolutionPolicy::SHOW_ALL);
    }
};

TEST_F(SelectionOnTheHub, TheMapOpensItAndItsStartEntersTheBattle) {
    setHp(600.f, 1000.f);
    profile->gold = 5000;
    own(bookId("sl", 1), false, true);
    own(bookId("ds", 1));
    engine::UserDefault::getInstance()->setBoolForKey(MapLayer::kFirstLaunchKey, false);
    engine::Director::getInstance()->replaceScene(MainScene::createScene());
    game.step();
    MainScene* hub = MainScene::currentScene();
    ASSERT_NE(hub, nullptr);

    game.tap(1104.f, 335.f); // the centred scene card, selected from the start
    game.stepSeconds(0.3);
    SelectKungfu* selection = selectionOn(hub);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getFullHpCost(), 1050);

    tapNode(startButton(selection));
    EXPECT_EQ(profile->gold, 3950);
    EXPECT_EQ(hpSavedAtEntry(), 1000.f); // refilled as the battle is requested
    game.step();
    EXPECT_TRUE(entered());
    EXPECT_EQ(MainScene::currentScene(), nullptr);
}

TEST_F(SelectionOnTheHub, ScalesWithTheDesignHeight) {
    struct Case {
        float height;
        float rootScale;
        float coverScale;
    };
    own(bookId("sl", 1), false, true);
    own(bookId("sl", 2));
    for (const Case& c : {Case{1242.f, 1.f, 1.f}, Case{1100.f, 1100.f / 1242.f, 1242.f / 1100.f},
                          Case{1656.f, 1.f, 1656.f / 1242.f}}) {
        SCOPED_TRACE(c.height);
        setDesignHeight(c.height);
        scene = game.runScene();
        SelectKungfu* layer = open();
        engine::Node* root = layer->getSelectNode();
        EXPECT_FLOAT_EQ(root->getScale(), c.rootScale);
        EXPECT_FLOAT_EQ(root->getPositionY(), c.height / 2);
        EXPECT_FLOAT_EQ(find(layer, "Image_3")->getScale(), c.coverScale);
        EXPECT_FLOAT_EQ(find(layer, "lyt_close")->getScale(), c.coverScale);
        // Taps still reach the books where they are drawn.
        tapNode(itemWithIcon(find(layer, "bg1"), icon("sl", 2)));
        EXPECT_EQ(profile->usingSkillBook->id, bookId("sl", 2));
        profile->useOneSkillBookWithConstId(bookId("sl", 1));
    }
}

} // namespace
} // namespace screens_test
