// The fighter's look (skin and weapon through its shader), its HP by level, and the thin layer through which
// every other fighter operation plays animations on its skeleton.
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/GLProgramState.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "fighter/FighterItem.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkinInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr const char* kFallbackPartTexture = "10.png";
constexpr const char* kDefaultWeaponTexture = "items/weapon/weaponStaff1.png";
constexpr const char* kFallbackSkill = "skill_0030";
constexpr const char* kReadySkillTag = "readySkill";
constexpr float kStartTimeEpsilon = 0.001f;

// The item table names weapon images with or without their extension.
std::string withPng(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? name : name + ".png";
}

engine::Texture2D* partTexture(const std::string& part) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImage(part + ".png");
    return texture ? texture : cache->addImage(kFallbackPartTexture);
}

// The weapon image of an item id: the owned record's when the player owns it, else the item table's. Reading
// it never grants the item: enemies paint themselves with their books' weapons too.
std::string weaponTextureName(const std::string& itemId) {
    if (itemId.empty()) return {};
    PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo();
    if (GameItemInfo* owned = profile ? profile->getOneOwnedGameItemInfoWithId(itemId) : nullptr)
        return owned->equipTexFileName;
    return GM::jsonString(
        GM::jsonMember(GM::GameManager::sharedManager()->getGameItemConstInfo(itemId), "equipTexFileName"));
}

} // namespace

// ---- Skin -------------------------------------------------------------------------------------------------

void MatchstickPlayer::setSkin(SkinInfo& skin, bool newShader) {
    if (roleInfo) roleInfo->skinInfo = skin;
    skeleton::SkeletonNode* node = getSpinePlayer();
    if (!node) return;

    engine::GLProgramState* state =
        newShader ? engine::GLProgramState::create("shader/normal.vsh", "shader/mix.fsh")
                  : node->getGLProgramState();
    if (!state) return;

    // The weapon in the hand paints it; without one, the book's default weapon.
    std::string weaponId = skillBook ? skillBook->defaultWeaponItemId : std::string();
    if (equippedWeapon && equippedWeapon->itemInfo)
        weaponId = equippedWeapon->itemInfo->id;
    else if (equippedWeapon && !equippedWeapon->itemId.empty())
        weaponId = equippedWeapon->itemId;
    const std::string weaponName = weaponTextureName(weaponId);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* weapon =
        weaponName.empty() ? nullptr : cache->addImage("items/weapon/" + withPng(weaponName));
    // A weapon image that cannot be loaded shows the default staff: the shader needs a texture and its width.
    if (!weapon) weapon = cache->addImage(kDefaultWeaponTexture);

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

void MatchstickPlayer::setWeaponPicFile(const std::string& file) {
    skeleton::SkeletonNode* node = getSpinePlayer();
    engine::GLProgramState* state = node ? node->getGLProgramState() : nullptr;
    if (file.empty() || !state) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("items/weapon/" + file);
    if (texture) state->setUniformTexture("weaponTex", texture);
}

// ---- HP for the level -----------------------------------------------------------------------------------

void MatchstickPlayer::updateDataForLevelUpInTower() {
    // From the role's base HP each time, so a second level-up does not compound the growth.
    const float lost = getMaxHP() - curHP;
    hp = baseHp + hpGrowth * static_cast<float>(level - 1);
    setMaxHP(hp);
    setCurHP(hp - lost);
    if (roleInfo) roleInfo->setStaminaData();
}

// ---- Animation tracks -------------------------------------------------------------------------------------

std::string MatchstickPlayer::getSkillNameWithConfig(const std::string& skillId) {
    auto replaced = [this](const std::string& id) {
        auto it = replacedSkillMap.find(id);
        return it == replacedSkillMap.end() ? id : it->second;
    };
    std::string id = replaced(skillId);
    skeleton::SkeletonNode* node = getSpinePlayer();
    if (!node || !node->findAnimation(GM::GameManager::sharedManager()->chName(id)))
        id = replaced(kFallbackSkill);
    return id;
}

skeleton::TrackEntry* MatchstickPlayer::setAnimation(int track, const std::string& skillId, bool loop,
                                                     float startTime, SkillInfo* info) {
    const std::string id = getSkillNameWithConfig(skillId);
    const std::string name = GM::GameManager::sharedManager()->chName(id);
    skeleton::SkeletonNode* node = getSpinePlayer();
    // The replaced entry's end listener runs inside the skeleton's setAnimation; the animation that replaces
    // it keeps the motion and the busy and hurting states its caller has just given the fighter.
    const MotionType motion = getActState();
    const bool busy = getBusying(), hurting = getHurting();
    skeleton::TrackEntry* entry = node ? node->setAnimation(track, name, loop) : nullptr;
    setActState(motion);
    setBusying(busy);
    setHurting(hurting);
    if (entry) entry->setTrackTime(startTime);
    setSkillName(name);
    if (entry) setCurSkillInfoData(entry, id, info);
    showSkillName = skillId;
    if (startTime > kStartTimeEpsilon) lastAnimationStartTime = startTime;
    return entry;
}

skeleton::TrackEntry* MatchstickPlayer::addAnimation(int track, const std::string& skillId, bool loop,
                                                     const std::string& tag, float delay) {
    const std::string id = getSkillNameWithConfig(skillId);
    skeleton::SkeletonNode* node = getSpinePlayer();
    skeleton::TrackEntry* entry =
        node ? node->addAnimation(track, GM::GameManager::sharedManager()->chName(id), loop, delay) : nullptr;
    if (!entry) return nullptr;
    const bool ready = tag == kReadySkillTag;
    entry->setStartListener([this, id, ready](skeleton::TrackEntry* started) {
        if (ready) setActState(MotionReady);
        setCurSkillInfoData(started, id, nullptr);
    });
    return entry;
}

skeleton::TrackEntry* MatchstickPlayer::setAnimationForCalc(int track, const std::string& skillId, bool loop,
                                                            float startTime) {
    if (!calcSkeleton) return nullptr;
    const std::string id = getSkillNameWithConfig(skillId);
    skeleton::TrackEntry* entry =
        calcSkeleton->setAnimation(track, GM::GameManager::sharedManager()->chName(id), loop);
    if (entry) entry->setTrackTime(startTime);
    return entry;
}

void MatchstickPlayer::setTrackEventListener(
    skeleton::TrackEntry* entry,
    std::function<void(skeleton::TrackEntry*, const skeleton::Event&)> listener) {
    if (getSpinePlayer()) getSpinePlayer()->setTrackEventListener(entry, std::move(listener));
}

void MatchstickPlayer::setTrackEndListener(skeleton::TrackEntry* entry,
                                           std::function<void(skeleton::TrackEntry*)> listener) {
    if (getSpinePlayer()) getSpinePlayer()->setTrackEndListener(entry, std::move(listener));
}

void MatchstickPlayer::setTrackCompleteListener(skeleton::TrackEntry* entry,
                                                std::function<void(skeleton::TrackEntry*, int)> listener) {
    if (getSpinePlayer()) getSpinePlayer()->setTrackCompleteListener(entry, std::move(listener));
}

void MatchstickPlayer::setEventListener(
    std::function<void(skeleton::TrackEntry*, const skeleton::Event&)> listener) {
    if (getSpinePlayer()) getSpinePlayer()->setEventListener(std::move(listener));
}

void MatchstickPlayer::setNextSkillInfoNeedPerform(bool flag) {
    if (nextSkillInfo) nextSkillInfo->needPerform = flag;
}

void MatchstickPlayer::stopRoleAllActions() {
    stopAllActions();
}
