// ProgressTimer: rebuilds the shown polygon when its settings change, draws it as one fan.
#include "engine/render/ProgressTimer.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::isnan

#include "engine/render/ProgressShape.h"  // radialProgressFan, barProgressRect
#include "engine/render/Sprite.h"         // Sprite
#include "engine/render/Texture.h"        // Texture

namespace tw {

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAndInit<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    // Both failures leave the node without a picture; the sprite test comes before setSprite(),
    // which would ignore a null silently and let init() succeed.
    if (!Node::init() || !sprite) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

// The content size is copied only here, so a sprite resized later keeps its old extent in the
// timer until it is set again. Null keeps the current picture.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite_.reset(sprite);
    setContentSize(sprite->getContentSize());
    dirty_ = true;
}

void ProgressTimer::setType(ProgressTimerType type) { type_ = type; dirty_ = true; }

void ProgressTimer::setPercentage(float percent) {
    // NaN has to be caught first: clamp would pass it through, and since it equals nothing, the
    // comparison below would let it be stored.
    if (std::isnan(percent)) return;
    percent = std::clamp(percent, 0.f, 100.f);
    // Compared after clamping, so going from 100 to 130 costs no rebuild.
    if (percent == percentage_) return;
    percentage_ = percent;
    dirty_ = true;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    if (std::isnan(midpoint.x) || std::isnan(midpoint.y)) return;
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
    dirty_ = true;
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    if (std::isnan(rate.x) || std::isnan(rate.y)) return;
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
    dirty_ = true;
}

void ProgressTimer::setReverseDirection(bool reverse) { reverse_ = reverse; dirty_ = true; }

void ProgressTimer::rebuild() {
    // Cleared ahead of the early returns, so an empty result also counts as up to date.
    dirty_ = false;
    if (type_ == ProgressTimerType::Radial) {
        radialProgressFan(percentage_, midpoint_, reverse_, &unitPoints_);
        return;
    }
    unitPoints_.clear();
    Vec2 lo, hi;
    // At 25 % with midpoint (0,0) and rate (1,0), x spans 0..0.25 and y 0..1, giving the corners
    // (0,0), (0.25,0), (0.25,1), (0,1).
    barProgressRect(percentage_, midpoint_, barChangeRate_, &lo, &hi);
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // As a fan from the lower-left corner: two triangles.
    unitPoints_.push_back(lo);
    unitPoints_.push_back(Vec2(hi.x, lo.y));
    unitPoints_.push_back(hi);
    unitPoints_.push_back(Vec2(lo.x, hi.y));
}

// The returned reference is to a member that the next rebuild overwrites.
const std::vector<Vec2>& ProgressTimer::shownPolygon() {
    if (dirty_) rebuild();
    return unitPoints_;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const std::vector<Vec2>& unit = shownPolygon();
    if (unit.size() < 3) return;
    Texture* texture = sprite_->getTexture();
    // Read at every draw, so a new frame or texture on the sprite shows without marking the
    // polygon dirty.
    const Rect px = sprite_->getTextureRectInPixels();
    const float texW = static_cast<float>(texture->pixelWidth());
    const float texH = static_cast<float>(texture->pixelHeight());
    if (texW <= 0.f || texH <= 0.f) return;
    const Size size = getContentSize();

    worldPoints_.resize(unit.size());
    uvPoints_.resize(unit.size());
    // For a frame 64 pixels high starting at row 32 of a 256-pixel texture, unit y 1 maps to v
    // 0.125 and unit y 0 to 0.375.
    for (size_t i = 0; i < unit.size(); ++i) {
        worldPoints_[i] = nodeToWorld.apply(Vec2(unit[i].x * size.width, unit[i].y * size.height));
        // Texture rows run top to bottom: unit y 1 is the frame's top edge.
        uvPoints_[i] = Vec2((px.minX() + unit[i].x * px.size.width) / texW,
                            (px.minY() + (1.f - unit[i].y) * px.size.height) / texH);
    }
    const Color3B tint = sprite_->getColor();
    // The two opacities multiply as ints before the narrowing: 128 and 128 give 64.
    const uint8_t alpha = static_cast<uint8_t>(displayedOpacity * sprite_->getOpacity() / 255);
    geometry_.clear();
    geometry_.addFan(worldPoints_.data(), uvPoints_.data(), static_cast<int>(unit.size()),
                     Color4B(tint.r, tint.g, tint.b, alpha));
    geometry_.draw(renderer, texture, sprite_->getBlendMode());
}

}  // namespace tw
