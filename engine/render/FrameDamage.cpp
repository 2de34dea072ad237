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
        // What changed in the last frame is drawn once more: a picture's first copies at a new
        // place or size may be made otherwise than its later ones (a scaled picture is
        // stretched until its pre-scaled part is made, which blends a level or two apart), and
        // the frame is to show what a whole frame would.
        const int changedNow = rectCount_;
        Box changedNowRects[kMaxRects];
        std::copy(rects_, rects_ + changedNow, changedNowRects);
        for (int i = 0; i < changedCount_; ++i) add(changed_[i]);
        mergeOverlapping();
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
    if (oldEnd - front == newEnd - front) {
        for (size_t i = front; i < newEnd; ++i) {
            if (last_[i] == now_[i]) continue;
            add(last_[i].bounds);
            add(now_[i].bounds);
        }
    } else {
        for (size_t i = front; i < oldEnd; ++i) add(last_[i].bounds);
        for (size_t i = front; i < newEnd; ++i) add(now_[i].bounds);
    }
    mergeOverlapping();
}

void FrameDamage::add(const Box& box) {
    int best = -1;
    long bestWaste = 0;
    for (int i = 0; i < rectCount_; ++i) {
        const long w = waste(rects_[i], box);
        if (best < 0 || w < bestWaste) best = i, bestWaste = w;
    }
    if (best >= 0 && (bestWaste <= kNearWaste || rectCount_ == kMaxRects)) {
        rects_[best] = unite(rects_[best], box);
        return;
    }
    rects_[rectCount_++] = box;
}

void FrameDamage::mergeOverlapping() {
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < rectCount_ && !merged; ++i)
            for (int j = i + 1; j < rectCount_ && !merged; ++j) {
                if (!overlap(rects_[i], rects_[j]) && waste(rects_[i], rects_[j]) > kNearWaste) continue;
                rects_[i] = unite(rects_[i], rects_[j]);
                rects_[j] = rects_[--rectCount_];
                merged = true;
            }
    }
}

}  // namespace tw
