/*
 * Keeps a tree of nodes and carries enter, exit, cleanup and drawing down through it. A parent
 * holds one reference to each child, in a list sorted by z and then by arrival, which is also the
 * drawing order. Actions, schedules and event listeners live in the Director's managers with the
 * node as their target, and syncPause() keeps them in step with the node's running and paused
 * flags. Geometry setters invalidate a cached transform that is rebuilt when next asked for.
 * Call-backs may change the tree, so the life-cycle walks use retained snapshots and check each
 * child again before calling it.
 */
#include "engine/node.h"

#include <algorithm>
#include <array>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/touch.h"

namespace engine {
namespace {

// Calls visit(child) on a retained snapshot of children (see the header). A few children are
// held on the stack, so entering and leaving the small trees of effects allocates nothing.
template <class Visit>
void forEachChildOfSnapshot(const std::vector<Node*>& children, Visit visit) {
    constexpr std::size_t kOnStack = 8;
    // Eight children still fit the array; the ninth moves the snapshot to a heap vector.
    if (children.size() > kOnStack) {
        const std::vector<RefPtr<Node>> held(children.begin(), children.end());
        for (const auto& child : held) visit(child.get());
        return;
    }
    std::array<RefPtr<Node>, kOnStack> held;
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count; ++i) held[i] = children[i];
    for (std::size_t i = 0; i < count; ++i) visit(held[i].get());
    for (std::size_t i = 0; i < count; ++i) held[i] = nullptr;  // released first to last, as a vector does
}

unsigned nextOrderOfArrival() {
    static unsigned counter = 0;  // a tie-breaker only: later arrivals draw on top
    return ++counter;
}

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actionManager() {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& eventDispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

// Scales by factor/255, rounding down: 128 by 128 is 16384 / 255 = 64. A factor of 255 leaves the
// value unchanged, which makes 255 and white the neutral values to inherit.
uint8_t multiply(uint8_t value, uint8_t factor) {
    return static_cast<uint8_t>(static_cast<unsigned>(value) * factor / 255u);
}
Color3B multiply(const Color3B& c, const Color3B& f) {
    return Color3B(multiply(c.r, f.r), multiply(c.g, f.g), multiply(c.b, f.b));
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // The managers refer to this node by address, so its entries must go before the memory does.
    actionManager().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    eventDispatcher().removeEventListenersForTarget(this);
    std::vector<Node*> children;
    // Emptying the member first means that code run by a child's release finds no half-released
    // list. The parent link is cleared before the release because a child held elsewhere outlives
    // this node. No exit or cleanup call-backs run here.
    children.swap(_children);
    for (Node* child : children) {
        child->_parent = nullptr;
        child->release();
    }
    if (_userObject) _userObject->release();
}

bool Node::init() {
    return true;
}

std::string Node::getDescription() const {
    return "<Node | Tag = " + std::to_string(_tag) + ", Name = " + _name + ">";
}

// --- Geometry -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    invalidateTransform();
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    invalidateTransform();
}

// Turns the anchor from a fraction of the content size into node units: (0.5, 0.5) of a 200 by 100
// node is (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    invalidateTransform();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    invalidateTransform();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    invalidateTransform();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    invalidateTransform();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    invalidateTransform();
}

void Node::setOrbitFactors(float xFactor, float yFactor) {
    _orbitX = xFactor;
    _orbitY = yFactor;
    invalidateTransform();
}

// --- Opacity and colour -----------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    if (_parent && _parent->_cascadeOpacityEnabled)
        return multiply(_realOpacity, _parent->getDisplayedOpacity());
    return _realOpacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColorEnabled) return multiply(_realColor, _parent->getDisplayedColor());
    return _realColor;
}

