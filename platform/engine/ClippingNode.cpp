/*
 * Keeps a retained stencil node apart from the child list, passes the enter, exit and cleanup
 * calls on to it, and flattens it into quads that describe the clipping area. The stencil enters
 * after the node's own handling and exits before it, and setStencil makes the matching calls
 * itself when the stencil changes while the node runs.
 */
#include "engine/ClippingNode.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return createObject<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    if (c->init(stencil)) return static_cast<ClippingNode*>(c->autorelease());
    delete c;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    if (m_stencil) m_stencil->release();
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return;
    if (m_stencil && isRunning()) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    // Retain comes before release because the old stencil may hold the last reference to the new
    // one, for example as its parent.
    if (stencil) stencil->retain();
    if (m_stencil) m_stencil->release();
    m_stencil = stencil;
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

namespace {
void collectQuads(const Node* node, const AffineTransform& parent, std::vector<ClippingNode::Quad>& out) {
    if (!node->isVisible()) return;
    const AffineTransform t = parent.concat(node->getNodeToParentTransform());
    const Size& s = node->getContentSize();
    // A node without a size adds no quad, but its children are still visited; a hidden one drops
    // its whole subtree above.
    if (s.width > 0 && s.height > 0)
        out.push_back(
            {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})});
    for (const Node* child : node->getChildren())
        collectQuads(child, t, out);
}
} // namespace

std::vector<ClippingNode::Quad> ClippingNode::getStencilQuads() const {
    std::vector<Quad> quads;
    // Starting from the identity leaves out this node's own transform, so the quads are in its
    // content space.
    if (m_stencil) collectQuads(m_stencil, AffineTransform::IDENTITY, quads);
    return quads;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

} // namespace engine
