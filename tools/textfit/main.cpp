// textfit RES_DIR: measures every text of every layout (*.csb.json under RES_DIR) in the Chinese edition (the
// layout's own text) and the English one (its entry in RES_DIR/enString.json) with the engine's own text
// measure (TextMetrics, and the .fnt advances for bitmap fonts), and reports each text that does not fit:
//   - a button's title wider or taller than the button;
//   - a text with a text area whose wrapped lines are taller than the area;
//   - a text placed inside a picture or panel (its position within the parent's box) that reaches past it,
//     or a text hung on a text that covers it;
//   - two texts of one parent, both shown, that cover each other;
//   - a text of a full-screen layout that reaches past the screen's edge (outside panels that clip and
//     scroll what they hold).
// Texts the game shows one instead of the other are kept apart by the layout: all but one start hidden.
// Exits 1 when any text does not fit, 2 on bad usage.
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/TextMetrics.h"

namespace fs = std::filesystem;

namespace {

// Edges closer than this are taken as touching, not crossing (the measure rounds nothing, layouts do).
constexpr float kTolerance = 0.5f;
constexpr float kScreenWidth = 2208.f;
constexpr float kScreenHeight = 1242.f;

struct Box {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    float right() const { return x + w; }
    float top() const { return y + h; }
    bool empty() const { return w <= 0.f || h <= 0.f; }
};

bool within(const Box& inner, const Box& outer) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.right() <= outer.right() + kTolerance && inner.top() <= outer.top() + kTolerance;
}

bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() - kTolerance && b.x < a.right() - kTolerance && a.y < b.top() - kTolerance &&
           b.y < a.top() - kTolerance;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool parse(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    return Json::parseFromStream(builder, in, &out, &errors);
}

struct Vec {
    float x = 0.f, y = 0.f;
};

Vec pair(const Json::Value& e, const char* key, Vec fallback) {
    const Json::Value& v = e[key];
    if (!v.isArray() || v.size() < 2) return fallback;
    return {v[0].asFloat(), v[1].asFloat()};
}

class Checker {
public:
    Checker(const fs::path& res, bool english) : m_res(res), m_english(english) {
        Json::Value images;
        if (parse(readFile(res / "images.json"), images))
            for (const std::string& name : images.getMemberNames())
                m_images[name] = {images[name][0].asFloat(), images[name][1].asFloat()};
        Json::Value strings;
        if (english && parse(readFile(res / "enString.json"), strings))
            for (const std::string& key : strings.getMemberNames())
                m_strings[key] = strings[key].asString();
    }

    // Problems found in one layout, one line each.
    std::vector<std::string> check(const std::string& file, const Json::Value& root) {
        m_file = file;
        m_problems.clear();
        const Vec size = contentSize(root);
        m_fullScreen = size.x >= kScreenWidth - kTolerance && size.y >= kScreenHeight - kTolerance;
        walk(root, root.get("name", "root").asString(), Vec{0.f, 0.f});
        return m_problems;
    }

private:
    // The text the edition shows for a layout's text: a "%d" stands for a two-digit number.
    std::string shown(const std::string& text) const {
        std::string out = text;
        if (m_english)
            if (auto it = m_strings.find(text); it != m_strings.end()) out = it->second;
        for (std::size_t at = out.find("%d"); at != std::string::npos; at = out.find("%d", at))
            out.replace(at, 2, "99");
        return out;
    }

    Vec picture(const std::string& name) const {
        if (auto it = m_images.find(name); it != m_images.end()) return it->second;
        return {};
    }

