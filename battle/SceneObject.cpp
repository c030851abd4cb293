// The prop table, its material classes and the breaking of a prop into fragments.
#include "battle/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/GameItem.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "engine/Actions.h"
#include "engine/Color4F.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "fighter/FighterRolls.h"

namespace {
// The position in this table is the type number used by the material lists, the dust colours and
// the fragment tags, so inserting or reordering a name shifts them all. Types 0 to 41 are the ones
// createObject breaks; "weapon" is 42. The table needs kTypeCount entries, as a shorter one would
// leave null pointers for the name search to read.
const char* const kNames[SceneObject::kTypeCount] = {
    // Breakable props.
    "ver20bmbarrel", "ver20bmjar", "ver20bmchair", "pgwinejar", "pgbowl", "jdtable1", "jdtable2", "jdjar",
    "jdbottle1", "jdbottle2", "jdbottle3", "jdvat", "jdsteamer1", "jdsteamer2", "smjar", "smskull", "smbole1",
    "smbole2", "smbole3", "pkgrass", "pkbole", "pkweapon1", "pkweapon2", "pkbrick1", "pkbrick2", "hgdummy",
    "hgtile", "thstool1", "thstool2", "thbowl", "thtable", "thteapot", "whjar", "whbox1", "whbox2", "whmow",
    "dbrgbranch", "arnlantern", "arnarrow", "arnhelmet", "arnsword1", "arnsword2",
    // The dropped weapon.
    "weapon",
    // Further interactive props.
    "ver20bmbox", "ver20bmboxempty", "pgpeach", "jdbaozi", "jdradish", "jdpeach", "jdlongan", "smpole1",
    "hgball", "whpeach", "whsandbag", "whrope", "whtable", "whbamboo1", "whbamboo2", "whbamboo3",
    "dbrgstone1", "dbrgstone2", "dbrgstone3", "arndart", "arngong", "arnspear",
    // Scenery.
    "ver20bmshoot1", "ver20bmshoot2", "ver20bmshoot3", "ver20bmshoot4", "ver20bmbench", "ver20bmtable",
    "pggrass1", "pggrass2", "pggrass3", "pgchessboard", "pgblock", "pgstone", "pgflagpole", "pgflag",
    "jdshade1", "jdshade2", "jdshade3", "jdshade4", "jdshade5", "jdshade6", "jdshade7", "jdshade8",
    "smfirewood", "pkgrass1", "pkgrass2", "pkgrass3", "pkgrass4", "pkgrass5", "pkgrass6", "pkgrass7",
    "pkstone2", "pkstone3", "pkstone5", "hgtable", "arnholder", "arnflag1", "arnflag2", "arnflag3",
    "arnflag4", "arnbar", "dbrgplank1", "dbrgplank2", "dbrgplank3", "dbrgplank4"};
} // namespace

