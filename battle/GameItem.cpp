// The battle item's making: from a prop type, a description or an item-table id; its bones, colour shader,
// break sounds, facing, positions and the ways it leaves the battle.
#include "battle/GameItem.h"

#include <cstdio>

#include "battle/GameScene.h"
#include "battle/SceneObject.h"
#include "core/AES.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramState.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "records/GameItemInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

// Grows by one with each item constructed, and nothing here resets it, so two items do not share
// an id; the strike code remembers struck props by that id.
int g_autoIdCounter = 0;

constexpr float kSkeletonMix = 0.2f;
constexpr float kMinHitCheckRange = 40.f;
constexpr float kUsablePart = 0.4f;
constexpr float kHeldWeaponScale = 0.8f;
constexpr float kBambooWidth = 50.f;
constexpr int kItemBonePart = 14;

std::string readEnciphered(const std::string& fileName) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    return path.empty() ? std::string() : GM::AES::getString(path);
}

// A missing key leaves the target as it was, so the defaults in the class, or a value set just
// before the call, stand.
void readText(const Json::Value& d, const char* key, std::string& out) {
    if (const Json::Value* v = GM::jsonFind(d, key)) GM::readText(out, *v);
}
void readFloat(const Json::Value& d, const char* key, float& out) {
    if (const Json::Value* v = GM::jsonFind(d, key)) GM::readFloat(out, *v);
}
void readBool(const Json::Value& d, const char* key, bool& out) {
    if (const Json::Value* v = GM::jsonFind(d, key)) GM::readBool(out, *v);
}

engine::Sprite* pictureOrEmpty(const std::string& file) {
    engine::Sprite* sprite = file.empty() ? nullptr : engine::Sprite::create(file);
    return sprite ? sprite : nullptr;
}

} // namespace

// A fighter's body item is a plain item in no battle; the fighter, below the battle, cannot make one itself.
[[maybe_unused]] const bool kBodyItemMakerRegistered = [] {
    // Runs while statics are initialised. The maker uses the bare constructor, so a body item has
    // an autoId but no picture, skeleton or battle.
    FighterItem::setBodyItemMaker([] { return engine::RefPtr<FighterItem>::adopt(new GameItem()); });
    return true;
}();

int GameItem::nextAutoIdNumber() {
    return g_autoIdCounter;
}

GameItem::GameItem() {
    char text[32];
    // The first item becomes itemAutoId_0. The longest int needs 11 characters, which with the 11
    // of the prefix and the terminator makes 23 of the 32 bytes.
    std::snprintf(text, sizeof text, "itemAutoId_%d", g_autoIdCounter++);
    autoId = text;
}

GameItem::~GameItem() = default;

bool GameItem::init() {
    return engine::Node::init();
}

// Builds the prop without initWithJsonData, so it gets no shader here, and its hit range is
// plainly half the width: 60 wide gives 30, with no floor of 40.
GameItem* GameItem::create(int sceneObjectType) {
    GameItem* item = engine::createObject<GameItem>();
    if (!item) return nullptr;
    item->itemType = sceneObjectType;
    item->setName(SceneObject::nameForType(sceneObjectType));
    engine::Sprite* sprite = pictureOrEmpty(SceneObject::textureName(sceneObjectType));
    if (!sprite) sprite = engine::Sprite::create(); // a missing picture: an empty sprite, never a crash
    item->width = sprite->getContentSize().width;
    item->height = sprite->getContentSize().height;
    item->hitCheckRange = item->width * 0.5f;
    item->setContentSize(engine::Size(item->width, item->height));
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(engine::Vec2(item->width / 2, item->height / 2));
    item->addChild(sprite);
    item->picture = sprite;
    return item;
}

GameItem* GameItem::createWithJsonData(const Json::Value& data) {
    // Auto-released like every node: the parent and the battle's item list keep it.
    GameItem* item = engine::createObject<GameItem>();
    if (!item) return nullptr;
    item->initWithJsonData(data);
    return item;
}

GameItem* GameItem::createWithConstId(const std::string& id) {
    engine::RefPtr<GameItemInfo> record = engine::makeRef<GameItemInfo>(id);
    GameItem* item = engine::createObject<GameItem>();
    if (!item) return nullptr;
    item->itemInfo = record;
    Json::Value data = record->jsonData.isObject()
                           ? record->jsonData
                           : GM::GameManager::sharedManager()->getGameItemConstInfo(id);
    item->initWithJsonData(data);
    return item;
}

