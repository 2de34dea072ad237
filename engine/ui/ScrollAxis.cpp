// One axis of scroll motion: drag, fling with deceleration, bounce and timed moves.
#include "engine/ui/ScrollAxis.h"

#include <algorithm>  // std::clamp, std::max
#include <cmath>      // std::fabs, std::isfinite, std::lround

namespace tw {

// Keeps one offset and moves it either directly, by finger deltas while a drag is open, or once
// per frame in step() according to the current mode. beginDrag() stops motion and remembers the
// page, drag() shifts the offset, and endDrag() turns the last frame's movement into a fling, a
// bounce or a page move. The range steers drags, bounces and pages but does not confine
// setOffset() or animateTo().
void ScrollAxis::setRange(float minOffset, float maxOffset) {
    if (!std::isfinite(minOffset)) minOffset = 0.f;
    if (!std::isfinite(maxOffset)) maxOffset = 0.f;
    min_ = minOffset;
    max_ = std::max(minOffset, maxOffset);
}

float ScrollAxis::clampToRange(float v) const { return std::clamp(v, min_, max_); }

void ScrollAxis::setOffset(float offset) {
    if (!std::isfinite(offset)) return;
    offset_ = offset;
    velocity_ = 0.f;
    mode_ = Mode::Idle;
}

void ScrollAxis::animateTo(float target, int frames) {
    if (!std::isfinite(target)) return;
    if (frames <= 0) { setOffset(target); return; }
    animateFrom_ = offset_;
    animateTo_ = target;
    animateFrame_ = 0;
    animateFrames_ = frames;
    mode_ = Mode::Animate;
}

void ScrollAxis::setPaging(float step, float origin) {
    pageStep_ = std::isfinite(step) ? step : 0.f;
    pageOrigin_ = std::isfinite(origin) ? origin : 0.f;
}

int ScrollAxis::pageAt(float offset) const {
    if (!isPaging()) return 0;
    // The quotient is rounded, not limited to existing pages: with step -320 and origin 0, offset
    // -480 gives 1.5 and so page 2, while offset 200 gives page -1. pageOffset() clamps
    // afterwards.
    return static_cast<int>(std::lround((offset - pageOrigin_) / pageStep_));
}

float ScrollAxis::pageOffset(int page) const {
    return clampToRange(pageOrigin_ + static_cast<float>(page) * pageStep_);
}

void ScrollAxis::beginDrag() {
    dragStartPage_ = pageAt(offset_);
    dragging_ = true;
    velocity_ = 0.f;
    movedThisFrame_ = 0.f;
    mode_ = Mode::Idle;
}

void ScrollAxis::drag(float delta) {
    if (!dragging_ || !std::isfinite(delta)) return;
    const float before = offset_;
    const float next = offset_ + delta;
    // The part of the movement that leaves the allowed range is damped.
    if (next > max_ && delta > 0.f) {
        // Splits the delta at the end of the range. With max 0, offset -4 and delta 10, the first
        // 4 points count fully and the other 6 by half, giving 3. Already past the end, inside is
        // 0 and the whole delta is damped.
        const float inside = std::max(0.f, max_ - before);
        offset_ = before + std::min(delta, inside) + (delta - std::min(delta, inside)) * kRubberBand;
    } else if (next < min_ && delta < 0.f) {
        const float inside = std::min(0.f, min_ - before);
        offset_ = before + std::max(delta, inside) + (delta - std::max(delta, inside)) * kRubberBand;
    } else {
        offset_ = next;
    }
    movedThisFrame_ += offset_ - before;
}

void ScrollAxis::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // Movement since the last step() is the freshest speed; without any, the velocity that step()
    // stored stands.
    if (movedThisFrame_ != 0.f) velocity_ = movedThisFrame_;
    movedThisFrame_ = 0.f;
    if (isPaging()) {
        int page = pageAt(offset_);
        const int towardsLargerOffsets = pageStep_ > 0.f ? 1 : -1;
        if (velocity_ >= kPageThrowSpeed) page = dragStartPage_ + towardsLargerOffsets;
        else if (velocity_ <= -kPageThrowSpeed) page = dragStartPage_ - towardsLargerOffsets;
        // A slow drag may have crossed several pages: started on page 1 and released nearest page
        // 4, it settles on page 2.
        page = std::clamp(page, dragStartPage_ - 1, dragStartPage_ + 1);
        velocity_ = 0.f;
        animateTo(pageOffset(page), kPageFrames);
        if (animateTo_ == offset_) mode_ = Mode::Idle;
        return;
    }
    if (outOfRange()) mode_ = Mode::Bounce;
    else if (std::fabs(velocity_) >= kStopSpeed) mode_ = Mode::Fling;
    else mode_ = Mode::Idle;
}

bool ScrollAxis::step() {
    const float before = offset_;
    if (dragging_) {
        // The speed of a fling is the movement of the last frame: a finger that rests before
        // lifting throws nothing.
        velocity_ = movedThisFrame_;
        movedThisFrame_ = 0.f;
        return false;
    }
    switch (mode_) {
    case Mode::Idle:
        break;
    case Mode::Fling:
        offset_ += velocity_;
        // Tested after the move, so a fling that has passed an end loses over half its speed per
        // frame and soon turns into a bounce.
        velocity_ *= outOfRange() ? kDeceleration * 0.5f : kDeceleration;
        if (std::fabs(velocity_) < kStopSpeed) mode_ = outOfRange() ? Mode::Bounce : Mode::Idle;
        break;
    case Mode::Bounce: {
        const float target = clampToRange(offset_);
        const float distance = target - offset_;
        // Covering a quarter of the distance each frame would never quite arrive, so the last half
        // point is snapped.
        if (std::fabs(distance) <= 0.5f) { offset_ = target; mode_ = Mode::Idle; }
        else offset_ += distance * kBounceShare;
        break;
    }
    case Mode::Animate: {
        ++animateFrame_;
        const float t = static_cast<float>(animateFrame_) / static_cast<float>(animateFrames_);
        // Quadratic ease-out: halfway through the frames, 0.75 of the distance is covered.
        const float eased = 1.f - (1.f - t) * (1.f - t);
        offset_ = animateFrom_ + (animateTo_ - animateFrom_) * eased;
        if (animateFrame_ >= animateFrames_) { offset_ = animateTo_; mode_ = Mode::Idle; }
        break;
    }
    }
    return offset_ != before;
}

}  // namespace tw
