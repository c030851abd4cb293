#pragma once
#include "engine/Node.h"

namespace engine {

// The root of what the director shows; its size is the window (design) size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string describe() const override { return "Scene"; }
};

} // namespace engine
