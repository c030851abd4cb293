#pragma once
// Opacity over time, from the node's opacity when the action starts. FadeIn goes to 255, FadeOut to 0.
#include <cstdint>

#include "engine/ValueAction.h"

namespace engine {

// Made with the end opacity.
class FadeTo : public ValueAction<FadeTo, uint8_t> {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(m_duration, m_value); }

protected:
    uint8_t m_start = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

} // namespace engine
