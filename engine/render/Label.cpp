// Label: text layout on text changes; the glyph quads drawn into the label's picture when what
// they show changed, the picture copied every frame (or, without off-screen drawing, the quads
// drawn in one batch every frame).
#include "engine/render/Label.h"

#include <SDL.h>  // SDL_CreateTexture, SDL_UpdateTexture, SDL_DestroyTexture

#include <algorithm>  // std::max
#include <cmath>    // std::fabs, std::floor, std::ceil
#include <utility>  // std::swap

#include "engine/core/Log.h"           // logLine
#include "engine/render/BitmapFont.h"  // BitmapFont
#include "engine/render/Utf8.h"        // utf8::decode

namespace tw {
namespace {
/// Characters a label has room for from its first layout (a score or a counter's length).
constexpr size_t kReservedGlyphs = 24;
}  // namespace

// Shows text by laying it out once per change and rebuilding world-space quads on each draw. Every
// change of text, width, alignment or wrapped scale goes through relayout, which refreshes the
// glyph layout, the matching texture rectangles and the content size. Drawing then only combines
// those cached results with the current transform, colour and opacity.
Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextAlignment alignment, float lineWidth) {
    return createAndInit<Label>(fntFile, text, alignment, lineWidth);
}

bool Label::init(const std::string& fntFile, const std::string& text, TextAlignment alignment,
                 float lineWidth) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A null font does not fail init; relayout then sets an empty size and draw returns early.
    font_.reset(BitmapFont::getOrLoad(fntFile));
    alignment_ = alignment;
    // The comparison also turns NaN into 0, which means no wrapping.
    lineWidth_ = lineWidth > 0.f ? lineWidth : 0.f;
    text_ = text;
    relayout(true);
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout(true);
}

void Label::setLineWidth(float lineWidth) {
    lineWidth = lineWidth > 0.f ? lineWidth : 0.f;
    if (lineWidth == lineWidth_) return;
    lineWidth_ = lineWidth;
    relayout(false);
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    relayout(false);
}

void Label::syncWithScale() {
    // Only wrapped text depends on the scale, so unwrapped labels skip this work.
    if (lineWidth_ > 0.f && getScaleX() != layoutScaleX_) relayout(false);
}

void Label::relayout(bool textChanged) {
    if (!font_) {
        setContentSize(Size());
        return;
    }
    // Room for a counter's next characters from the start: a text that grows by one (a score
    // passing 9999) reuses the storage instead of allocating in a steady frame.
    if (layout_.glyphs.capacity() < kReservedGlyphs) {
        layout_.glyphs.reserve(kReservedGlyphs);
        codePoints_.reserve(kReservedGlyphs);
        uvs_.reserve(kReservedGlyphs);
    }
    if (textChanged) utf8::decode(text_, &codePoints_);
    layoutScaleX_ = getScaleX();
    const float scale = std::fabs(layoutScaleX_);
    const float ownWidth = lineWidth_ > 0.f && scale > 1e-6f ? lineWidth_ / scale : lineWidth_;
    layoutText(font_->data(), codePoints_, ownWidth, alignment_, font_->pixelsPerPoint(), &layout_);
    if (textChanged && layout_.missingCount > 0) {
        const std::string shown = text_.size() > 40 ? text_.substr(0, 40) + "..." : text_;
        logLine("LABEL: %s has no glyph for U+%04X in \"%s\" (%d characters skipped)",
                font_->name().c_str(), static_cast<unsigned>(layout_.firstMissing), shown.c_str(),
                layout_.missingCount);
    }
    uvs_.resize(layout_.glyphs.size());
    for (size_t i = 0; i < layout_.glyphs.size(); ++i) {
        uvs_[i] = UvRect::ofPixels(layout_.glyphs[i].pixelRect, font_->texture());
    }
    const size_t room = std::max(layout_.glyphs.size(), kReservedGlyphs);
    geometry_.reserveQuads(room);
    pixelVertices_.reserve(room * 4);
    pictureVertices_.reserve(room * 4);
    setContentSize(layout_.size);
}

void Label::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Must come before Node::visit, because re-laying can change the content size.
    syncWithScale();
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!font_ || layout_.glyphs.empty() || displayedOpacity == 0) return;
    const Color3B tint = getColor();
    const Color4B color(tint.r, tint.g, tint.b, displayedOpacity);
    geometry_.clear();
    for (size_t i = 0; i < layout_.glyphs.size(); ++i) {
        geometry_.addQuad(layout_.glyphs[i].localRect, nodeToWorld, uvs_[i], color);
    }
    if (!drawPicture(renderer)) geometry_.draw(renderer, font_->texture());
}

Label::~Label() { releasePicture(); }

void Label::releasePicture() {
    // A picture outlives its renderer only at the end: SDL freed it with the renderer then.
    if (picture_ && Renderer::withId(pictureRenderer_)) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    pictureCapacityW_ = pictureCapacityH_ = 0;
    pictureStale_ = true;
}

namespace {
// Vertices closer than this (output pixels) are taken for the same: they only differ by the
// rounding of the arithmetic that placed them.
constexpr float kSamePixel = 1.f / 1024.f;
// Larger labels keep the glyph path rather than a picture of several megabytes.
constexpr int kMaxPictureSide = 2048;

bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Vertex& p = a[i];
        const Vertex& q = b[i];
        if (std::fabs(p.x - q.x) > kSamePixel || std::fabs(p.y - q.y) > kSamePixel || p.u != q.u || p.v != q.v ||
            p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
            return false;
    }
    return true;
}
}  // namespace

