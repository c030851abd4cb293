/*
 * Keeps one reference to each member, taken in setMembers and given back on destruction.
 */
#include "engine/CompositeAction.h"

namespace engine {

CompositeAction::~CompositeAction() {
    for (FiniteTimeAction* a : m_actions)
        a->release();
}

// Appends to what is there, so a second call adds members instead of replacing them.
void CompositeAction::setMembers(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        m_actions.push_back(a);
    }
}

std::vector<FiniteTimeAction*> CompositeAction::cloneMembers() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteTimeAction* a : m_actions)
        copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return copies;
}

} // namespace engine
