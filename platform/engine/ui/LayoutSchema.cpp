#include "engine/ui/LayoutSchema.h"

#include <json/json.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace engine::ui {
namespace {

constexpr std::array<std::string_view, 13> kKinds = {
    "Node",       "Layer",  "Sprite",     "ImageView", "Button",   "Text",          "TextBMFont",
    "LoadingBar", "Layout", "ScrollView", "PageView",  "ListView", "ParticleSystem"};

enum class KeyType { String, Int, Number, Bool, Pair, Quad, Color, ColorA, Opacity, Elements };

struct KeyRule {
    std::string_view key;
    KeyType type;
};

constexpr KeyRule kCommon[] = {{"kind", KeyType::String},
                               {"name", KeyType::String},
                               {"tag", KeyType::Int},
                               {"pos", KeyType::Pair},
                               {"anchor", KeyType::Pair},
                               {"size", KeyType::Pair},
                               {"scale", KeyType::Number},
                               {"scaleX", KeyType::Number},
                               {"scaleY", KeyType::Number},
                               {"rotation", KeyType::Number},
                               {"visible", KeyType::Bool},
                               {"opacity", KeyType::Opacity},
                               {"color", KeyType::Color},
                               {"z", KeyType::Int},
                               {"touchEnabled", KeyType::Bool},
                               {"enabled", KeyType::Bool},
                               {"swallowTouches", KeyType::Bool},
                               {"ignoreSize", KeyType::Bool},
                               {"children", KeyType::Elements}};

constexpr KeyRule kKindKeys[] = {
    {"texture", KeyType::String},   {"normal", KeyType::String},     {"pressed", KeyType::String},
    {"disabled", KeyType::String},  {"text", KeyType::String},       {"font", KeyType::String},
    {"fontSize", KeyType::Number},  {"fntFile", KeyType::String},    {"percent", KeyType::Number},
    {"clipping", KeyType::Bool},    {"innerSize", KeyType::Pair},    {"direction", KeyType::String},
    {"pages", KeyType::Elements},   {"scale9", KeyType::Bool},       {"capInsets", KeyType::Quad},
    {"textColor", KeyType::ColorA}, {"titleColor", KeyType::Color},  {"hAlign", KeyType::String},
    {"vAlign", KeyType::String},    {"areaSize", KeyType::Pair},     {"bgColorType", KeyType::String},
    {"bgColor", KeyType::Color},    {"bgOpacity", KeyType::Opacity}, {"bgImage", KeyType::String},
    {"file", KeyType::String},      {"flipX", KeyType::Bool},        {"flipY", KeyType::Bool},
    {"scrollBar", KeyType::Bool}};

// Which kind keys each kind takes.
bool kindTakes(std::string_view kind, std::string_view key) {
    static const std::set<std::pair<std::string_view, std::string_view>> table = [] {
        std::set<std::pair<std::string_view, std::string_view>> t;
        auto add = [&t](std::string_view k, std::initializer_list<std::string_view> keys) {
            for (auto entry : keys)
                t.insert({k, entry});
        };
        const std::initializer_list<std::string_view> layoutKeys = {"clipping", "bgColorType", "bgColor",
                                                                    "bgOpacity", "bgImage"};
        add("Sprite", {"texture", "flipX", "flipY"});
        add("ImageView", {"texture", "scale9", "capInsets"});
        add("Button", {"normal", "pressed", "disabled", "text", "font", "fontSize", "titleColor", "scale9",
                       "capInsets"});
        add("Text", {"text", "font", "fontSize", "textColor", "hAlign", "vAlign", "areaSize"});
        add("TextBMFont", {"text", "fntFile"});
        add("LoadingBar", {"texture", "percent", "direction", "scale9", "capInsets"});
        add("ParticleSystem", {"file"});
        for (std::string_view container : {"Layout", "ScrollView", "PageView", "ListView"})
            add(container, layoutKeys);
        for (std::string_view container : {"ScrollView", "ListView"})
            add(container, {"innerSize", "direction", "scrollBar"});
        add("PageView", {"pages", "scrollBar"});
        return t;
    }();
    return table.count({kind, key}) > 0;
}

const KeyRule* findRule(std::string_view key, bool& common) {
    for (const KeyRule& r : kCommon)
        if (r.key == key) {
            common = true;
            return &r;
        }
    for (const KeyRule& r : kKindKeys)
        if (r.key == key) {
            common = false;
            return &r;
        }
    return nullptr;
}

bool isByte(const Json::Value& v) {
    return v.isInt() && v.asInt() >= 0 && v.asInt() <= 255;
}

bool numbers(const Json::Value& v, unsigned n) {
    if (!v.isArray() || v.size() != n) return false;
    for (const auto& x : v)
        if (!x.isNumeric() || x.isBool()) return false;
    return true;
}

bool hasType(const Json::Value& v, KeyType type) {
    switch (type) {
    case KeyType::String:
        return v.isString();
    case KeyType::Int:
        return v.isInt() && !v.isBool();
    case KeyType::Number:
        return v.isNumeric() && !v.isBool();
    case KeyType::Bool:
        return v.isBool();
    case KeyType::Pair:
        return numbers(v, 2);
    case KeyType::Quad:
        return numbers(v, 4);
    case KeyType::Opacity:
        return isByte(v) && !v.isBool();
    case KeyType::Color:
    case KeyType::ColorA: {
        if (!v.isArray() || (v.size() != 3 && !(type == KeyType::ColorA && v.size() == 4))) return false;
        for (const auto& x : v)
            if (!isByte(x) || x.isBool()) return false;
        return true;
    }
    case KeyType::Elements:
        return v.isArray();
    }
    return false;
}

const char* typeName(KeyType type) {
    switch (type) {
    case KeyType::String:
        return "a string";
    case KeyType::Int:
        return "an integer";
    case KeyType::Number:
        return "a number";
    case KeyType::Bool:
        return "true or false";
    case KeyType::Pair:
        return "an array of 2 numbers";
    case KeyType::Quad:
        return "an array of 4 numbers";
    case KeyType::Color:
        return "an array of 3 integers 0-255";
    case KeyType::ColorA:
        return "an array of 3 or 4 integers 0-255";
    case KeyType::Opacity:
        return "an integer 0-255";
    case KeyType::Elements:
        return "an array of elements";
    }
    return "";
}

class Checker {
public:
    Checker(LayoutSchema::Mode mode, std::vector<std::string>* problems)
        : m_mode(mode), m_problems(problems) {}

