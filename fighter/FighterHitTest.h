#pragma once
// The fighter's hit test: circles around skeleton bones. The closest overlapping pair of an attacker's
// striking bones and a target's bones is a blow's contact (its two bones and the point between them). The
// test also remembers which fighters the running attack has struck, so one attack strikes each of them once.
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"

class BoneInfo;
struct EventInfo;
class MatchstickPlayer;

class FighterHitTest {
public:
    struct Contact {
        BoneInfo* striking = nullptr; // the attacker's bone
        BoneInfo* struck = nullptr;   // the target's bone; null without a contact
        engine::Vec2 point;
    };

    // The closest pair of the attacker's striking bones and `candidates` (the target's hittable bones, or
    // every bone the attack aims at when `targeted`) whose circles overlap (or come within the event's own
    // check radius). A weapon bone is struck only while it guards; a dodging bone's circle shrinks. Each
    // striking bone's motion since the last frame is recorded on the way; the first frame of an attack only
    // records where a bone starts.
    static Contact findContact(MatchstickPlayer& attacker, MatchstickPlayer& target,
                               const std::vector<BoneInfo*>& candidates, bool targeted,
                               const EventInfo& event);

    // Every bone circle of the fighter is scaled by this.
    float getRadiusFactor() const { return radiusFactor; }

    bool hasStruck(const std::string& roleId) const { return struck.count(roleId) > 0; }
    void noteStruck(const std::string& roleId) { struck[roleId] = 1; }
    bool noneStruck() const { return struck.empty(); }
    // A new attack (or a hurt one) starts with no fighter struck.
    void clearStruck() { struck.clear(); }

private:
    std::map<std::string, int> struck; // by fighter id
    float radiusFactor = 1.f;
};
