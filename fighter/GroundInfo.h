#pragma once
// A ground fighters stand on: an id and a rectangle, nothing more. The battle layer owns its grounds; a
// fighter or a stair task watches its ground through a weak handle, so one that outlives the battle finds
// no ground rather than a freed one.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class GroundInfo : public engine::Ref {
public:
    // Named "autoGroundId<n>" with a process-wide counter from 0; origin (0, 0), width and height -1.
    GroundInfo();

    std::string groundId;
    engine::Rect rect;
};
