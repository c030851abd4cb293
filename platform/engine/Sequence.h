#pragma once
// Runs its members one after another. Each member starts from the node as the sequence reaches it; a frame
// that crosses several members finishes each earlier one (update(1)) before starting the next, so instant
// members fire exactly once and in order even when several fall in one frame. Members may stop the sequence,
// re-run it or remove its node from inside their step: the sequence notices and touches nothing further.
//
//   Sequence::create(a, b, c)             (a trailing nullptr, as in older code, is accepted and ignored)
//   Sequence::create(std::vector<FiniteTimeAction*>{...})
#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/CompositeAction.h"
#include "engine/Vector.h"

namespace engine {

class Sequence : public CompositeAction {
public:
    // Null entries are skipped; an empty list makes a sequence that ends at once.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, FiniteTimeAction*> &&
                                        ...)) static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;

private:
    std::vector<double> m_starts; // start time of each member within the sequence
    std::size_t m_current = 0;
    bool m_currentStarted = false;
};

} // namespace engine
