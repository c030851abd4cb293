#pragma once
// Runs its members together; it lasts as long as its longest member, and each shorter member finishes
// (update(1)) at its own end. Zero-length members act in the first frame.
#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/CompositeAction.h"
#include "engine/Vector.h"

namespace engine {

class Spawn : public CompositeAction {
public:
    // Null entries are skipped.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, FiniteTimeAction*> &&
                                        ...)) static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;

private:
    std::vector<char> m_finished;
};

} // namespace engine
