#pragma once
// Deep copies of node subtrees for widget cloning: widgets copy themselves; plain nodes, sprites, labels and
// the other engine kinds a layout holds are copied here with their own properties.
#include "engine/Node.h"

namespace engine::ui {

class NodeCloner {
public:
    // A new auto-released copy of the node and its subtree; null for null.
    static Node* clone(const Node* node);
    // The properties every node has: name, tag, geometry, z-order, visibility, opacity, colour, cascade
    // switches and program state.
    static void copyNodeProperties(Node* to, const Node* from);
    // Copies of from's children added to `to` in from's drawing order.
    static void cloneChildren(Node* to, const Node* from);
};

} // namespace engine::ui
