// ScrollView: clip while drawing, drag/fling/bounce through two ScrollAxis, and the hand-over
// between taps (for the menus inside) and drags (for the view).
#include "engine/ui/ScrollView.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::abs, std::isfinite, std::ceil, std::fabs

#include "engine/core/Director.h"          // Director::getInstance
#include "engine/core/TouchDispatcher.h"  // TouchDispatcher, kMenuTouchPriority
#include "engine/render/Renderer.h"        // Renderer::pushClip, popClip
#include "engine/ui/Menu.h"                // Menu::cancelTrackedTouch

namespace tw {
namespace {
/// Sees touches just before the menus inside it, without keeping them from those menus.
constexpr int kScrollTouchPriority = kMenuTouchPriority - 1;
}  // namespace

// Shows a container node through a clipped window and moves it by writing two axis offsets into
// its position. Children added to the view go into the container, and the node's content size is
// the content's, while the window has its own size. Touches first count as taps; past a threshold
// they become drags, the menus inside lose their press, and release hands the motion to the axes,
// which update() advances each frame. Sizes, scale and paging feed the axis limits through
// updateRanges(), so it has to run after they change.
ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createAndInit<ScrollView>(viewSize, container);
}

bool ScrollView::init(Size viewSize, Node* container) {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    container_ = container ? container : Node::create();
    if (!container_) return false;
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setPosition(Vec2(0, 0));
    Node::addChild(container_, 0, kInvalidTag);
    // Must precede setContentSize(), which computes the axis limits from the view size.
    viewSize_ = viewSize;
    setContentSize(container_->getContentSize());
    scheduleUpdate();
    return true;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    updateRanges();
}

void ScrollView::setContentSize(Size size) {
    // Only the limits follow the new size; the offset stays. If the content grows from 480 to 1200
    // points in a 480 point view, the lowest y offset goes from 0 to -720, so an offset of 0 now
    // shows the bottom and the caller has to scroll to the top.
    Node::setContentSize(size);
    if (container_) container_->setContentSize(size);
    updateRanges();
}

void ScrollView::addChild(Node* child, int z, int tag) {
    // The container itself has to hang on this node; everything else goes inside it so that it
    // scrolls along.
    if (!container_ || child == container_) {
        Node::addChild(child, z, tag);
        return;
    }
    container_->addChild(child, z, tag);
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) tracking_ = dragging_ = false;
}

// ---- Offsets --------------------------------------------------------------------------------

void ScrollView::updateRanges() {
    if (!container_) return;
    const Size content = container_->getContentSize();
    // Offset 0 lines up the left or bottom edges, and the minimum lines up the right or top ones.
    // A 320 point wide view on 960 points of content allows -640 to 0.
    x_.setRange(viewSize_.width - content.width * container_->getScaleX(), 0.f);
    y_.setRange(viewSize_.height - content.height * container_->getScaleY(), 0.f);
    // Pages count from the left end (offset 0) and from the top end (the lowest offset).
    const bool pagesX = paging_ && direction_ == ScrollDirection::Horizontal;
    const bool pagesY = paging_ && direction_ == ScrollDirection::Vertical;
    x_.setPaging(pagesX ? -viewSize_.width : 0.f, 0.f);
    // Needs the y range set just above, as its minimum is page 0. With view height 480 and content
    // 1200, pages 0 and 1 lie at -720 and -240; page 2 would be at 240 and is clamped to 0.
    y_.setPaging(pagesY ? viewSize_.height : 0.f, y_.minOffset());
}

void ScrollView::setPagingEnabled(bool enabled) {
    paging_ = enabled;
    updateRanges();
}

int ScrollView::getCurrentPage() const {
    if (!paging_) return 0;
    return direction_ == ScrollDirection::Horizontal ? x_.pageAt(x_.offset()) : y_.pageAt(y_.offset());
}

