#pragma once
// The prop types of the battle floors: a fixed table of names, indexed by SceneObjectType (-1 for none). The
// level data names props by these names. Besides the names: the material classes, and the breaking of a prop
// into flying fragments with a burst of dust.
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Vector.h"

namespace engine {
class ActionInterval;
class Node;
class Ref;
} // namespace engine

using SceneObjectType = int;

class SceneObject {
public:
    static constexpr int kTypeCount = 109;
    static constexpr int kSpinTag = 11;

    // The index of the first table name equal to the text; -1 when none.
    static SceneObjectType typeForItemName(const std::string& name);
    // The table name of a type; empty for -1 or out of range.
    static std::string nameForType(SceneObjectType type);
    // "items/<name>.png"; empty for -1. A breakable type first puts its fragment pictures in the texture cache.
    static std::string textureName(SceneObjectType type);
    // The pictures a prop of the type is built with, its fragments' first and its own ("items/<name>.png")
    // last; empty for -1.
    static std::vector<std::string> pictureNames(SceneObjectType type);
    // The game-object configuration entry of the type's name (null when there is none).
    static const Json::Value& getItemData(SceneObjectType type);

    static bool canExploded(SceneObjectType type) { return type >= 0 && type <= 41; }
    static bool canInteration(SceneObjectType type) { return type <= 64; }
    static bool isJarOrBowl(SceneObjectType type);
    static bool isWoodTableChair(SceneObjectType type);
    static bool isWoodBoxBarrel(SceneObjectType type);
    static bool isWoodBole(SceneObjectType type);
    // A table that carries other props, and the props it carries.
    static bool isParentContentsType(SceneObjectType type) { return type == 5; }
    static bool isChildContentsType(SceneObjectType type) { return type == 12 || type == 13; }

    // Breaks a prop: its contents jump off, the prop fades out at once and leaves its parent, and the
    // answer is the fragments node (not yet added anywhere); null for a type that cannot break.
    static engine::Node* createObject(engine::Node* node, SceneObjectType type);
    static engine::Node* createFragments(SceneObjectType type, engine::Vec2 centre, float rotation,
                                         float baseLine);
    // One fragment's flight, `drop` below where it starts.
    static engine::ActionInterval* explodeAction(float drop, SceneObjectType type);

    // Resting angles of fragments.
    static Json::Value getFinalRotations(int type, int index);
    static float getEndAngleDelta(float rotation, SceneObjectType type);
    static void fixedEndRotation(engine::Node* node, SceneObjectType type);
    static void endingAnimation(engine::Node* node);

    // A process-wide keyed store of shared objects, and its purge.
    static std::map<std::string, engine::RefPtr<engine::Ref>>& getAttachments();
    static void purgeAllObjects();
};
