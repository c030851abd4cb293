/*
 * Turns a JSON layout into a tree of nodes. The text is parsed, checked against the schema, and
 * then built from its root element down: makeNode creates an element's node with the keys of its
 * kind, and build adds the common keys and calls itself for the children. A null from any element
 * travels up and makes the whole load null. getImageNames walks the same checked document without
 * building nodes, so the picture keys it collects have to follow those makeNode reads.
 */
#include "engine/ui/CSLoader.h"

#include <algorithm>

#include <json/json.h>

#include <string_view>

#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutSchema.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "jsontext/JsonText.h"

namespace engine {
namespace {

using namespace engine::ui;

// Used for positions and anchors, written as [x, y]. The entries are read by index with no length
// check here, so the schema check has to come first.
Vec2 pair(const Json::Value& v) {
    return Vec2(v[0].asFloat(), v[1].asFloat());
}
Size sizeOf(const Json::Value& v) {
    return Size(v[0].asFloat(), v[1].asFloat());
}
Color3B color3(const Json::Value& v) {
    // The casts keep the low eight bits, so components belong in 0 to 255; 300 would turn into 44.
    return Color3B(static_cast<uint8_t>(v[0].asInt()), static_cast<uint8_t>(v[1].asInt()),
                   static_cast<uint8_t>(v[2].asInt()));
}
Color4B color4(const Json::Value& v) {
    // The fourth entry is optional: [255, 0, 0] is opaque red, [255, 0, 0, 128] has alpha 128.
    return Color4B(color3(v), static_cast<uint8_t>(v.size() > 3 ? v[3].asInt() : 255));
}
Rect quad(const Json::Value& v) {
    return Rect(v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat());
}
// An absent key reads as empty text, which ImageView and Button take as having no picture to load.
std::string str(const Json::Value& e, const char* key) {
    return e.isMember(key) ? e[key].asString() : std::string();
}

ScrollView::Direction scrollDirection(const std::string& d) {
    if (d == "horizontal") return ScrollView::Direction::HORIZONTAL;
    if (d == "both") return ScrollView::Direction::BOTH;
    if (d == "none") return ScrollView::Direction::NONE;
    // "vertical" and any other text end here.
    return ScrollView::Direction::VERTICAL;
}

// Shared by plain layouts and the scrolling kinds. A key that is absent leaves the widget's own
// default in place.
void applyLayoutKeys(Layout* layout, const Json::Value& e) {
    if (e.isMember("clipping")) layout->setClippingEnabled(e["clipping"].asBool());
    if (e.isMember("bgColorType")) {
        const std::string t = e["bgColorType"].asString();
        layout->setBackGroundColorType(t == "solid"      ? Layout::BackGroundColorType::SOLID
                                       : t == "gradient" ? Layout::BackGroundColorType::GRADIENT
                                                         : Layout::BackGroundColorType::NONE);
    }
    // This colour is drawn with the "solid" type; Layout draws a gradient from its separate start
    // and end colours.
    if (e.isMember("bgColor")) layout->setBackGroundColor(color3(e["bgColor"]));
    if (e.isMember("bgOpacity"))
        layout->setBackGroundColorOpacity(static_cast<uint8_t>(e["bgOpacity"].asInt()));
    if (e.isMember("bgImage")) layout->setBackGroundImage(e["bgImage"].asString());
}

// The node of the element's kind with its kind keys applied.
Node* makeNode(const std::string& kind, const Json::Value& e) {
    // Keys common to all kinds, such as name, size and position, are left to build. A new kind
    // needs a branch here, and any new picture key must also go into collectImageNames.
    if (kind == "Node") return Node::create();
    if (kind == "Layer") return Layer::create();
    if (kind == "Sprite") {
        Sprite* sprite = nullptr;
        if (e.isMember("texture")) sprite = Sprite::create(e["texture"].asString());
        // Reached without a texture key or when the picture could not be used. The plain sprite
        // keeps the element, with its name, position and children, in the tree.
        if (!sprite) sprite = Sprite::create();
        if (sprite && e.isMember("flipX")) sprite->setFlippedX(e["flipX"].asBool());
        if (sprite && e.isMember("flipY")) sprite->setFlippedY(e["flipY"].asBool());
        return sprite;
    }
    if (kind == "ParticleSystem") {
        ParticleSystem* p = nullptr;
        if (e.isMember("file")) p = ParticleSystemQuad::create(e["file"].asString());
        // The same fallback as for sprites: a missing or failed particle file still gives a node.
        return p ? p : ParticleSystemQuad::create();
    }
    if (kind == "ImageView") {
        ImageView* v = ImageView::create(str(e, "texture"));
        if (v && e.isMember("scale9")) v->setScale9Enabled(e["scale9"].asBool());
        if (v && e.isMember("capInsets")) v->setCapInsets(quad(e["capInsets"]));
        return v;
    }
    if (kind == "Button") {
        Button* b = Button::create(str(e, "normal"), str(e, "pressed"), str(e, "disabled"));
        if (!b) return nullptr;
        // Each title setter creates the title on first use, so a button with none of these four
        // keys keeps a null title renderer.
        if (e.isMember("text")) b->setTitleText(e["text"].asString());
        if (e.isMember("font")) b->setTitleFontName(e["font"].asString());
        if (e.isMember("fontSize")) b->setTitleFontSize(e["fontSize"].asFloat());
        if (e.isMember("titleColor")) b->setTitleColor(color3(e["titleColor"]));
        if (e.isMember("scale9")) b->setScale9Enabled(e["scale9"].asBool());
        if (e.isMember("capInsets")) b->setCapInsets(quad(e["capInsets"]));
        return b;
    }
    if (kind == "Text") {
        Text* t = Text::create(str(e, "text"), str(e, "font"),
                               e.isMember("fontSize") ? e["fontSize"].asFloat() : 20.f);
        if (!t) return nullptr;
        if (e.isMember("textColor")) t->setTextColor(color4(e["textColor"]));
        if (e.isMember("hAlign")) {
            const std::string a = e["hAlign"].asString();
            // Unknown words fall back to left here, and to top for vAlign below.
            t->setTextHorizontalAlignment(a == "center"  ? TextHAlignment::CENTER
                                          : a == "right" ? TextHAlignment::RIGHT
                                                         : TextHAlignment::LEFT);
        }
        if (e.isMember("vAlign")) {
            const std::string a = e["vAlign"].asString();
            t->setTextVerticalAlignment(a == "center"   ? TextVAlignment::CENTER
                                        : a == "bottom" ? TextVAlignment::BOTTOM
                                                        : TextVAlignment::TOP);
        }
        if (e.isMember("areaSize")) t->setTextAreaSize(sizeOf(e["areaSize"]));
        return t;
    }
    if (kind == "TextBMFont") return TextBMFont::create(str(e, "text"), str(e, "fntFile"));
    if (kind == "LoadingBar") {
        LoadingBar* bar =
            LoadingBar::create(str(e, "texture"), e.isMember("percent") ? e["percent"].asFloat() : 100.f);
        if (!bar) return nullptr;
        if (e.isMember("direction"))
            bar->setDirection(e["direction"].asString() == "right" ? LoadingBar::Direction::RIGHT
                                                                   : LoadingBar::Direction::LEFT);
        if (e.isMember("scale9")) bar->setScale9Enabled(e["scale9"].asBool());
        if (e.isMember("capInsets")) bar->setCapInsets(quad(e["capInsets"]));
        return bar;
    }
    if (kind == "Layout") {
        Layout* l = Layout::create();
        if (l) applyLayoutKeys(l, e);
        return l;
    }
    if (kind == "ScrollView" || kind == "ListView" || kind == "PageView") {
        // The branches of a conditional expression need one common type, hence the casts to
        // ScrollView.
        ScrollView* v = kind == "ScrollView" ? ScrollView::create()
                        : kind == "ListView" ? static_cast<ScrollView*>(ListView::create())
                                             : static_cast<ScrollView*>(PageView::create());
        if (!v) return nullptr;
        // The scrolling views are layouts as well, so they take the same clipping and background
        // keys.
        applyLayoutKeys(v, e);
        if (e.isMember("direction")) v->setDirection(scrollDirection(e["direction"].asString()));
        if (e.isMember("scrollBar")) v->setScrollBarEnabled(e["scrollBar"].asBool());
        return v;
    }
    // An unknown kind gives null, which build passes on.
    return nullptr;
}

// Builds one element and everything below it. The order of the steps matters: kind keys first,
// then size before ignoreSize, scale before its single axes, and the node's own z before its
// parent attaches it.
Node* build(const Json::Value& e) {
    const std::string kind = e["kind"].asString();
    Node* node = makeNode(kind, e);
    if (!node) return nullptr;
    // Null for nodes that are not widgets; the widget-only keys below are then skipped.
    auto* widget = dynamic_cast<Widget*>(node);

    if (e.isMember("name")) node->setName(e["name"].asString());
    if (e.isMember("tag")) node->setTag(e["tag"].asInt());
    if (e.isMember("anchor")) node->setAnchorPoint(pair(e["anchor"]));
    if (e.isMember("size")) {
        // A size from the layout fixes pictures' sizes; texts keep following their text unless told not to.
        const bool isText = kind == "Text" || kind == "TextBMFont";
        // Adaptation goes off along with the explicit size, so that a picture loaded later does
        // not replace it.
        if (widget && !isText) widget->ignoreContentAdaptWithSize(false);
        if (!isText || (e.isMember("ignoreSize") && !e["ignoreSize"].asBool()))
            node->setContentSize(sizeOf(e["size"]));
    }
    // Comes after the size and so has the last word: a button with a 100x40 picture, size [200,
    // 60] and ignoreSize true is first 200x60, then adapts back to 100x40.
    if (widget && e.isMember("ignoreSize")) widget->ignoreContentAdaptWithSize(e["ignoreSize"].asBool());
    // Ignored on kinds that do not scroll.
    if (e.isMember("innerSize"))
        if (auto* scroll = dynamic_cast<ScrollView*>(node))
            scroll->setInnerContainerSize(sizeOf(e["innerSize"]));
    if (e.isMember("pos")) node->setPosition(pair(e["pos"]));
    // The uniform scale goes first so that an axis key can override it: scale 2 with scaleY 1 ends
    // as 2 by 1.
    if (e.isMember("scale")) node->setScale(e["scale"].asFloat());
    if (e.isMember("scaleX")) node->setScaleX(e["scaleX"].asFloat());
    if (e.isMember("scaleY")) node->setScaleY(e["scaleY"].asFloat());
    if (e.isMember("rotation")) node->setRotation(e["rotation"].asFloat());
    if (e.isMember("visible")) node->setVisible(e["visible"].asBool());
    if (e.isMember("opacity")) node->setOpacity(static_cast<uint8_t>(e["opacity"].asInt()));
    if (e.isMember("color")) node->setColor(color3(e["color"]));
    // Stored on the node now; the parent's loop reads it back when it calls addChild.
    if (e.isMember("z")) node->setLocalZOrder(e["z"].asInt());
    if (widget) {
        // Overrides what the widget's init chose; a button, for example, stays touchable unless
        // this key says otherwise.
        if (e.isMember("touchEnabled")) widget->setTouchEnabled(e["touchEnabled"].asBool());
        if (e.isMember("enabled")) widget->setEnabled(e["enabled"].asBool());
        if (e.isMember("swallowTouches")) widget->setSwallowTouches(e["swallowTouches"].asBool());
    }

    auto* pageView = dynamic_cast<PageView*>(node);
    auto* listView = dynamic_cast<ListView*>(node);
    for (const char* listKey : {"pages", "children"}) {
        // Only a page view has pages; on any other kind the key is ignored, as the check leaves it.
        if (!e.isMember(listKey) || (!pageView && std::string_view(listKey) == "pages")) continue;
        for (const Json::Value& c : e[listKey]) {
            // The child comes back complete, with its own subtree, before it is attached.
            Node* child = build(c);
            if (!child) {
                // Keeps nothing of a half-built tree: the root (auto-released) takes its children with it.
                return nullptr;
            }
            auto* childWidget = dynamic_cast<Widget*>(child);
            // The page view is tested first, so widgets under its "children" key become pages too.
            // Nodes that are not widgets go to addChild, even in page and list views.
            if (pageView && childWidget)
                pageView->addPage(childWidget);
            else if (listView && childWidget)
                listView->pushBackCustomItem(childWidget);
            else
                node->addChild(child, child->getLocalZOrder());
        }
    }
    // A page view shows its first page once the pages are in.
    if (pageView && pageView->getPageCount() > 0) pageView->setCurrentPageIndex(0);
    return node;
}

// The picture keys of an element, as the builder above reads them.
void collectImageNames(const Json::Value& e, std::vector<std::string>& names) {
    // Keeps the first appearance of a name: a, b, a gives a, b. The search is linear, which suits
    // the short lists of one layout.
    auto add = [&names](std::string name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    // Reads the keys without looking at the kind. Their order here sets the order of the names
    // within one element.
    for (const char* key : {"bgImage", "texture", "normal", "pressed", "disabled"})
        if (e.isMember(key)) add(e[key].asString());
    // A bitmap-font text draws from its font's first page, as the label loads it.
    if (e.isMember("fntFile")) {
        // A font that cannot be loaded, or one without page 0, adds no name.
        if (BMFontConfiguration* font = BMFontConfiguration::getOrLoad(e["fntFile"].asString()))
            if (auto page = font->getPages().find(0); page != font->getPages().end()) add(page->second);
    }
    for (const char* list : {"children", "pages"}) {
        if (!e.isMember(list)) continue;
        // The same list is passed down, so a picture used in several branches is still listed
        // once.
        for (const Json::Value& child : e[list])
            collectImageNames(child, names);
    }
}

// The document of a layout file, read and checked as createNode reads it; false when it would load null.
bool readLayout(const std::string& filename, Json::Value& document) {
    // Follows the steps of createNode and createNodeFromString up to the build. A change to the
    // path, the parse rules or the validation mode must be made in both places, or the names would
    // no longer match what gets built.
    if (filename.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(filename + ".json");
    if (path.empty()) return false;
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) return false;
    jsontext::Rules rules;
    rules.rejectTrailingText = true;
    if (!jsontext::parse(text, document, rules)) return false;
    return ui::LayoutSchema::validate(document, ui::LayoutSchema::Mode::Loader);
}

} // namespace

std::vector<std::string> CSLoader::getImageNames(const std::string& filename) {
    std::vector<std::string> names;
    Json::Value document;
    // On failure the document is left alone and the list stays empty.
    if (readLayout(filename, document)) collectImageNames(document["root"], names);
    return names;
}

Node* CSLoader::createNodeFromString(const std::string& json) {
    jsontext::Rules rules;
    // The same rule as in readLayout, so both accept the same texts.
    rules.rejectTrailingText = true;
    Json::Value document;
    if (!jsontext::parse(json, document, rules)) return nullptr;
    // Must pass before build, which converts values without checking their types; JsonCpp's
    // conversions fail on types that do not fit.
    if (!ui::LayoutSchema::validate(document, ui::LayoutSchema::Mode::Loader)) return nullptr;
    return build(document["root"]);
}

Node* CSLoader::createNode(const std::string& filename) {
    // Without this test an empty name would go on to search for a file called ".json".
    if (filename.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(filename + ".json");
    if (path.empty()) return nullptr;
    const std::string text = files->getStringFromFile(path);
    // An unreadable file and an empty one end alike, in null.
    if (text.empty()) return nullptr;
    return createNodeFromString(text);
}

} // namespace engine