// --- Z order and children ---------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // Setting the same z again keeps the node's place among its equals; a direct reorderChild()
    // call would move it on top of them.
    if (z == _localZOrder) return;
    if (_parent) {
        // The parent has to move the node in its list, since drawing and insertion rely on that
        // list being sorted.
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

// Expects a sorted list that does not hold the child yet. With z values 0, 0, 1 a new child of z 0
// lands at index 2. The reference count and parent link are left to the caller, which lets
// reorderChild() reuse this.
void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    // The newcomer has the latest arrival, so it goes after every child of the same z.
    auto pos = std::upper_bound(_children.begin(), _children.end(), z,
                                [](int zOrder, const Node* n) { return zOrder < n->_localZOrder; });
    _children.insert(pos, child);
}

// Returns the largest size_t when the child is not found, so callers must test for it before
// indexing. Pointers are compared without being followed, so null simply gives "not found".
std::size_t Node::indexOfChild(const Node* child) const {
    auto it = std::find(_children.begin(), _children.end(), child);
    return it == _children.end() ? static_cast<std::size_t>(-1)
                                 : static_cast<std::size_t>(it - _children.begin());
}

void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->_localZOrder);
    else
        log("Node::addChild: null child for %s", getDescription().c_str());
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before adding, because the child's onEnter may run inside the call below and should see
    // the new tag.
    if (child) child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->_name = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child for %s", getDescription().c_str());
        return;
    }
    // A node sits in one child list at a time; to move it, remove it from its old parent first.
    if (child->_parent) {
        log("Node::addChild: %s already has a parent; not added to %s", child->getDescription().c_str(),
            getDescription().c_str());
        return;
    }
    // isAncestorOf() counts the node itself, so this also refuses adding a node to itself. A cycle
    // would make the parent walks, such as getScene(), run for ever.
    if (child->isAncestorOf(this)) {
        log("Node::addChild: %s is %s or one of its ancestors; not added", child->getDescription().c_str(),
            getDescription().c_str());
        return;
    }
    // This is the list's reference, given back in detachChild(), removeAllChildrenWithCleanup() or
    // the destructor.
    child->retain();
    insertChild(child, localZOrder);
    child->_parent = this;
    // Under a running parent the child enters at once; otherwise it waits for the parent's
    // onEnter().
    if (_running) {
        // onEnter may remove the child again and so drop the list's reference. This one keeps the
        // pointer valid for the test below, which skips the second call-back if the child has
        // left.
        RefPtr<Node> keep(child);
        child->onEnter();
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    const std::size_t index = indexOfChild(child);
    if (index != static_cast<std::size_t>(-1)) detachChild(index, cleanup);
}

