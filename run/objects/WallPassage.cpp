// Finding the smallest vertical move of a pattern's walls that leaves the character a way past them.
#include "run/objects/WallPassage.h"

#include <algorithm>  // std::min, std::max, std::sort

namespace run {
namespace {

constexpr int kMostSpans = kColumnWalls;

/// The widest free stretch of the column with the pattern's walls moved by `shift`.
float widestWith(const WallColumn& column, float shift) {
    Span spans[kMostSpans];
    int count = 0;
    for (int i = 0; i < column.wallCount && count < kMostSpans; ++i)
        spans[count++] = Span{column.walls[i].low + shift, column.walls[i].high + shift};
    for (int i = 0; i < column.otherCount && count < kMostSpans; ++i) spans[count++] = column.others[i];
    return widestFreeStretch(column.lane, spans, count);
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

float passageShift(const WallColumn& column, float passage) {
    if (widestWith(column, 0.f) >= passage) return 0.f;
    // Whole points outwards, down before up at each distance: the first move that works. No
    // further than takes the tallest wall across the whole lane.
    float tallest = 0.f;
    for (int i = 0; i < column.wallCount; ++i) tallest = std::max(tallest, column.walls[i].high - column.walls[i].low);
    const int farthest = static_cast<int>(column.lane.high - column.lane.low + tallest) + 1;
    for (int d = 1; d <= farthest; ++d)
        for (float shift : {-static_cast<float>(d), static_cast<float>(d)})
            if (widestWith(column, shift) >= passage) return shift;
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
