// fitDesignArea: stretch or letterbox, with the letterboxed corner on a whole pixel.
#include "engine/core/Viewport.h"

#include <algorithm>  // std::min
#include <cmath>      // std::floor

namespace tw {

// Places the design area on the output, with independent scales when stretching or one shared
// scale and centred bars otherwise.
Viewport fitDesignArea(Size design, Size output, ScalePolicy policy) {
    Viewport v;
    if (design.width <= 0.f || design.height <= 0.f || output.width <= 0.f || output.height <= 0.f) return v;
    if (policy == ScalePolicy::StretchToFill) {
        v.scaleX = output.width / design.width;
        v.scaleY = output.height / design.height;
        v.size = output;
        return v;
    }
    // The smaller ratio fits both axes: 480x320 on 1001x600 gives min(2.085, 1.875) = 1.875, a
    // 900x600 area and floor(50.5) = 50 as the left edge.
    const float scale = std::min(output.width / design.width, output.height / design.height);
    v.scaleX = v.scaleY = scale;
    v.size = Size(design.width * scale, design.height * scale);
    v.origin = Vec2(std::floor((output.width - v.size.width) * 0.5f), std::floor((output.height - v.size.height) * 0.5f));
    return v;
}

}  // namespace tw