// Runs the exit call-backs and the cleanup while the child is still attached, so they can reach
// its parent, and unlinks it afterwards. The index must be valid on entry.
void Node::detachChild(std::size_t index, bool cleanup) {
    RefPtr<Node> child(_children[index]);  // alive until the call-backs below are over
    // A running child exits even when this node already left (a call-back during our own exit).
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and schedules, and entering again under another
    // parent can resume them.
    if (cleanup) child->cleanup();
    // The call-backs may have changed the children; look again.
    const std::size_t now = indexOfChild(child.get());
    // A call-back has already removed the child, and that removal gave back the list's reference;
    // releasing here too would be one release too many.
    if (now == static_cast<std::size_t>(-1)) return;
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(now));
    child->_parent = nullptr;
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Takes out the first match only, even if several children share the tag.
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node::removeChildByTag: no child with tag %d in %s", tag, getDescription().c_str());
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        log("Node::removeChildByName: no child named '%s' in %s", name.c_str(), getDescription().c_str());
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is emptied before any call-back runs, so call-backs see the final state.
    std::vector<Node*> children;
    children.swap(_children);
    // The children keep their parent link during their call-backs but are no longer in the list,
    // so a nested removeChild() on one does nothing and the reference stays ours to release.
    // Children added by a call-back go into the new list and remain.
    for (Node* child : children) {
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

// The child gets a fresh arrival number, so even with an unchanged z it ends up on top of its
// equals. The list's reference carries over, with no retain or release.
void Node::reorderChild(Node* child, int localZOrder) {
    const std::size_t index = indexOfChild(child);
    if (index == static_cast<std::size_t>(-1)) {
        log("Node::reorderChild: %s is not a child of %s", child ? child->getDescription().c_str() : "null",
            getDescription().c_str());
        return;
    }
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    insertChild(child, localZOrder);
}

// Searches direct children in list order, so among equal tags the lowest z, then the earliest
// arrival, wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Depth first, starting with this node: a match deep under the first child is found before the
// second child itself.
Node* Node::seekByName(const std::string& name) {
    if (_name == name) return this;
    for (Node* child : _children)
        if (Node* found = child->seekByName(name)) return found;
    return nullptr;
}

namespace {
bool enumerateSubtree(const std::vector<RefPtr<Node>>& nodes, const std::string& name,
                      const std::function<bool(Node*)>& callback) {
    // A node is offered before its descendants, whose list is copied after the callback and so
    // includes changes it made. True means the callback asked to stop, and it unwinds through all
    // levels.
    for (const auto& node : nodes) {
        if (node->getName() == name && callback(node.get())) return true;
        std::vector<RefPtr<Node>> below(node->getChildren().begin(), node->getChildren().end());
        if (enumerateSubtree(below, name, callback)) return true;
    }
    return false;
}
}  // namespace

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const {
    if (!callback) return;
    const std::vector<RefPtr<Node>> children = childrenSnapshot();
    // A leading "//" searches the whole subtree: "//coin" finds "coin" at whatever depth, while
    // "coin" looks at direct children alone. This node itself is not tested.
    if (name.rfind("//", 0) == 0) {
        enumerateSubtree(children, name.substr(2), callback);
        return;
    }
    for (const auto& child : children)
        if (child->_name == name && callback(child.get())) return;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Gives null when the topmost node is not a Scene, as in a tree not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* n = node; n; n = n->_parent)
        if (n == this) return true;
    return false;
}

std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    return std::vector<RefPtr<Node>>(_children.begin(), _children.end());
}

// --- Actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action on %s", getDescription().c_str());
        return nullptr;
    }
    // Added paused while the node is inactive; syncPause() resumes it once the node is active.
    actionManager().addAction(action, this, !isActive());
    return action;
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Schedules ------------------------------------------------------------------------------

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.f, kRepeatForever, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(callback, this, interval, repeat, delay, !isActive(), key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare this, which is sound because the destructor unschedules the
    // target.
    scheduler().schedulePerFrame([this](float dt) { update(dt); }, this, priority, !isActive());
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

// --- Pause and life cycle ---------------------------------------------------------------------

void Node::pause() {
    _paused = true;
    syncPause();
}

void Node::resume() {
    _paused = false;
    syncPause();
}

// To be called after each change of _running or _paused. Since onEnter() leaves _paused alone, a
// pause() made before the node enters still holds afterwards. Children are not touched, so pausing
// a node does not pause its subtree.
void Node::syncPause() {
    if (isActive()) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
        eventDispatcher().resumeEventListenersForTarget(this);
    } else {
        scheduler().pauseTarget(this);
        actionManager().pauseTarget(this);
        eventDispatcher().pauseEventListenersForTarget(this);
    }
}

