// The fighter's bones: which skeleton bones take part in hit tests and hold items, under which body parts,
// and where they are on the screen.
#include <array>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "skeleton/SkeletonNode.h"

namespace {

// Builds the fighter's table of bone records and turns skeleton coordinates into positions the
// battle can use. Records live in bonesByName, which owns them; checkBones, bonesByPart and the
// head, hand, foot and root shortcuts hold plain pointers into it. Filing goes through
// addBoneInfoWithBoneNameArray, fed either by the fixed name lists or by a JSON array, and a bone
// named twice keeps one record that gathers several parts. BoneInfo then asks its owner, a fighter
// or a bare node, for scale and position.
constexpr float kBoneRadius = 20.f;
constexpr float kHeadRadius = 30.f;

const std::vector<std::string> kBodyBones = {"body1", "body2", "body3", "body4",
                                             "body5", "body6", "body7", "body8"};
const std::vector<std::string> kRightArmBones = {"Rightshangbi1", "xiaobi1", "righthand"};
const std::vector<std::string> kLeftArmBones = {"Leftshangbi", "xiaobi", "lefthand"};
const std::vector<std::string> kRightLegBones = {"Rightdatui", "xiaotui1", "jiao1"};
const std::vector<std::string> kLeftLegBones = {"Leftdatui", "xiaotui", "jiao"};
// These two names are also in the leg lists, so each thigh bone ends up filed under both the leg
// and the thigh part.
const std::vector<std::string> kThighBones = {"Rightdatui", "Leftdatui"};
const std::vector<std::string> kHeadBones = {"head", "head2"};

} // namespace

// ---- BoneInfo ------------------------------------------------------------------------------------------

engine::Vec2 BoneInfo::getWorldPosition() const {
    // A fighter owner wins over a node owner, because the fighter applies displayScale while the
    // node branch applies the node's own scale.
    if (ownerPlayer) return ownerPlayer->getPosOfBone(bone);
    if (ownerNode && bone)
        return ownerNode->getPosition() + engine::Vec2(bone->getWorldX() * ownerNode->getScaleX(),
                                                       bone->getWorldY() * ownerNode->getScaleY());
    // With no owner or no bone the result is the origin, which a caller can't tell apart from a
    // bone that really stands there.
    return {};
}

engine::Vec2 BoneInfo::getLocalPosition() const {
    if (ownerPlayer) return ownerPlayer->getLocalPosOfBone(bone);
    if (ownerNode && bone)
        return {bone->getWorldX() * ownerNode->getScaleX(), bone->getWorldY() * ownerNode->getScaleY()};
    return {};
}

float BoneInfo::getWorldRotation() const {
    if (!bone) return 0.f;
    // The bone's own rotation is counted twice: once on its own and once in the walk up to the root. The hit
    // angles of the skill table were tuned against this sum.
    float r = bone->getRotation();
    // The walk starts at the bone itself. A bone turned 10 under a parent turned 30 gives 10 + 10
    // + 30 = 50, and a fighter facing right returns -50.
    for (const skeleton::Bone* b = bone; b; b = b->getParent())
        r += b->getRotation();
    if (ownerPlayer && ownerPlayer->getdirection() == MatchstickPlayer::DirectionRight) return -r;
    return r;
}

// ---- Bone positions ------------------------------------------------------------------------------------

engine::Vec2 MatchstickPlayer::getPosOfBone(skeleton::Bone* b) {
    if (!b) return {};
    // World coordinates of a bone are relative to the skeleton, so they are scaled first and then
    // moved by the fighter's position: position (100, 50), bone (10, 40) and scale 0.5 give (105,
    // 70).
    return getPosition() + engine::Vec2(b->getWorldX() * displayScale, b->getWorldY() * displayScale);
}

engine::Vec2 MatchstickPlayer::getLocalPosOfBone(skeleton::Bone* b) {
    if (!b) return {};
    return {b->getWorldX() * displayScale, b->getWorldY() * displayScale};
}

engine::Vec2 MatchstickPlayer::getRoleRootPos() {
    if (!rootBoneInfo || !rootBoneInfo->bone) return {};
    // Unlike the two methods above, this applies neither displayScale nor the fighter's position,
    // and the second value is the bone's own y, not its world y.
    return {rootBoneInfo->bone->getWorldX(), rootBoneInfo->bone->getY()};
}

// ---- Filing ----------------------------------------------------------------------------------------------

