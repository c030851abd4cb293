// Items made from descriptions and prop types, props breaking into fragments, and each prop type's answer to
// a slam or a kick, on a bare tower floor stepped by the battle.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "core/GameGlobals.h"
#include "engine/AudioEngine.h"
#include "engine/Sprite.h"

namespace battle_test {
namespace {

constexpr float kFarX = 30000.f;
constexpr float kFloorY = 273.f;

// Effects played so far whose file name contains the text ("fruit.mp3" is UI sound 20).
int effects(const char* text) {
    int n = 0;
    for (const auto& e : engine::AudioEngine::getInstance()->getRecord())
        if (e.action == engine::AudioEvent::Action::PlayEffect && e.file.find(text) != std::string::npos) ++n;
    return n;
}

class ItemPropsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
    }
    GameItem* addProp(const char* name, float x) {
        Json::Value d(Json::objectValue);
        d["category"] = name;
        d["x"] = x;
        d["y"] = kFloorY;
        return battle->addGameItemWithJsonData(d);
    }
    bool listed(GameItem* item) const {
        for (GameItem* i : battle->getGameItems())
            if (i == item) return true;
        return false;
    }
    BaseGameScene* battle = nullptr;
};

TEST_F(ItemPropsTest, ADescriptionMakesTheItem) {
    auto make = [](const char* json) {
        Json::Value d;
        Json::Reader().parse(json, d);
        return engine::RefPtr<GameItem>(GameItem::createWithJsonData(d));
    };
    // The category names a prop type and wins over "itemType".
    EXPECT_EQ(make(R"({"itemType": 3, "category": "jdjar"})")->getItemType(), 7);
    EXPECT_EQ(make(R"({"itemType": 3, "category": "money"})")->getItemType(), 3);

    // A held weapon lies along its bone: width and height swap and its scale shrinks to 0.8; a throwing
    // weapon keeps both.
    auto held = make(R"({"category": "weapon", "type": "dao", "width": 160, "height": 24})");
    EXPECT_FLOAT_EQ(held->getWidth(), 24.f);
    EXPECT_FLOAT_EQ(held->getHeight(), 160.f);
    EXPECT_FLOAT_EQ(held->theScale, 0.8f);
    auto thrown = make(R"({"category": "weapon", "type": "throwingWeapon", "width": 60, "height": 16})");
    EXPECT_FLOAT_EQ(thrown->getWidth(), 60.f);
    EXPECT_FLOAT_EQ(thrown->theScale, 1.f);

    // The reach: the configured one times the scale, at least 40.
    EXPECT_FLOAT_EQ(make(R"({"hitCheckRange": 10, "theScale": 2})")->hitCheckRange, 40.f);
    EXPECT_FLOAT_EQ(make(R"({"hitCheckRange": 30, "theScale": 2})")->hitCheckRange, 60.f);

    // Facing left mirrors the throw speed and the attach range.
    auto left = make(R"({"lineSpeed": 1400, "theDirection": 2})");
    EXPECT_FLOAT_EQ(left->lineSpeed, -1400.f);
    EXPECT_FLOAT_EQ(left->minAttachRot, 10.f);
    EXPECT_FLOAT_EQ(left->maxAttachRot, 90.f);
    EXPECT_EQ(left->getdirection(), 2);

    // The usable part: ±0.4 of the size unless given (times the scale).
    auto table = make(R"({"width": 200, "height": 50, "usablePartEndX": 30, "theScale": 2})");
    EXPECT_FLOAT_EQ(table->usablePartStartX, -0.4f * 400.f);
    EXPECT_FLOAT_EQ(table->usablePartEndX, 60.f);
    EXPECT_FLOAT_EQ(table->usableLength, 220.f);

    // Consecutive items take consecutive auto ids.
    auto a = make("{}");
    auto b = make("{}");
    const int na = std::stoi(a->autoId.substr(std::string("itemAutoId_").size()));
    EXPECT_EQ(b->autoId, "itemAutoId_" + std::to_string(na + 1));

    // An item-table id keeps its record.
    engine::RefPtr<GameItem> knife(GameItem::createWithConstId("item_throwingWeapon_0001"));
    ASSERT_NE(knife->itemInfo, nullptr);
    EXPECT_EQ(knife->itemId, "item_throwingWeapon_0001");
    EXPECT_FLOAT_EQ(knife->lineSpeed, 1400.f);
}

