// Sprite: a node that shows one sprite frame (a rectangle of a texture), tinted by its colour,
// faded by its opacity and optionally mirrored. Its content size is the frame's size in points
// and its anchor is the centre.
#pragma once

#include <string>  // std::string

#include "engine/core/Node.h"        // Node
#include "engine/core/Ref.h"         // RefPtr
#include "engine/render/Renderer.h"  // BlendMode

namespace tw {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    /// A sprite without a picture (draws nothing until given a frame).
    static Sprite* create();
    /// "#name" takes the frame `name` from the sprite-frame cache; anything else is an image
    /// file loaded through the texture cache. Null when the frame or file is missing (logged
    /// once by the cache).
    static Sprite* create(const std::string& fileOrFrameName);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The whole texture, or `pixelRect` of it (texture pixels, origin top-left).
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& pixelRect);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows `frame` and takes its size as content size. Null is ignored (the sprite keeps
    /// what it shows).
    void setSpriteFrame(SpriteFrame* frame);
    /// The frame `name` from the sprite-frame cache; unknown names are logged and ignored.
    void setSpriteFrame(const std::string& frameName);
    /// Same as setSpriteFrame (the name the game's animations use).
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    /// The frame shown now (null for an empty sprite). Not owned by the caller.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    SpriteFrame* displayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    Texture* getTexture() const;
    /// Rectangle of the texture shown, in points (pixel rectangle / content scale factor).
    Rect getTextureRect() const;
    /// The same in texture pixels.
    Rect getTextureRectInPixels() const { return pixelRect_; }

    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect pixelRect_;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace tw
