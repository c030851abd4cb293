#pragma once
// A battle item as a fighter sees it: the weapon it holds or equips, the item it throws or kicks, the prop it
// strikes, the body it slams others with. The battle's items (battle/GameItem.h) are these; the fighter
// names only this, so it stands below the battle and reaches the rest of an item through the battle layer.
//
// Lifetime: as GameItem's. What a fighter keeps of an item is watched (InPlayRef, WeakRef) or, for its own
// body item, retained.
#include <set>
#include <string>
#include <vector>

#include "core/InPlay.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "fighter/BoneHandle.h"
#include "fighter/MatchstickPlayer.h"

namespace engine {
class Sprite;
}
class BoneInfo;
class GameItemInfo;
class SkillInfo;

// 1 ordinary item; 2 a throwing weapon, from the moment a fighter takes it in hand for throwing.
using ItemFunctionalType = int;

class FighterItem : public engine::Node, public InPlay {
public:
    // The battle's library says how a fighter's body item is made as it loads: a new item in no battle.
    using BodyItemMaker = engine::RefPtr<FighterItem> (*)();
    static void setBodyItemMaker(BodyItemMaker maker);
    // A new body item, or null while no battle library is loaded.
    static engine::RefPtr<FighterItem> makeBodyItem();

    virtual void setdirection(int dir) = 0;
    // Every path but "bamboo" leaves the battle's item list and the parent.
    virtual void removeSelf() = 0;
    // A strike kicks the item or a fighter throws it.
    virtual void forceSpeed(MatchstickPlayer* role, engine::Vec2 velocity) = 0;
    virtual void getHeldInAnotherBone(BoneInfo* bone, engine::Vec2 anchor) = 0;
    virtual void receiveSmash(int d) = 0;
    virtual bool checkIfIsValidForTagRequirement(const std::vector<std::string>& required) const = 0;
    virtual bool checkIfIsValidForSkillUseRange(const SkillInfo* skill) const = 0;
    virtual engine::Sprite* getPicture() const = 0;
    // The prop the item is stuck in, or null.
    virtual FighterItem* getAttachedItem() const = 0;
    // The "attack" of the item's record: what a melee weapon adds to its holder's attack factor.
    virtual float getAttack() const = 0;

    MatchstickPlayer* getTrigger() const { return trigger; }
    void setTrigger(MatchstickPlayer* role) { trigger = role; }

    int direction = 1; // 1 right, 2 mirrored
    bool needCheck = true;
    InPlayRef<MatchstickPlayer> trigger; // the fighter that holds, kicked or threw it; null once out of play
    // From the description.
    std::string category, type, itemId;
    bool ignoreHitCheck = false;
    ItemFunctionalType functionalType = 1;
    float lifeTime = 0.f;
    bool removeWhenLanded = false;
    float hitCheckRange = 0.f;
    engine::Vec2 speed;
    float lineSpeed = 0.f;
    float damage = 1.f;
    BoneHandle holdingBone; // the bone the item follows; null once its owner is gone
    int teamId = 0;
    int throwGroup = 0; // thrown items of two different non-zero groups never stick into each other
    // Role ids of the fighters it struck, auto ids of the items it struck.
    std::set<std::string> smashedRoleIds;
    std::set<std::string> hitItemIds;
    std::string equipRequiredSkillBookConstId;
    std::string
        pickMode; // how the player's fighter picks a dropped weapon up: "pickUpItemNear", "pickUpItem"
    engine::RefPtr<GameItemInfo> itemInfo; // the item-table record it was built from, when it has one
    bool canBeMoved = true;

protected:
    FighterItem() = default;
    ~FighterItem() override;
};
