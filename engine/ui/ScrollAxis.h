// Motion of a scroll view along one axis, counted in frames (60 per second): dragging with a
// rubber band beyond the ends, a fling that slows down after release, a bounce back inside the
// allowed range, and timed moves to a given offset. Pure arithmetic; ScrollView owns two.
#pragma once

namespace tw {

class ScrollAxis {
public:
    /// Speed kept from one frame to the next while flinging.
    static constexpr float kDeceleration = 0.95f;
    /// Below this speed (points per frame) a fling stops.
    static constexpr float kStopSpeed = 0.5f;
    /// Share of the remaining distance covered per frame when bouncing back.
    static constexpr float kBounceShare = 0.25f;
    /// Beyond an end, a drag moves the content by this share of the finger's movement.
    static constexpr float kRubberBand = 0.5f;

    /// Allowed offsets. When min > max (content shorter than the view) max is raised to min:
    /// the one allowed offset keeps the content's top at the view's top.
    void setRange(float minOffset, float maxOffset);
    float minOffset() const { return min_; }
    float maxOffset() const { return max_; }

    /// Places the content at once (no clamping: the caller decides) and stops any motion.
    void setOffset(float offset);
    float offset() const { return offset_; }
    /// Moves to `target` over `frames` frames (ease-out), then stops there.
    void animateTo(float target, int frames);

    /// Paging: a released drag comes to rest on a page, page n at offset `origin + n * step`
    /// (clamped to the range; `step` may be negative); a throw faster than kPageThrowSpeed turns
    /// to the next page in its direction, never more than one page from where the drag began.
    /// A step of 0 turns paging off.
    void setPaging(float step, float origin);
    bool isPaging() const { return pageStep_ != 0.f; }
    /// The page whose offset is nearest to `offset` (0 with paging off).
    int pageAt(float offset) const;
    /// The offset of page `page`, clamped to the range.
    float pageOffset(int page) const;
    /// Speed (points per frame) from which a released drag turns the page.
    static constexpr float kPageThrowSpeed = 3.f;
    /// Frames of the move onto a page.
    static constexpr int kPageFrames = 15;

    void beginDrag();
    /// The finger moved by `delta` points.
    void drag(float delta);
    /// The finger lifted: fling with the speed of the last frame, or bounce back.
    void endDrag();
    bool isDragging() const { return dragging_; }

    /// One frame of motion (fling, bounce, animation). Returns true if the offset changed.
    bool step();
    /// Whether step() still has something to do.
    bool isMoving() const { return mode_ != Mode::Idle; }

private:
    enum class Mode { Idle, Fling, Bounce, Animate };
    float clampToRange(float v) const;
    bool outOfRange() const { return offset_ < min_ || offset_ > max_; }

    float min_ = 0.f, max_ = 0.f;
    float offset_ = 0.f;
    float velocity_ = 0.f;        ///< points per frame
    float movedThisFrame_ = 0.f;  ///< finger movement since the last step
    bool dragging_ = false;
    Mode mode_ = Mode::Idle;
    float animateFrom_ = 0.f, animateTo_ = 0.f;
    int animateFrame_ = 0, animateFrames_ = 0;
    float pageStep_ = 0.f, pageOrigin_ = 0.f;
    int dragStartPage_ = 0;
};

}  // namespace tw