void Node::onEnter() {
    // Set before the walk, so a child added by a call-back enters at once through addChild(). The
    // _running test below then keeps a child from entering twice.
    _running = true;
    forEachChildOfSnapshot(_children, [this](Node* child) {
        if (child->_parent == this && !child->_running) child->onEnter();
    });
    // Comes last, so the children have entered before this node's own actions and schedules
    // resume.
    syncPause();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildOfSnapshot(_children, [this](Node* child) {
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildOfSnapshot(_children, [this](Node* child) {
        if (child->_parent == this && child->_running) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    // The reverse of onEnter(): this node stops first, then its children. A child added from here
    // on is not entered, as addChild() sees a parent that is not running.
    _running = false;
    syncPause();
    forEachChildOfSnapshot(_children, [this](Node* child) {
        if (child->_parent == this && child->_running) child->onExit();
    });
}

// Drops actions and schedules throughout the subtree. Event listeners stay until the destructor
// removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildOfSnapshot(_children, [this](Node* child) {
        if (child->_parent == this) child->cleanup();
    });
}

// --- Transforms -----------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    const Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x;
    float y = _position.y;
    // The position now names the node's origin corner. Adding the anchor here cancels its
    // subtraction below when the node is unscaled and unrotated; turning and scaling still happen
    // about the anchor.
    if (_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise on screen: the matrix turns by -rotation.
    const float cosR = cosDegrees(_rotation);
    // At 90 degrees cosR is 0 and sinR is -1, so the node's x axis (1, 0) maps to (0, -1) at scale
    // 1.
    const float sinR = -sinDegrees(_rotation);
    const float sx = _scaleX * _orbitX;
    const float sy = _scaleY * _orbitY;
    AffineTransform& t = _transform;
    t.a = cosR * sx;
    t.b = sinR * sx;
    t.c = -sinR * sy;
    t.d = cosR * sy;
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Joins the child's transform with its parent's, in the same order as makeVisitState(), up to
    // and including the root. The result is not cached, so the cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) t = concat(t, p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
// Measures from the anchor instead of the origin corner: with the anchor at (100, 50), the
// node-space point (120, 50) becomes (20, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// In the parent's coordinates, and from this node's content size alone; children that stick out
// are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// --- User data ------------------------------------------------------------------------------

void Node::setUserObject(Ref* object) {
    // Retain before release: if the same object is set again and this node holds its last
    // reference, the other order would destroy it.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// --- Drawing ----------------------------------------------------------------------------------

Node::VisitState Node::makeVisitState(const AffineTransform& parentWorld, uint8_t inheritedOpacity,
                                      const Color3B& inheritedColor) const {
    // The displayed values are for this node's own drawing, the passed ones for its children. With
    // real and inherited opacity 128 the node draws at 64; if it does not cascade it passes 255,
    // and a child of 200 draws at 200.
    VisitState state;
    state.world = concat(getNodeToParentTransform(), parentWorld);
    state.displayedOpacity = multiply(_realOpacity, inheritedOpacity);
    state.displayedColor = multiply(_realColor, inheritedColor);
    state.passedOpacity = _cascadeOpacityEnabled ? state.displayedOpacity : 255;
    state.passedColor = _cascadeColorEnabled ? state.displayedColor : Color3B::WHITE;
    return state;
}

void Node::visitChildren(Renderer& renderer, const VisitState& state, bool belowZero) {
    // Drawing must not change the tree; if a draw hook does anyway, the index walk stays in
    // bounds and the child being visited stays alive.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children[i];
        // The sorted list puts negative z first, so the first pass can stop at the first child of
        // zero or more. For z values -2, 0, 3 it visits -2; the second pass skips that one and
        // visits 0 and 3.
        if ((child->_localZOrder < 0) != belowZero) {
            if (belowZero) break;
            continue;
        }
        RefPtr<Node> keep(child);
        child->visit(renderer, state.world, state.passedOpacity, state.passedColor);
    }
}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t inheritedOpacity,
                 const Color3B& inheritedColor) {
    // Hides the whole subtree, not just this node. Zero opacity has no such shortcut, and the walk
    // goes on.
    if (!_visible) return;
    const VisitState state = makeVisitState(parentWorld, inheritedOpacity, inheritedColor);
    // Back to front: children below zero, then this node, then the rest on top of it.
    visitChildren(renderer, state, true);
    draw(renderer, state.world, state.displayedOpacity, state.displayedColor);
    visitChildren(renderer, state, false);
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*world*/, uint8_t /*displayedOpacity*/,
                const Color3B& /*displayedColor*/) {}

}  // namespace engine
