#pragma once
// One skeleton bone of a fighter (or of a battle item) that takes part in hit tests or holds an item: its
// body part(s), its guard and dodge state, its hit circle and sounds. Plain record; the fighter owns its
// records in `bonesByName`.
#include <map>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
}
namespace skeleton {
class Bone;
}
class MatchstickPlayer;

class BoneInfo {
public:
    skeleton::Bone* bone = nullptr;
    int hitPart = 0;             // a HitPart: the part it was first filed under
    std::map<int, int> hitParts; // every part it belongs to, each with 1
    bool hittable = true;        // false for arm bones
    bool defaultHittable = true;
    std::string name;
    float guardValue = 0.f;
    bool guarding = false;
    float dodgeValue = 0.f;
    bool dodging = false;
    bool isSharp = false;
    std::string hitSound;
    std::string hitSoundWhenDefended;
    float radius = 20.f;
    // Motion trail of the bone.
    float trackValue = 0.f;
    bool hasLastPosition = false;
    engine::Vec2 lastPosition;
    engine::Vec2 motionVector; // the move of the last frame, while the bone strikes
    MatchstickPlayer* ownerPlayer = nullptr;
    engine::Node* ownerNode = nullptr;

    engine::Vec2 getWorldPosition() const;
    engine::Vec2 getLocalPosition() const;
    float getWorldRotation() const;
};