// The order matters: sizes come first, then the scale, then the turn of a held weapon, and only
// then the hit range and usable parts, which use the final width, height and theScale. Meant for a
// fresh item, since a second call would add another child.
bool GameItem::initWithJsonData(const Json::Value& d) {
    if (const Json::Value* v = GM::jsonFind(d, "itemType")) GM::readInt(itemType, *v);
    readText(d, "id", itemId);
    readText(d, "equipRequiredSkillBookConstId", equipRequiredSkillBookConstId);
    readText(d, "category", category);
    readText(d, "type", type);
    readText(d, "name", name);
    // A category that names a known prop type beats the itemType number read above; -1 means no
    // match. This must be settled before the picture's name is looked up from itemType.
    if (const int fromCategory = SceneObject::typeForItemName(category); fromCategory != -1)
        itemType = fromCategory;
    if (!itemId.empty()) setName(itemId);
    readText(d, "equipTexFileName", equipTexFileName);
    readFloat(d, "maxAttachRot", maxAttachRot);
    readFloat(d, "minAttachRot", minAttachRot);
    readFloat(d, "lineSpeed", lineSpeed);
    readFloat(d, "angularSpeed", angularSpeed);
    readFloat(d, "theScale", theScale);
    readFloat(d, "damage", damage);
    readFloat(d, "attack", attack);
    readBool(d, "ignoreGravity", ignoreGravity);
    readBool(d, "ignoreHitCheck", ignoreHitCheck);
    readText(d, "bonusEffect", bonusEffect);
    readBool(d, "canAttachToOtherItem", canAttachToOtherItem);
    readBool(d, "canBeAttachedTo", canBeAttachedTo);
    readText(d, "hitSound", hitSound);
    readText(d, "hitEffectAnim", hitEffectAnim);
    readText(d, "anim_tex_file", animTexFile);
    readText(d, "anim_atlas_file", animAtlasFile);
    readText(d, "anim_json_file", animJsonFile);
    readFloat(d, "width", width);
    readFloat(d, "height", height);

    if (!animJsonFile.empty()) {
        skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithFile(
            "bamboo/" + animJsonFile, "bamboo/" + animAtlasFile, 1.f, readEnciphered);
        if (node) {
            node->setScale(1.f);
            node->setDefaultMix(kSkeletonMix);
            addChild(node, kPictureZ);
            // Must come before the bones are gathered: addBoneInfoWithBoneNameArray looks them up
            // in spinePlayer and returns nothing without it.
            setSpinePlayer(node);
            // The fixed names go in first and a name is taken once, so a bone listed again in
            // skelDictJson keeps part 14 and is left out of that member's list.
            initBoneArray(node);
            if (const Json::Value* dict = GM::jsonFind(d, "skelDictJson")) initBoneWithJsonDict(*dict);
            if (category == "bamboo") {
                // Time scale 0 holds the shake at its start; playShake starts it afresh at scale
                // 1.
                node->setAnimation(0, "shake", false);
                node->setTimeScale(0.f);
            }
        }
        if (category == "bamboo") width = kBambooWidth;
    } else {
        // The prop type's own picture name already carries its "items/" folder.
        std::string path = SceneObject::textureName(itemType);
        // The extension is added when absent but no slash is, so the folder must bring its own:
        // "weapon/" and "knife" give items/weapon/knife.png.
        if (const Json::Value* v = GM::jsonFind(d, "texFileName")) {
            std::string file, folder;
            GM::readText(file, *v);
            if (file.find(".png") == std::string::npos) file += ".png";
            readText(d, "texFilePath", folder);
            path = "items/" + folder + file;
        }
        engine::Sprite* sprite = pictureOrEmpty(path);
        if (!sprite) sprite = engine::Sprite::create();
        // Zero means the description gave no size. A picture 80 wide at theScale 0.5 ends as width
        // 40 and range 20, which the floor below lifts to 40.
        if (width == 0.f) width = sprite->getContentSize().width;
        if (height == 0.f) height = sprite->getContentSize().height;
        width *= theScale;
        height *= theScale;
        hitCheckRange = width * 0.5f;
        setContentSize(engine::Size(width, height));
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        sprite->setPosition(engine::Vec2(width / 2, height / 2));
        sprite->setScale(theScale);
        addChild(sprite, kPictureZ);
        picture = sprite;
    }
    setupShader(true, {0.f, 0.f, 0.f});
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    // A held weapon lies along the bone that carries it.
    if (category == "weapon" && type != "throwingWeapon" && picture) {
        // Width and height keep the scale applied earlier; the smaller theScale reaches the
        // picture and the described ranges and usable parts read below, so a range of 60 at scale
        // 1 becomes 48.
        theScale *= kHeldWeaponScale;
        picture->setScale(theScale);
        const float ownHeight = picture->getContentSize().height;
        // Half the scaled height as a share of the unscaled picture: 200 high at an earlier scale
        // of 0.5 gives height 100 and an anchor of 0.25. An empty sprite has no height to divide
        // by and takes 0.5.
        const float anchorY = ownHeight > 0.f ? height * 0.5f / ownHeight : 0.5f;
        // The picture is turned by 90 degrees, so its length now runs along x: 20 by 100 becomes
        // 100 by 20, and the usable X parts below measure along the weapon.
        std::swap(width, height);
        setContentSize(engine::Size(width, height));
        picture->setRotation(90.f);
        picture->setAnchorPoint(engine::Vec2(0.5f, anchorY));
        picture->setPosition(engine::Vec2());
        setAnchorPoint(engine::Vec2());
    }

    if (const Json::Value* v = GM::jsonFind(d, "hitCheckRange")) {
        float range = 0.f;
        GM::readFloat(range, *v);
        hitCheckRange = range * theScale;
    }
    hitCheckRange = std::max(hitCheckRange, kMinHitCheckRange);

    if (const Json::Value* v = GM::jsonFind(d, "theDirection")) {
        int wanted = direction;
        GM::readInt(wanted, *v);
        if (wanted != direction) mirrorFacing();
        direction = wanted;
    }

    // -1 marks a part the description does not give, so a described value of exactly -1 counts as
    // not given.
    usablePartStartX = usablePartEndX = usablePartStartY = usablePartEndY = -1.f;
    if (const Json::Value* list = GM::jsonFind(d, "itemTagArray"); list && list->isArray())
        for (const Json::Value& tag : *list)
            tags.insert(GM::jsonString(tag));
    readFloat(d, "usablePartStartX", usablePartStartX);
    readFloat(d, "usablePartEndX", usablePartEndX);
    readFloat(d, "usablePartStartY", usablePartStartY);
    readFloat(d, "usablePartEndY", usablePartEndY);
    readBool(d, "canBeMoved", canBeMoved);

    auto part = [this](float value, float size, float sign) {
        // Defaults reach 40% of the size to each side of zero: width 100 gives -40 to 40 and a
        // usable length of 80. A given 30 at theScale 0.8 becomes 24.
        return value == -1.f ? size * kUsablePart * sign : value * theScale;
    };
    usablePartStartX = part(usablePartStartX, width, -1.f);
    usablePartEndX = part(usablePartEndX, width, 1.f);
    usableLength = usablePartEndX - usablePartStartX;
    usablePartStartY = part(usablePartStartY, height, -1.f);
    usablePartEndY = part(usablePartEndY, height, 1.f);
    return true;
}

