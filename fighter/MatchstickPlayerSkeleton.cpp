// The fighter's skeleton node: building it (and its hidden measuring twin), hooking the per-frame step to it,
// its speed and scale, and the role initialiser that describes a fighter by its role entry alone.
#include <cstdio>

#include "core/AES.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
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

std::vector<std::string> textsOf(const Json::Value& array) {
    std::vector<std::string> out;
    if (!array.isArray()) return out;
    for (const Json::Value& v : array)
        out.push_back(GM::jsonString(v));
    return out;
}

} // namespace

skeleton::SkeletonNode* MatchstickPlayer::createSpinePlayer(const std::string& jsonFile,
                                                            const std::string& atlasFile) {
    if (jsonFile.empty()) return nullptr;
    return skeleton::SkeletonNode::createWithFile(jsonFile, atlasFile, 1.f, readEnciphered);
}

// The steps every initialiser shares. With a book the measuring twin, the book's attachments, its part data
// and its skills come along; without one (the default skeleton) only the common skills.
void MatchstickPlayer::installSkeletonWithSkillBookInfo(SkillBookInfo* book) {
    const std::string json = book ? book->anim_json_file : kDefaultSkeletonFile;
    const std::string atlas = book ? book->anim_atlas_file : kDefaultAtlasFile;
    skeleton::SkeletonNode* node = createSpinePlayer(json, atlas);
    if (node) {
        node->setScale(displayScale);
        node->setDefaultMix(kDefaultMix);
        // The fighter's step runs from the skeleton's update, so a time scale of 0 freezes its logic too. The
        // listener dies with the node, which the fighter owns; update is virtual, so a subclass's step runs.
        node->setUpdateListener([this](float scaledDt) { update(scaledDt); });
        addChild(node);
        setSpinePlayer(node);

        if (book) {
            calcSkeleton = createSpinePlayer(json, atlas);
            if (calcSkeleton) {
                calcSkeleton->setScale(displayScale);
                calcSkeleton->setDefaultMix(0.f);
                calcSkeleton->setVisible(false);
                addChild(calcSkeleton);
                calcRoleBone = calcSkeleton->findBone("role");
                calcRootBone = calcSkeleton->findBone("roleRoot");
                calcHeadBone = calcSkeleton->findBone("head");
            }
            roleBone = node->findBone("role");
            for (const std::string& slot : roleAttachments)
                node->setAttachment(slot, slot);
        }

        initBoneArray(node);
        if (book) initBoneWithJsonArray(GM::jsonMember(book->jsonData, "skelPartJson"));

        speedFactor = 1.f;
        node->setTimeScale(baseTimeScale * speedFactor);
    }

    if (book) initSkillsWithSkillBookInfo(book);
    initCommonSkillsAndSort();
}

bool MatchstickPlayer::initWithRoleId(bool, std::string roleId, float scale) {
    if (!engine::Node::init()) return false;

    auto record = engine::makeRef<BattleRoleInfo>(roleId);
    record->setStaminaData();
    setTheRoleInfo(record);
    initRoleDataWithRoleConstId(roleId);
    if (scale != 1.f) displayScale = GM::RoleScaleVar * 0.8f * scale;

    const std::string bookId = GM::jsonString(GM::jsonMember(roleConfig, "skillBookConstId"));
    if (!bookId.empty()) {
        initWithSkillBookInfo(engine::makeRef<SkillBookInfo>(bookId));
        return true;
    }

    // The role entry itself names the skeleton and the skills.
    const std::string json = GM::jsonString(GM::jsonMember(roleConfig, "anim_json_file"));
    const std::string atlas = GM::jsonString(GM::jsonMember(roleConfig, "anim_atlas_file"));
    if (skeleton::SkeletonNode* node = createSpinePlayer(json, atlas)) {
        node->setScale(displayScale);
        node->setDefaultMix(kDefaultMix);
        node->setUpdateListener([this](float scaledDt) { update(scaledDt); });
        addChild(node);
        setSpinePlayer(node);
        initBoneArray(node);
        initBoneWithJsonArray(GM::jsonMember(roleConfig, "skelPartJson"));
        speedFactor = 1.f;
        node->setTimeScale(baseTimeScale * speedFactor);
    }

    GM::GameManager* manager = GM::GameManager::sharedManager();
    for (const std::string& pack : textsOf(GM::jsonMember(roleConfig, "skill_pack_learned")))
        for (const std::string& id : manager->getAllSkillNamesWithTypeAndPack(-1, pack))
            addOneSkillInfoWithSkillIdIfNeeded(id);
    for (const std::string& id : textsOf(GM::jsonMember(roleConfig, "skill_learned")))
        addOneSkillInfoWithSkillIdIfNeeded(id);
    for (const std::string& id : textsOf(GM::jsonMember(roleConfig, "poseSkillIdArray")))
        poseSkillIds.push_back(id);
    initCommonSkillsAndSort();
    const Json::Value& replacements = GM::jsonMember(roleConfig, "skillReplaceJson");
    if (replacements.isObject())
        for (const std::string& from : replacements.getMemberNames())
            replacedSkillMap[from] = GM::jsonString(replacements[from]);
    return true;
}

void MatchstickPlayer::setTimeScale(float factor) {
    speedFactor = factor;
    if (getSpinePlayer()) getSpinePlayer()->setTimeScale(baseTimeScale * factor);
}

void MatchstickPlayer::setRoleScale(float scale) {
    if (getSpinePlayer()) getSpinePlayer()->setScale(scale);
}

void MatchstickPlayer::setVisibilityOfAttachment(const std::string& slot, bool visible) {
    if (getSpinePlayer()) getSpinePlayer()->setAttachment(slot, visible ? slot : std::string());
}

void MatchstickPlayer::addExtraInfoView() {
    char text[256];
    std::snprintf(text, sizeof text, "%s 等级:%d atk:%.2f", roleName.c_str(), level,
                  static_cast<double>(attackFactor));
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 20.f);
    if (!label) return;
    label->setColor(engine::Color3B(0, 0, 0));
    label->setPosition(0.f, 500.f);
    addChild(label, 100);
}
