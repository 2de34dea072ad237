// Sprite: frame bookkeeping and drawing one textured quad.
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrame.h"       // SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache::getSpriteFrameByName
#include "engine/render/Texture.h"           // Texture
#include "engine/render/TextureCache.h"      // TextureCache::addImage

namespace tw {

// The factories share one path: a name or texture is first turned into a SpriteFrame, an empty
// sprite is made here, and setSpriteFrame copies the frame's pixel rectangle and size into it. A
// failed lookup therefore gives null instead of an empty sprite. draw later combines the copied
// rectangle with the texture reached through the held frame.
Sprite* Sprite::create() { return createAndInit<Sprite>(); }

Sprite* Sprite::create(const std::string& fileOrFrameName) {
    if (!fileOrFrameName.empty() && fileOrFrameName[0] == '#')
        return createWithSpriteFrameName(fileOrFrameName.substr(1));
    Texture* texture = TextureCache::getInstance().addImage(fileOrFrameName);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // The texture's path serves as the frame's name; a null texture must not be asked for it, so
    // it goes on with an empty name and ends as a null sprite.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, texture ? texture->path() : "");
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& pixelRect) {
    SpriteFrame* frame = SpriteFrame::create(texture, pixelRect, texture ? texture->path() : "");
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // init runs before the null check, so a null frame returns false on a node that is already
    // initialised.
    if (!init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The overload taking a name relies on this check, since an unknown name arrives here as null.
    if (!frame) return;
    frame_ = frame;
    if (Texture* texture = frame->getTexture()) texture->prefetch();  // to be drawn soon
    // Kept in pixels for sampling, while the content size is in points: at scale factor 2, a
    // 100x60 pixel frame measures 50x30.
    pixelRect_ = frame->getRectInPixels();
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

Rect Sprite::getTextureRect() const {
    const float scale = Texture::contentScaleFactor();
    return Rect(pixelRect_.minX() / scale, pixelRect_.minY() / scale, pixelRect_.size.width / scale,
                pixelRect_.size.height / scale);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    Texture* texture = getTexture();
    if (!texture) return;
    const Color3B tint = getColor();
    // The alpha comes from the caller's displayedOpacity, and only the tint from the sprite's own
    // colour.
    renderer.drawTexturedQuad(*texture, pixelRect_, getContentSize(), nodeToWorld,
                              Color4B(tint.r, tint.g, tint.b, displayedOpacity), isFlippedX(), flippedY_,
                              blend_);
}

}  // namespace tw
