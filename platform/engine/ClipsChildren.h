#pragma once
// Implemented by nodes that clip their children to a rectangle (clipping layouts and scroll views): the
// renderer asks every node it draws and, when it answers true, clips the node's children to the rectangle.
#include "engine/Geometry.h"

namespace engine {

class ClipsChildren {
public:
    virtual ~ClipsChildren() = default;
    virtual bool isClippingChildren() const = 0;
    // In the node's content space.
    virtual Rect getChildrenClippingRect() const = 0;
};

} // namespace engine
