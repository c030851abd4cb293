// The fighter's skeleton node and its look.
#include "core/AES.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramState.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkinInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr const char* kDefaultSkeletonFile = "totalAnimSL.json";
constexpr const char* kDefaultAtlasFile = "common_tex.atlas";
constexpr float kDefaultMix = 0.2f;

// The skeleton files are enciphered like the configuration documents.
std::string readEnciphered(const std::string& fileName) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    return path.empty() ? std::string() : GM::AES::getString(path);
}

engine::Texture2D* partTexture(const std::string& part) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImage(part + ".png");
    return texture ? texture : cache->addImage("10.png");
}

} // namespace

void MatchstickPlayer::installSkeletonWithSkillBookInfo(SkillBookInfo* book) {
    const std::string json = book ? book->anim_json_file : kDefaultSkeletonFile;
    const std::string atlas = book ? book->anim_atlas_file : kDefaultAtlasFile;
    if (json.empty() || atlas.empty()) return;
    skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithFile(json, atlas, 1.f, readEnciphered);
    if (!node) return;
    node->setScale(displayScale);
    node->setDefaultMix(kDefaultMix);
    // The fighter's step runs from the skeleton's update, so a time scale of 0 freezes its logic too. The
    // listener dies with the node, which the fighter owns.
    node->setUpdateListener([this](float scaledDt) { update(scaledDt); });
    addChild(node);
    setSpinePlayer(node);

    speedFactor = 1.f;
    node->setTimeScale(baseTimeScale * speedFactor);
    standHeight = static_cast<float>(displayScale * kStandHeightPerScale);
}

void MatchstickPlayer::setSkin(SkinInfo& skin, bool newShader) {
    if (roleInfo) roleInfo->skinInfo = skin;
    skeleton::SkeletonNode* node = getSpinePlayer();
    if (!node) return;

    engine::GLProgramState* state = nullptr;
    if (newShader)
        state = engine::GLProgramState::create("shader/normal.vsh", "shader/mix.fsh");
    else
        state = node->getGLProgramState();
    if (!state) return;

    std::string weaponName;
    if (skillBook && !skillBook->defaultWeaponItemId.empty())
        weaponName = GM::jsonString(GM::jsonMember(
            GM::GameManager::sharedManager()->getGameItemConstInfo(skillBook->defaultWeaponItemId),
            "equipTexFileName"));
    const std::string weaponFile =
        weaponName.empty() ? "items/weapon/weaponStaff1.png" : "items/weapon/" + weaponName + ".png";
    engine::Texture2D* weapon = engine::TextureCache::getInstance()->addImage(weaponFile);

    state->setUniformTexture("bodyTex", partTexture(skin.body));
    state->setUniformTexture("legTex", partTexture(skin.leg));
    state->setUniformTexture("armTex", partTexture(skin.arm));
    state->setUniformTexture("weaponTex", weapon);
    state->setUniformInt("isMuay", skin.leg == "8" || skin.arm == "8" ? 1 : 0);
    state->setUniformFloat("weaponTexWidth", weapon ? static_cast<float>(weapon->getPixelsWide()) : 0.f);
    state->setUniformVec3(
        "sColor", engine::GLProgramState::Vec3{skin.startColor.x, skin.startColor.y, skin.startColor.z});
    if (newShader) node->setGLProgramState(state);
}
