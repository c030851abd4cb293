#pragma once
// The value record of one hit test. A fighter keeps the last blow it received as `lastHitInfo`; its only
// owned members are its texts. Every field starts at zero, empty or false; 0 in `hitPart` means no hit.
#include <string>

#include "engine/Geometry.h"

class BoneInfo;
class MatchstickPlayer;

struct HitInfoStruct {
    int hitPart = 0;                // a HitPart of the struck bone; 0 means no hit
    BoneInfo* struckBone = nullptr; // the target's bone that was struck
    float damage = 0.f;
    engine::Vec2 hitPoint;                // halfway between the two circle centres, in battle coordinates
    std::string hitEffect;                // the event's "getHitEffect" (or a counter-skill variant)
    std::string hitEffectForKill;         // the event's "getHitEffectForKill"
    std::string bonusEffect;              // the event's "bonusEffect"
    float bonusEffectValue = 0.f;         // "bonusEffectValue"
    MatchstickPlayer* attacker = nullptr; // null for an item's blow
    MatchstickPlayer* target = nullptr;
    BoneInfo* attackingBone = nullptr;
    engine::Vec2 atkVec;
    float atkAngle = 0.f; // degrees in -180..180, seen from the target
    bool canBeFinalHit = false;
    bool isGuarded = false;
    bool isCounterHit = false;
    bool atkVecGiven = false; // the caller set the vector (item hits); it is not derived
    bool isGuardBroken = false;
    bool isHeadHit = false;
    bool isGrab = false;
};
