// Renders one character of a TrueType font into a small premultiplied ARGB picture: white fill,
// a dark outline around it and a soft drop shadow below, so a label stays readable on any
// background and can still be tinted by the game (tinting multiplies; white takes the tint).
#pragma once

#include <cstdint>  // uint32_t
#include <memory>   // std::unique_ptr
#include <string>   // std::string
#include <vector>   // std::vector

namespace fontgen {

/// How glyphs are dressed. All lengths are in page pixels.
struct GlyphStyle {
    int pixelSize = 40;        ///< FreeType em size in pixels
    int outline = 3;           ///< outline thickness around the fill
    int shadowDx = 1;          ///< drop-shadow offset, x to the right
    int shadowDy = 3;          ///< drop-shadow offset, y downwards (page rows)
    double shadowAlpha = 0.5;  ///< opacity of the shadow (black)
    uint32_t outlineRgb = 0x1E1A2E;  ///< outline colour, 0xRRGGBB
};

/// One rendered character with its BMFont metrics.
struct StyledGlyph {
    uint32_t codepoint = 0;
    int width = 0;     ///< picture size in pixels (0 x 0 for a blank such as the space)
    int height = 0;
    int xoffset = 0;   ///< from the pen position to the picture's left edge
    int yoffset = 0;   ///< from the top of the line to the picture's top edge
    int xadvance = 0;  ///< pen advance after this character
    std::vector<uint32_t> argb;  ///< width*height premultiplied 0xAARRGGBB, rows top to bottom
};

/// Vertical metrics of the face at the chosen size, in pixels.
struct LineMetrics {
    int lineHeight = 0;  ///< distance between baselines of consecutive lines
    int base = 0;        ///< from the top of the line to the baseline
};

/// A kerning pair: advance correction in pixels between `first` and `second`.
struct KerningPair {
    uint32_t first = 0;
    uint32_t second = 0;
    int amount = 0;
};

/// Owns the FreeType library and one face. Not copyable.
class GlyphRenderer {
public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    /// Opens `fontPath` at `style.pixelSize`; on failure `error` says why and false is returned.
    bool open(const std::string& fontPath, const GlyphStyle& style, std::string& error);

    std::string familyName() const;
    LineMetrics lineMetrics() const;

    /// True when the face has a real glyph (not .notdef) for `codepoint`.
    bool hasGlyph(uint32_t codepoint) const;

    /// Renders `drawnCodepoint` and labels the result `codepoint` (so a missing character can
    /// borrow the look of a close relative, e.g. no-break space drawn as space).
    bool render(uint32_t codepoint, uint32_t drawnCodepoint, StyledGlyph& out, std::string& error);

    /// Kerning (old "kern" table, else the GPOS "kern" feature) for every ordered pair of
    /// `codepoints` with a non-zero amount in whole pixels. Empty when the face has none.
    std::vector<KerningPair> kerningPairs(const std::vector<uint32_t>& codepoints) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fontgen
