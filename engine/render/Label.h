// A text label drawn with a bitmap font (AngelCode .fnt): text, optional line width with word
// wrapping, '\n' line breaks, left/centre/right alignment, and the node's colour, opacity,
// scale and anchor. Setting a new text only re-lays glyph quads: the font and its texture are
// shared through the font cache, and the quad arrays keep their capacity. Where the renderer
// can draw off screen the glyphs are drawn once into a picture of the label's own, redrawn only
// when what they look like on the output changes (text, font, colour, opacity, scale, output
// scale) and then stays so for a frame; a steady frame is one copy of it. While the look keeps
// changing the glyphs are drawn directly. A label moving by fractions of a pixel (a list
// scrolling) copies its picture at the nearest whole pixel, and draws it again at its own
// fraction once it stands still.
#pragma once

#include <string>  // std::string
#include <vector>  // decoded text

#include "engine/core/Node.h"              // Node
#include "engine/core/Ref.h"               // RefPtr
#include "engine/render/BitmapFont.h"      // BitmapFont (held by RefPtr)
#include "engine/render/GeometryBuffer.h"  // GeometryBuffer
#include "engine/render/TextLayout.h"      // TextLayout, TextAlignment

struct SDL_Texture;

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
    ~Label() override;

    /// Times the label drew its glyphs into its picture (for tests: a steady label draws none).
    int pictureRedraws() const { return pictureRedraws_; }

private:
    void relayout(bool textChanged);
    bool drawPicture(Renderer& renderer);
    /// This frame's step of the picture's state: whether it is shown, made again if need be.
    bool placePicture(Renderer& renderer);
    bool redrawPicture(Renderer& renderer, int w, int h);
    void releasePicture();

    RefPtr<BitmapFont> font_;     ///< shared with the font cache; held so a purge cannot free it
    std::string text_;
    float lineWidth_ = 0.f;
    float layoutScaleX_ = 1.f;    ///< scale the wrapped layout was made for
    TextAlignment alignment_ = TextAlignment::Left;
    std::vector<char32_t> codePoints_;
    TextLayout layout_;
    std::vector<UvRect> uvs_;     ///< per glyph, computed at layout time
    GeometryBuffer geometry_;

    // The picture of the glyphs (see the top of the file). Its vertices are those of the glyphs
    // in output pixels relative to its top-left pixel: equal vertices draw equal pixels.
    SDL_Texture* picture_ = nullptr;  ///< owned; made by the renderer with id pictureRenderer_
    unsigned pictureRenderer_ = 0;
    int pictureCapacityW_ = 0, pictureCapacityH_ = 0;  ///< the texture's size
    int pictureW_ = 0, pictureH_ = 0;                  ///< the part in use
    std::vector<Vertex> pictureVertices_;  ///< what the picture shows (or is to show), from their top-left
    float pictureFractionX_ = 0.f, pictureFractionY_ = 0.f;  ///< of a pixel, where the picture's glyphs stand
    float lastMinX_ = 0.f, lastMinY_ = 0.f;  ///< the glyphs' top-left on the output, last frame
    std::vector<Vertex> pixelVertices_;                ///< this frame's, reused
    bool pictureStale_ = true;                         ///< the picture does not show them yet
    int pictureRedraws_ = 0;
    uint64_t pictureVersion_ = 0;  ///< Renderer::pictureVersion when its pixels were drawn
    int pictureLeft_ = 0, pictureTop_ = 0;  ///< where it is copied this frame (output pixels)
    unsigned placedFrame_ = 0, placedRenderer_ = 0;  ///< the frame placePicture last ran for
    bool placed_ = false;                   ///< whether the picture shows this frame
};

}  // namespace tw
