/*
 * Writes layout documents into a temporary folder and checks the node trees, picture lists and
 * complaints that come out of them. A test stores "X.csb.json" and asks CSLoader for "X.csb"; the
 * strict check hands parsed JSON straight to LayoutSchema. FileUtils and TextureCache are shared
 * by the whole process, so the fixture renews them around each test and points them at its own
 * folder. One document, kEveryKind, feeds the loading, picture list and strict tests, so a change
 * to it has to be followed in all three.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutSchema.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::CSLoader;
using engine::Node;
using engine::Size;
using engine::Vec2;

// Every kind, as a screen would hold them.
constexpr const char* kEveryKind =
    R"({ "root": { "kind": "Layer", "name": "MainScene", "size": [2208, 1242], "children": [
  { "kind": "Sprite", "name": "logo", "tag": 3, "pos": [1104, 900], "texture": "ui/logo.png", "flipX": true },
  { "kind": "Button", "name": "btn_shop", "tag": 111, "pos": [1900, 1100], "anchor": [0.5, 0.5],
    "normal": "ui/btn_shop.png", "pressed": "ui/btn_shop_p.png", "disabled": "ui/btn_shop_d.png",
    "touchEnabled": true, "children": [
      { "kind": "Text", "name": "txt", "text": "商店", "font": "Arial", "fontSize": 36, "textColor": [255, 0, 0] } ] },
  { "kind": "TextBMFont", "name": "timeLabel", "text": "12", "fntFile": "font/missing.fnt", "scale": 0.5 },
  { "kind": "ImageView", "name": "kungfuIcon", "texture": "ui/icon.png", "size": [80, 80], "visible": false },
  { "kind": "LoadingBar", "name": "hpbar", "pos": [400, 1150], "texture": "ui/hpbar.png", "percent": 75,
    "direction": "right", "opacity": 200, "color": [10, 20, 30] },
  { "kind": "Layout", "name": "layout", "size": [600, 300], "clipping": true, "bgColorType": "none", "z": 5,
    "children": [ { "kind": "Node", "name": "debug", "rotation": 30, "scaleX": 2, "scaleY": -1 } ] },
  { "kind": "ScrollView", "name": "ScrollView", "size": [2208, 900], "innerSize": [5152, 900],
    "direction": "horizontal", "children": [
      { "kind": "Layout", "name": "single", "tag": 0, "size": [700, 800] } ] },
  { "kind": "PageView", "name": "PageView", "size": [1000, 600], "pages": [
      { "kind": "Layout", "name": "PageModel", "children": [ { "kind": "ImageView", "name": "model" } ] },
      { "kind": "Layout", "name": "page2", "tag": 2 } ] },
  { "kind": "ListView", "name": "RootList", "size": [300, 600] },
  { "kind": "ParticleSystem", "name": "par", "file": "effect/none.plist" }
] } })";

// Gives each test an empty resource folder and fresh engine singletons. The singletons are dropped
// in TearDown, while `m_dir` still exists, so none of them outlives the folder it was pointed at.
class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        // Destroyed before first use as well: a test of another suite in the same process may have
        // left an instance behind, with its own root and textures.
        engine::FileUtils::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.path());
        // The tests write no image files; this list is where the two pictures get their sizes. Any
        // other picture named in a layout has no entry here.
        write("res/images.json", R"({ "ui/btn_shop.png": [120, 60], "ui/logo.png": [300, 200] })");
    }
    void TearDown() override {
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // `name` may contain folders, which are created on the way. An existing file is replaced, and
    // some tests rely on that to try several documents under one name. The stream is a temporary,
    // so the file is complete and closed when the statement ends and can be loaded on the next
    // line.
    void write(const std::string& name, const std::string& text) {
        const fs::path p = m_dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    support::EngineHarness harness;
    support::TempDir m_dir{"quorlind-layout"};
};

TEST_F(LayoutLoaderTest, ALayoutWithEveryKindLoadsWithItsNamesTagsKindsAndProperties) {
    write("MainScene.csb.json", kEveryKind);
    Node* root = CSLoader::createNode("MainScene.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<engine::Layer*>(root), nullptr);
    EXPECT_EQ(root->getName(), "MainScene");
    // Counts direct children only. The text in the button, the nodes in the containers and the
    // pages don't add to it. The label with a font file that doesn't exist and the particle system
    // without its plist do, so a missing asset doesn't cost a layout its node.
    EXPECT_EQ(root->getChildrenCount(), 10u);

    auto* logo = root->getChildByName<engine::Sprite*>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getTag(), 3);
    EXPECT_TRUE(logo->isFlippedX());
    // The document gives no size for the sprite; this one comes from the picture list written in
    // SetUp.
    EXPECT_EQ(logo->getContentSize(), Size(300, 200));

    auto* shop = root->getChildByName<engine::ui::Button*>("btn_shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(root->getChildByTag(111), shop);
    EXPECT_EQ(shop->getContentSize(), Size(120, 60)) << "a button takes its picture's size";
    EXPECT_EQ(shop->getPosition(), Vec2(1900, 1100));
    EXPECT_EQ(shop->getDisabledFile(), "ui/btn_shop_d.png");
    auto* txt = shop->getChildByName<engine::ui::Text*>("txt");
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->getString(), "商店");
    EXPECT_EQ(txt->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(txt->getFontSize(), 36.f);
    // Two CJK characters at size 36: 2 × 36 wide and 1.2 × 36 high.
    EXPECT_EQ(txt->getContentSize(), Size(72, 43.2f));
    // The document lists three numbers, and the alpha left out becomes 255.
    EXPECT_EQ(txt->getTextColor(), engine::Color4B(255, 0, 0, 255));

    auto* time = root->getChildByName<engine::ui::TextBMFont*>("timeLabel");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "12");
    EXPECT_FLOAT_EQ(time->getScale(), 0.5f);
    auto* icon = root->getChildByName<engine::ui::ImageView*>("kungfuIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    // The picture isn't in the size list, so the 80 by 80 can only come from the document's "size"
    // key.
    EXPECT_EQ(icon->getContentSize(), Size(80, 80));
    auto* bar = root->getChildByName<engine::ui::LoadingBar*>("hpbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 75.f);
    EXPECT_EQ(bar->getDirection(), engine::ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getOpacity(), 200);
    EXPECT_EQ(bar->getColor(), engine::Color3B(10, 20, 30));

    auto* layout = root->getChildByName<engine::ui::Layout*>("layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isClippingEnabled());
    EXPECT_EQ(layout->getLocalZOrder(), 5);
    Node* debug = layout->getChildByName("debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_FLOAT_EQ(debug->getRotation(), 30.f);
    // A negative scale is a mirrored node, not an error, and must keep its sign.
    EXPECT_FLOAT_EQ(debug->getScaleY(), -1.f);

    auto* scroll = root->getChildByName<engine::ui::ScrollView*>("ScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    // The inner area is wider than the view's own 2208, which is what leaves something to scroll.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(5152, 900));
    // The child is found by asking the scroll view itself, so game code doesn't have to go through
    // the inner container.
    EXPECT_NE(scroll->getChildByName<engine::ui::Layout*>("single"), nullptr);

    auto* pages = root->getChildByName<engine::ui::PageView*>("PageView");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getItem(1)->getTag(), 2);
    // A page can be reached by name as well as by index, just like an ordinary child.
    Node* pageModel = pages->getChildByName("PageModel");
    ASSERT_NE(pageModel, nullptr);
    EXPECT_NE(dynamic_cast<engine::ui::ImageView*>(pageModel->getChildByName("model")), nullptr);

    EXPECT_NE(root->getChildByName<engine::ui::ListView*>("RootList"), nullptr);
    EXPECT_NE(root->getChildByName<engine::ParticleSystem*>("par"), nullptr);

    // The loaded tree runs: its button takes touches in a scene.
    harness.runScene()->addChild(root);
    int clicks = 0;
    shop->addClickEventListener([&](engine::Ref*) { ++clicks; });
    // The button's anchor is its middle and its parent lies at the scene's origin, so its position
    // in the document is also the point to tap. One tap must give exactly one click.
    harness.tap(1900, 1100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutLoaderTest, MissingOrMalformedLayoutsLoadAsNull) {
    EXPECT_EQ(CSLoader::createNode("nowhere.csb"), nullptr);
    EXPECT_EQ(CSLoader::createNode(""), nullptr);
    // Each entry is a name for the failure message and a document. An entry without a text stands
    // for the deeply nested one, which the loop builds; the first entry has a text that is empty,
    // which is a different thing. In the last two, a quote sits inside a comment. A depth count
    // that took it for the start of a string would skip the 1200 brackets behind it and let the
    // document through to the reader.
    const std::pair<const char*, std::optional<std::string>> broken[] = {
        {"empty", ""},
        {"not JSON", "{ \"root\": { \"kind\": \"Node\" "},
        {"trailing text", R"({ "root": { "kind": "Node" } } x)"},
        {"no root", R"({ "kind": "Node" })"},
        {"root not an object", R"({ "root": [1, 2] })"},
        {"array document", "[]"},
        {"unknown kind", R"({ "root": { "kind": "Node", "children": [ { "kind": "Widget3D" } ] } })"},
        {"kind missing", R"({ "root": { "name": "x" } })"},
        {"tag not an int", R"({ "root": { "kind": "Node", "tag": "7" } })"},
        {"pos with one number", R"({ "root": { "kind": "Node", "pos": [1] } })"},
        {"colour out of range", R"({ "root": { "kind": "Node", "color": [0, 0, 300] } })"},
        {"children not a list", R"({ "root": { "kind": "Node", "children": { "kind": "Node" } } })"},
        {"deep child of wrong type", R"({ "root": { "kind": "Node", "children": [ { "kind": "Layout",
            "children": [ { "kind": "Text", "fontSize": "big" } ] } ] } })"},
        {"bad direction", R"({ "root": { "kind": "ScrollView", "direction": "diagonal" } })"},
        // Keys a kind ignores are still of their type: the loader must never meet a value it did not check.
        {"pages of a node not a list", R"({"root":{"kind":"Node","pages":{"a":5}}})"},
        {"pages of a node holding a bad element",
         R"({"root":{"kind":"Node","pages":{"p":{"kind":"Sprite","pos":7}}}})"},
        {"pages list of a node holding a bad element",
         R"({"root":{"kind":"Node","pages":[{"kind":"Sprite","pos":7}]}})"},
        {"a key the kind ignores of the wrong type", R"({"root":{"kind":"Node","texture":5}})"},
        {"nested too deeply", std::nullopt},
        {"nested past the reader's limit behind a comment", "{\"root\":{\"kind\":\"Node\",\"x\":/*\"*/" +
                                                                std::string(1200, '[') +
                                                                std::string(1200, ']') + "}}"},
        {"nested past the reader's limit behind a line comment", "{\"root\":{\"kind\":\"Node\",\"x\"://\"\n" +
                                                                     std::string(1200, '[') +
                                                                     std::string(1200, ']') + "}}"},
    };
    for (const auto& [name, text] : broken) {
        SCOPED_TRACE(name);
        std::string doc;
        if (text) {
            doc = *text;
        } else {
            // Every element adds an object and a list, so 300 of them around a leaf make about 600
            // levels of JSON, half of what the last two cases use. This one is about the nesting
            // of elements, not of brackets.
            for (int i = 0; i < 300; ++i)
                doc += R"({ "kind": "Node", "children": [)";
            doc += R"({ "kind": "Node" })";
            for (int i = 0; i < 300; ++i)
                doc += "] }";
            doc = R"({ "root": )" + doc + "}";
        }
        write("broken.csb.json", doc);
        EXPECT_EQ(CSLoader::createNode("broken.csb"), nullptr);
        // The picture list has to refuse the same documents as the loader. A broken layout yields
        // an empty list and not the pictures found before the error.
        EXPECT_TRUE(CSLoader::getImageNames("broken.csb").empty());
    }
    harness.step(); // the pool takes whatever half-built trees were left
}

