#pragma once
// Node: the scene-graph element. Position, anchor, size, scale, rotation, opacity and colour
// (optionally cascading to children), visibility, children kept in draw order, running actions,
// schedules and the enter/exit life cycle, all with cocos2d-x v3 names and meanings.
//
// Life cycle: a node's actions, schedules and touch/key listeners only run while the node is
// running (it is in the running scene: onEnter has run, onExit has not) and not paused. pause()
// is remembered across exit/enter: a paused node stays paused until resume().
//
// Tree walks that run user code (onEnter, onExit, cleanup) walk a retained snapshot of the
// children, so a call-back may add or remove children (even itself) safely.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/affine_transform.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/types.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // --- Creation ---------------------------------------------------------------------------
    static Node* create();  // autoreleased
    Node();
    ~Node() override;
    virtual bool init();  // true on success; subclasses call Node::init()

    // --- Identity ---------------------------------------------------------------------------
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual std::string getDescription() const;  // "<Node | name = ..., tag = ...>" for logs

    // --- Geometry (design units; rotation in degrees, clockwise) -----------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);  // (0,0) bottom left .. (1,1) top right
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;  // anchor × content size
    // true: the position places the bottom-left corner; scale and rotation still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);  // both axes
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }  // the x scale (as cocos, meant for uniform scale)
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);  // clockwise on screen
    float getRotation() const { return _rotation; }

    // The apparent squash of a card turned about its vertical (x factor) or horizontal (y factor)
    // axis, as OrbitCamera sets it: multiplies the scale in the transform; 1 = facing the viewer.
    void setOrbitFactors(float xFactor, float yFactor);
    float getOrbitFactorX() const { return _orbitX; }
    float getOrbitFactorY() const { return _orbitY; }

    // --- Visibility, opacity, colour --------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity) { _realOpacity = opacity; }  // 0..255
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const;  // own opacity × cascading ancestors' displayed opacity / 255
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color) { _realColor = color; }
    const Color3B& getColor() const { return _realColor; }
    Color3B getDisplayedColor() const;  // own colour × cascading ancestors' displayed colour / 255
    void setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // --- Z order ----------------------------------------------------------------------------
    // Children draw in ascending local z; ties in order of arrival (the later added draws on top).
    virtual void setLocalZOrder(int z);  // re-sorts the parent's children
    int getLocalZOrder() const { return _localZOrder; }
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    // --- Children ---------------------------------------------------------------------------
    virtual void addChild(Node* child);  // z = child's current local z, tag and name kept
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);  // cleanup stops its actions and schedules
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);  // new z, and arrives last among equals

    Node* getChildByTag(int tag) const;                   // first direct child with the tag, or null
    Node* getChildByName(const std::string& name) const;  // first direct child with the name, or null
    template <class T>
    T getChildByName(const std::string& name) const {  // T is a pointer type; null if absent or not a T
        return dynamic_cast<T>(getChildByName(name));
    }
    // This node or the first descendant with the name, depth first in draw order; null if none.
    Node* seekByName(const std::string& name);
    // Calls back for each direct child named `name`, or with "//name" for each node of the
    // subtree below this one; stops when the call-back returns true.
    void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;
    const std::vector<Node*>& getChildren() const { return _children; }  // in draw order
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    Scene* getScene() const;                    // the scene at the root of this node's tree, or null
    bool isAncestorOf(const Node* node) const;  // true if node is this or below this

    // --- Actions (see action.h for when a new action first steps) ---------------------------
    Action* runAction(Action* action);  // returns action; null (and a log line) for null
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);  // the first running action with the tag
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Schedules (seconds; repeat n means n + 1 calls; see scheduler.h) -------------------
    void schedule(const SchedulerFunc& callback, const std::string& key);  // every frame
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Member call-backs, keyed by the member: schedule(&Board::loop, 0.05f).
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.f, unsigned repeat = kRepeatForever,
                  float delay = 0.f);
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay);
    template <class T>
    void unschedule(void (T::*selector)(float));
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const;

    void scheduleUpdate() { scheduleUpdateWithPriority(0); }  // update(dt) every frame
    void scheduleUpdateWithPriority(int priority);            // lower priorities run first
    void unscheduleUpdate();
    virtual void update(float dt);  // seconds since the last frame

    // --- Pause (actions, schedules and listeners of this node only, not its children) -------
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // --- Life cycle -------------------------------------------------------------------------
    virtual void onEnter();                     // entered the running scene; children enter after
    virtual void onEnterTransitionDidFinish();  // after onEnter (no transitions: right after)
    virtual void onExitTransitionDidStart();    // before onExit
    virtual void onExit();                      // left the running scene; children exit first
    virtual void cleanup();                     // stops actions and schedules, here and below
    bool isRunning() const { return _running; }

    // --- Transforms and conversions ---------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;  // through every ancestor up to the root
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    Rect getBoundingBox() const;  // the content rectangle in the parent's space

    // --- User data --------------------------------------------------------------------------
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    void setUserObject(Ref* object);  // retained until replaced or the node dies
    Ref* getUserObject() const { return _userObject; }

    // --- Drawing ----------------------------------------------------------------------------
    // Visits this subtree in draw order: children with z < 0, this node, children with z >= 0.
    // Invisible nodes are skipped with their subtree. inheritedOpacity/Color are what the parent
    // passes down (its displayed values if it cascades, else 255/white).
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t inheritedOpacity,
                       const Color3B& inheritedColor);
    // Draws this node alone; world maps node space to design space. The base Node draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                      const Color3B& displayedColor);

