// Node: the element of the scene graph. A node has a place (position, anchor, size, scale,
// rotation), a look (visibility, opacity, colour), an ordered list of children that it owns, and
// the timed behaviour attached to it (actions and scheduled call-backs).
//
// Index
//   1. Creation and hierarchy (children ordered by z, then by order of insertion; tags)
//   2. Geometry and transforms
//   3. Look (visible, opacity, colour, flip)
//   4. Stage life cycle (onEnter / onExit / cleanup)
//   5. Actions and scheduled call-backs (timing rules: engine/core/Action.h, Scheduler.h)
//   6. Drawing (visit / draw)
//
// Ownership: a parent retains each child; removing a child releases it. Children are stored in
// drawing order: ascending z, and among equal z in the order they were added (or reordered).
#pragma once

#include <cstdint>     // uint8_t
#include <functional>  // std::function
#include <string>      // std::string (schedule keys)
#include <vector>      // std::vector (children)

#include "engine/core/Ref.h"    // Ref, createAndInit
#include "engine/core/Types.h"  // Vec2, Size, Rect, Color3B, AffineTransform

namespace tw {

class Action;
class Renderer;
struct Touch;

class Node : public Ref {
public:
    /// Tag of a node (or action) that has not been given one.
    static constexpr int kInvalidTag = -1;

    /// An empty node (position 0,0, anchor 0,0, size 0,0). Autoreleased.
    static Node* create();
    virtual bool init();

    // ---- 1. Hierarchy ------------------------------------------------------------------------
    /// Adds and retains `child` (which must not have a parent) at drawing order `z`. When this
    /// node is running, the child enters the stage at once.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);

    /// Removes `child` (no-op when it is not a child of this node). The child leaves the stage if
    /// it was on it; with `cleanup` its actions and scheduled call-backs (and those of all its
    /// descendants) are stopped. The child is released (and freed unless someone else holds it).
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child whose tag is `tag`, if any.
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    /// removeChild on the parent; no-op without a parent. Safe to call from this node's own
    /// actions and scheduled call-backs (the engine keeps the node alive until the call returns).
    void removeFromParent(bool cleanup = true);

    /// Moves `child` to drawing order `z`, after the children that already have that z.
    void reorderChild(Node* child, int z);
    /// Drawing order among the siblings; reorders within the parent when there is one.
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }

    /// First child with this tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // ---- 2. Geometry -------------------------------------------------------------------------
    /// Position of the anchor point in the parent's space, in design points.
    virtual void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Anchor as a fraction of the content size: (0,0) lower-left, (0.5,0.5) centre. The node is
    /// placed, scaled and rotated about this point.
    virtual void setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; }
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    /// Anchor in points (anchor fraction times content size).
    Vec2 getAnchorPointInPoints() const;
    /// When set (scenes and layers), the anchor is used for scaling and rotation only: the node's
    /// lower-left corner sits at its position.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    /// Untransformed size in design points.
    virtual void setContentSize(Size size) { contentSize_ = size; }
    Size getContentSize() const { return contentSize_; }

    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    /// Scale when x and y agree (scaleX otherwise).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Degrees, positive turns clockwise on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    /// Maps this node's own space (0..content size) into the parent's space.
    AffineTransform nodeToParentTransform() const;
    /// Maps this node's space into world (design) space by walking up the parents.
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The touch's location (world space) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    /// Axis-aligned bounds of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- 3. Look -----------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Blinks on one node may overlap (a power's blink starting during another's). The first to
    /// start notes the visibility it found; the last to end gives it back, so a blink that starts
    /// while another has the node hidden cannot leave it hidden for good.
    void beginBlink() {
        if (blinksRunning_++ == 0) visibleBeforeBlinks_ = visible_;
    }
    void endBlink() {
        if (blinksRunning_ > 0 && --blinksRunning_ == 0) setVisible(visibleBeforeBlinks_);
    }

    /// 0 (transparent) .. 255 (opaque). Cascades: a node is drawn with its displayed opacity,
    /// opacity * parent's displayed opacity / 255.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity combined with every ancestor's opacity.
    uint8_t getDisplayedOpacity() const;

    /// Tint for subclasses that draw (white = untinted). Not cascaded.
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    /// Mirror flag for subclasses that draw pictures (the node itself does not use it).
    virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }

    // ---- 4. Stage life cycle -----------------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene; the base marks the node
    /// running (its actions and scheduled call-backs start to tick) and then enters the children.
    /// Overrides must call the base.
    virtual void onEnter();
    /// Called when the node leaves the running scene; the base lets the children exit first and
    /// then marks the node not running. Overrides must call the base.
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// What the engine calls instead of onEnter()/onExit() directly: each runs the handler only
    /// when the node is off (on) the stage and not already inside that handler, so a node may
    /// remove itself from the tree inside its own onExit.
    void enterStage();
    void exitStage();
    /// Stops this node's actions and scheduled call-backs and those of all descendants.
    virtual void cleanup();

    // ---- 5. Actions and scheduled call-backs -------------------------------------------------
    /// Starts `action` on this node (the action manager retains it). Returns the action. The
    /// action takes its first step in the next action pass of the director; it does not advance
    /// while the node is paused or not running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Stops the first running action with this tag.
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Actions started on this node that have not finished or been stopped.
    size_t getNumberOfRunningActions() const;

    using UpdateCallback = std::function<void(float dt)>;
    /// Calls `callback` every `interval` seconds of game time (0: every frame), `repeat` further
    /// times after the first call (Scheduler::kRepeatForever: until unscheduled), the first call
    /// after `delay` seconds when delay > 0. `key` names it for unschedule(); scheduling a key
    /// again replaces the earlier registration. dt is the game time since the previous call.
    void schedule(UpdateCallback callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    /// Member-function form: `schedule(&GameLayer::tick)` calls this->tick(dt) every frame.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.f, unsigned repeat = kRepeatForever,
                  float delay = 0.f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, methodKey(method), interval,
                 repeat, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) { unschedule(methodKey(method)); }
    /// One call after `delay` seconds.
    void scheduleOnce(UpdateCallback callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Calls the virtual update(dt) every frame (key "update").
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Removes every scheduled call-back of this node.
    void unscheduleAllCallbacks();

    /// Freezes this node's own actions and scheduled call-backs (not those of its children);
    /// resume() lets them continue where they stopped.
    void pause();
    void resume();
    /// True between pause() and resume().
    bool isPaused() const { return actionsPaused_ && schedulesPaused_; }
    bool areActionsPaused() const { return actionsPaused_; }
    bool areSchedulesPaused() const { return schedulesPaused_; }

    /// A node marked this way (and every descendant) keeps its actions and scheduled call-backs
    /// running while the director is paused: the overlays shown over a paused run. Its own
    /// pause()/resume() still apply. Default off.
    void setRunsWhileDirectorPaused(bool runs) { runsWhileDirectorPaused_ = runs; }
    bool runsWhileDirectorPaused() const { return runsWhileDirectorPaused_; }
    /// True when this node or an ancestor runs while the director is paused.
    bool isExemptFromDirectorPause() const;


    static constexpr unsigned kRepeatForever = 0xffffffffu;

    /// A modal node confines touches and the back key to itself and its descendants while it is
    /// visible on the stage: the receivers of the rest of the scene are not offered them. With
    /// several, the last in drawing order wins. Default off.
    void setModal(bool modal) { modal_ = modal; }
    bool isModal() const { return modal_; }
    /// The visible modal node of `root`'s tree drawn last (null when there is none).
    static Node* topModalNode(Node* root);
    /// Whether `node` is this node or one of its descendants.
    bool isAncestorOf(const Node* node) const;

    // ---- 5b. What the frame trace reports ----------------------------------------------------
    /// A non-empty name makes this node an overlay in the frame trace ("pause", "gameOver",
    /// "objectivePanel", ...) while it is on the stage and visible. Default empty.
    void setOverlayName(const std::string& name) { overlayName_ = name; }
    const std::string& getOverlayName() const { return overlayName_; }
    /// Appends this node's own fields to the frame trace's JSON object, each as `,"key":value`
    /// (the leading comma included). Called once per traced frame for every visible node on the
    /// stage, parents before children. The base appends nothing.
    virtual void appendTraceFields(std::string& json) const;

    // ---- 6. Drawing --------------------------------------------------------------------------
    /// Draws this node and its subtree: nothing when invisible; otherwise children with z < 0,
    /// then draw(), then the other children. `parentToWorld` maps the parent's space to world
    /// (design) space; `parentOpacity` is the parent's displayed opacity.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity);
    /// Draws this node only; the base draws nothing. `nodeToWorld` maps content coordinates
    /// (0..content size) to world space.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      uint8_t displayedOpacity);

    /// Use create(); public only so that createAndInit can construct subclasses.
    Node();

protected:
    ~Node() override;

private:
    friend class Scheduler;
    friend class ActionManager;

    template <class M>
    static std::string methodKey(M method) {
        return std::string("method:") +
               std::string(reinterpret_cast<const char*>(&method), sizeof method);
    }
    void insertChild(Node* child);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchorForPosition_ = false;

    bool visible_ = true;
    bool visibleBeforeBlinks_ = true;
    unsigned blinksRunning_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool flippedX_ = false;

    bool running_ = false;
    bool entering_ = false;
    bool exiting_ = false;
    bool actionsPaused_ = false;
    bool schedulesPaused_ = false;
    bool runsWhileDirectorPaused_ = false;
    bool modal_ = false;
    std::string overlayName_;
};

}  // namespace tw