TEST_F(LayoutLoaderTest, ALayoutListsThePicturesItIsBuiltWithOnceEach) {
    write("MainScene.csb.json", kEveryKind);
    // The order is that of the document, parents before children, and for a button its normal,
    // pressed and disabled pictures. The font that doesn't exist adds nothing, and neither does
    // the particle file.
    EXPECT_EQ(CSLoader::getImageNames("MainScene.csb"),
              (std::vector<std::string>{"ui/logo.png", "ui/btn_shop.png", "ui/btn_shop_p.png",
                                        "ui/btn_shop_d.png", "ui/icon.png", "ui/hpbar.png"}));
    // Backgrounds, pages, a font's first page and a picture used twice.
    write("font/num.fnt",
          "common lineHeight=36 pages=2\npage id=1 file=\"num_1.png\"\npage id=0 file=\"num.png\"\n");
    // "ui/b.png" is used twice by one button, and "ui/back.png" by the root and again deep inside
    // a page.
    write("Other.csb.json", R"({ "root": { "kind": "Layout", "bgImage": "ui/back.png", "children": [
  { "kind": "TextBMFont", "fntFile": "font/num.fnt" },
  { "kind": "Button", "normal": "ui/b.png", "pressed": "ui/b.png" },
  { "kind": "PageView", "pages": [ { "kind": "Layout", "children": [
      { "kind": "ImageView", "texture": "ui/page.png" }, { "kind": "Sprite", "texture": "ui/back.png" } ] } ] }
] } })");
    // A repeated picture keeps the place of its first mention. The font contributes the page with
    // id 0, although its file names page 1 first, and the page's name is taken relative to the
    // font's folder: "num.png" becomes "font/num.png".
    EXPECT_EQ(CSLoader::getImageNames("Other.csb"),
              (std::vector<std::string>{"ui/back.png", "font/num.png", "ui/b.png", "ui/page.png"}));
    EXPECT_TRUE(CSLoader::getImageNames("nowhere.csb").empty());
}

