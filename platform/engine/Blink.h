#pragma once
// Blinks a node `count` times over `duration`: each blink is hidden for the first half of its slice and shown
// for the second. The node's visibility from before the action comes back when it ends or is stopped.
#include "engine/Action.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int count);
    bool init(float duration, int count);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;

private:
    int m_count = 1;
    bool m_originalVisible = true;
};

} // namespace engine
