// Node: hierarchy, transforms, stage life cycle, and the glue to the director's action manager
// and scheduler.
//
// Index
//   1. Creation
//   2. Hierarchy
//   3. Geometry
//   4. Look
//   5. Stage life cycle
//   6. Actions and scheduled call-backs
//   7. Drawing
#include "engine/core/Node.h"

#include <algorithm>  // std::upper_bound, std::find
#include <cassert>    // assert
#include <cmath>      // std::cos, std::sin, std::floor, std::fmod

#include "engine/core/ActionManager.h"  // ActionManager
#include "engine/core/Director.h"          // Director services
#include "engine/core/Scheduler.h"         // Scheduler
#include "engine/core/Touch.h"            // Touch

namespace tw {
namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

// Children that a walk over the hierarchy (enter, exit, clean-up) visits: a retained copy, so
// that handlers may add or remove nodes while the walk goes on. A few children are copied in
// place (a node entering or leaving the stage in a steady frame allocates nothing); more go to
// the heap.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : count_(children.size()) {
        if (count_ > kInPlace) heap_.assign(children.begin(), children.end());
        else std::copy(children.begin(), children.end(), inPlace_);
        for (Node* node : *this) node->retain();
    }
    ~ChildrenSnapshot() {
        for (Node* node : *this) node->release();
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    Node* const* begin() const { return count_ > kInPlace ? heap_.data() : inPlace_; }
    Node* const* end() const { return begin() + count_; }

private:
    static constexpr size_t kInPlace = 8;
    size_t count_;
    Node* inPlace_[kInPlace];
    std::vector<Node*> heap_;
};
}  // namespace

// ---- 1. Creation -----------------------------------------------------------------------------

Node::Node() = default;

Node::~Node() {
    // Children normally go with removeAllChildren; a node freed with children still drops them.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
}

Node* Node::create() { return createAndInit<Node>(); }

bool Node::init() { return true; }

// ---- 2. Hierarchy ----------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag) {
    assert(child && "addChild of null");
    assert(child != this && "a node cannot be its own child");
    assert(!child->parent_ && "child already has a parent");
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->zOrder_ = z;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    if (running_) child->enterStage();
}

void Node::insertChild(Node* child) {
    auto position = std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                                     [](int z, const Node* other) { return z < other->zOrder_; });
    children_.insert(position, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    detachChild(static_cast<size_t>(found - children_.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Keep the child alive and in place while it leaves: its onExit may look at its parent, or
    // even remove itself.
    RefPtr<Node> keep(child);
    child->exitStage();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the children; find the child again.
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    children_.erase(found);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    auto found = std::find(children_.begin(), children_.end(), child);
    assert(found != children_.end() && "reorderChild of a node that is not a child");
    if (found == children_.end()) return;
    children_.erase(found);
    child->zOrder_ = z;
    insertChild(child);
}

void Node::setZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// ---- 3. Geometry -----------------------------------------------------------------------------

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

namespace {
struct Turn {
    float cosine = 1.f, sine = 0.f;
};

/// A clockwise turn of `degrees`. A whole number of quarter turns is exact (0, 1 and -1; the
/// float sine of 2 pi is not 0): a sprite that has spun full circles (a 360-degree spin leaves
/// its rotation at 360) stays straight, and is drawn as the same copy as before its spin
/// instead of as two triangles a hair off the axis, several times dearer per pixel.
Turn turnOf(float degrees) {
    if (degrees == 0.f) return {};  // most nodes
    const float quarters = degrees / 90.f;
    if (quarters == std::floor(quarters) && std::abs(quarters) < 1e6f) {
        static constexpr Turn kQuarters[4] = {{1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}, {0.f, -1.f}};
        return kQuarters[(static_cast<int>(std::fmod(quarters, 4.f)) + 4) % 4];
    }
    const float radians = degrees * kDegreesToRadians;
    return {std::cos(radians), std::sin(radians)};
}
}  // namespace

AffineTransform Node::nodeToParentTransform() const {
    // parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor)
    const Vec2 anchor = getAnchorPointInPoints();
    const Turn turn = turnOf(rotation_);
    const float cosine = turn.cosine, sine = turn.sine;
    AffineTransform t;
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    // With the anchor ignored for placement, the lower-left corner goes to the position: the
    // anchor point itself lands at position + anchor.
    const Vec2 pivot = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- 4. Look ---------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) opacity = opacity * p->opacity_ / 255;
    return static_cast<uint8_t>(opacity);
}

// ---- 5. Stage life cycle ---------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot) {
        // A child removed or already entered meanwhile (by an earlier sibling's onEnter) is skipped.
        if (child->parent_ == this) child->enterStage();
    }
}

void Node::onExit() {
    {
        ChildrenSnapshot snapshot(children_);
        for (Node* child : snapshot) {
            if (child->parent_ == this) child->exitStage();
        }
    }
    running_ = false;
    // A child added during the walk entered a node that was leaving: it leaves too.
    ChildrenSnapshot late(children_);
    for (Node* child : late) {
        if (child->parent_ == this) child->exitStage();
    }
}

void Node::enterStage() {
    if (running_ || entering_) return;
    RefPtr<Node> keep(this);
    entering_ = true;
    onEnter();
    entering_ = false;
}

void Node::exitStage() {
    if (!running_ || exiting_) return;
    RefPtr<Node> keep(this);
    exiting_ = true;
    onExit();
    exiting_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot) child->cleanup();
}

// ---- 6. Actions and scheduled call-backs -----------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction of null");
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(this);
}

void Node::schedule(UpdateCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay);
}

void Node::scheduleOnce(UpdateCallback callback, const std::string& key, float delay) {
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, "update");
}

void Node::unscheduleUpdate() { unschedule("update"); }

void Node::update(float) {}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    actionsPaused_ = true;
    schedulesPaused_ = true;
}

void Node::resume() {
    actionsPaused_ = false;
    schedulesPaused_ = false;
}

// ---- 7. Drawing ------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    const uint8_t displayed = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    // Index walk without copies: drawing allocates nothing. Children are not expected to change
    // while drawing; the bounds check keeps a change from reading past the end.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld, displayed);
    }
    draw(renderer, toWorld, displayed);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld, displayed);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

bool Node::isExemptFromDirectorPause() const {
    for (const Node* node = this; node; node = node->parent_)
        if (node->runsWhileDirectorPaused_) return true;
    return false;
}

void Node::appendTraceFields(std::string&) const {}

Node* Node::topModalNode(Node* root) {
    if (!root || !root->visible_) return nullptr;
    // Children are kept in drawing order, so the last modal found is the one drawn on top.
    Node* top = root->modal_ ? root : nullptr;
    for (Node* child : root->children_)
        if (Node* found = topModalNode(child)) top = found;
    return top;
}

bool Node::isAncestorOf(const Node* node) const {
    for (; node; node = node->parent_)
        if (node == this) return true;
    return false;
}

}  // namespace tw