// ---- Bones ------------------------------------------------------------------------------------------------

void GameItem::initBoneArray(skeleton::SkeletonNode*) {
    // The skeleton argument is not used; the bones are looked up in spinePlayer. The returned list
    // is dropped, so these bones are in boneMap but getBonesOfPart does not find them.
    addBoneInfoWithBoneNameArray({"111", "112", "113", "bone", "bone1"}, kItemBonePart);
}

void GameItem::initBoneWithJsonDict(const Json::Value& dict) {
    if (!dict.isObject()) return;
    std::vector<std::string> members = dict.getMemberNames();
    // A bone named by two members belongs to the first one handled, so the order decides its part;
    // sorting keeps that order fixed.
    std::sort(members.begin(), members.end());
    for (const std::string& member : members) {
        std::vector<std::string> names;
        GM::readTextArray(names, dict[member]);
        const int part = GM::GameManager::sharedManager()->getHitPartWithString(member);
        bonesByPart[part] = addBoneInfoWithBoneNameArray(names, part);
    }
}

// Names already in boneMap and names the skeleton does not have are skipped, so the result may be
// shorter than the list. The returned pointers are not owned: boneMap holds the objects.
std::vector<BoneInfo*> GameItem::addBoneInfoWithBoneNameArray(const std::vector<std::string>& names,
                                                              int part) {
    std::vector<BoneInfo*> added;
    skeleton::SkeletonNode* node = spinePlayer.get();
    if (!node) return added;
    for (const std::string& boneName : names) {
        if (boneMap.count(boneName)) continue;
        skeleton::Bone* bone = node->findBone(boneName);
        if (!bone) continue;
        auto info = std::make_unique<BoneInfo>();
        info->bone = bone;
        info->hitPart = part;
        info->hitParts[part] = 1;
        info->name = boneName;
        info->radius = 20.f;
        info->hittable = info->defaultHittable = true;
        info->ownerNode = this;
        added.push_back(info.get());
        boneMap[boneName] = std::move(info);
    }
    return added;
}

const std::vector<BoneInfo*>& GameItem::getBonesOfPart(int part) const {
    static const std::vector<BoneInfo*> kNone;
    auto it = bonesByPart.find(part);
    return it == bonesByPart.end() ? kNone : it->second;
}

void GameItem::setSpinePlayer(skeleton::SkeletonNode* node) {
    if (spinePlayer.get() == node) return;
    spinePlayer = node;
}

