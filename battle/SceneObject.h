#pragma once
// The prop types of the battle floors: a fixed table of names, indexed by SceneObjectType (-1 for none). The
// level data names props by these names.
#include <string>

using SceneObjectType = int;

class SceneObject {
public:
    static constexpr int kTypeCount = 109;

    // The index of the first table name equal to the text; -1 when none.
    static SceneObjectType typeForItemName(const std::string& name);
    // The table name of a type; empty for -1 or out of range.
    static std::string nameForType(SceneObjectType type);
    // "items/<name>.png"; empty for -1.
    static std::string textureName(SceneObjectType type);
    // A table that carries other props, and the props it carries.
    static bool isParentContentsType(SceneObjectType type) { return type == 5; }
    static bool isChildContentsType(SceneObjectType type) { return type == 12 || type == 13; }
};