TEST_F(ItemPropsTest, PropTypesAndFragments) {
    EXPECT_EQ(SceneObject::typeForItemName("weapon"), 42);
    EXPECT_EQ(SceneObject::typeForItemName("Weapon"), -1);
    EXPECT_EQ(SceneObject::typeForItemName(""), -1);
    EXPECT_EQ(SceneObject::textureName(-1), "");
    EXPECT_EQ(SceneObject::textureName(14), "items/smjar.png");
    const int jar = 1; // "ver20bmjar" belongs to no material class
    EXPECT_FALSE(SceneObject::isJarOrBowl(jar) || SceneObject::isWoodTableChair(jar) ||
                 SceneObject::isWoodBoxBarrel(jar) || SceneObject::isWoodBole(jar));
    EXPECT_TRUE(SceneObject::canExploded(41) && !SceneObject::canExploded(42) &&
                !SceneObject::canExploded(-1));

    // Above 41 nothing breaks and the node stays as it was.
    GameItem* gong = addProp("arngong", kFarX);
    EXPECT_EQ(SceneObject::createObject(gong, 63), nullptr);
    game.step(2);
    EXPECT_NE(gong->getParent(), nullptr);

    // A breakable prop: three fragments tagged type × 100 + i, the prop's node gone at once.
    GameItem* barrel = addProp("ver20bmbarrel", kFarX + 1000.f);
    engine::RefPtr<GameItem> keep(barrel);
    engine::Node* fragments = SceneObject::createObject(barrel, 0);
    ASSERT_NE(fragments, nullptr);
    battle->getbaseLayer()->addChild(fragments, GameItem::kBreakZ);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(fragments->getChildByTag(i), nullptr) << i;
    game.step(2);
    EXPECT_EQ(barrel->getParent(), nullptr);

    // A prop type whose fragment pictures are all missing gives a node of width 0: its scale stays the
    // prop's own instead of a division by zero.
    GameItem* grass = addProp("pkgrass", kFarX + 2000.f);
    grass->setScale(1.5f);
    engine::Node* none = SceneObject::createObject(grass, 19);
    ASSERT_NE(none, nullptr);
    EXPECT_FLOAT_EQ(none->getContentSize().width, 0.f);
    EXPECT_FLOAT_EQ(none->getScale(), 1.5f);
}

TEST_F(ItemPropsTest, SlamsAndKicksByPropType) {
    struct Case {
        const char* name;
        bool kick;         // a kick to the right at 300 (else a slam)
        bool staysListed;  // still an item of the battle afterwards
        bool moves;        // the kick's speed is taken
        float speedFactor; // of the kick
        float baseLine;    // 0: unchanged
    } cases[] = {
        {"arnsword1", false, true, false, 0.f, 0.f},   {"arnsword1", true, true, true, 1.f, 0.f},
        {"arnsword2", true, true, false, 0.f, 0.f},    {"dbrgstone1", false, true, false, 0.f, 0.f},
        {"dbrgstone1", true, true, true, 2.f, -100.f}, {"dbrgplank2", true, true, true, 2.f, -100.f},
        {"whrope", false, true, false, 0.f, 0.f},      {"arngong", false, true, false, 0.f, 0.f},
        {"whbamboo1", false, false, false, 0.f, 0.f},  {"smpole1", false, false, false, 0.f, 0.f},
        {"ver20bmbox", false, false, false, 0.f, 0.f}, {"jdjar", false, false, false, 0.f, 0.f},
    };
    float x = kFarX;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.kick ? " kicked" : " slammed"));
        GameItem* prop = addProp(c.name, x += 2000.f);
        engine::RefPtr<GameItem> keep(prop);
        const float base = prop->getBaseLine();
        if (c.kick)
            prop->forceSpeed(nullptr, engine::Vec2(300.f, 0.f));
        else
            prop->receiveSmash(1);
        EXPECT_EQ(listed(prop), c.staysListed);
        EXPECT_FLOAT_EQ(prop->speed.x, c.moves ? 300.f * c.speedFactor : 0.f);
        EXPECT_FLOAT_EQ(prop->getBaseLine(), c.baseLine != 0.f ? c.baseLine : base);
    }
}

TEST_F(ItemPropsTest, TheBoxOpensAndTheTableBreaksWithItsSteamers) {
    GameItem* box = addProp("ver20bmbox", kFarX);
    engine::RefPtr<GameItem> keepBox(box);
    box->receiveSmash(1);
    EXPECT_EQ(box->getItemType(), 44) << "an empty box";
    EXPECT_NE(box->getParent(), nullptr) << "it stays on the floor";
    EXPECT_FALSE(listed(box));

    // A table carrying two steamers breaks with both, with one UI sound 20.
    GameItem* table = addProp("jdtable1", kFarX + 3000.f);
    GameItem* s1 = addProp("jdsteamer1", kFarX + 2950.f);
    GameItem* s2 = addProp("jdsteamer2", kFarX + 3050.f);
    engine::RefPtr<GameItem> k1(table), k2(s1), k3(s2);
    s1->addContainerItems(46, battle->getbaseLayer());
    EXPECT_EQ(s1->getContainerSprites().size(), 14u) << "a steamer holds 14 buns";
    engine::Vector<GameItem*> steamers;
    steamers.pushBack(s1);
    steamers.pushBack(s2);
    table->setContentItems(steamers);
    const int sounds = effects("fruit.mp3");
    table->receiveSmash(1);
    EXPECT_EQ(effects("fruit.mp3"), sounds + 1);
    EXPECT_TRUE(table->getContentItems().empty());
    game.step(2);
    for (GameItem* item : {table, s1, s2}) {
        EXPECT_EQ(item->getParent(), nullptr);
        EXPECT_FALSE(listed(item));
    }
    EXPECT_TRUE(s1->getContainerSprites().empty()) << "the buns jumped off";

    GameItem* big = addProp("jdtable2", kFarX + 6000.f);
    big->addContainerItems(45, battle->getbaseLayer());
    EXPECT_EQ(big->getContainerSprites().size(), 30u);
}

