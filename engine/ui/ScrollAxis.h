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
};

}  // namespace tw
