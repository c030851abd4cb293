#pragma once
#include "engine/Node.h"

namespace engine {

// A full-window node. It ignores its anchor for positioning until told otherwise.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string describe() const override { return "Layer"; }
};

} // namespace engine
