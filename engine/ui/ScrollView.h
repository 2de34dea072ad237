// ScrollView: a clipped window onto a larger content node that the player drags. Only what
// lies inside the view rectangle is drawn. Dragging moves the content (vertically by default)
// with a rubber band beyond the ends; after release it glides, slows down and bounces back
// inside the allowed offsets. Touches that begin as taps still reach menus inside the content;
// once a touch has moved more than kDragThreshold points it becomes a drag and those menus are
// told to drop it, so no button fires at the end of a drag. Menus inside also ignore touches
// outside the view rectangle (their items may be scrolled out of sight there). The mouse wheel
// over the view scrolls it too: a notch away from the player shows what lies above (or to the
// left), kWheelShare of the view per notch, stopping at the ends; with paging on, each turn
// shows the next page in its direction.
//
// Offsets: the content offset is the position of the content's lower-left corner relative to
// the view's lower-left corner. Allowed range along y: [viewHeight - contentHeight, 0]; when the
// content is shorter than the view the range is the single offset viewHeight - contentHeight,
// which keeps the top of the content at the top of the view. The view's lower-left corner is
// at its position (the anchor does not move it).
#pragma once

#include "engine/core/Node.h"    // Node
#include "engine/core/Touch.h"  // Touch, TouchReceiver
#include "engine/ui/ScrollAxis.h"  // ScrollAxis

namespace tw {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Node, public TouchReceiver {
public:
    /// Movement (points) after which a touch counts as a drag.
    static constexpr float kDragThreshold = 8.f;
    /// Frames of an animated setContentOffset.
    static constexpr int kAnimationFrames = 15;
    /// Share of the view's length that one wheel notch scrolls.
    static constexpr float kWheelShare = 0.25f;

    /// A view of `viewSize` points over `container` (a new empty node when null; the view
    /// retains it). Vertical scrolling, touch on.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init(Size viewSize, Node* container);

    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    /// The size of the content (not of the view); also what getContentSize() returns.
    void setContentSize(Size size) override;

    /// The node that scrolls; add rows to it (addChild on the view forwards here too).
    Node* getContainer() const { return container_; }
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

    void setDirection(ScrollDirection direction) {
        direction_ = direction;
        updateRanges();  // pages follow the direction
    }
    ScrollDirection getDirection() const { return direction_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    /// Paging: a released drag comes to rest with a page in view; a page is the view's size
    /// along the scrolling direction (Both: paging off). Pages count from the start of the
    /// content: the left end horizontally, the top end vertically.
    void setPagingEnabled(bool enabled);
    bool isPagingEnabled() const { return paging_; }
    /// The page in view now (the nearest one while moving); 0 with paging off.
    int getCurrentPage() const;
    int getPageCount() const;
    /// Shows page `page` (clamped to the pages there are), gliding there when `animated`.
    void scrollToPage(int page, bool animated);

    /// Places the content. Not clamped to the allowed range (the caller decides); `animated`
    /// moves there over kAnimationFrames frames instead of at once.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    /// Whether the content is still gliding, bouncing or animating.
    bool isMoving() const { return x_.isMoving() || y_.isMoving(); }

    /// Moves the content at once by the least amount, within the allowed offsets, that brings
    /// `worldRect` wholly into the view (its top edge first when it is taller than the view),
    /// along the scrolling direction(s). Stops any glide.
    void scrollToShow(const Rect& worldRect);

    /// Whether `worldPoint` lies inside the view rectangle.
    bool isWorldPointInView(Vec2 worldPoint) const;
    /// The view rectangle in world coordinates for a given parent transform (axis-aligned
    /// bounds; the clip of the drawing).
    Rect viewRectInWorld(const AffineTransform& parentToWorld) const;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    /// Takes every turn over the view while touch is enabled and no finger is on it (also at
    /// the ends, so the turn does not reach what lies below the list).
    bool onScrollWheel(Vec2 location, float notches) override;
    Node* touchReceiverNode() override { return this; }

    /// Use create(); public only so that createAndInit can construct it.
    ScrollView() = default;

private:
    void updateRanges();
    void applyOffset();
    void cancelMenusInContent(Node* node);
    bool scrollsX() const { return direction_ != ScrollDirection::Vertical; }
    bool scrollsY() const { return direction_ != ScrollDirection::Horizontal; }

    Size viewSize_;
    Node* container_ = nullptr;  ///< child of this view
    ScrollDirection direction_ = ScrollDirection::Vertical;
    ScrollAxis x_, y_;
    bool touchEnabled_ = true;
    bool paging_ = false;
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 lastTouch_;
};

}  // namespace tw
