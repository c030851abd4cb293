#pragma once
// What the actions made of member actions (Sequence, Spawn) share: their members, retained in order with
// null entries skipped, copies of them for a clone, and a generation count. A member's step may stop or
// re-run the whole composite; the composite moves the count on when that happens, so the step that called
// the member sees the change and touches nothing further.
#include <cstdint>
#include <vector>

#include "engine/Action.h"

namespace engine {

class CompositeAction : public ActionInterval {
public:
    ~CompositeAction() override;

    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

protected:
    // Retains and keeps the non-null members, in order.
    void setMembers(const std::vector<FiniteTimeAction*>& actions);
    // A fresh copy of every member, for the composite's clone.
    std::vector<FiniteTimeAction*> cloneMembers() const;

    std::vector<FiniteTimeAction*> m_actions; // retained
    std::uint32_t m_generation = 0;
};

} // namespace engine
