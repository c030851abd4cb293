#pragma once
// Shows its children only where its stencil draws (or, inverted, only where it does not). Without a GPU
// stencil the covered area is approximated by geometry: the content quads (transformed rectangles) of the
// stencil and of its visible descendants with a size. The alpha threshold is stored but does not change the
// shape.
#include <array>
#include <vector>

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    using Quad = std::array<Vec2, 4>;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ClippingNode() = default;
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);

    // Retained; the stencil lives (enters and exits) with the clipping node but is not one of its children.
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }

    // The stencil's covered area in this node's content space.
    std::vector<Quad> getStencilQuads() const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    std::string describe() const override { return "ClippingNode"; }

private:
    Node* m_stencil = nullptr;
    bool m_inverted = false;
    float m_alphaThreshold = 1.f;
};

} // namespace engine
