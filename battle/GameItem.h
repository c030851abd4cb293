#pragma once
// A battle item: a weapon in hand or on the floor, a thrown knife, a prop, a weapon fragment, or the body of
// a knocked-flying fighter that strikes others.
//
// For now only what the fighter needs at construction: a plain item it owns as its body. The battle issue
// builds the whole item (its record, physics, hits and drawing) on this.
#include <set>
#include <string>

#include "engine/Node.h"

class GameItem : public engine::Node {
public:
    GameItem() = default;
    ~GameItem() override = default;

    // The "attack" of the item's record: what a melee weapon adds to its holder's attack factor.
    float getAttack() const { return attack; }
    void setAttack(float value) { attack = value; }

    // Fighters this item has already struck while flying (the fighter's body slam keeps it).
    std::set<std::string> smashedRoleIds;

private:
    float attack = 0.f;
};
