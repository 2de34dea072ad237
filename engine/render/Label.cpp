// Label: text layout on text changes, one batched draw of all glyph quads per frame.
#include "engine/render/Label.h"

#include <cmath>  // std::fabs

#include "engine/core/Log.h"           // logLine
#include "engine/render/BitmapFont.h"  // BitmapFont
#include "engine/render/Utf8.h"        // utf8::decode

namespace tw {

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
    // The decoded characters are kept, so a new width, alignment or scale does not decode the text
    // again.
    if (textChanged) utf8::decode(text_, &codePoints_);
    layoutScaleX_ = getScaleX();
    const float scale = std::fabs(layoutScaleX_);
    // A width of 200 at scale 0.5 is laid out as 400. The absolute value handles mirrored labels,
    // and a scale near zero keeps the plain width instead of dividing by it.
    const float ownWidth = lineWidth_ > 0.f && scale > 1e-6f ? lineWidth_ / scale : lineWidth_;
    layoutText(font_->data(), codePoints_, ownWidth, alignment_, font_->pixelsPerPoint(), &layout_);
    // Limited to new text, so a wrapped label with an animated scale does not repeat the log line.
    if (textChanged && layout_.missingCount > 0) {
        const std::string shown = text_.size() > 40 ? text_.substr(0, 40) + "..." : text_;
        logLine("LABEL: %s has no glyph for U+%04X in \"%s\" (%d characters skipped)",
                font_->name().c_str(), static_cast<unsigned>(layout_.firstMissing), shown.c_str(),
                layout_.missingCount);
    }
    // Entry i belongs to glyph i of the layout; draw relies on both arrays having the same length
    // and order.
    uvs_.resize(layout_.glyphs.size());
    for (size_t i = 0; i < layout_.glyphs.size(); ++i) {
        uvs_[i] = UvRect::ofPixels(layout_.glyphs[i].pixelRect, font_->texture());
    }
    geometry_.reserveQuads(layout_.glyphs.size());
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
    // Corners are stored in world space, so they are rebuilt even when the text has not changed.
    geometry_.clear();
    for (size_t i = 0; i < layout_.glyphs.size(); ++i) {
        geometry_.addQuad(layout_.glyphs[i].localRect, nodeToWorld, uvs_[i], color);
    }
    geometry_.draw(renderer, font_->texture());
}

}  // namespace tw
