// Shelf packing for glyph pages (see ShelfPacker.h).
#include "assets/fontgen/ShelfPacker.h"

#include <algorithm>  // std::stable_sort
#include <numeric>    // std::iota

namespace fontgen {

// Sorts indices rather than the items, so callers find each position at the item's original place,
// and equal heights keep their input order. The gap also borders the page: with width 64 and gap
// 2, an item may be at most 60 wide. When -1 is returned, some items may already have positions.
int packShelves(std::vector<PackItem>& items, int pageWidth, int gap) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].height > items[b].height; });
    int x = gap, y = gap, shelfHeight = 0;
    for (size_t i : order) {
        PackItem& it = items[i];
        if (it.width + 2 * gap > pageWidth) return -1;
        if (x + it.width + gap > pageWidth) {
            x = gap;
            y += shelfHeight + gap;
            shelfHeight = 0;
        }
        it.x = x;
        it.y = y;
        x += it.width + gap;
        shelfHeight = std::max(shelfHeight, it.height);
    }
    const int used = y + shelfHeight + gap;
    int height = 1;
    while (height < used) height *= 2;
    return height;
}

}  // namespace fontgen
