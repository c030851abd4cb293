/*
 * Each class does its single act in update, which ActionInstant::step calls with t = 1, so the
 * argument is ignored. A null target, as stop leaves it, turns the act into nothing. Whatever an
 * act needs is stored by init and handed to create again by clone.
 */
#include "engine/ActionInstants.h"

#include "engine/Node.h"

namespace engine {

Show* Show::create() {
    return createObject<Show>();
}
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return createObject<Hide>();
}
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createObject<ToggleVisibility>();
}
// Flips the visibility found at the moment it runs, so a second run undoes the first.
void ToggleVisibility::update(float) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    return createObject<Place>(position);
}
bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createObject<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // With clean-up this call can stop the action and clear m_target, so nothing may use the
    // target after it.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createObject<CallFunc>(std::move(fn));
}
bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    return true;
}
void CallFunc::update(float) {
    // Nothing of this action is touched after the call: it may stop or release everything around it.
    if (m_target && m_fn) m_fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createObject<CallFuncN>(std::move(fn));
}
bool CallFuncN::init(std::function<void(Node*)> fn) {
    m_fn = std::move(fn);
    return true;
}
// An empty function is skipped. The callback gets its own copy of the pointer, so it can still use
// the node after stopping this action has cleared m_target.
void CallFuncN::update(float) {
    if (m_target && m_fn) m_fn(m_target);
}

} // namespace engine
