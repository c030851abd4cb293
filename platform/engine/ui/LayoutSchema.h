#pragma once
// The rules of our layout documents ("<name>.csb.json"):
//   { "root": <element> }
//   element: { "kind": <kind>, <common keys>, <the kind's keys>, "children": [ <element>, ... ] }
// Kinds: Node, Layer, Sprite, ImageView, Button, Text, TextBMFont, LoadingBar, Layout, ScrollView, PageView,
// ListView, ParticleSystem.
// Common keys: name (string), tag (int), pos, anchor, size ([x, y] numbers), scale, scaleX, scaleY, rotation
// (numbers), visible (bool), opacity (int 0-255), color ([r, g, b] ints 0-255), z (int), touchEnabled,
// enabled, swallowTouches (bools), children (elements).
// Kind keys: see allowedKeys in the source; "pages" (elements) belongs to PageView.
//
// validate() in the loader's mode checks kinds and key types (what the loader needs to build a tree); the
// strict mode used by the checker tool also rejects unknown keys and duplicate names among siblings.
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace engine::ui {

class LayoutSchema {
public:
    enum class Mode { Loader, Strict };
    // How many levels of elements may lie below the root.
    static constexpr int kMaxElementDepth = 64;
    // True when the document follows the rules; each problem found is appended to `problems` (when given)
    // as "<path>: <message>", the path naming the element by its position and name.
    static bool validate(const Json::Value& document, Mode mode,
                         std::vector<std::string>* problems = nullptr);
    static bool isKnownKind(const std::string& kind);
};

} // namespace engine::ui
