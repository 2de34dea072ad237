// Where the design area lands on a window: the one mapping shared by drawing (Renderer) and
// input (Director::convertFrameToDesign), so a click always hits what is drawn under it.
//
// Stretch to fill: the design area covers the whole output, x and y scaled independently.
// Letterbox: one scale for both axes, the largest that fits; the area is centred and the rest
// of the output stays as bars. The area's corner is on a whole pixel, so pieces laid edge to
// edge in design points stay edge to edge in pixels.
#pragma once

#include "engine/core/Types.h"  // Size, Vec2, Rect

namespace tw {

enum class ScalePolicy {
    StretchToFill,  ///< the default: fills the window, aspect not kept
    Letterbox,      ///< keeps the design aspect, bars on two sides
};

struct Viewport {
    float scaleX = 1.f;  ///< output pixels per design point, horizontally
    float scaleY = 1.f;  ///< and vertically
    Vec2 origin;         ///< output pixel of the design area's top-left corner (y down)
    Size size;           ///< the design area on the output, pixels

    /// Design point (origin lower-left, y up) -> output pixel (origin top-left, y down).
    Vec2 toPixel(Vec2 design, float designHeight) const {
        return {origin.x + design.x * scaleX, origin.y + (designHeight - design.y) * scaleY};
    }
    /// The inverse of toPixel.
    Vec2 toDesign(Vec2 pixel, float designHeight) const {
        return {(pixel.x - origin.x) / scaleX, designHeight - (pixel.y - origin.y) / scaleY};
    }
};

/// The viewport of a `design` area on an `output` of pixels. Sizes that are not positive give
/// the identity (scale 1 at the origin).
Viewport fitDesignArea(Size design, Size output, ScalePolicy policy);

}  // namespace tw
