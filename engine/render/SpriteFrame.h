// A named rectangle of a texture: what a sprite shows. Frames come from sprite sheets (see
// SpriteFrameCache) or are made for a whole image.
#pragma once

#include <string>  // std::string

#include "engine/core/Ref.h"    // Ref, RefPtr
#include "engine/core/Types.h"  // Rect, Size

namespace tw {

class Texture;

class SpriteFrame : public Ref {
public:
    /// A frame showing `pixelRect` of `texture` (texture pixels, origin at the image's top-left).
    /// The rectangle is clipped to the texture; null (logged) when the texture is null or the
    /// rectangle lies outside it.
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, const std::string& name = "");
    /// A frame showing the whole texture.
    static SpriteFrame* createWithTexture(Texture* texture, const std::string& name = "");

    Texture* getTexture() const { return texture_.get(); }
    /// The rectangle in texture pixels (origin top-left).
    const Rect& getRectInPixels() const { return pixelRect_; }
    /// The frame's size in points: pixel size / content scale factor.
    Size getOriginalSize() const { return size_; }
    const std::string& getName() const { return name_; }

    bool init(Texture* texture, const Rect& pixelRect, const std::string& name);

private:
    RefPtr<Texture> texture_;
    Rect pixelRect_;
    Size size_;
    std::string name_;
};

}  // namespace tw
