#pragma once
// The short scale action every pressed button plays (together with interface sound 0).
#include "engine/Sequence.h"

class UIButtonAction {
public:
    // For a node of normal scale `scale`: down to 0.8 × scale in 0.1 s, back to scale in 0.1 s, then a
    // back-out ease to scale in 0.1 s (0.3 s in all). Auto-released.
    static engine::Sequence* createBtnClick(float scale);

    static constexpr float kPressedFactor = 0.8f;
    static constexpr float kStepSeconds = 0.1f;
};
