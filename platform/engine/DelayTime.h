#pragma once
// Waits: an interval action that changes nothing.
#include "engine/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float) override {}
    DelayTime* clone() const override;
};

} // namespace engine
