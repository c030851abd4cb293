#pragma once
// A battle item: a weapon in hand or on the floor, a thrown knife, a prop, a weapon fragment, or the body of
// a knocked-flying fighter that strikes others.
//
// Lifetime: an item is kept by its parent node and by the battle's item list, nothing else; when it leaves
// both it goes. What it points at without owning (the thrower, the bone it follows, the prop it is stuck in)
// is watched, so a fighter or prop that leaves first is seen as gone, never reached through a stale pointer.
// The battle steps every listed item once a frame (GameItemMotion.cpp); smash and kick reactions, contents,
// decorations and the small looks are in GameItemReactions.cpp.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Vector.h"
#include "engine/WeakRef.h"
#include "fighter/BoneHandle.h"
#include "fighter/FighterItem.h"
#include "fighter/HitInfoStruct.h"
#include "fighter/MatchstickPlayer.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class SkeletonNode;
}
class BoneInfo;
class GameItemInfo;
class GameScene;
class SkillInfo;

class GameItem : public FighterItem {
public:
    static constexpr float kGravity = 900.f;
    static constexpr float kGroundFriction = 150.f;
    static constexpr float kMinSpin = 0.01f;
    static constexpr float kWarnRange = 600.f;
    static constexpr float kKnockUpSpeed = 600.f;
    static constexpr float kStickDistance = 600.f;
    static constexpr float kKickSpin = 500.f;
    static constexpr int kBreakZ = 118;
    static constexpr int kPictureZ = 121;
    static constexpr int kShadowZ = 120;
    static constexpr const char* kTrimTimer = "trimOften";

    GameItem();
    ~GameItem() override;

    // A prop of a scene-object type (-1: none), its picture as a child sprite (an empty sprite when the
    // picture is missing).
    static GameItem* create(int sceneObjectType);
    // An item of a description (an item-table entry, possibly changed by the caller).
    static GameItem* createWithJsonData(const Json::Value& data);
    // An item of the item table's entry, keeping the record built from it.
    static GameItem* createWithConstId(const std::string& id);
    bool init() override;
    // Reads a description; always true.
    bool initWithJsonData(const Json::Value& data);

    // ---- Bones of a skeleton item
    void initBoneArray(skeleton::SkeletonNode* skeleton);
    void initBoneWithJsonDict(const Json::Value& dict);
    std::vector<BoneInfo*> addBoneInfoWithBoneNameArray(const std::vector<std::string>& names, int part);
    const std::map<std::string, std::unique_ptr<BoneInfo>>& getBones() const { return boneMap; }
    const std::vector<BoneInfo*>& getBonesOfPart(int part) const;

    // ---- Looks
    // With create, a new "sColor" program on the skeleton (or else the picture); otherwise sets the colour
    // on the program the node already has.
    void setupShader(bool create, std::array<float, 3> colour);
    void playSoundEffect(int type);

    // ---- Position and facing
    int getdirection() const { return direction; }
    void setdirection(int dir) override;
    engine::Vec2 getPosInSceneBaseLayer() const;
    engine::Vec2 getPosInScene() const;

    // ---- Removal: every path but "bamboo" leaves the battle's item list and the parent.
    void removeSelf() override;
    void removeSelfWithDelay(float seconds);
    // Waits 0.7 s, fades the picture out over 0.3 s, then removes the item.
    void beginDisappear();

    // ---- Motion and hits (GameItemMotion.cpp)
    void update(float dt) override;
    // A strike kicks the item or a fighter throws it.
    void forceSpeed(MatchstickPlayer* role, engine::Vec2 velocity) override;
    void checkAndUpdatePossibleHitRoles();
    // Asked on a prop: does the flying item strike it.
    HitInfoStruct checkGetHitByGameItem(GameItem* thrown);
    // What the item does after it struck something and did not stick.
    void runAnim();
    void getHeldInAnotherBone(BoneInfo* bone, engine::Vec2 anchor) override;
    void attachToAnotherBone(BoneInfo* bone, engine::Vec2 anchor);
    void attachToAnotherItem(GameItem* prop, engine::Vec2 = engine::Vec2());
    void addDodgedThrowingWeaponNumIfNeeded();
    void checkHitWithGameItem(GameItem* other);