protected:
    void setParent(Node* parent) { _parent = parent; }
    void invalidateTransform() { _transformDirty = true; }
    // For visit overrides (clipping and the like): the world transform of this node, what it
    // shows and what it passes down, and the children on either side of it in draw order.
    struct VisitState {
        AffineTransform world;
        uint8_t displayedOpacity;  // drawn with
        Color3B displayedColor;
        uint8_t passedOpacity;  // handed to the children (255 unless cascading)
        Color3B passedColor;
    };
    VisitState makeVisitState(const AffineTransform& parentWorld, uint8_t inheritedOpacity,
                              const Color3B& inheritedColor) const;
    void visitChildren(Renderer& renderer, const VisitState& state, bool belowZero);  // z < 0, or z >= 0

private:
    friend class EventDispatcher;

    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    std::size_t indexOfChild(const Node* child) const;
    bool isActive() const { return _running && !_paused; }  // actions, schedules, listeners run
    void syncPause();
    std::vector<RefPtr<Node>> childrenSnapshot() const;

    std::string _name;
    int _tag = INVALID_TAG;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f, _scaleY = 1.f;
    float _rotation = 0.f;
    float _orbitX = 1.f, _orbitY = 1.f;
    bool _ignoreAnchorPointForPosition = false;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    bool _visible = true;
    uint8_t _realOpacity = 255;
    Color3B _realColor;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    Node* _parent = nullptr;
    std::vector<Node*> _children;  // retained; sorted by (local z, order of arrival)

    bool _running = false;
    bool _paused = false;

    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    // Written by the event dispatcher while it orders scene-graph listeners.
    unsigned _dispatchStamp = 0;
    int _dispatchOrder = 0;
    // Listeners registered with this node: most nodes have none, and entering, leaving and
    // destroying them need not look through every listener then.
    unsigned _listenerCount = 0;
};

// --- Member call-back helpers (templates) ------------------------------------------------------

template <class T>
void Node::schedule(void (T::*selector)(float), float interval, unsigned repeat, float delay) {
    T* self = static_cast<T*>(this);
    schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
             selectorKey(selector));
}
template <class T>
void Node::scheduleOnce(void (T::*selector)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce([self, selector](float dt) { (self->*selector)(dt); }, delay, selectorKey(selector));
}
template <class T>
void Node::unschedule(void (T::*selector)(float)) {
    unschedule(selectorKey(selector));
}
template <class T>
bool Node::isScheduled(void (T::*selector)(float)) const {
    return isScheduled(selectorKey(selector));
}

}  // namespace engine
