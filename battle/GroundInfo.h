#pragma once
// A ground fighters stand on: an id and a rectangle, nothing more. The battle layer owns its grounds.
#include <string>

#include "engine/Geometry.h"

class GroundInfo {
public:
    // Named "autoGroundId<n>" with a process-wide counter from 0; origin (0, 0), width and height -1.
    GroundInfo();

    std::string groundId;
    engine::Rect rect;
};