int ScrollView::getPageCount() const {
    if (!paging_ || !container_) return 1;
    const bool horizontal = direction_ == ScrollDirection::Horizontal;
    const float view = horizontal ? viewSize_.width : viewSize_.height;
    const float content = horizontal ? container_->getContentSize().width * container_->getScaleX()
                                     : container_->getContentSize().height * container_->getScaleY();
    if (view <= 0.f || content <= view) return 1;
    // The small deduction keeps rounding noise from adding an empty page: a ratio of 3.0005 still
    // gives 3 pages, and 3.5 gives 4.
    return static_cast<int>(std::ceil(content / view - 0.001f));
}

void ScrollView::scrollToPage(int page, bool animated) {
    if (!paging_) return;
    page = std::clamp(page, 0, getPageCount() - 1);
    ScrollAxis& axis = direction_ == ScrollDirection::Horizontal ? x_ : y_;
    if (animated) {
        // Nothing moves yet; update() carries the container along over the next frames.
        axis.animateTo(axis.pageOffset(page), ScrollAxis::kPageFrames);
        return;
    }
    axis.setOffset(axis.pageOffset(page));
    applyOffset();
}

Vec2 ScrollView::minContainerOffset() const { return Vec2(x_.minOffset(), y_.minOffset()); }
Vec2 ScrollView::maxContainerOffset() const { return Vec2(x_.maxOffset(), y_.maxOffset()); }

// Neither path clamps, so a caller may place the content outside its range. It then stays there
// until a later touch or move brings it back.
void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        x_.animateTo(offset.x, kAnimationFrames);
        y_.animateTo(offset.y, kAnimationFrames);
        return;
    }
    x_.setOffset(offset.x);
    y_.setOffset(offset.y);
    applyOffset();
}

namespace {
/// The offset change along one axis that brings [low, high] into [0, length] with the least
/// movement; the high (top or right) end wins when it does not fit.
float revealShift(float low, float high, float length) {
    // With length 300, a span from 280 to 340 yields -40 and one from -30 to 50 yields 30. A span
    // from -100 to 400 cannot fit, so its high end is aligned by -100.
    if (high - low >= length || high > length) return length - high;
    if (low < 0.f) return -low;
    return 0.f;
}
}  // namespace

