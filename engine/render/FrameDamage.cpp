// FrameDamage: the two frames' lists compared, the changed areas merged into a few rectangles.
#include "engine/render/FrameDamage.h"

#include <algorithm>  // std::min, std::max

namespace tw {
namespace {
using Box = FrameDamage::Box;

Box unite(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

/// Pixels that drawing `a` and `b` as one rectangle draws in vain; negative when they overlap.
long waste(const Box& a, const Box& b) { return unite(a, b).area() - a.area() - b.area(); }

/// Two areas this close are drawn as one: each rectangle costs a visit of the scene and a
/// pass over its primitives, about as much as this many pixels.
constexpr long kNearWaste = 64 * 64;
}  // namespace

FrameDamage::FrameDamage() {
    now_.reserve(2048);
    last_.reserve(2048);
}

void FrameDamage::beginFrame(uint64_t frameKey, Box output) {
    key_ = frameKey;
    output_ = output;
    now_.clear();
}

bool FrameDamage::finish() {
    rectCount_ = 0;
    const bool comparable = lastValid_ && key_ == lastKey_;
    if (comparable) {
        compare();
        mergeNear();
        // What changed in the last frame is drawn once more: a picture's first copies at a new
        // place or size may be made otherwise than its later ones (a scaled picture is
        // stretched until its pre-scaled part is made, which blends a level or two apart), and
        // the frame is to show what a whole frame would.
        const int changedNow = rectCount_;
        Box changedNowRects[kMaxRects];
        std::copy(rects_, rects_ + changedNow, changedNowRects);
        for (int i = 0; i < changedCount_; ++i) add(changed_[i]);
        mergeNear();
        std::copy(changedNowRects, changedNowRects + changedNow, changed_);
        changedCount_ = changedNow;
    } else {
        changedCount_ = 0;
    }
    long damaged = 0;
    for (int i = 0; i < rectCount_; ++i) damaged += rects_[i].area();
    lastWhole_ = !comparable || float(damaged) > kWholeShare * float(output_.area());
    now_.swap(last_);
    lastKey_ = key_;
    lastValid_ = true;
    if (lastWhole_) rectCount_ = 0;
    return lastWhole_;
}

// The lists agree at both ends (a still backdrop first, a still panel last); in between, lists
// of the same length are compared entry by entry (a moving sprite among still ones changes only
// its own places), others (something appeared or went) are damaged over everything in between.
void FrameDamage::compare() {
    const size_t oldCount = last_.size(), newCount = now_.size();
    size_t front = 0;
    while (front < oldCount && front < newCount && last_[front] == now_[front]) ++front;
    size_t back = 0;
    while (back < oldCount - front && back < newCount - front && last_[oldCount - 1 - back] == now_[newCount - 1 - back])
        ++back;
    const size_t oldEnd = oldCount - back, newEnd = newCount - back;
    // What is the same in both frames and opaque hides what changed under it.
    occluderCount_ = 0;
    const bool pairs = oldEnd - front == newEnd - front;
    for (size_t i = pairs ? front : newEnd; i < newCount; ++i)
        if (i >= newEnd || last_[i] == now_[i]) noteOccluder(i);
    if (pairs) {
        for (size_t i = front; i < newEnd; ++i) {
            if (last_[i] == now_[i]) continue;
            addUnhidden(last_[i].bounds, i + 1);
            addUnhidden(now_[i].bounds, i + 1);
        }
    } else {
        for (size_t i = front; i < oldEnd; ++i) addUnhidden(last_[i].bounds, newEnd);
        for (size_t i = front; i < newEnd; ++i) addUnhidden(now_[i].bounds, newEnd);
    }
}

void FrameDamage::noteOccluder(size_t index) {
    const Box& opaque = now_[index].opaque;
    if (opaque.empty()) return;
    if (occluderCount_ < kMaxOccluders) {
        occluders_[occluderCount_++] = Occluder{opaque, index};
        return;
    }
    int smallest = 0;
    for (int k = 1; k < kMaxOccluders; ++k)
        if (occluders_[k].box.area() < occluders_[smallest].box.area()) smallest = k;
    if (occluders_[smallest].box.area() < opaque.area()) occluders_[smallest] = Occluder{opaque, index};
}

// Each occluder over the box leaves up to four pieces of it (above, below, left, right), each cut
// around the occluders after that one in turn, until the budget of pieces is spent.
void FrameDamage::addUnhidden(const Box& box, size_t after, int firstOccluder) {
    constexpr int kPiecesPerBox = 64;
    if (firstOccluder == 0) piecesLeft_ = kPiecesPerBox;
    for (int k = firstOccluder; k < occluderCount_ && piecesLeft_ > 0; ++k) {
        const Box& o = occluders_[k].box;
        if (occluders_[k].index < after || !overlap(o, box)) continue;
        Box pieces[4];
        int count = 0;
        const int y0 = std::max(box.y0, o.y0), y1 = std::min(box.y1, o.y1);
        if (box.y0 < o.y0) pieces[count++] = {box.x0, box.y0, box.x1, o.y0};
        if (o.y1 < box.y1) pieces[count++] = {box.x0, o.y1, box.x1, box.y1};
        if (box.x0 < o.x0) pieces[count++] = {box.x0, y0, o.x0, y1};
        if (o.x1 < box.x1) pieces[count++] = {o.x1, y0, box.x1, y1};
        piecesLeft_ -= count;
        for (int i = 0; i < count; ++i) addUnhidden(pieces[i], after, k + 1);
        return;
    }
    add(box);
}

void FrameDamage::add(const Box& box) {
    if (rectCount_ < kMaxBoxes) {
        rects_[rectCount_++] = box;
        return;
    }
    int best = 0;
    for (int i = 1; i < rectCount_; ++i)
        if (waste(rects_[i], box) < waste(rects_[best], box)) best = i;
    rects_[best] = unite(rects_[best], box);
}

// The two rectangles that drawn as one draw least in vain are merged, again and again, while
// there are more than kMaxRects or some two are near.
void FrameDamage::mergeNear() {
    while (rectCount_ > 1) {
        int first = 0, second = 1;
        long least = waste(rects_[0], rects_[1]);
        for (int i = 0; i < rectCount_; ++i)
            for (int j = i + 1; j < rectCount_; ++j) {
                const long w = waste(rects_[i], rects_[j]);
                if (w < least) first = i, second = j, least = w;
            }
        if (rectCount_ <= kMaxRects && least > kNearWaste) return;
        rects_[first] = unite(rects_[first], rects_[second]);
        rects_[second] = rects_[--rectCount_];
    }
}

}  // namespace tw
