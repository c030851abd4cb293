#pragma once
// Runs an interval action again and again until stopped. The time left over when a run ends goes to the next
// run, so a short inner action (a 0.01 s delay and a call) runs as many times as fit in the elapsed time. A
// run of zero length runs once per frame. The inner action may stop this one from inside its step.
#include <cstdint>

#include "engine/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever() = default;
    ~RepeatForever() override;
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;

    ActionInterval* getInnerAction() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr; // retained
    std::uint32_t m_generation = 0;
};

} // namespace engine
