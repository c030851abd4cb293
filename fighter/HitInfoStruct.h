#pragma once
// The value record of one hit test. A fighter keeps the last blow it received as `lastHitInfo`; its only
// owned members are its texts.
#include <string>

#include "engine/Geometry.h"

struct HitInfoStruct {
    int hitPart = 0; // a HitPart; 0 means no hit
    float damage = 0.f;
    std::string hitEffect;        // the event's "getHitEffect" (or a counter-skill variant)
    std::string hitEffectForKill; // the event's "getHitEffectForKill"
    std::string bonusEffect;      // the event's "bonusEffect"
    float bonusEffectValue = 0.f; // "bonusEffectValue"
    engine::Vec2 atkVec;
    float atkAngle = 0.f; // degrees
    bool isGuarded = false;
    bool isCounterHit = false;
    bool isGuardBroken = false;
};
