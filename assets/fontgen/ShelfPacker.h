// Places rectangles on a texture page in rows ("shelves"), tallest first, with a gap between
// neighbours so that linear filtering never bleeds one glyph into the next.
#pragma once

#include <vector>  // std::vector

namespace fontgen {

struct PackItem {
    int width = 0, height = 0;  ///< in: size in pixels
    int x = 0, y = 0;           ///< out: top-left corner on the page
};

/// Packs `items` on a page `pageWidth` wide. Returns the page height used, rounded up to a power
/// of two, or -1 when an item is wider than the page.
int packShelves(std::vector<PackItem>& items, int pageWidth, int gap);

}  // namespace fontgen