    // The measured size of a text element (zero for others), unscaled.
    std::optional<Vec> textSize(const Json::Value& e) const {
        const std::string kind = e.get("kind", "").asString();
        if (kind == "Text") {
            const float fontSize = e.get("fontSize", 20.f).asFloat();
            const Vec area = pair(e, "areaSize", Vec{});
            const engine::Size s =
                engine::TextMetrics::measure(shown(e.get("text", "").asString()), fontSize, area.x);
            return Vec{s.width, s.height};
        }
        if (kind == "TextBMFont") {
            const std::string fnt = e.get("fntFile", "").asString();
            engine::BMFontConfiguration* font = engine::BMFontConfiguration::getOrLoad(fnt);
            if (!font) return Vec{};
            const engine::TextLayout layout = engine::TextMetrics::layout(
                shown(e.get("text", "").asString()),
                [font](char32_t previous, char32_t cp) { return font->advance(previous, cp); },
                font->getLineHeight(), 0.f);
            return Vec{layout.size.width, layout.size.height};
        }
        return std::nullopt;
    }

    Vec contentSize(const Json::Value& e) const {
        if (auto t = textSize(e)) {
            // A text area fixes the text's size (a zero height keeps the measured one).
            if (const Vec area = pair(e, "areaSize", Vec{}); area.x > 0.f)
                return Vec{area.x, area.y > 0.f ? area.y : t->y};
            if (e.isMember("size") && e.isMember("ignoreSize") && !e["ignoreSize"].asBool())
                return pair(e, "size", *t);
            return *t;
        }
        if (e.isMember("size")) return pair(e, "size", Vec{});
        const std::string kind = e.get("kind", "").asString();
        if (kind == "Button") return picture(e.get("normal", "").asString());
        if (kind == "ImageView" || kind == "Sprite" || kind == "LoadingBar")
            return picture(e.get("texture", "").asString());
        if (kind == "Layer") return Vec{kScreenWidth, kScreenHeight};
        return {};
    }

    Vec scaleOf(const Json::Value& e) const {
        const float s = e.get("scale", 1.f).asFloat();
        return {e.get("scaleX", s).asFloat(), e.get("scaleY", s).asFloat()};
    }

    // The element's box in its parent's content space.
    Box boxOf(const Json::Value& e) const {
        const Vec size = contentSize(e);
        const Vec scale = scaleOf(e);
        const Vec pos = pair(e, "pos", Vec{});
        // Plain layers ignore their anchor.
        const bool layer = e.get("kind", "").asString() == "Layer";
        const Vec anchor = layer ? Vec{} : pair(e, "anchor", Vec{});
        const float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
        return {pos.x - anchor.x * w, pos.y - anchor.y * h, w, h};
    }

    void report(const std::string& path, const std::string& text, const std::string& what) {
        std::ostringstream line;
        line << m_file << ": " << path << " (" << (m_english ? "English" : "Chinese") << " \"" << text
             << "\"): " << what;
        m_problems.push_back(line.str());
    }

    static std::string describe(const Box& b) {
        char out[96];
        std::snprintf(out, sizeof out, "[%.0f, %.0f, %.0f × %.0f]", b.x, b.y, b.w, b.h);
        return out;
    }