// Exact match only: "pgbowl" gives 4, and an unknown name gives -1, which nameForType turns back
// into an empty string.
SceneObjectType SceneObject::typeForItemName(const std::string& name) {
    for (int i = 0; i < kTypeCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

std::string SceneObject::nameForType(SceneObjectType type) {
    return type >= 0 && type < kTypeCount ? kNames[type] : std::string();
}

// Fragment pictures come first, numbered from 1, and the whole prop last. With three data entries,
// type 4 gives items/pgbowl/1.png to 3.png and then items/pgbowl.png. textureName depends on that
// order.
std::vector<std::string> SceneObject::pictureNames(SceneObjectType type) {
    std::vector<std::string> names;
    const std::string name = nameForType(type);
    if (name.empty()) return names;
    if (canExploded(type)) {
        const Json::Value& entry = getItemData(type);
        const int n = entry.isArray() ? static_cast<int>(entry.size()) : 0;
        for (int i = 1; i <= n; ++i)
            names.push_back("items/" + name + "/" + std::to_string(i) + ".png");
    }
    names.push_back("items/" + name + ".png");
    return names;
}

std::string SceneObject::textureName(SceneObjectType type) {
    std::vector<std::string> names = pictureNames(type);
    if (names.empty()) return {};
    // Loads every picture but the last into the cache ahead of time, so breaking the prop later
    // need not read them from disk; the last, the intact prop, is returned instead.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        engine::TextureCache::getInstance()->addImage(names[i]);
    return std::move(names.back());
}

const Json::Value& SceneObject::getItemData(SceneObjectType type) {
    // Static because a reference to it is returned; a local value would be gone by the time the
    // caller reads it.
    static const Json::Value kNull;
    const std::string name = nameForType(type);
    if (name.empty()) return kNull;
    const Json::Value& doc = GM::GameManager::sharedManager()->getGameObjectCongfig();
    if (!doc.isObject() || !doc.isMember(name)) return kNull;
    return doc[name];
}

namespace {
// Taking the array by reference keeps its length, so the lists can grow without a count to
// maintain.
template <std::size_t N> bool among(SceneObjectType type, const int (&list)[N]) {
    return std::find(std::begin(list), std::end(list), type) != std::end(list);
}

double roll() {
    return fighter_rules::unitRoll();
}

// Dust colours for the types from `from` to `to`, both ends included.
struct DustColour {
    int from, to;
    engine::Color4F start, end;
};
engine::Color4F rgb(int r, int g, int b) {
    return engine::Color4F(r / 255.f, g / 255.f, b / 255.f, 1.f);
}

// The base of a rotation: its whole degrees brought to -180 .. 179.
int baseAngle(float rotation) {
    // The cast drops the fraction: 190.7 becomes 190, (190 + 179) / 360 is 1, and the result is
    // -170.
    const int d = static_cast<int>(rotation);
    return d < 180 ? d : d - 360 * ((d + 179) / 360);
}

// The smallest difference (candidate - base) by magnitude, the first on ties; zero differences skipped
// unless `keepZero`; 360 when none qualifies.
float nearestDelta(const Json::Value& angles, int base, bool keepZero) {
    float best = 360.f;
    // Needed beside the 360 start value, so that the first usable candidate is taken whatever its
    // size. For angles 0, 90, 180 and base 80 the differences are -80, 10 and 100, and 10 wins.
    // With base 90 and zero skipped, -90 and 90 tie and -90 stays.
    bool found = false;
    if (!angles.isArray()) return best;
    for (const Json::Value& a : angles) {
        const int diff = GM::jsonInt(a) - base;
        if (diff == 0 && !keepZero) continue;
        if (!found || std::abs(diff) < std::abs(static_cast<int>(best))) {
            best = static_cast<float>(diff);
            found = true;
        }
    }
    return best;
}

// A name with an underscore stands for the type named by the part before it; a name without one
// keeps its own type.
SceneObjectType typeOfName(SceneObjectType type) {
    const std::string name = SceneObject::nameForType(type);
    const std::size_t cut = name.find('_');
    return cut == std::string::npos ? type : SceneObject::typeForItemName(name.substr(0, cut));
}
} // namespace

// The four material tests list positions in kNames, so they have to follow any change to that
// table. Here 8 to 10 are the bottles and 11 is jdvat.
bool SceneObject::isJarOrBowl(SceneObjectType type) {
    static const int kTypes[] = {3, 4, 7, 8, 9, 10, 11, 14, 29, 32};
    return among(type, kTypes);
}
// Also covers 25, hgdummy, beside the tables, stools and the chair.
bool SceneObject::isWoodTableChair(SceneObjectType type) {
    static const int kTypes[] = {2, 5, 6, 25, 27, 28, 30};
    return among(type, kTypes);
}
// Beside barrel and boxes this takes in the steamers, 12 and 13, and arnarrow, 38.
bool SceneObject::isWoodBoxBarrel(SceneObjectType type) {
    static const int kTypes[] = {0, 12, 13, 33, 34, 38};
    return among(type, kTypes);
}
// Includes smskull, 15, and dbrgbranch, 36, along with the boles.
bool SceneObject::isWoodBole(SceneObjectType type) {
    static const int kTypes[] = {15, 16, 17, 18, 20, 36};
    return among(type, kTypes);
}

// Breaks a prop: the old node fades and removes itself, and a new node with the flying pieces is
// returned. The caller has to add that node to the scene, as this is not done here. Null means
// nothing was broken.
engine::Node* SceneObject::createObject(engine::Node* node, SceneObjectType type) {
    if (!node) return nullptr;
    auto* item = dynamic_cast<GameItem*>(node);
    // Done before the type check, so a container gives up its content even when its type has no
    // fragments.
    if (item) item->dropContainerItem();
    if (type == -1 || type > 41) return nullptr;
    // Earlier actions are stopped first, or they could go on moving the prop while it fades. The
    // node is still there for the reads below, because the removal happens only as the sequence
    // runs.
    node->stopAllActions();
    node->runAction(engine::Sequence::create(engine::FadeOut::create(0.01f), engine::RemoveSelf::create()));
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    // Turns the anchor position into the middle of the picture: position (100, 50), anchor (0.5,
    // 0) and size 40 by 60 give (100, 80).
    const engine::Vec2 centre =
        node->getPosition() + engine::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height);
    engine::Node* fragments =
        createFragments(type, centre, node->getRotation(), item ? item->getBaseLine() : 0.f);
    // With every fragment picture missing the node has no width: it keeps the prop's own scale.
    const float fragmentsWidth = fragments->getContentSize().width;
    // Matches the pieces to the prop's width: a prop 60 wide with fragments 120 wide gets 0.5,
    // times the prop's own scale.
    const float fit = fragmentsWidth > 0.f ? size.width / fragmentsWidth : 1.f;
    fragments->setScale(fit * node->getScale());
    return fragments;
}

engine::Node* SceneObject::createFragments(SceneObjectType type, engine::Vec2 centre, float rotation,
                                           float baseLine) {
    engine::Node* node = engine::Node::create();
    const std::string name = nameForType(type);
    const int n = GM::Platform::contentsSizeAtPath(name);
    bool sized = false;
    for (int i = 0; i < n; ++i) {
        engine::Sprite* piece =
            engine::Sprite::create("items/" + name + "/" + std::to_string(i + 1) + ".png");
        if (!piece) continue;
        // Packs type and zero-based piece number into one tag that endingAnimation takes apart:
        // type 12, piece 3 gives 1203. This works only below 100 pieces per prop.
        piece->setTag(type * 100 + i);
        // The first picture that loads sets the size of the whole node. All pieces are centred in
        // it, and createObject scales by its width.
        if (!sized) {
            node->setContentSize(piece->getContentSize());
            sized = true;
        }
        piece->setRotation(rotation);
        piece->setPosition(
            engine::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
        node->addChild(piece, 1);
        // The first argument is the landing height inside this node: with a piece at 50, a centre
        // at 300 and a base line at 120 it is -130.
        piece->runAction(explodeAction(piece->getPositionY() - centre.y + baseLine, type));
    }
    if (engine::ParticleSystemQuad* dust = engine::ParticleSystemQuad::create("items/frag.plist")) {
        dust->setPosition(
            engine::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
        // Types 0 to 2 match no row and keep the colours of the particle file.
        static const DustColour kColours[] = {
            {3, 4, rgb(73, 11, 38), rgb(128, 23, 67)},
            {5, 18, rgb(105, 61, 10), rgb(153, 93, 23)},
            {19, 24, rgb(110, 108, 211), rgb(34, 32, 78)},
            {25, 26, rgb(185, 135, 132), rgb(179, 97, 102)},
            {27, 35, rgb(105, 61, 10), rgb(153, 93, 23)},
            {36, 1 << 30, rgb(185, 135, 132), rgb(179, 97, 102)},
        };
        for (const DustColour& c : kColours)
            if (type >= c.from && type <= c.to) {
                dust->setStartColor(c.start);
                dust->setEndColor(c.end);
                break;
            }
        node->addChild(dust);
    }
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setPosition(centre);
    return node;
}

// Throws a piece up in an arc and down to about height h, spinning on the way. With h = -150 and
// every roll 0.5, it ends at (40, -165), bends towards (40, 176) and flies for 0.15 + 0.5 + 0.5 =
// 1.15 seconds. A deeper drop widens the sideways spread and lengthens the flight.
engine::ActionInterval* SceneObject::explodeAction(float h, SceneObjectType) {
    constexpr float W = 80.f, H = 110.f;
    const float r1 = static_cast<float>(roll()), r2 = static_cast<float>(roll()),
                r3 = static_cast<float>(roll()), r4 = static_cast<float>(roll());
    const float drop = std::fabs(h);
    engine::BezierConfig path;
    path.endPosition = engine::Vec2((r1 - 0.5f) * (drop / 100.f * 50.f + 200.f) + W * 0.5f, h - 30.f * r3);
    // Both control points are the same, which pulls the curve towards a single peak halfway to the
    // landing point.
    path.controlPoint_1 = path.controlPoint_2 =
        engine::Vec2((W * 0.5f + path.endPosition.x) * 0.5f, H * 0.5f + H * 0.5f + r2 * 1.2f * H);
    const float duration = r4 * 0.3f + 0.5f + drop / 300.f;
    auto startSpin = engine::CallFuncN::create([](engine::Node* piece) {
        const float turn = (0.5f - static_cast<float>(roll())) * 360.f;
        const float period = static_cast<float>(roll()) + 1.f;
        // An endless action cannot be a step of a sequence, so the spin runs beside the flight and
        // carries a tag by which stopSpin ends it on landing.
        engine::Action* spin = engine::RepeatForever::create(engine::RotateBy::create(period, turn));
        spin->setTag(kSpinTag);
        piece->runAction(spin);
        // Fading runs on its own clock, independent of the flight: for rolls from 0 to 1 the piece
        // removes itself 1.0 to 1.5 seconds after the start.
        piece->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::FadeOut::create(static_cast<float>(roll()) * 0.5f + 0.5f), engine::RemoveSelf::create()));
    });
    auto stopSpin = engine::CallFuncN::create([](engine::Node* piece) { piece->stopActionByTag(kSpinTag); });
    return engine::Sequence::create(engine::DelayTime::create(0.01f), startSpin,
                                    engine::EaseOut::create(engine::BezierTo::create(duration, path), 1.1f),
                                    stopSpin);
}

// The index is the zero-based piece number. An unknown type or an index out of range gives a null
// value, which callers detect with isObject.
Json::Value SceneObject::getFinalRotations(int type, int index) {
    const Json::Value& entry = getItemData(type);
    if (!entry.isArray() || index < 0 || index >= static_cast<int>(entry.size())) return Json::Value();
    return entry[index];
}

// Says how far to turn so that a prop comes to rest at one of the angles listed for its first
// fragment. An angle it already has is skipped, so if that is the only one listed the result is a
// full 360.
float SceneObject::getEndAngleDelta(float rotation, SceneObjectType type) {
    if (type == -1) return 0.f;
    const Json::Value first = getFinalRotations(typeOfName(type), 0);
    // `angles` refers into `first`, so `first` has to stay a named local while the list is read.
    const Json::Value& angles = first.isObject() ? first["ang"] : Json::Value::nullSingleton();
    if (angles.isArray() && !angles.empty()) return nearestDelta(angles, baseAngle(rotation), false);
    // Without listed angles the turn is random, from 90 - 179 = -89 up to 90 degrees.
    return 90.f - static_cast<float>(engine::Random::arc4random() % 180);
}

// Turns by the computed difference rather than to an absolute angle; the roll varies how long the
// turn takes.
void SceneObject::fixedEndRotation(engine::Node* node, SceneObjectType type) {
    if (!node) return;
    const float delta = getEndAngleDelta(node->getRotation(), typeOfName(type));
    node->runAction(engine::RotateBy::create(static_cast<float>(roll()) * 0.5f, delta));
}

// Settles one fragment using the entry its tag names, so it works on pieces tagged by
// createFragments. An empty angle list means no movement at all, while an entry without a list
// gives a full turn.
void SceneObject::endingAnimation(engine::Node* node) {
    if (!node) return;
    const Json::Value entry = getFinalRotations(node->getTag() / 100, node->getTag() % 100);
    if (!entry.isObject()) return;
    const Json::Value& angles = entry["ang"];
    if (angles.isArray() && angles.empty()) return;
    // Zero differences count here, unlike in getEndAngleDelta: a piece already at a listed angle
    // stays as it is.
    const float delta = angles.isArray() ? nearestDelta(angles, baseAngle(node->getRotation()), true) : 360.f;
    const Json::Value& centre = entry["center"];
    // The anchor is also the pivot, so it has to be set before the rotation starts for the piece
    // to turn about its listed centre.
    if (centre.isArray() && centre.size() >= 2)
        node->setAnchorPoint(engine::Vec2(GM::jsonFloat(centre[0]), GM::jsonFloat(centre[1])));
    node->runAction(engine::RotateBy::create(static_cast<float>(roll()) * 0.2f, delta));
}

// Created on the first call and returned by reference, so callers change the one shared map. Each
// entry holds a reference that keeps its object alive.
std::map<std::string, engine::RefPtr<engine::Ref>>& SceneObject::getAttachments() {
    static std::map<std::string, engine::RefPtr<engine::Ref>> attachments;
    return attachments;
}

// Drops the map's references; an object that is also held elsewhere lives on.
void SceneObject::purgeAllObjects() {
    getAttachments().clear();
}
