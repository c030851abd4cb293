#pragma once
// A battle item: a weapon in hand or on the floor, a thrown knife, a prop, a weapon fragment, or the body of
// a knocked-flying fighter that strikes others.
//
// For now only what the fighter needs at construction: a plain item it owns as its body. The battle issue
// builds the whole item (its record, physics, hits and drawing) on this.
#include <set>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"
#include "fighter/BoneHandle.h"
#include "fighter/MatchstickPlayer.h"

class GameItemInfo;

class GameItem : public engine::Node {
public:
    GameItem() = default;
    ~GameItem() override = default;

    // The "attack" of the item's record: what a melee weapon adds to its holder's attack factor.
    float getAttack() const { return attack; }
    void setAttack(float value) { attack = value; }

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
};