    // `origin`: where the element's parent content space starts in the root's space.
    void walk(const Json::Value& e, const std::string& path, Vec origin, bool clipped = false) {
        const Vec parentSize = contentSize(e);
        // Children of a scroll view lie in its inner container.
        const Box parentBox{0.f, 0.f, pair(e, "innerSize", parentSize).x, pair(e, "innerSize", parentSize).y};
        const Vec scale = scaleOf(e);
        const Box self = boxOf(e);
        const Vec here{origin.x + self.x, origin.y + self.y};

        const std::string kind = e.get("kind", "").asString();
        // What a clipping panel, scroll view or page view holds is moved within it by the game (pages slid in,
        // lists scrolled): its texts are measured against their boxes, not against the screen.
        const bool clipsChildren =
            clipped || kind == "ScrollView" || kind == "PageView" || e.get("clipping", false).asBool();
        const bool textParent = kind == "Text" || kind == "TextBMFont";
        if (kind == "Button" && !e.get("text", "").asString().empty() && !parentBox.empty()) {
            const std::string text = shown(e["text"].asString());
            const engine::Size s = engine::TextMetrics::measure(text, e.get("fontSize", 14.f).asFloat());
            if (s.width > parentBox.w + kTolerance || s.height > parentBox.h + kTolerance)
                report(path, text,
                       "title is " + std::to_string(static_cast<int>(s.width)) + " wide on a button " +
                           std::to_string(static_cast<int>(parentBox.w)) + " wide");
        }

        std::vector<std::pair<const Json::Value*, Box>> shownTexts;
        auto visitChild = [&](const Json::Value& c, const std::string& childPath) {
            const std::optional<Vec> measured = textSize(c);
            const std::string text = shown(c.get("text", "").asString());
            if (measured && !text.empty()) {
                const Box box = boxOf(c);
                const Vec pos = pair(c, "pos", Vec{});
                const bool placedInside = !parentBox.empty() && pos.x >= 0.f && pos.y >= 0.f &&
                                          pos.x <= parentBox.w && pos.y <= parentBox.h;
                if (textParent) {
                    // A text hung on a text (a line of description after its title) must clear it.
                    if (overlap(box, parentBox))
                        report(childPath, text,
                               "box " + describe(box) + " covers its parent text \"" +
                                   shown(e.get("text", "").asString()) + "\"");
                } else if (placedInside && !within(box, parentBox)) {
                    report(childPath, text,
                           "box " + describe(box) + " reaches past its parent's " + describe(parentBox));
                }
                const Vec area = pair(c, "areaSize", Vec{});
                if (area.y > 0.f && measured->y > area.y + kTolerance)
                    report(childPath, text,
                           "wrapped lines are " + std::to_string(static_cast<int>(measured->y)) +
                               " high in an area " + std::to_string(static_cast<int>(area.y)) + " high");
                if (m_fullScreen && !clipsChildren) {
                    const Box onScreen{here.x + box.x * scale.x, here.y + box.y * scale.y, box.w * scale.x,
                                       box.h * scale.y};
                    if (!within(onScreen, Box{0.f, 0.f, kScreenWidth, kScreenHeight}))
                        report(childPath, text, "reaches past the screen: " + describe(onScreen));
                }
                if (c.get("visible", true).asBool()) {
                    for (const auto& [other, otherBox] : shownTexts)
                        if (overlap(box, otherBox))
                            report(childPath, text,
                                   "covers \"" + shown(other->get("text", "").asString()) + "\" (" +
                                       other->get("name", "").asString() + ")");
                    shownTexts.emplace_back(&c, box);
                }
            }
            walk(c, childPath, Vec{here.x, here.y}, clipsChildren);
        };
        for (const char* list : {"children", "pages"})
            for (const Json::Value& c : e[list])
                visitChild(c, path + "/" + c.get("name", "?").asString());
    }

    fs::path m_res;
    bool m_english = false;
    std::map<std::string, Vec> m_images;
    std::map<std::string, std::string> m_strings;
    std::string m_file;
    bool m_fullScreen = false;
    std::vector<std::string> m_problems;
};

bool isLayout(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.size() > 9 && name.compare(name.size() - 9, 9, ".csb.json") == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: textfit RES_DIR\n";
        return 2;
    }
    const fs::path res(argv[1]);
    // Bitmap fonts are found by their names in the layouts, relative to the resource folder (and its "res/"
    // names from the folder itself, as the game's search path finds them).
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(res.string());
    files->addSearchPath(fs::path(res).parent_path().string());

    std::vector<fs::path> layouts;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(res, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && isLayout(it->path())) layouts.push_back(it->path());
    std::sort(layouts.begin(), layouts.end());
    if (layouts.empty()) {
        std::cerr << "textfit: no layouts under " << res.string() << "\n";
        return 2;
    }

    int problems = 0;
    for (const bool english : {false, true}) {
        Checker checker(res, english);
        for (const fs::path& path : layouts) {
            Json::Value document;
            if (!parse(readFile(path), document)) continue; // layoutcheck reports it
            for (const std::string& line :
                 checker.check(fs::relative(path, res).string(), document["root"])) {
                std::cout << line << "\n";
                ++problems;
            }
        }
    }
    std::cout << layouts.size() << " layout(s) measured in both editions, " << problems
              << " text(s) that do not fit\n";
    return problems == 0 ? 0 : 1;
}
