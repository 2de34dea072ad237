// A text label drawn with a bitmap font (AngelCode .fnt): text, optional line width with word
// wrapping, '\n' line breaks, left/centre/right alignment, and the node's colour, opacity,
// scale and anchor. Setting a new text only re-lays glyph quads: the font and its texture are
// shared through the font cache, and the quad arrays keep their capacity.
#pragma once

#include <string>  // std::string
#include <vector>  // decoded text

#include "engine/core/Node.h"              // Node
#include "engine/core/Ref.h"               // RefPtr
#include "engine/render/BitmapFont.h"      // BitmapFont (held by RefPtr)
#include "engine/render/GeometryBuffer.h"  // GeometryBuffer
#include "engine/render/TextLayout.h"      // TextLayout, TextAlignment

namespace tw {

class Label : public Node {
public:
    /// A label showing `text` in the font `fntFile`. `lineWidth` (0 = no wrapping) makes long
    /// text wrap at spaces; it is the width of the lines as shown, in the parent's points, so
    /// with scale s the text is laid out to lineWidth / s of its own width (a scaled-down label
    /// fits more words on a line of the same width). Anchor (0.5, 0.5).
    /// When the font cannot be loaded the label is still made (one "FONT:" log line): it keeps
    /// its text, has size (0, 0) and draws nothing.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextAlignment alignment = TextAlignment::Left, float lineWidth = 0.f);
    bool init(const std::string& fntFile, const std::string& text, TextAlignment alignment,
              float lineWidth);

    /// Replaces the text (UTF-8) and re-lays it; the content size follows. Characters the font
    /// lacks are skipped with one "LABEL:" log line for this text.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setLineWidth(float lineWidth);
    float getLineWidth() const { return lineWidth_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }

    /// The font in use (null when it failed to load).
    BitmapFont* getFont() const { return font_.get(); }
    /// Lines of the current layout.
    int getLineCount() { syncWithScale(); return layout_.lineCount; }
    /// Glyph quads drawn (visible characters).
    size_t getGlyphCount() { syncWithScale(); return layout_.glyphs.size(); }
    /// Re-lays a wrapped text whose scale changed since its last layout (the content size then
    /// follows). Drawing does this by itself; call it to read the size right after setScale.
    void syncWithScale();

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// Use create(); public only so that createAndInit can construct it.
    Label() = default;

private:
    void relayout(bool textChanged);

    RefPtr<BitmapFont> font_;     ///< shared with the font cache; held so a purge cannot free it
    std::string text_;
    float lineWidth_ = 0.f;
    float layoutScaleX_ = 1.f;    ///< scale the wrapped layout was made for
    TextAlignment alignment_ = TextAlignment::Left;
    std::vector<char32_t> codePoints_;
    TextLayout layout_;
    std::vector<UvRect> uvs_;     ///< per glyph, computed at layout time
    GeometryBuffer geometry_;
};

}  // namespace tw
