#pragma once
// A passage a fighter can take from one ground to another. The battle owns its passages; no floor has any
// yet, so a passage lookup finds none.
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

struct PassageInfo {
    engine::Node* node = nullptr; // the reference point
    std::string fromGroundId;
    std::string toGroundId;
    engine::Vec2 entryOffset;
    float entryDepth = 0.f;
    engine::Vec2 exitOffset;
};