void MatchstickPlayer::initBoneArray(skeleton::SkeletonNode* skeletonNode) {
    if (!skeletonNode) return;
    // The names are looked up on getSpinePlayer(), not on the node passed in, so that getter must
    // already return the skeleton when this runs. The fixed lists carry no sharpness and no
    // sounds.
    auto file = [&](const std::vector<std::string>& names, HitPart part) {
        return addBoneInfoWithBoneNameArray(names, part, false, "", "");
    };
    bonesByPart[HitPartBody] = file(kBodyBones, HitPartBody);
    // Left and right lists are stored under their own keys, but the bones are filed with the
    // general arm part, which is what makes a new record start as not hittable.
    bonesByPart[HitPartRightArm] = file(kRightArmBones, HitPartArm);
    bonesByPart[HitPartLeftArm] = file(kLeftArmBones, HitPartArm);
    bonesByPart[HitPartArm] =
        getMergedBoneInfoArrayWithArrays(bonesByPart[HitPartLeftArm], bonesByPart[HitPartRightArm]);
    bonesByPart[HitPartRightLeg] = file(kRightLegBones, HitPartLeg);
    bonesByPart[HitPartLeftLeg] = file(kLeftLegBones, HitPartLeg);
    bonesByPart[HitPartLeg] =
        getMergedBoneInfoArrayWithArrays(bonesByPart[HitPartLeftLeg], bonesByPart[HitPartRightLeg]);
    // The thigh bones already have records from the leg lists, so this adds a second part to them;
    // their main hitPart stays the leg.
    bonesByPart[HitPartThighs] = file(kThighBones, HitPartThighs);
    bonesByPart[HitPartHead] = file(kHeadBones, HitPartHead);
    // Must follow the filing of the head, which gives new records the ordinary radius of 20. A
    // head bone the skeleton lacks has no record and is passed over.
    for (const std::string& name : kHeadBones)
        if (BoneInfo* head = getOneBoneInfoWithName(name)) head->radius = kHeadRadius;

    // The root is filed by hand and not added to checkBones, so it serves as a position reference
    // without joining the bones gathered for checks.
    if (skeleton::Bone* root = skeletonNode->findBone("roleRoot");
        root && !getOneBoneInfoWithName("roleRoot")) {
        auto info = std::make_unique<BoneInfo>();
        info->bone = root;
        info->name = "roleRoot";
        info->radius = kBoneRadius;
        info->ownerPlayer = this;
        info->hitPart = HitPartUnknown;
        bonesByName["roleRoot"] = std::move(info);
    }
    // These shortcuts are taken after all filing is done; each is null when the skeleton has no
    // such bone.
    rootBoneInfo = getOneBoneInfoWithName("roleRoot");
    headBoneInfo = getOneBoneInfoWithName("head2");
    leftHandBoneInfo = getOneBoneInfoWithName("lefthand");
    rightHandBoneInfo = getOneBoneInfoWithName("righthand");
    leftFootBoneInfo = getOneBoneInfoWithName("jiao");
    rightFootBoneInfo = getOneBoneInfoWithName("jiao1");
}

void MatchstickPlayer::initBoneWithJsonArray(const Json::Value& parts) {
    if (!parts.isArray()) return;
    GM::GameManager* manager = GM::GameManager::sharedManager();
    for (const Json::Value& entry : parts) {
        if (!entry.isObject()) continue;
        const auto part = static_cast<HitPart>(manager->getHitPartWithString(GM::jsonString(entry["name"])));
        const bool sharp = GM::jsonBool(GM::jsonMember(entry, "isSharp"));
        std::vector<std::string> names;
        const Json::Value& skels = GM::jsonMember(entry, "skels");
        if (skels.isArray())
            for (const Json::Value& n : skels)
                names.push_back(GM::jsonString(n));
        // The list for this part is replaced, not extended, so when two entries name the same part
        // the later list stands. An entry without a "skels" array leaves the part with an empty
        // list.
        bonesByPart[part] =
            addBoneInfoWithBoneNameArray(names, part, sharp, GM::jsonString(entry["hitSound"]),
                                         GM::jsonString(entry["hitSoundWhenDefended"]));
    }
}

std::vector<BoneInfo*> MatchstickPlayer::addBoneInfoWithBoneNameArray(const std::vector<std::string>& names,
                                                                      HitPart part, bool isSharp,
                                                                      std::string hitSound,
                                                                      std::string hitSoundWhenDefended) {
    std::vector<BoneInfo*> out;
    out.reserve(names.size());
    skeleton::SkeletonNode* node = getSpinePlayer();
    for (const std::string& name : names) {
        // Looking for an existing record first keeps one BoneInfo per bone, so pointers handed out
        // earlier stay valid and checkBones gets no second entry.
        BoneInfo* info = getOneBoneInfoWithName(name);
        if (!info) {
            skeleton::Bone* bone = node ? node->findBone(name) : nullptr;
            // A name the skeleton doesn't have is skipped, so the returned list can be shorter
            // than the list of names.
            if (!bone) continue;
            auto& slot = bonesByName[name];
            slot = std::make_unique<BoneInfo>();
            info = slot.get();
            info->bone = bone;
            info->name = name;
            info->hitPart = part;
            info->hitParts[part] = 1;
            // Decided once, by the part a bone is first filed under: a later filing under another
            // part doesn't change whether it can be hit.
            info->hittable = info->defaultHittable = part != HitPartArm;
            info->radius = kBoneRadius;
            info->ownerPlayer = this;
            checkBones.push_back(info);
        }
        // From here on new and known bones are treated alike: the latest filing overwrites
        // sharpness and both sounds, while parts accumulate.
        info->isSharp = isSharp;
        info->hitSound = hitSound;
        info->hitSoundWhenDefended = hitSoundWhenDefended;
        info->hitParts[part] = 1;
        out.push_back(info);
    }
    return out;
}

std::vector<BoneInfo*> MatchstickPlayer::getMergedBoneInfoArrayWithArrays(const std::vector<BoneInfo*>& a,
                                                                          const std::vector<BoneInfo*>& b) {
    std::vector<BoneInfo*> out;
    out.reserve(a.size() + b.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

BoneInfo* MatchstickPlayer::getOneBoneInfoWithName(const std::string& name) const {
    auto it = bonesByName.find(name);
    return it == bonesByName.end() ? nullptr : it->second.get();
}

BoneInfo* MatchstickPlayer::getOneBoneForCheckWithName(const std::string& name) const {
    // Searches the check list and not the map, so a root record made by initBoneArray isn't found
    // here although getOneBoneInfoWithName returns it.
    for (BoneInfo* info : checkBones)
        if (info->name == name) return info;
    return nullptr;
}