void ScrollView::scrollToShow(const Rect& worldRect) {
    // Measured in the view's own space with the content where it is now, so the shift can be added
    // to the current offset. Both corners are converted and then sorted, since a flipped transform
    // may swap them.
    const Vec2 a = convertToNodeSpace(worldRect.origin);
    const Vec2 b = convertToNodeSpace(Vec2(worldRect.maxX(), worldRect.maxY()));
    const Rect local(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (scrollsX()) {
        const float x = x_.offset() + revealShift(local.minX(), local.maxX(), viewSize_.width);
        x_.setOffset(std::clamp(x, x_.minOffset(), x_.maxOffset()));
    }
    if (scrollsY()) {
        const float y = y_.offset() + revealShift(local.minY(), local.maxY(), viewSize_.height);
        y_.setOffset(std::clamp(y, y_.minOffset(), y_.maxOffset()));
    }
    applyOffset();
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::applyOffset() {
    if (container_) container_->setPosition(Vec2(x_.offset(), y_.offset()));
}

void ScrollView::update(float) {
    // Both axes are stepped before the test; joining the calls with || would skip y whenever x
    // moved. During a drag step() returns false but still samples the finger's speed, and the
    // touch handler places the container.
    const bool movedX = x_.step();
    const bool movedY = y_.step();
    if (movedX || movedY) applyOffset();
}

// ---- Drawing --------------------------------------------------------------------------------

Rect ScrollView::viewRectInWorld(const AffineTransform& parentToWorld) const {
    const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    return toWorld.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    // Pushed after the visibility test, so each push meets its pop. The rectangle comes from the
    // view size, not the larger content size.
    renderer.pushClip(viewRectInWorld(parentToWorld));
    Node::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

bool ScrollView::isWorldPointInView(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

// ---- Touches --------------------------------------------------------------------------------

void ScrollView::onEnter() {
    Node::onEnter();
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        // Registered one step ahead of the menus and without claiming the touch for itself, so an
        // item inside can still be tapped.
        dispatcher->addReceiver(this, kScrollTouchPriority, false);
    }
}

void ScrollView::onExit() {
    tracking_ = dragging_ = false;
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        dispatcher->removeReceiver(this);
    }
    Node::onExit();
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    // One finger at a time: a second one is refused while the first is tracked. Touches outside
    // the window are refused even where clipped content lies.
    if (!touchEnabled_ || tracking_ || !isWorldPointInView(touch.location)) return false;
    tracking_ = true;
    dragging_ = false;
    // Kept in the view's space, not the container's, so that moving the content does not alter the
    // finger's measured movement.
    touchStart_ = lastTouch_ = convertToNodeSpace(touch.location);
    // A finger on gliding content stops it where it is.
    x_.setOffset(x_.offset());
    y_.setOffset(y_.offset());
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    if (!tracking_) return;
    const Vec2 local = convertToNodeSpace(touch.location);
    if (!dragging_) {
        const Vec2 moved = local - touchStart_;
        // Only movement along a scrolling direction counts, so a sideways wobble on a vertical
        // list remains a tap.
        const float along = scrollsX() && scrollsY() ? moved.length()
                            : scrollsY()             ? std::abs(moved.y)
                                                     : std::abs(moved.x);
        if (along <= kDragThreshold) return;
        dragging_ = true;
        // The menus inside have seen this touch too; without this, lifting the finger could also
        // activate the item under it.
        cancelMenusInContent(container_);
        x_.beginDrag();
        y_.beginDrag();
    }
    // While the threshold was not reached, lastTouch_ stayed at the start point, so the first drag
    // step includes that distance and the content catches up with the finger.
    const Vec2 delta = local - lastTouch_;
    lastTouch_ = local;
    if (scrollsX()) x_.drag(delta.x);
    if (scrollsY()) y_.drag(delta.y);
    applyOffset();
}

void ScrollView::onTouchEnded(const Touch&) {
    if (!tracking_) return;
    tracking_ = false;
    if (!dragging_) {
        // A tap: only make sure the content rests inside its range.
        x_.beginDrag();
        // onTouchBegan() may have halted a bounce or page move midway. An empty drag has zero
        // speed, so endDrag() below restarts the bounce or settles on the nearest page without a
        // throw.
        y_.beginDrag();
    }
    dragging_ = false;
    x_.endDrag();
    y_.endDrag();
}

void ScrollView::onTouchCancelled(const Touch& touch) { onTouchEnded(touch); }

bool ScrollView::onScrollWheel(Vec2 location, float notches) {
    if (!touchEnabled_ || tracking_ || !isWorldPointInView(location) || !std::isfinite(notches)) return false;
    const bool horizontal = direction_ == ScrollDirection::Horizontal;
    if (paging_) {
        // Page 0 is the top (or left) end; a notch away from the player goes towards it.
        scrollToPage(getCurrentPage() + (notches > 0.f ? -1 : 1), true);
        return true;
    }
    ScrollAxis& axis = horizontal ? x_ : y_;
    const float step = kWheelShare * (horizontal ? viewSize_.width : viewSize_.height) * notches;
    // Showing what lies above moves the content down (a lower offset); what lies to the left
    // moves it right (a higher one).
    const float target = axis.offset() + (horizontal ? step : -step);
    // The wheel moves at once and ends any fling; clamping means it never stretches past an end.
    axis.setOffset(std::clamp(target, axis.minOffset(), axis.maxOffset()));
    applyOffset();
    return true;
}

void ScrollView::cancelMenusInContent(Node* node) {
    if (!node) return;
    if (auto menu = dynamic_cast<Menu*>(node)) menu->cancelTrackedTouch();
    // Goes through the whole subtree, as menus may sit at any depth in the content.
    for (Node* child : node->getChildren()) cancelMenusInContent(child);
}

}  // namespace tw
