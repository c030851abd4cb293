#pragma once
// Scaling a node: ScaleTo ends exactly on its x and y scale (uniform or separate, e.g. (1, 0) to fold a
// panel); ScaleBy multiplies the scale the node has when the action starts.
#include "engine/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float m_endX = 1.f, m_endY = 1.f;
    float m_startX = 1.f, m_startY = 1.f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

private:
    float m_factorX = 1.f, m_factorY = 1.f;
};

} // namespace engine