    // ---- Reactions, contents and looks (GameItemReactions.cpp)
    void receiveSmash(int d) override;
    bool needSpecifyProcess(int d, engine::Vec2& velocity);
    void checkSpecifyAniamtion();
    // Stands contents pictures of `type` on this steamer or table (added to `layer`).
    void addContainerItems(int type, engine::Node* layer);
    void dropContainerItem();
    // A table's child props, retained; other types ignore them.
    void setContentItems(const engine::Vector<GameItem*>& items);
    void setContentItem(GameItem*) {}
    const engine::Vector<GameItem*>& getContentItems() const { return contentItems; }
    const engine::Vector<engine::Sprite*>& getContainerSprites() const { return containerSprites; }
    const engine::Vector<engine::Node*>& getDecorations() const { return decorations; }
    void playerEnterNearRange(float distance);
    void setHighLighted(bool on);
    void showFlashEffect(float period);
    void addShadow();
    bool checkIfPosIsWithinItem(engine::Vec2 p) const;
    bool hasTag(const std::string& tag) const { return tags.count(tag) != 0; }
    bool checkIfIsValidForTagRequirement(const std::vector<std::string>& required) const override;
    bool checkIfIsValidForSkillUseRange(const SkillInfo* skill) const override;

    // ---- Property pairs
    skeleton::SkeletonNode* getSpinePlayer() const { return spinePlayer.get(); }
    void setSpinePlayer(skeleton::SkeletonNode* node);
    int getItemType() const { return itemType; }
    void setItemType(int kind) { itemType = kind; }
    bool getneedCheck() const { return needCheck; }
    void setneedCheck(bool on) { needCheck = on; }
    int getLevOrder() const { return levOrder; }
    void setLevOrder(int order) { levOrder = order; }
    bool getFlying() const { return flying; }
    void setFlying(bool on) { flying = on; }
    float getBaseLine() const { return baseLine; }
    void setBaseLine(float y) { baseLine = y; }
    void spineUpdate(float) {}

    // The "attack" of the item's record: what a melee weapon adds to its holder's attack factor.
    float getAttack() const override { return attack; }
    void setAttack(float value) { attack = value; }
    GameScene* getBattleLayer() const { return battleLayer; }
    void setBattleLayer(GameScene* layer) { battleLayer = layer; }
    engine::Sprite* getPicture() const override { return picture; }
    GameItem* getAttachedItem() const override { return attachedItem; }
    float getHeightAboveBase() const { return heightAboveBase; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }

    // The process-wide counter behind `autoId`.
    static int nextAutoIdNumber();

    // Highlight pulse.
    bool flashing = false;
    float flashSpeed = 0.2f;
    float flashValue = 0.f;
    bool flying = false;
    // From the description.
    std::string name;
    std::string equipTexFileName;
    std::string autoId;
    float theScale = 1.f;
    float width = 0.f, height = 0.f;
    float angularSpeed = 0.f;
    bool ignoreGravity = false;
    std::string bonusEffect, hitSound, hitEffectAnim;
    engine::Sprite* shadow = nullptr; // child
    engine::WeakRef<GameItem> attachedItem;
    int attachMode = 1;
    float attachRotOffset = 0.f;
    engine::Vec2 attachPosOffset;
    float attachBoneRot = 0.f, attachSelfRot = 0.f;
    bool canAttachToOtherItem = false, canBeAttachedTo = false;
    float maxAttachRot = -10.f, minAttachRot = -90.f;
    float flyDistance = 0.f, maxFlyDistance = 2000.f;
    std::string animTexFile, animAtlasFile, animJsonFile;
    std::set<std::string> tags;
    float usablePartStartX = -1.f, usablePartEndX = -1.f, usableLength = 0.f;
    float usablePartStartY = -1.f, usablePartEndY = -1.f;
    float heightAboveBase = 0.f;
    float groundFriction = kGroundFriction;

private:
    void mirrorFacing();
    void removeFromBattle();
    float attachRotationInRange(float r) const;
    void breakChildren();
    void playShake();
    void openBox();
    void fallPole();
    void swingRope(float d);
    void toppleBamboo(float d);
    void shootDart(engine::Vec2& velocity);
    void swingGong();

    std::map<std::string, std::unique_ptr<BoneInfo>> boneMap;
    std::map<int, std::vector<BoneInfo*>> bonesByPart;
    engine::RefPtr<skeleton::SkeletonNode> spinePlayer;
    int itemType = -1;
    int levOrder = 0;
    float baseLine = 0.f;
    float attack = 0.f;
    engine::Sprite* picture = nullptr; // child
    GameScene* battleLayer = nullptr;  // not owned: the layer outlives its items
    engine::Vector<GameItem*> contentItems;
    engine::Vector<engine::Sprite*> containerSprites; // retained; children of the layer they were put on
    engine::Vector<engine::Node*> decorations;        // retained
};
