/*
 * Implements the scene-graph node. A parent holds its children in a list that is sorted lazily:
 * changes to z or membership set a dirty flag, and the sort runs when ordered children are next
 * asked for. Transforms, displayed opacity and displayed colour are not cached; they are worked
 * out on demand by walking up the parent links. Entering and leaving the running state passes down
 * the tree and resumes or pauses the node's timers and actions, which live in the Director's
 * scheduler and action manager with the node as their target.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLProgramState.h"
#include "engine/Scene.h"

namespace engine {
namespace {
// Shared by all nodes and only ever increased, so a node placed later has a higher number than its
// siblings, whichever parent they are under.
unsigned int g_globalOrderOfArrival = 1;
} // namespace

Node* Node::create() {
    return createObject<Node>();
}

Node::Node() {
    // Overrides the false default in the class, so opacity cascades to children from the start
    // while colour does not.
    m_cascadeOpacity = true;
}

Node::~Node() {
    // Whatever still refers to this node lets go of it now.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child that someone else still holds outlives this node, so its parent link must be cleared
    // before the list lets go of it. No exit hooks run here.
    for (Node* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    if (m_programState) m_programState->release();
}

bool Node::init() {
    // Subclasses call this first and give up when it returns false, as MotionStreak and
    // ParticleSystem do.
    return true;
}

Scheduler* Node::scheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::actionManager() const {
    return Director::getInstance()->getActionManager();
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    // The child keeps the z it already has. A null child gets a dummy z here and is then ignored
    // by insertChild().
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->m_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->m_name = name;
    insertChild(child, localZOrder);
}

// The shared end of all the addChild() overloads. A child that already has a parent is silently
// left where it is, so moving a node means removing it from its old parent first.
void Node::insertChild(Node* child, int z) {
    if (!child || child->m_parent || child == this) return; // a node has one parent
    m_children.pushBack(child);
    child->m_parent = this;
    child->m_localZOrder = z;
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    m_reorderDirty = true;
    // Under a running parent the child must catch up at once with both enter hooks. Otherwise it
    // waits for the parent's own onEnter() to reach it.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The index must be the child's current slot in m_children. The exit hooks and cleanup run while
// the child is still linked to its parent, so they can still use getParent() and getScene().
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit hooks even when we hold the last reference.
    child->retain();
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers are only paused by onExit(), so a node that is added
    // again later carries on where it stopped.
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(index);
    child->autorelease(); // destroyed at the end of the frame unless someone else holds it
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    std::ptrdiff_t index = m_children.getIndex(child);
    // A negative index means the node is not a direct child, and the call does nothing.
    if (index >= 0) detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking the last child each time means no remaining child has to shift, and the emptiness
    // test is repeated because exit hooks may change the list.
    while (!m_children.empty())
        detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only, in their stored order, which may not be sorted yet. With
    // duplicate tags the first match wins.
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

Node* Node::findChildRecursive(const std::string& name) const {
    // Sorting first makes duplicate names resolve in drawing order. Each child is tested before
    // its own subtree, and that subtree before the next sibling.
    sortAllChildren();
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
        if (Node* found = child->findChildRecursive(name)) return found;
    }
    return nullptr;
}

const Vector<Node*>& Node::getChildren() const {
    // The result is a reference to the live list, so adding or removing children while looping
    // over it disturbs the loop. Take a copy first, as the lifecycle hooks below do.
    sortAllChildren();
    return m_children;
}

void Node::sortAllChildren() const {
    if (!m_reorderDirty) return;
    m_reorderDirty = false;
    // Sorting changes only the order, not the membership, so it is allowed from const methods; the
    // dirty flag is mutable for the same reason.
    auto& v = const_cast<Vector<Node*>&>(m_children).data();
    std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        // Example: A (z 1, arrival 5), B (z 0, arrival 6) and C (z 1, arrival 7) end up as B, A,
        // C.
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again must not count as a move, or the node would lose its place among
    // its peers.
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    if (m_parent) {
        // A re-ordered node goes behind its new z-peers, as if it had just been added with that z.
        m_orderOfArrival = g_globalOrderOfArrival++;
        m_parent->m_reorderDirty = true;
    }
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& p) {
    // Geometry setters just store the value. There is no cached transform to invalidate, because
    // getNodeToParentTransform() reads the fields afresh.
    m_position = p;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}
void Node::setScale(float s) {
    m_scaleX = s;
    m_scaleY = s;
}
void Node::setScale(float sx, float sy) {
    // After unequal scales getScale() reports only the x value.
    m_scaleX = sx;
    m_scaleY = sy;
}
void Node::setScaleX(float sx) {
    m_scaleX = sx;
}
void Node::setScaleY(float sy) {
    m_scaleY = sy;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // parent = translate(position) · rotate(−rotation) · scale · translate(−anchor in points)
    const Vec2 anchor = getAnchorPointInPoints();
    // The sign is flipped because a positive angle in the matrix turns counter-clockwise with y
    // pointing up, while m_rotation counts clockwise. At 90 degrees the node's x axis maps to (0,
    // -1).
    const float rad = -m_rotation * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    Vec2 origin = m_position;
    // Example: position (100, 50), anchor (50, 20) in points, scale 2 and no rotation give an
    // origin of (100 - 100, 50 - 40) = (0, 10). When the anchor is ignored the origin is simply
    // the position, but rotation and scale then pivot on the node's own origin.
    if (!m_ignoreAnchor) {
        // The anchor sits at the position.
        origin.x -= t.a * anchor.x + t.c * anchor.y;
        origin.y -= t.b * anchor.x + t.d * anchor.y;
    }
    t.tx = origin.x;
    t.ty = origin.y;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the outside of what has been gathered so far, so a point passes
    // through this node's transform first and the root's last. Swapping the operands of concat()
    // would break this.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const {
    return getNodeToWorldTransform().apply(p);
}
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const {
    // The point is given relative to the anchor, so it is shifted into plain node space before the
    // transform: with an anchor at (50, 20), (0, 0) becomes (50, 20).
    return convertToWorldSpace(p + getAnchorPointInPoints());
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is subtracted after the conversion because it is measured in the node's own
    // unscaled units.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    // Covers this node's content size only; children that stick out are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// ---------------------------------------------------------------- appearance

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
}

uint8_t Node::getDisplayedOpacity() const {
    // Wider than a byte because the products reach 255 * 255. Each step rounds down: 128 under a
    // parent at 128 gives 16384 / 255 = 64. The walk stops at the first parent that does not
    // cascade, so nothing above that parent counts either.
    unsigned value = m_opacity;
    for (const Node* n = this; n->m_parent && n->m_parent->m_cascadeOpacity; n = n->m_parent)
        value = value * n->m_parent->m_opacity / 255u;
    return static_cast<uint8_t>(value);
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

Color3B Node::getDisplayedColor() const {
    unsigned r = m_color.r, g = m_color.g, b = m_color.b;
    // The same walk as for opacity, but governed by the colour flag. With that flag off on the
    // parent, the node's own colour comes back unchanged.
    for (const Node* n = this; n->m_parent && n->m_parent->m_cascadeColor; n = n->m_parent) {
        const Color3B& pc = n->m_parent->m_color;
        r = r * pc.r / 255u;
        g = g * pc.g / 255u;
        b = b * pc.b / 255u;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void Node::setGLProgramState(GLProgramState* state) {
    if (state == m_programState) return;
    // The new state is retained before the old one is released, in case the old one holds the last
    // reference to it.
    if (state) state->retain();
    if (m_programState) m_programState->release();
    m_programState = state;
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    // Set before anything else, so that timers and actions started from a hook are not created
    // paused and children added from a hook are entered by insertChild(). Subclasses that schedule
    // work call Node::onEnter() first for this reason.
    m_running = true;
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    sortAllChildren();
    // Children added or removed by a child's hook are picked up by their own insert/remove.
    Vector<Node*> children = m_children;
    // The loop walks a copy. A child removed by a sibling's hook is skipped by the parent test,
    // and one that insertChild() already entered is skipped by the running test.
    for (Node* child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so that a child added from an exit hook is not entered. Timers and actions
    // are paused rather than removed, which lets onEnter() resume them.
    m_running = false;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    Vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    // Leaves the running flag and the parent links alone; it only drops pending work, for this
    // node and then for the whole subtree.
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : m_children)
        child->cleanup();
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent)
        n = n->m_parent;
    // Gives null when the topmost node is not a Scene, as in a tree that has not been attached
    // yet. A Scene returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---------------------------------------------------------------- frame work

void Node::update(float) {}

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to the node, which is why the destructor must unschedule
    // everything. It starts paused when the node is not running, and onEnter() resumes it.
    scheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, !m_running);
}
void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key) {
    schedule(std::move(fn), 0.f, key);
}
void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    scheduler()->schedule(std::move(fn), this, interval, kRepeatForever, 0.f, !m_running, key);
}
void Node::schedule(std::function<void(float)> fn, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(fn), this, interval, repeat, delay, !m_running, key);
}
void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // A repeat count of zero means one run, after the delay.
    scheduler()->schedule(std::move(fn), this, 0.f, 0, delay, !m_running, key);
}
void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    scheduler()->schedule(selector, this, interval, repeat, delay, !m_running);
}
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    scheduler()->schedule(selector, this, 0.f, 0, delay, !m_running);
}
void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}
void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler()->unschedule(selector, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}
bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(selector, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

Action* Node::runAction(Action* action) {
    // An action given to a node outside the running scene waits, paused, until onEnter().
    actionManager()->addAction(action, this, !m_running);
    return action;
}
void Node::stopAction(Action* action) {
    // No target is passed here, unlike in the calls by tag, which are limited to this node.
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- drawing

void Node::draw(DrawContext&) {}

std::string Node::describe() const {
    return "Node";
}

} // namespace engine
