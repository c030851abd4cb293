#pragma once
// One timed event of a skill's timeline (hits, guards, sounds, pose changes). Fields carry the names of the
// keys they are read from. The four flags are presence flags: any value that writes as a non-empty text
// turns them on, false and 0 included.
#include <string>
#include <vector>

struct EventInfo {
    std::string name; // "changePoseState" and "opEnd" mean something to the skill record
    std::string customData;
    std::string soundName;
    float checkRadius = -1.f;
    float damage = 0.f;
    std::vector<std::string> atkSkels;
    std::vector<std::string> targetSkels;
    float defense = 0.f;
    float dodge = 0.f;
    std::vector<std::string> defParts;
    std::vector<std::string> usedParts;
    std::vector<std::string> targetParts;
    std::string getHitEffect;
    std::string getHitEffectForKill;
    std::vector<std::string> getHitEffectForCounterSkill;
    std::string bonusEffect;
    float bonusEffectValue = 0.f;
    bool isSilentAtk = false;
    bool mustHitForContinue = false;
    bool isGrab = false;
    std::string skillToDoWhenNotHit;
    bool canBeFinalHit = false;
};
