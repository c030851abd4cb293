// How well a skill's first pose and its hit angles fit the fighter's present pose and a blow: the scores the
// choice of a hurt reaction and of a get-ready skill compare (smaller is closer).
#include <algorithm>
#include <cmath>

#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/SkillInfo.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr float kFarScore = 1000.f;
constexpr float kRootGapLimit = 100.f;
constexpr float kCalcStep = 0.01f;

bool isFrontAngle(float a) {
    return a >= -90.f && a <= 90.f;
}

} // namespace

// Poses the hidden twin at the skill's first 0.01 s and adds three gaps to the present pose: bone
// rotations, root height and head height. With no skill or no twin it returns 0, the same value as
// a perfect match.
float MatchstickPlayer::getSkelAnimDiffScore(SkillInfo* skill, int levels) {
    if (!skill || !calcSkeleton) return 0.f;
    calcSkeleton->setFlipX(getdirection() == DirectionLeft);
    setAnimationForCalc(0, skill->name, false, 0.f);
    // The bone reads below need this update, which applies the new animation to the twin; before
    // it they would give the previous pose.
    calcSkeleton->update(kCalcStep);

    const float r = getBonesRotScoreWithCalcLevels(levels, roleBone, calcRoleBone, 10.f, true);
    const float s = displayScale;
    const float ownRootY = rootBoneInfo && rootBoneInfo->bone ? rootBoneInfo->bone->getY() : 0.f;
    const float calcRootY = calcRootBone ? calcRootBone->getY() : 0.f;
    float h = std::fabs(ownRootY * s - s * calcRootY);
    // With a scale of 0.5, roots at 300 and 60 are 120 apart and score 1000, while a gap of 90
    // stays 90.
    if (h > kRootGapLimit) h = kFarScore;
    const float ownHeadY = headBoneInfo && headBoneInfo->bone ? headBoneInfo->bone->getWorldY() : 0.f;
    const float calcHeadY = calcHeadBone ? calcHeadBone->getWorldY() : 0.f;
    return r + h + s * std::fabs(calcHeadY - ownHeadY);
}

float MatchstickPlayer::getHitAngleDiffScore(SkillInfo* skill, float angle) {
    if (!skill) return 0.f;
    const std::vector<float>& angles = skill->getHitAngleArray;
    bool anyBack = false, anyFront = false;
    for (float a : angles)
        (isFrontAngle(a) ? anyFront : anyBack) = true;
    const bool fromBehind = angle > 90.f || angle < -90.f;
    if (!anyBack && fromBehind) return kFarScore;
    if (anyBack && !anyFront && !fromBehind) return kFarScore;
    // An empty list behaves like a single hit angle of 0, blows from behind having already left
    // with 1000.
    if (angles.empty()) return std::fabs(angle);
    float best = kFarScore * 10.f;
    for (float a : angles) {
        if (a == angle) return 0.f;
        // The difference is taken the short way round: -170 against 170 gives -340, plus 360 makes
        // 20.
        float d = a - angle;
        while (d > 180.f)
            d -= 360.f;
        while (d < -180.f)
            d += 360.f;
        best = std::min(best, std::fabs(d));
    }
    return best;
}
