// A text label drawn with a bitmap font (AngelCode .fnt): text, optional line width with word
// wrapping, '\n' line breaks, left/centre/right alignment, and the node's colour, opacity,
// scale and anchor. Setting a new text only re-lays glyph quads: the font and its texture are
// shared through the font cache, and the quad arrays keep their capacity.
#pragma once

#include <string>  // std::string
#include <vector>  // decoded text

#include "engine/core/Node.h"              // Node
#include "engine/render/GeometryBuffer.h"  // GeometryBuffer
#include "engine/render/TextLayout.h"      // TextLayout, TextAlignment

namespace tw {

class BitmapFont;

class Label : public Node {
public:
    /// A label showing `text` in the font `fntFile`. `lineWidth` (points, in the label's own
    /// unscaled space; 0 = no wrapping) makes long text wrap at spaces. Anchor (0.5, 0.5).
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
    BitmapFont* getFont() const { return font_; }
    /// Lines of the current layout.
    int getLineCount() const { return layout_.lineCount; }
    /// Glyph quads drawn (visible characters).
    size_t getGlyphCount() const { return layout_.glyphs.size(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// Use create(); public only so that createAndInit can construct it.
    Label() = default;

private:
    void relayout();

    BitmapFont* font_ = nullptr;  ///< owned by the font cache
    std::string text_;
    float lineWidth_ = 0.f;
    TextAlignment alignment_ = TextAlignment::Left;
    std::vector<char32_t> codePoints_;
    TextLayout layout_;
    std::vector<UvRect> uvs_;     ///< per glyph, computed at layout time
    GeometryBuffer geometry_;
};

}  // namespace tw