TEST_F(LayoutLoaderTest, ElementsNestUpToTheCheckersLimit) {
    // Builds a document with `elements` nodes, one inside the other, from the innermost outwards.
    // The leaf is the first of them, so the loop starts at 1 and chain(1) is a root that is itself
    // the leaf.
    const auto chain = [](int elements) {
        std::string doc = R"({ "kind": "Node", "name": "leaf" })";
        for (int i = 1; i < elements; ++i)
            doc = R"({ "kind": "Node", "children": [)" + doc + "] }";
        return R"({ "root": )" + doc + "}";
    };
    // The limit counts steps below the root, which is at depth 0, so a tree at the limit has one
    // element more than the limit says.
    const int kElements = engine::ui::LayoutSchema::kMaxElementDepth + 1; // the root and its descendants
    write("chain.csb.json", chain(kElements));
    Node* root = CSLoader::createNode("chain.csb");
    ASSERT_NE(root, nullptr);
    Node* leaf = root;
    // Follows the only child down to the end. Finding the name "leaf" there shows that the loader
    // kept the innermost element.
    while (!leaf->getChildren().empty())
        leaf = leaf->getChildren().front();
    EXPECT_EQ(leaf->getName(), "leaf");
    // One element more, under the same file name: the loader has to read the file again, as a
    // remembered result from the first load would not be null.
    write("chain.csb.json", chain(kElements + 1));
    EXPECT_EQ(CSLoader::createNode("chain.csb"), nullptr);
    harness.step();
}

