// SpriteFrame: texture + pixel rectangle + size in points.
#include "engine/render/SpriteFrame.h"

#include <algorithm>  // std::max, std::min

#include "engine/core/Log.h"        // logLine
#include "engine/render/Texture.h"  // Texture sizes, contentScaleFactor

namespace tw {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect, const std::string& name) {
    return createAndInit<SpriteFrame>(texture, pixelRect, name);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const std::string& name) {
    // A null texture has no size to read, so it is passed on with an empty rectangle and init logs
    // the failure.
    if (!texture) return create(nullptr, Rect(), name);
    return create(texture, Rect(0, 0, float(texture->pixelWidth()), float(texture->pixelHeight())), name);
}

bool SpriteFrame::init(Texture* texture, const Rect& pixelRect, const std::string& name) {
    if (!texture) {
        logLine("SPRITEFRAME: cannot make frame %s without a texture", name.c_str());
        return false;
    }
    // Edges are clipped rather than the size, so cutting the left side also narrows the frame: on
    // a 100x50 texture, {{-10,20},{50,60}} becomes x 0 to 40 and y 20 to 50, stored as 40x30.
    const float x0 = std::max(0.f, pixelRect.minX());
    const float y0 = std::max(0.f, pixelRect.minY());
    const float x1 = std::min(float(texture->pixelWidth()), pixelRect.maxX());
    const float y1 = std::min(float(texture->pixelHeight()), pixelRect.maxY());
    // Also rejects empty rectangles and ones that merely touch an edge. No member has been set
    // yet.
    if (x1 <= x0 || y1 <= y0) {
        logLine("SPRITEFRAME: frame %s {{%g,%g},{%g,%g}} lies outside its %dx%d texture %s", name.c_str(),
                pixelRect.minX(), pixelRect.minY(), pixelRect.size.width, pixelRect.size.height,
                texture->pixelWidth(), texture->pixelHeight(), texture->path().c_str());
        return false;
    }
    texture_ = texture;
    pixelRect_ = Rect(x0, y0, x1 - x0, y1 - y0);
    // Never zero, so the divisions hold. The size is computed once here; a later change of the
    // factor does not alter it.
    const float scale = Texture::contentScaleFactor();
    size_ = Size(pixelRect_.size.width / scale, pixelRect_.size.height / scale);
    name_ = name;
    return true;
}

}  // namespace tw
