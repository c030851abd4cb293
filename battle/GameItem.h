#pragma once
// A battle item: a weapon in hand or on the floor, a thrown knife, a prop, a weapon fragment, or the body of
// a knocked-flying fighter that strikes others.
//
// So far what the fighters need of an item and what the floor needs to stand its props: the record's attack,
// the prop type and base line, the level order, the contents of a table and the references to fighters the
// battle clears when a fighter leaves. Motion, hits and drawing build on this.
#include <set>
#include <string>

#include <json/value.h>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Vector.h"
#include "engine/WeakRef.h"
#include "fighter/BoneHandle.h"
#include "fighter/MatchstickPlayer.h"

class GameItemInfo;
class GameScene;

class GameItem : public engine::Node {
public:
    GameItem() = default;
    ~GameItem() override = default;

    // A prop of a scene-object type (-1: none), its picture as a child sprite (an empty sprite when the
    // picture is missing).
    static GameItem* create(int sceneObjectType);
    // An item of an item-table entry (a null entry gives a plain item).
    static GameItem* createWithJsonData(const Json::Value& data);
    bool init() override;

    // The "attack" of the item's record: what a melee weapon adds to its holder's attack factor.
    float getAttack() const { return attack; }
    void setAttack(float value) { attack = value; }
    int getItemType() const { return itemType; }
    void setItemType(int type) { itemType = type; }
    float getBaseLine() const { return baseLine; }
    void setBaseLine(float y) { baseLine = y; }
    int getLevOrder() const { return levOrder; }
    void setLevOrder(int order) { levOrder = order; }
    GameScene* getBattleLayer() const { return battleLayer; }
    void setBattleLayer(GameScene* layer) { battleLayer = layer; }
    // Props carried by this one (a table's steamers), retained.
    void setContentItems(const engine::Vector<GameItem*>& items) { contentItems = items; }
    const engine::Vector<GameItem*>& getContentItems() const { return contentItems; }
    // Stands a prop of `type` on this one (added to `parent`): the contents a container prop shows.
    void addContainerItems(int type, engine::Node* parent);
    // The idle animation of the prop's type; props have none yet.
    void checkSpecifyAniamtion() {}
    // The picture the item draws (the child sprite), or null.
    engine::Node* getPicture() const { return picture; }
    // Clears the thrower and the holding bone when they belong to a fighter that leaves the battle (its body
    // may stay on the floor, so the handles alone would still reach it).
    void forgetRole(MatchstickPlayer* role);

    // Fighters this item has already struck while flying (the fighter's body slam keeps it), and the items.
    std::set<std::string> smashedRoleIds;
    std::set<std::string> hitItemIds;

    // What a fighter reads and sets when it holds, throws or strikes an item.
    std::string itemId;
    GameItemInfo* itemInfo = nullptr; // not owned: the record the battle gave the item
    BoneHandle holdingBone; // the fighter's bone that carries the item; null once that fighter is gone
    engine::WeakRef<MatchstickPlayer> trigger; // the fighter that threw or kicked it; null once it is gone
    int throwGroup = 0; // thrown items of two different non-zero groups pass through each other
    float spinSpeed = 0.f, configuredSpin = 0.f;
    bool needCheck = false; // the item asks to be tested against fighters
    bool movable = false;
    int teamId = 0;
    int direction = 1; // 1 right, 2 left
    float radius = 0.f;
    float damage = 0.f;
    engine::Vec2 velocity;
    // A weapon fragment fades out this long after it comes to rest.
    float fadeDelay = 0.f;
    bool fadesOut = false;
    std::string equipRequiredSkillBookConstId;
    // The item's category ("bamboo" stays listed for good) and the hit animation that makes its blows bleed.
    std::string category;
    std::string hitEffectAnim;

    // Launches the item with `role` as its thrower.
    void setTrigger(MatchstickPlayer* role) {
        trigger = role;
        needCheck = true;
    }
    void forceSpeed(MatchstickPlayer* role, engine::Vec2 speed) {
        trigger = role;
        velocity = speed;
    }

private:
    float attack = 0.f;
    int itemType = -1;
    float baseLine = 0.f;
    int levOrder = 0;
    GameScene* battleLayer = nullptr;
    engine::Vector<GameItem*> contentItems;
    engine::Node* picture = nullptr;
};