// A frame may visit the scene more than once (Renderer::drawDamaged): the picture's state moves
// on at its first draw in a frame, and its other draws in that frame show the same.
bool Label::drawPicture(Renderer& renderer) {
    if (!renderer.canDrawToPicture() || !font_->texture()) return false;
    if (placedFrame_ != renderer.frame() || placedRenderer_ != renderer.id()) {
        placedFrame_ = renderer.frame();
        placedRenderer_ = renderer.id();
        placed_ = placePicture(renderer);
    }
    if (!placed_) return false;
    renderer.copyPicture(picture_, pictureVersion_, pictureLeft_, pictureTop_, pictureW_, pictureH_);
    return true;
}

bool Label::placePicture(Renderer& renderer) {
    const std::vector<Vertex>& world = geometry_.vertices();
    pixelVertices_.resize(world.size());
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    for (size_t i = 0; i < world.size(); ++i) {
        Vertex v = world[i];
        const Vec2 p = renderer.designToPixel(Vec2(v.x, v.y));
        v.x = p.x;
        v.y = p.y;
        pixelVertices_[i] = v;
        if (i == 0 || p.x < minX) minX = p.x;
        if (i == 0 || p.x > maxX) maxX = p.x;
        if (i == 0 || p.y < minY) minY = p.y;
        if (i == 0 || p.y > maxY) maxY = p.y;
    }
    if (maxX - minX > kMaxPictureSide - 2 || maxY - minY > kMaxPictureSide - 2 || maxX <= minX || maxY <= minY)
        return false;
    // The glyphs relative to their own top-left corner: a label that moves shows the same ones.
    for (Vertex& v : pixelVertices_) {
        v.x -= minX;
        v.y -= minY;
    }
    const bool moved = std::fabs(minX - lastMinX_) > kSamePixel || std::fabs(minY - lastMinY_) > kSamePixel;
    lastMinX_ = minX;
    lastMinY_ = minY;
    if (pictureRenderer_ != renderer.id() || !sameVertices(pixelVertices_, pictureVertices_)) {
        // Changing (fading, counting, scaling): the glyphs are drawn directly until they look
        // the same two frames running.
        std::swap(pixelVertices_, pictureVertices_);
        pictureRenderer_ = renderer.id();
        pictureStale_ = true;
        return false;
    }
    // The picture is drawn at the fraction of a pixel the label stands at. While it moves by
    // other fractions (a list scrolling) it is copied at the nearest whole pixel, as pictures
    // are; once it stands still it is drawn again at its own fraction, as the glyphs would be.
    const float fractionX = minX - std::floor(minX), fractionY = minY - std::floor(minY);
    const bool sameFraction =
        std::fabs(fractionX - pictureFractionX_) <= kSamePixel && std::fabs(fractionY - pictureFractionY_) <= kSamePixel;
    if (!picture_ || pictureStale_ || (!sameFraction && !moved)) {
        for (Vertex& v : pixelVertices_) {
            v.x += fractionX;
            v.y += fractionY;
        }
        const int w = static_cast<int>(std::ceil(maxX - minX + fractionX));
        const int h = static_cast<int>(std::ceil(maxY - minY + fractionY));
        if (!redrawPicture(renderer, w, h)) return false;
        pictureFractionX_ = fractionX;
        pictureFractionY_ = fractionY;
    }
    pictureLeft_ = static_cast<int>(std::lround(minX - pictureFractionX_));
    pictureTop_ = static_cast<int>(std::lround(minY - pictureFractionY_));
    return true;
}

bool Label::redrawPicture(Renderer& renderer, int w, int h) {
    static std::vector<uint32_t> pixels;  // shared by all labels: only needed while redrawing
    const std::vector<int>& indices = geometry_.indices();
    if (!renderer.drawToPicture(*font_->texture(), pixelVertices_.data(), static_cast<int>(pixelVertices_.size()),
                                indices.data(), static_cast<int>(indices.size()), w, h, &pixels))
        return false;
    if (picture_ && (pictureRenderer_ != renderer.id() || w > pictureCapacityW_ || h > pictureCapacityH_))
        releasePicture();
    if (!picture_) {
        // A little room to grow, so that a counting label does not make a new picture per digit.
        const int capacityW = w + w / 4 + 8, capacityH = h + 4;
        picture_ = SDL_CreateTexture(renderer.sdlRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     capacityW, capacityH);
        if (!picture_) return false;
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_BLEND);
        pictureRenderer_ = renderer.id();
        pictureCapacityW_ = capacityW;
        pictureCapacityH_ = capacityH;
    }
    const SDL_Rect area{0, 0, w, h};
    if (SDL_UpdateTexture(picture_, &area, pixels.data(), w * 4) != 0) {
        releasePicture();
        return false;
    }
    pictureW_ = w;
    pictureH_ = h;
    pictureStale_ = false;
    pictureVersion_ = renderer.pictureVersion();
    ++pictureRedraws_;
    return true;
}

}  // namespace tw
