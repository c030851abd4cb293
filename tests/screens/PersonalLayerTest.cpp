// The player screen: the figures, the skin grid of owned and greyed skins and the choice of a skin; and the
// friend tab, which nothing in the game shows, set up on a stand-in root.
#include <string>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/MatchstickPlayer.h"
#include "hub/HubFixture.h"
#include "records/SkinInfo.h"
#include "screens/PersonalLayer.h"

namespace hub_test {
namespace {

// The first two tests go in by touch, from the hub's button to the layer the hub keeps, and read
// the screen through tags and child names. The friend tab has no such way in and gets a screen of
// its own.
class PersonalLayerTest : public HubFixture {
protected:
    // Taps the hub's button and gives the screen one frame to open. The result is null when the
    // hub's pop-up is not a PersonalLayer, so callers assert on it. After a close it is called
    // again for a fresh pointer.
    PersonalLayer* openScreen(MainScene* hub) {
        tapNode(rootChild(hub, "btn_personal"));
        game.step();
        return dynamic_cast<PersonalLayer*>(hub->getTempLayer());
    }
    // Cells carry a zero-based index as their tag while skins count from one: cell 2 is skin 3.
    static engine::ui::Widget* cell(PersonalLayer* screen, int i) {
        return dynamic_cast<engine::ui::Widget*>(screen->getRootScroll()->getChildByTag(i));
    }
    static std::string skinImage(PersonalLayer* screen, int i) {
        auto* skin = dynamic_cast<engine::ui::ImageView*>(
            cell(screen, i)->getChildByName("img")->getChildByName("skin"));
        return skin ? skin->getTextureFile() : "";
    }
    static std::string text(PersonalLayer* screen, const char* name) {
        return screen->getPersonNode()->getChildByName<engine::ui::Text*>(name)->getString();
    }
    // Taps a cell where it lies on screen, scrolled into view first.
    void tapCell(PersonalLayer* screen, int i) {
        engine::ui::ScrollView* view = screen->getRootScroll();
        // A tap lands at the node's centre in world space, so a cell outside the view would be
        // missed: cells 0 to 5 are reached from the left end, later ones from the right.
        view->jumpToPercentHorizontal(i < 6 ? 0.f : 100.f);
        game.step();
        tapNode(cell(screen, i));
        game.step();
    }
};

TEST_F(PersonalLayerTest, OwnedSkinsAreChosenAndWrittenGreyedOnesStayStill) {
    // The skin record starts from an empty object, so that the two packages added next are the
    // ones the grid should show as owned.
    profile->srcData["skinArray"] = Json::Value(Json::objectValue);
    profile->addSkinPackage("1");
    profile->addSkinPackage("3");
    profile->getSkinInfo()->body = "3";
    MainScene* hub = openHub();
    PersonalLayer* screen = openScreen(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getPortrait()->getTexture()->getName(), "res/skin/3_person.png");
    for (int i = 0; i < PersonalLayer::kSkins; ++i) {
        // Package 1 fills cell 0 and package 3 cell 2. Cell 1 therefore expects 2_gray.png, and
        // cell 2 expects 3.png.
        const bool owned = i == 0 || i == 2;
        EXPECT_EQ(skinImage(screen, i), "res/skin/" + std::to_string(i + 1) + (owned ? ".png" : "_gray.png"));
        EXPECT_EQ(cell(screen, i)->getChildByName<engine::ui::Text*>("txt")->getString(),
                  PersonalLayer::skinTitle(i + 1));
    }
    // Cell 10 stands four columns of 270 to the right of the first: 110 + 1080 = 1190.
    EXPECT_EQ(cell(screen, 10)->getPosition(), engine::Vec2(110.f + 270.f * 4, 135.f));
    EXPECT_GE(screen->getRootScroll()->getInnerContainerSize().width, 1560.f);

    engine::Node* mark3 = cell(screen, 2)->getChildByName("select");
    engine::Node* mark1 = cell(screen, 0)->getChildByName("select");
    tapCell(screen, 1); // greyed: no answer
    // Still -1 although skin 3 is being worn: opening the screen selects nothing by itself.
    EXPECT_EQ(screen->getSelectedSkin(), -1);
    tapCell(screen, 2);
    EXPECT_TRUE(mark3->isVisible());
    EXPECT_EQ(profile->getSkinInfo()->body, "3");
    tapCell(screen, 0);
    EXPECT_TRUE(mark1->isVisible());
    EXPECT_FALSE(mark3->isVisible()) << "the marker moves";
    tapCell(screen, 0);
    EXPECT_TRUE(mark1->isVisible()) << "the same skin twice keeps its marker";
    // One choice dresses body, arm and leg alike; before it the test had set the body alone.
    const SkinInfo* skin = profile->getSkinInfo();
    EXPECT_EQ(skin->body + skin->arm + skin->leg, "111");
    // The portrait gets 0.3 seconds to change, after which it must carry the new texture at full
    // opacity.
    game.stepSeconds(0.3);
    EXPECT_EQ(screen->getPortrait()->getTexture()->getName(), "res/skin/1_person.png");
    EXPECT_EQ(screen->getPortrait()->getOpacity(), 255);

    // Closing must clear both traces: the hub's own pointer and the named child on the map layer.
    tapNode(screen->getPersonNode()->getChildByName("btn_close"));
    game.step();
    EXPECT_EQ(hub->getTempLayer(), nullptr);
    EXPECT_EQ(hub->getMapLayer()->getChildByName(MainScene::kPopupName), nullptr);
}

TEST_F(PersonalLayerTest, TheFiguresAreTheFightersAtTheLevelAndTheExperienceIn64Bits) {
    profile->setLevel(1);
    MainScene* hub = openHub();
    PersonalLayer* screen = openScreen(hub);
    ASSERT_NE(screen, nullptr);
    MatchstickPlayer* fighter = profile->getDataPlayer();
    ASSERT_NE(fighter, nullptr);
    char stamina[32];
    std::snprintf(stamina, sizeof stamina, "%.0f", fighter->getMaxStaminaForLevel(1));
    char hp[32];
    std::snprintf(hp, sizeof hp, "%.0f", fighter->getMaxHP());
    EXPECT_EQ(text(screen, "txt_tili"), std::string("体力：") + stamina);
    EXPECT_EQ(text(screen, "txt_exp"), "经验：0");
    EXPECT_EQ(text(screen, "txt_hp"), std::string("生命：") + hp);

    // Cut to 32 bits this value would read 705032704. The screen is closed and opened again so
    // that the labels are filled from the new figure.
    profile->curExp = 5000000000LL; // beyond 2^31
    tapNode(screen->getPersonNode()->getChildByName("btn_close"));
    game.step();
    screen = openScreen(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, "txt_exp"), "经验：5000000000");
}

TEST_F(PersonalLayerTest, TheFriendTabLoadsItsPanelOnceAndReplaysItAfterAnotherTab) {
    // Held by the test: the screen frees itself once it has closed, and the test still reads it.
    engine::RefPtr<PersonalLayer> screen = PersonalLayer::create();
    ASSERT_NE(screen, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(screen);
    engine::Node* root = engine::CSLoader::createNode("res/clickPage/challenge/friendTab.csb");
    ASSERT_NE(root, nullptr);
    screen->addChild(root);
    screen->setRootNode(root);
    screen->loadUI();
    engine::Node* panel = screen->getFirendNode();
    ASSERT_NE(panel, nullptr);
    screen->selectFirend();
    EXPECT_EQ(screen->getFirendNode(), panel) << "loaded once";

    game.stepSeconds(1.2);
    const char* counts[] = {"21", "34", "54", "68"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen->getCountLabel(i)->getString(), counts[i]) << i;
    engine::Node* model = panel->getChildByName("model");
    // The sum is 296, where the image must stand once the 1.2 seconds are over.
    EXPECT_FLOAT_EQ(model->getChildByName("Image_4")->getPositionY(), 100.f + 67.f + 63.f + 66.f);
    EXPECT_EQ(model->getChildByName("lou4_4")->getOpacity(), 255);

    // Leaving the tab drops its panel, so the pointers to the panel and its model must not be read
    // from here on.
    tapNode(root->getChildByName("txt_pc"));
    EXPECT_EQ(screen->getFirendNode(), nullptr);
    EXPECT_FLOAT_EQ(root->getChildByName("heng")->getPositionX(),
                    root->getChildByName("txt_pc")->getPositionX());
    EXPECT_EQ(root->getChildByName<engine::ui::Text*>("txt_pc")->getTextColor(),
              engine::Color4B(255, 0, 0, 255));
    tapNode(root->getChildByName("txt_firend"));
    ASSERT_NE(screen->getFirendNode(), nullptr);
    // Read straight after the tap, before the count can climb: this label stood at 68 earlier, so
    // a value under 5 proves a restart.
    EXPECT_LT(std::stoi(screen->getCountLabel(3)->getString()), 5) << "the counters start again";
    game.stepSeconds(1.2);
    EXPECT_EQ(screen->getCountLabel(3)->getString(), "68");

    tapNode(root->getChildByName("btn_close"));
    game.stepSeconds(0.2);
    EXPECT_EQ(screen->getParent(), nullptr);
}

} // namespace
} // namespace hub_test
