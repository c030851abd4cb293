#pragma once
// A passage a fighter can take from one ground to another. The battle owns its passages; no floor has any
// yet, so a passage lookup finds none.
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"

struct PassageInfo {
    engine::WeakRef<engine::Node> node; // the reference point, a prop of the floor that may go before it
    std::string fromGroundId;
    std::string toGroundId;
    engine::Vec2 entryOffset;
    float entryDepth = 0.f;
    engine::Vec2 exitOffset;
};
