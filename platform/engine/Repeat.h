#pragma once
// Runs an action n times in a row; each run starts from the node as the previous one left it. A repeat of
// zero-length actions (e.g. a sequence of calls) runs all n times in the frame that reaches it.
#include <cstdint>

#include "engine/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat() = default;
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    FiniteTimeAction* m_inner = nullptr; // retained
    unsigned int m_times = 0;
    unsigned int m_completed = 0;
    bool m_innerStarted = false;
    std::uint32_t m_generation = 0;
};

} // namespace engine
