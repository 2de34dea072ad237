// Scale9Sprite: nine quads mapped from the frame's slices onto the content rectangle.
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>  // std::max, std::min

#include "engine/render/SpriteFrame.h"       // SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache
#include "engine/render/Texture.h"           // Texture

namespace tw {

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAndInit<Scale9Sprite>(frame);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Scale9Sprite::init(SpriteFrame* frame) {
    if (!Node::init() || !frame || !frame->getTexture()) return false;
    frame_.reset(frame);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size size = frame->getOriginalSize();
    setContentSize(size);
    setCapInsets(size.width / 3.f, size.width / 3.f, size.height / 3.f, size.height / 3.f);
    return true;
}

void Scale9Sprite::setCapInsets(float left, float right, float top, float bottom) {
    left_ = std::max(0.f, left);
    right_ = std::max(0.f, right);
    top_ = std::max(0.f, top);
    bottom_ = std::max(0.f, bottom);
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!frame_ || displayedOpacity == 0) return;
    Texture* texture = frame_->getTexture();
    const Rect px = frame_->getRectInPixels();
    const Size frameSize = frame_->getOriginalSize();
    const Size size = getContentSize();
    if (frameSize.width <= 0.f || frameSize.height <= 0.f || size.width <= 0.f || size.height <= 0.f) return;

    // Caps never take more than the whole frame, and shrink together when the box is smaller
    // than its two caps.
    float l = std::min(left_, frameSize.width), r = std::min(right_, frameSize.width - l);
    float b = std::min(bottom_, frameSize.height), t = std::min(top_, frameSize.height - b);
    const float pixelsPerPointX = px.size.width / frameSize.width;
    const float pixelsPerPointY = px.size.height / frameSize.height;
    const float squeezeX = (l + r) > size.width ? size.width / (l + r) : 1.f;
    const float squeezeY = (b + t) > size.height ? size.height / (b + t) : 1.f;

    // Column edges in the box (points) and in the frame (pixels, x from left).
    const float boxX[4] = {0.f, l * squeezeX, size.width - r * squeezeX, size.width};
    const float picX[4] = {px.minX(), px.minX() + l * pixelsPerPointX, px.maxX() - r * pixelsPerPointX, px.maxX()};
    // Row edges: box y grows upwards, picture rows downwards (row 0 of the picture is the top).
    const float boxY[4] = {0.f, b * squeezeY, size.height - t * squeezeY, size.height};
    const float picY[4] = {px.maxY(), px.maxY() - b * pixelsPerPointY, px.minY() + t * pixelsPerPointY, px.minY()};

    const Color3B tint = getColor();
    const Color4B color(tint.r, tint.g, tint.b, displayedOpacity);
    geometry_.clear();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect local(boxX[col], boxY[row], boxX[col + 1] - boxX[col], boxY[row + 1] - boxY[row]);
            if (local.size.width <= 0.f || local.size.height <= 0.f) continue;
            const Rect slice(picX[col], picY[row + 1], picX[col + 1] - picX[col], picY[row] - picY[row + 1]);
            geometry_.addQuad(local, nodeToWorld, UvRect::ofPixels(slice, texture), color);
        }
    }
    geometry_.draw(renderer, texture);
}

}  // namespace tw
