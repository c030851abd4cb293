#pragma once
// The scene-graph node: a transform, a place among its parent's children (z then insertion order),
// visibility, opacity and colour that cascade to children, lifecycle hooks, and the node's own actions and
// timers.
//
// Removal is safe from inside the node's own callbacks: the scheduler, the action manager and the touch
// dispatcher retain a node while its callback runs, so a node removed there is destroyed after it returns.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Vector.h"

namespace engine {

class Action;
class ActionManager;
class Scene;
class GLProgramState;
class DrawContext;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Virtual so that containers whose children live one level down (a scroll view's inner container) can
    // answer for them.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (the node itself excluded).
    Node* findChildRecursive(const std::string& name) const;
    template <class T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    template <class T> T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    // Children in drawing order (z, then insertion).
    const Vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // The order in which a node was placed among its siblings; ties in z keep it.
    unsigned int getOrderOfArrival() const { return m_orderOfArrival; }
    void sortAllChildren() const;

    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

    // --- geometry ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When on, the node's position places its lower-left corner whatever its anchor (plain layers start so).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees; positive turns clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // Parent space from this node's space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& p) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& p) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ---
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times the displayed opacity of cascading ancestors.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Shader state used by the renderer and readable by tests; retained; null for the default.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return m_programState; }

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers and those of its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    Scene* getScene() const;

    // --- frame work ---
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(std::function<void(float)> fn, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void schedule(SEL_SCHEDULE selector, float interval = 0.f, unsigned int repeat = kRepeatForever,
                  float delay = 0.f);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(const std::string& key) const;
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllCallbacks();

    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- drawing ---
    // The software renderer calls this for every visible node in drawing order with the node's world
    // transform already applied; plain nodes draw nothing.
    virtual void draw(DrawContext& context);
    // A short description for tree dumps (kind name and the node's own fields).
    virtual std::string describe() const;

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    Scheduler* scheduler() const;
    ActionManager* actionManager() const;

    Vector<Node*> m_children;
    Node* m_parent = nullptr;
    std::string m_name;
    int m_tag = kInvalidTag;
    int m_localZOrder = 0;
    unsigned int m_orderOfArrival = 0;
    mutable bool m_reorderDirty = false;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchor = false;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    GLProgramState* m_programState = nullptr;

    bool m_running = false;
};

} // namespace engine
