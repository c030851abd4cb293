#pragma once
// One attack phase of a skill: how far it reaches and how far it moves the body, and when it starts within
// the skill's run. Each field is read from the phase object's key of the same name; a missing key reads 0.

struct AtkInfo {
    float range = 0.f;
    float rangeY = 0.f;
    float castTime = 0.f; // seconds into the skill's run
    float bodyMoveDist = 0.f;
    float bodyMoveDistY = 0.f;
};