TEST_F(LayoutLoaderTest, StrictCheckReportsUnknownKeysAndDuplicateSiblingNames) {
    auto parse = [](const char* text) {
        Json::Value v;
        std::string errors;
        // `newCharReader` hands over an object that the caller must delete, and the pointer does
        // that.
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        reader->parse(text, text + std::strlen(text), &v, &errors);
        return v;
    };
    using engine::ui::LayoutSchema;
    std::vector<std::string> problems;
    EXPECT_TRUE(LayoutSchema::validate(parse(kEveryKind), LayoutSchema::Mode::Strict, &problems));
    // `front` is evaluated only when the check fails, and then the list has an element to show.
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Three doubtful spots: a button has no "percent", the second child repeats the name "btn",
    // and "txet" is no key at all. The values themselves are well formed.
    const Json::Value doubtful = parse(R"({ "root": { "kind": "Node", "children": [
        { "kind": "Button", "name": "btn", "normal": "a.png", "percent": 5 },
        { "kind": "Text", "name": "btn", "txet": "typo" } ] } })");
    // The loader's mode lets unknown keys and repeated names pass, so such a layout still loads.
    // It's stricter about types: a known key with a value of the wrong type is refused even on a
    // kind that ignores it, as the broken documents above show.
    EXPECT_TRUE(LayoutSchema::validate(doubtful, LayoutSchema::Mode::Loader));
    // The list is emptied so that the count below covers this call alone.
    problems.clear();
    EXPECT_FALSE(LayoutSchema::validate(doubtful, LayoutSchema::Mode::Strict, &problems));
    // Stops the test if the count is off, because the lines below index into the list. The
    // problems come in document order, and for the second child the repeated name comes before the
    // unknown key.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("\"percent\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("duplicate name \"btn\""), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("\"txet\""), std::string::npos) << problems[2];
}

} // namespace
