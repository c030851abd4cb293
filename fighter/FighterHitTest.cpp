/*
 * Looks for the smallest gap between the attacker's striking circles and the target's eligible
 * ones. It also updates lastPosition and motionVector in the striking bones, even when there are
 * no candidates, so it is not a pure query. A second call in the same frame would find no local
 * movement and leave only frameDisplacement as the motion.
 */
#include "fighter/FighterHitTest.h"

#include "core/EventInfo.h"
#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"

namespace {

constexpr float kNoBest = 99999.f;

float dodgedRadius(const BoneInfo* bone, float factor) {
    float r = bone->radius * factor;
    // A dodgeValue of 25 turns a radius of 40 into 30; at 100 the radius is 0 and findContact
    // skips the bone.
    if (bone->dodging) r *= 1.f - bone->dodgeValue / 100.f;
    return r;
}

} // namespace

FighterHitTest::Contact FighterHitTest::findContact(MatchstickPlayer& a, MatchstickPlayer& t,
                                                    const std::vector<BoneInfo*>& candidates, bool targeted,
                                                    const EventInfo& event) {
    Contact contact;
    float best = kNoBest;
    for (BoneInfo* striking : a.attackingBones) {
        const engine::Vec2 p = a.getPosOfBone(striking->bone);
        const engine::Vec2 local = a.getLocalPosOfBone(striking->bone);
        if (!striking->hasLastPosition) {
            // The first frame of an attack only records where the bone starts.
            striking->lastPosition = local;
            striking->motionVector = engine::Vec2();
            striking->hasLastPosition = true;
            continue;
        }
        striking->motionVector = (local - striking->lastPosition) + a.frameDisplacement;
        striking->lastPosition = local;

        for (BoneInfo* candidate : candidates) {
            if (!targeted && !candidate->hittable) continue;
            if (candidate->hitPart == MatchstickPlayer::HitPartWeapon && !candidate->guarding) continue;
            const engine::Vec2 q = t.getPosOfBone(candidate->bone);
            const float ra = dodgedRadius(striking, a.hitTest.getRadiusFactor());
            const float rt = dodgedRadius(candidate, t.hitTest.getRadiusFactor());
            if (ra <= 0.f || rt <= 0.f) continue;
            engine::Vec2 d = p - q;
            if (event.isGrab) {
                // A grab holds on once the hand has passed the target's bone.
                const bool passed = a.getPositionX() > t.getPositionX() ? d.x < 0.f : d.x > 0.f;
                // Only the height difference still counts: an offset of (-30, 5) becomes (0, 5), a
                // distance of 5.
                if (passed) d.x = 0.f;
            }
            const float reach = event.checkRadius >= 0.f ? event.checkRadius : ra + rt;
            // Negative means overlap: bones 50 apart with radii 30 and 25 give -5.
            const float value = d.length() - reach;
            if (value < best) {
                best = value;
                contact.striking = striking;
                contact.struck = candidate;
                contact.point = (p + q) * 0.5f;
            }
        }
    }
    // A gap of exactly 0 still counts as contact.
    if (best > 0.f) contact = Contact{};
    return contact;
}