TEST_F(ItemPropsTest, TheRopeTheGongAndTheBamboo) {
    // The rope swings ten times after its first turn, ends at 0 and lets go of its kicker.
    MatchstickPlayer* kicker = addFighter(battle, 1, kFarX - 1000.f);
    GameItem* rope = addProp("whrope", kFarX);
    rope->forceSpeed(kicker, engine::Vec2(300.f, 0.f));
    EXPECT_EQ(rope->getTrigger(), kicker);
    game.step(18); // the first turn, 0.3 s, to -5
    EXPECT_NEAR(rope->getPicture()->getRotation(), -5.f, 0.5f);
    game.step(30 * 10 + 2);
    EXPECT_FLOAT_EQ(rope->getPicture()->getRotation(), 0.f);
    EXPECT_EQ(rope->getTrigger(), nullptr);
    EXPECT_TRUE(listed(rope));

    // The gong swings for a slam and a kick alike, and is free again at the end.
    GameItem* gong = addProp("arngong", kFarX + 3000.f);
    const int gongs = effects("gong");
    gong->receiveSmash(1);
    EXPECT_TRUE(gong->getFlying());
    EXPECT_EQ(effects("gong"), gongs + 1);
    game.step(60 * 30);
    EXPECT_FALSE(gong->getFlying());

    // Bamboo stays listed whatever happens to it.
    Json::Value d(Json::objectValue);
    d["category"] = "bamboo";
    d["x"] = kFarX + 6000.f;
    d["y"] = kFloorY;
    GameItem* bamboo = battle->addGameItemWithJsonData(d);
    bamboo->receiveSmash(1);
    bamboo->removeSelf();
    bamboo->beginDisappear();
    bamboo->runAnim();
    game.step(120);
    EXPECT_TRUE(listed(bamboo));
    EXPECT_NE(bamboo->getParent(), nullptr);
}

TEST_F(ItemPropsTest, LooksAndTests) {
    GameItem* jar = addProp("jdjar", kFarX);
    struct Near {
        float distance;
        int opacity;
    } near[] = {{250.f, 255}, {300.f, 255}, {200.f, 127}, {225.f, 127}, {100.f, 127}, {240.f, 204}};
    for (const Near& n : near) {
        jar->playerEnterNearRange(n.distance);
        EXPECT_EQ(jar->getPicture()->getOpacity(), n.opacity) << n.distance;
    }
    jar->tags = {"a", "b"};
    EXPECT_TRUE(jar->checkIfIsValidForTagRequirement({"a"}));
    EXPECT_TRUE(jar->checkIfIsValidForTagRequirement({"b", "a"}));
    EXPECT_FALSE(jar->checkIfIsValidForTagRequirement({"a", "c"}));
    EXPECT_FALSE(jar->checkIfIsValidForTagRequirement({})) << "an empty list";
    const engine::Vec2 at = jar->getPosition();
    EXPECT_TRUE(jar->checkIfPosIsWithinItem(at + engine::Vec2(jar->getWidth() / 2 - 1.f, 0.f)));
    EXPECT_FALSE(jar->checkIfPosIsWithinItem(at + engine::Vec2(jar->getWidth() / 2, 0.f)));
    jar->tags.insert("pillar");
    EXPECT_TRUE(jar->checkIfPosIsWithinItem(at + engine::Vec2(49.f, 9999.f)));

    // The pulse runs between 0 and 0.1 of blue and turns at both ends.
    jar->showFlashEffect(0.5f);
    game.step(40);
    EXPECT_GE(jar->flashValue, 0.f);
    EXPECT_LE(jar->flashValue, 0.1f);
    EXPECT_LT(jar->flashSpeed, 0.f) << "turned at 0.1 after half a second";
    jar->setHighLighted(false);
    EXPECT_FALSE(jar->flashing);
}

TEST_F(ItemPropsTest, AKickedDartFliesOnAtOnceWhileItSettlesToItsHeight) {
    MatchstickPlayer* kicker = addFighter(battle, 1, kFarX - 1000.f);
    GameItem* dart = addProp("arndart", kFarX);
    engine::RefPtr<GameItem> keep(dart);
    const float x = dart->getPositionX();
    dart->forceSpeed(kicker, engine::Vec2(300.f, 600.f));
    EXPECT_FLOAT_EQ(dart->speed.x, 600.f) << "the shot doubles the kick and flattens it";
    EXPECT_FLOAT_EQ(dart->speed.y, 0.f);
    game.stepSeconds(0.3f);
    EXPECT_GT(dart->getPositionX() - x, 0.8f * 600.f * 0.3f) << "it travels during the turn too";
    EXPECT_FLOAT_EQ(dart->getBaseLine(), GM::RolesPosY + 50.f);
}

} // namespace
} // namespace battle_test
