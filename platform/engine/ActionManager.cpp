/*
 * Keeps one entry per node with its actions in the order added, and steps them once per update.
 * The index finds a node's live entry, while the entries themselves sit behind unique_ptr, so
 * their addresses hold when the list grows. Actions may add or remove others while being stepped:
 * a removal only empties its slot, and sweep closes the gaps once no update is running, so
 * positions stay valid during the walk.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& e : m_entries)
        for (Action* a : e->actions)
            if (a) a->release();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        m_entries.push_back(std::make_unique<Entry>());
        e = m_entries.back().get();
        e->target = target;
        // Only a new entry takes the paused argument; a node that already has an entry keeps its
        // current state.
        e->paused = paused;
        m_index[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, std::size_t index) {
    Action* a = entry.actions[index];
    if (!a) return;
    // The slot is emptied before stop and release, so a nested removal finds null and cannot
    // release the action twice.
    entry.actions[index] = nullptr;
    m_dirty = true;
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            removeAt(*e, i);
            break;
        }
    }
    if (m_updating == 0) sweep();
}

// Takes out just the first match in the order added; later actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeAt(*e, i);
            break;
        }
    }
    if (m_updating == 0) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) removeAt(*e, i);
    if (m_updating == 0) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        removeAt(*e, i);
    e->removed = true;
    // The index lets go at once, so an action added to this node during the same update gets a
    // fresh entry while the old one waits for sweep.
    m_index.erase(target);
    m_dirty = true;
    if (m_updating == 0) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

// A node without an entry has nowhere to keep the pause, so it is not remembered. The flag is read
// once per entry in update: pausing a node from one of its own steps still lets its remaining
// actions run that frame.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++m_updating;
    // Actions added during this pass, to any node, start stepping next frame: an action started from another
    // action's call step counts its time from the next frame, as one started from a step or timer does.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i)
        m_entries[i]->ready = m_entries[i]->actions.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = m_entries[i].get();
        if (e->removed || e->paused) continue;
        Node* target = e->target;
        // Held for the walk, as a step may drop the last other reference to the node.
        target->retain();
        // If the first of two actions adds a third, n stays 2 and the newcomer at index 2 waits
        // for the next frame.
        const std::size_t n = e->ready;
        for (std::size_t k = 0; k < n && !e->removed; ++k) {
            Action* a = e->actions[k];
            if (!a) continue;
            // Keeps the action alive through its own step, even when that step removes it and the
            // manager's reference goes.
            a->retain();
            a->step(dt);
            // The step may have stopped this action (or all of them); only finish it if it is still ours.
            if (!e->removed && k < e->actions.size() && e->actions[k] == a && a->isDone()) removeAt(*e, k);
            a->release();
        }
        target->release();
    }
    --m_updating;
    if (m_updating == 0) sweep();
}

void ActionManager::sweep() {
    if (!m_dirty) return;
    m_dirty = false;
    for (auto& e : m_entries)
        std::erase(e->actions, nullptr);
    std::erase_if(m_entries, [this](const std::unique_ptr<Entry>& e) {
        if (!e->removed && !e->actions.empty()) return false;
        // A removed entry has already left the index, and the node may have a newer entry there
        // that must stay.
        if (!e->removed) m_index.erase(e->target);
        return true;
    });
}

} // namespace engine
