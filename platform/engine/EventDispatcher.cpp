/*
 * Turns touch points into Touch objects, tracked by finger id, and delivers each event in two
 * passes. A new touch is offered to one-by-one listeners from the front-most node back; those that
 * accept claim it, and in this pass its later events go to its claimers alone. Touches nobody
 * swallowed then go together to the all-at-once listeners. Removing a listener only marks its
 * entry, and marked entries are erased once no dispatch is running, so the entry pointers a
 * dispatch holds stay valid.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// Numbers every node of the tree in drawing order: children below z 0, the node, then the rest.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by z order: the scan stops at the first child that is
    // not below zero.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    // With one child at z -1 and one at z 0, the first gets 0, the node 1 and the second 2.
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order, next);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Claims hold references of their own, apart from those of the entries.
    for (auto& [id, listeners] : m_claims)
        for (EventListener* l : listeners)
            l->release();
    for (auto& [id, touch] : m_touches)
        touch->release();
    // A removed entry gave up its reference when it was marked.
    for (auto& e : m_entries)
        if (!e->removed) e->listener->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A registered listener is refused, so a listener has at most one live entry.
    if (!listener || !node || listener->m_registered) return;
    listener->retain();
    listener->m_registered = true;
    listener->m_node = node;
    // Each entry has its own allocation, so a listener added from a callback may grow the vector
    // without moving the entries a dispatch points to.
    m_entries.push_back(std::make_unique<Entry>(Entry{listener, node}));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto& e : m_entries) {
        if (e->listener == listener && !e->removed) {
            e->removed = true;
            e->listener->m_registered = false;
            e->listener->m_node = nullptr;
            e->listener->release();
            m_dirty = true;
        }
    }
    // A removed claimer hears nothing more of its touches.
    for (auto& [id, listeners] : m_claims) {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it != listeners.end()) {
            listeners.erase(it);
            // Gives back the reference taken when the listener claimed the touch, one for each
            // claim.
            listener->release();
        }
    }
    // During a dispatch the marked entry stays, since the loops there may still point to it; the
    // dispatch sweeps when it ends.
    if (m_dispatching == 0) sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first, because each removal may sweep m_entries and so cannot run inside a loop
    // over it.
    std::vector<EventListener*> doomed;
    for (auto& e : m_entries)
        if (e->node == node && !e->removed) doomed.push_back(e->listener);
    for (EventListener* l : doomed)
        removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& e : m_entries)
        if (!e->removed) doomed.push_back(e->listener);
    for (EventListener* l : doomed)
        removeEventListener(l);
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->removed; }));
}

// Asked only when a touch begins. A claimed touch is not tested again, so a listener disabled or a
// node hidden in mid-drag still gets the moves and the end.
bool EventDispatcher::takesNewTouches(const Entry& e) const {
    return !e.removed && e.listener->isEnabled() && e.node->isRunning() && e.node->isVisibleInTree();
}

std::vector<EventDispatcher::Entry*> EventDispatcher::orderedOneByOne() const {
    std::vector<Entry*> out;
    // During a transition this is the incoming scene, so nodes of the outgoing one are not ranked.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return out;
    std::unordered_map<const Node*, int> order;
    int next = 0;
    numberInDrawOrder(scene, order, next);
    std::vector<std::pair<int, Entry*>> ranked;
    for (auto& e : m_entries) {
        // A removed entry's listener may already be gone: it is not looked at.
        if (e->removed || !dynamic_cast<EventListenerTouchOneByOne*>(e->listener) || !takesNewTouches(*e))
            continue;
        auto it = order.find(e->node);
        if (it == order.end()) continue; // not in the running scene
        ranked.emplace_back(it->second, e.get());
    }
    // Front-most first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    out.reserve(ranked.size());
    for (auto& [rank, e] : ranked)
        out.push_back(e);
    return out;
}

// In the order the listeners were added; place in the scene plays no part.
std::vector<EventDispatcher::Entry*> EventDispatcher::allAtOnce() const {
    std::vector<Entry*> out;
    for (auto& e : m_entries)
        if (!e->removed && dynamic_cast<EventListenerTouchAllAtOnce*>(e->listener)) out.push_back(e.get());
    return out;
}

void EventDispatcher::handleTouchesBegin(const std::vector<TouchPoint>& points) {
    dispatch(EventTouch::EventCode::BEGAN, points);
}
void EventDispatcher::handleTouchesMove(const std::vector<TouchPoint>& points) {
    dispatch(EventTouch::EventCode::MOVED, points);
}
void EventDispatcher::handleTouchesEnd(const std::vector<TouchPoint>& points) {
    dispatch(EventTouch::EventCode::ENDED, points);
}
void EventDispatcher::handleTouchesCancel(const std::vector<TouchPoint>& points) {
    dispatch(EventTouch::EventCode::CANCELLED, points);
}

void EventDispatcher::cancelAllTouches() {
    // Copied out first, because the dispatch erases touches from m_touches. Each is cancelled at
    // its last known location.
    std::vector<TouchPoint> points;
    for (auto& [id, touch] : m_touches)
        points.emplace_back(id, touch->getLocation());
    if (!points.empty()) dispatch(EventTouch::EventCode::CANCELLED, points);
}

void EventDispatcher::dispatch(EventTouch::EventCode code, const std::vector<TouchPoint>& points) {
    using Code = EventTouch::EventCode;
    // A count, not a flag: a callback may start another dispatch, for instance by cancelling all
    // touches.
    ++m_dispatching;
    // A callback may drop the last outside reference to the dispatcher.
    RefGuard keepSelf(this);
    std::vector<Touch*> touches; // this event's touches, each retained for the dispatch
    for (const auto& [id, location] : points) {
        Touch* touch = nullptr;
        auto it = m_touches.find(id);
        if (code == Code::BEGAN) {
            if (it != m_touches.end() || !m_enabled) continue; // a finger already down, or input off
            touch = new Touch(id, location);
            // The map keeps the reference the touch was created with until the finger ends or is
            // cancelled.
            m_touches[id] = touch;
        } else {
            if (it == m_touches.end()) continue; // never began (or began while input was off)
            touch = it->second;
            touch->moveTo(location);
        }
        // Keeps the touch alive to the end of this dispatch even if a callback cancels it and the
        // map lets it go.
        touch->retain();
        touches.push_back(touch);
    }

    EventTouch event(code);
    std::vector<Touch*> unswallowed;
    if (code == Code::BEGAN) {
        // Ranked once per event, so a listener added by a callback is first offered touches at the
        // next begin.
        const std::vector<Entry*> listeners = orderedOneByOne();
        for (Touch* touch : touches) {
            bool swallowed = false;
            for (Entry* e : listeners) {
                // Tested again for each touch, because an earlier callback may have removed or
                // disabled the listener or hidden its node.
                if (e->removed || !takesNewTouches(*e)) continue;
                auto* l = static_cast<EventListenerTouchOneByOne*>(e->listener);
                if (!l->onTouchBegan) continue;
                RefGuard keepListener(l);
                RefGuard keepNode(e->node);
                event.setTouches({touch});
                // A listener that accepts the touch but was removed in the same call gets no
                // claim.
                if (!l->onTouchBegan(touch, &event) || e->removed) continue;
                l->retain();
                m_claims[touch->getId()].push_back(l);
                // A claimer that does not swallow lets the nodes behind it claim the same touch,
                // so one touch can have several claimers.
                if (l->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
            }
            if (!swallowed) unswallowed.push_back(touch);
        }
    } else {
        for (Touch* touch : touches) {
            bool swallowed = false;
            auto claimIt = m_claims.find(touch->getId());
            if (claimIt != m_claims.end()) {
                const std::vector<EventListener*> claimers = claimIt->second;
                for (EventListener* base : claimers) {
                    auto* l = static_cast<EventListenerTouchOneByOne*>(base);
                    if (!l->m_registered) continue;
                    RefGuard keepListener(l);
                    RefGuard keepNode(l->m_node);
                    event.setTouches({touch});
                    const auto& fn = code == Code::MOVED   ? l->onTouchMoved
                                     : code == Code::ENDED ? l->onTouchEnded
                                                           : l->onTouchCancelled;
                    if (fn) fn(touch, &event);
                    if (l->isSwallowTouches()) {
                        swallowed = true;
                        break;
                    }
                }
            }
            if (!swallowed) unswallowed.push_back(touch);
        }
    }

    // One call for the whole group: if touches 1 and 2 begin together and 1 is swallowed, each
    // listener here gets a list holding only 2.
    if (!unswallowed.empty()) {
        for (Entry* e : allAtOnce()) {
            // Visibility is not asked for, unlike in the one-by-one pass: a listener on a hidden
            // but running node still hears these.
            if (e->removed || !e->listener->isEnabled() || !e->node->isRunning()) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(e->listener);
            const auto& fn = code == Code::BEGAN   ? l->onTouchesBegan
                             : code == Code::MOVED ? l->onTouchesMoved
                             : code == Code::ENDED ? l->onTouchesEnded
                                                   : l->onTouchesCancelled;
            if (!fn) continue;
            RefGuard keepListener(l);
            RefGuard keepNode(e->node);
            event.setTouches(unswallowed);
            fn(unswallowed, &event);
        }
    }

    // The finger is up, so its claims and its map entry go, and the same id can begin a new touch.
    if (code == Code::ENDED || code == Code::CANCELLED) {
        for (Touch* touch : touches) {
            auto claimIt = m_claims.find(touch->getId());
            if (claimIt != m_claims.end()) {
                for (EventListener* l : claimIt->second)
                    l->release();
                m_claims.erase(claimIt);
            }
            auto it = m_touches.find(touch->getId());
            // A callback's nested dispatch may already have dropped this touch, or put a new one
            // under its id; comparing pointers avoids releasing the wrong one.
            if (it != m_touches.end() && it->second == touch) {
                m_touches.erase(it);
                touch->release();
            }
        }
    }
    for (Touch* touch : touches)
        touch->release();
    --m_dispatching;
    // Only the outermost dispatch sweeps, as an outer one may still be walking its list of
    // entries.
    if (m_dispatching == 0) sweep();
}

void EventDispatcher::sweep() {
    if (!m_dirty) return;
    m_dirty = false;
    std::erase_if(m_entries, [](const auto& e) { return e->removed; });
}

} // namespace engine