    void element(const Json::Value& e, const std::string& path, int depth) {
        if (depth > LayoutSchema::kMaxElementDepth) return problem(path, "nested too deeply");
        if (!e.isObject()) return problem(path, "an element must be an object");
        const Json::Value& kindValue = e["kind"];
        if (!kindValue.isString()) return problem(path, "\"kind\" must be a string");
        const std::string kind = kindValue.asString();
        if (!LayoutSchema::isKnownKind(kind)) return problem(path, "unknown kind \"" + kind + "\"");

        for (const std::string& key : e.getMemberNames()) {
            bool common = false;
            const KeyRule* rule = findRule(key, common);
            const bool taken = rule && (common || kindTakes(kind, key));
            if (!taken && m_mode == LayoutSchema::Mode::Strict) {
                problem(path, "unknown key \"" + key + "\" for " + kind);
                continue;
            }
            if (!rule) continue; // never read
            // A key of ours has its type even on a kind that ignores it: nothing the loader reads goes
            // unchecked.
            const Json::Value& v = e[key];
            if (!hasType(v, rule->type)) {
                problem(path, "\"" + key + "\" must be " + typeName(rule->type));
                continue;
            }
            if (!taken) continue;
            if (key == "direction") {
                const std::string d = v.asString();
                const bool ok = kind == "LoadingBar"
                                    ? (d == "left" || d == "right")
                                    : (d == "vertical" || d == "horizontal" || d == "both" || d == "none");
                if (!ok) problem(path, "unknown direction \"" + d + "\"");
            } else if (key == "bgColorType") {
                const std::string t = v.asString();
                if (t != "none" && t != "solid" && t != "gradient")
                    problem(path, "unknown bgColorType \"" + t + "\"");
            } else if (key == "hAlign" || key == "vAlign") {
                const std::string a = v.asString();
                const bool ok = key == "hAlign" ? (a == "left" || a == "center" || a == "right")
                                                : (a == "top" || a == "center" || a == "bottom");
                if (!ok) problem(path, "unknown alignment \"" + a + "\"");
            }
        }
        for (const char* listKey : {"children", "pages"}) {
            const Json::Value& list = e[listKey];
            if (!list.isArray()) continue;
            std::set<std::string> names;
            for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
                const Json::Value& child = list[i];
                std::string childPath = path + "/" + listKey + "[" + std::to_string(i) + "]";
                if (child.isObject() && child["name"].isString()) {
                    const std::string name = child["name"].asString();
                    childPath += "(" + name + ")";
                    if (m_mode == LayoutSchema::Mode::Strict && !name.empty() && !names.insert(name).second)
                        problem(childPath, "duplicate name \"" + name + "\" among siblings");
                }
                element(child, childPath, depth + 1);
            }
        }
    }

    bool ok() const { return m_ok; }
    void problem(const std::string& path, const std::string& message) {
        m_ok = false;
        if (m_problems) m_problems->push_back(path + ": " + message);
    }

private:
    LayoutSchema::Mode m_mode;
    std::vector<std::string>* m_problems;
    bool m_ok = true;
};

} // namespace

bool LayoutSchema::isKnownKind(const std::string& kind) {
    return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

bool LayoutSchema::validate(const Json::Value& document, Mode mode, std::vector<std::string>* problems) {
    Checker checker(mode, problems);
    if (!document.isObject() || !document.isMember("root")) {
        checker.problem("document", "must be an object with \"root\"");
        return false;
    }
    if (mode == Mode::Strict)
        for (const std::string& key : document.getMemberNames())
            if (key != "root") checker.problem("document", "unknown key \"" + key + "\"");
    checker.element(document["root"], "root", 0);
    return checker.ok();
}

} // namespace engine::ui