// ---- Looks and sounds -------------------------------------------------------------------------------------

void GameItem::setupShader(bool create, std::array<float, 3> colour) {
    // The skeleton is chosen over the picture. The highlight pulse calls this without create,
    // which changes the uniform instead of building a program again.
    engine::Node* target = spinePlayer ? static_cast<engine::Node*>(spinePlayer.get()) : picture;
    if (!target) return;
    engine::GLProgramState* state =
        create ? engine::GLProgramState::create("shader/normal.vsh", "shader/gameItem.fsh")
               : target->getGLProgramState();
    if (!state) return;
    state->setUniformVec3("sColor", engine::GLProgramState::Vec3{colour[0], colour[1], colour[2]});
    if (create) target->setGLProgramState(state);
}

void GameItem::playSoundEffect(int t) {
    SoundManager* sound = SoundManager::sharedManager();
    if (SceneObject::isWoodTableChair(t)) return sound->playTableChairSound();
    if (SceneObject::isJarOrBowl(t)) return sound->playVaseSound();
    if (SceneObject::isWoodBoxBarrel(t)) return sound->play(17);
    if (SceneObject::isWoodBole(t)) return sound->play(std::string("bole.wav"));
    switch (t) {
    case 19:
    case 35:
        return sound->play(std::vector<std::string>{"grass1.wav", "grass2.wav"});
    case 21:
    case 22:
        return sound->play(std::vector<std::string>{"iron1.mp3", "iron2.wav"});
    case 23:
    case 24:
        return sound->play(std::string("wineBottleHit.wav"));
    case 26:
        return sound->play(std::string("vase3.wav"));
    case 31:
    case 43:
    case 44:
    case 45:
    case 47:
    case 52:
    case 53:
        return sound->play(std::vector<std::string>{"hitsound1.wav", "hitsound2.wav"});
    case 37:
        return sound->play(std::vector<std::string>{"lantern1.mp3", "lantern2.mp3"});
    case 39:
        return sound->play(std::string("iron2.wav"));
    case 40:
        return sound->play(std::string("hitweapon.mp3"));
    case 51:
        return sound->play(std::vector<std::string>{"ball1.wav", "ball2.wav"});
    case 59:
    case 60:
    case 61:
        return sound->play(std::string("stone.mp3"));
    case 62:
        return sound->play(std::string("dart.mp3"));
    default:
        return;
    }
}

// ---- Facing and positions ---------------------------------------------------------------------------------

void GameItem::mirrorFacing() {
    // Every change here is a sign flip, so a second call undoes the first; callers must call it
    // only when the facing really changes.
    if (picture) picture->setScaleX(-picture->getScaleX());
    speed.x = -speed.x;
    angularSpeed = -angularSpeed;
    lineSpeed = -lineSpeed;
    attachRotOffset = -attachRotOffset;
    // The range turns over with the sign: -90 to -10 becomes 10 to 90. The old maximum is kept
    // aside because it is overwritten first.
    const float oldMax = maxAttachRot;
    maxAttachRot = -minAttachRot;
    minAttachRot = -oldMax;
}

void GameItem::setdirection(int dir) {
    if (dir != direction) mirrorFacing();
    direction = dir;
}

// Gives zero when there is no battle or base layer, which looks the same as an item at the origin.
engine::Vec2 GameItem::getPosInSceneBaseLayer() const {
    engine::Node* base = battleLayer ? battleLayer->getbaseLayer() : nullptr;
    if (!base) return {};
    // An item standing directly on the base layer is already in its units.
    if (getParent() == base) return getPosition();
    return base->convertToNodeSpace(convertToWorldSpace(engine::Vec2()));
}

engine::Vec2 GameItem::getPosInScene() const {
    if (!battleLayer) return {};
    return battleLayer->convertToNodeSpace(convertToWorldSpace(engine::Vec2()));
}

// ---- Leaving ----------------------------------------------------------------------------------------------

void GameItem::removeFromBattle() {
    if (battleLayer) battleLayer->removeGameItem(this);
}

void GameItem::removeSelf() {
    if (category == "bamboo") return;
    // The list and the parent may hold the last references; the guard keeps the item alive until
    // both calls are done.
    engine::RefGuard keep(this);
    removeFromBattle();
    removeFromParent();
}

void GameItem::removeSelfWithDelay(float seconds) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this] { removeSelf(); })));
}

void GameItem::beginDisappear() {
    if (category == "bamboo") return;
    // The two delays add up to the 1 second of the picture's own sequence, 0.7 of waiting and 0.3
    // of fading; removing sooner would cut the fade. A skeleton item has no picture and just goes
    // after that second.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { removeSelf(); })));
    if (picture)
        picture->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeOut::create(0.3f)));
}
