#pragma once
// Percentage over time on a node that is a PercentageTarget (a progress timer); on any other node they do
// nothing. ProgressTo starts from the target's percentage when it starts; ProgressFromTo from its own.
#include "engine/Action.h"

namespace engine {

class PercentageTarget;
class ProgressTimer;

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ProgressFromTo* clone() const override;

protected:
    float m_from = 0.f;
    float m_to = 100.f;
    float currentPercentage() const;
    void applyPercentage(float percentage);

    ProgressTimer* m_timer = nullptr;
    PercentageTarget* m_progress = nullptr;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
};

} // namespace engine
