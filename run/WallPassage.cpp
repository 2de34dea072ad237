// Finding the smallest vertical move of a wall that leaves the character a reachable way past it.
#include "run/WallPassage.h"

#include <algorithm>  // std::min, std::max, std::sort

namespace run {
namespace {

constexpr int kMostSpans = 9;  // a wall and at most 8 others

/// Whether the column, with its wall moved by `shift`, has a way through for the character.
bool hasWay(const WallColumn& column, float shift, float passage, float radius, const Span* arrivals,
            int arrivalCount) {
    Span spans[kMostSpans];
    int count = 0;
    spans[count++] = Span{column.wall.low + shift, column.wall.high + shift};
    for (int i = 0; i < column.otherCount && count < kMostSpans; ++i) spans[count++] = column.others[i];
    Span stretches[kMostSpans + 1];
    const int n = freeStretches(column.lane, spans, count, stretches, kMostSpans + 1);
    for (int i = 0; i < n; ++i) {
        const Span& s = stretches[i];
        if (s.high - s.low < passage) continue;
        // The centre's heights in this stretch that the lane beside the column lets it reach.
        const float lowest = std::max(s.low + radius, column.approach.low);
        const float highest = std::min(s.high - radius, column.approach.high);
        if (lowest > highest) continue;
        if (arrivalCount == 0) return true;
        for (int j = 0; j < arrivalCount; ++j)
            if (arrivals[j].low <= highest && arrivals[j].high >= lowest) return true;
    }
    return false;
}

}  // namespace

int freeStretches(Span lane, const Span* inTheWay, int count, Span* out, int most) {
    Span sorted[kMostSpans];
    int n = 0;
    for (int i = 0; i < count && n < kMostSpans; ++i) sorted[n++] = inTheWay[i];
    std::sort(sorted, sorted + n, [](const Span& a, const Span& b) { return a.low < b.low; });
    int written = 0;
    float freeFrom = lane.low;
    for (int i = 0; i <= n && written < most; ++i) {
        const float freeTo = i < n ? std::min(sorted[i].low, lane.high) : lane.high;
        if (freeTo > freeFrom) out[written++] = Span{freeFrom, freeTo};
        if (i < n) freeFrom = std::max(freeFrom, sorted[i].high);
    }
    return written;
}

float widestFreeStretch(Span lane, const Span* inTheWay, int count) {
    Span stretches[kMostSpans + 1];
    const int n = freeStretches(lane, inTheWay, count, stretches, kMostSpans + 1);
    float widest = 0.f;
    for (int i = 0; i < n; ++i) widest = std::max(widest, stretches[i].high - stretches[i].low);
    return widest;
}

float passageShift(const WallColumn& column, float passage, float radius, const Span* arrivals, int arrivalCount) {
    if (hasWay(column, 0.f, passage, radius, arrivals, arrivalCount)) return 0.f;
    // Whole points outwards, down before up at each distance: the first move that works.
    const int farthest = static_cast<int>(column.lane.high - column.lane.low) + 1;
    for (int d = 1; d <= farthest; ++d)
        for (float shift : {-static_cast<float>(d), static_cast<float>(d)})
            if (hasWay(column, shift, passage, radius, arrivals, arrivalCount)) return shift;
    return 0.f;
}

Span bobSweep(float offset, bool rising, float rise, float perFrame, int fromFrame, int toFrame) {
    Span sweep{1e9f, -1e9f};
    float speed = rising ? perFrame : -perFrame;
    for (int k = 0; k <= toFrame; ++k) {
        if (k >= fromFrame) {
            sweep.low = std::min(sweep.low, offset);
            sweep.high = std::max(sweep.high, offset);
        }
        offset += speed;
        if (offset > rise) {
            offset = 2.f * rise - offset;
            speed = -speed;
        } else if (offset < 0.f) {
            offset = -offset;
            speed = -speed;
        }
    }
    return sweep;
}

}  // namespace run
