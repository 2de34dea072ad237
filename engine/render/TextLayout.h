// Places the characters of a text with a bitmap font: lines broken at '\n', optional word
// wrapping to a line width, left/centre/right alignment, kerning, missing characters skipped.
// Pure arithmetic (no texture, no node), so labels can re-lay text cheaply and tests can check
// the metrics directly.
#pragma once

#include <vector>  // std::vector

#include "engine/core/Types.h"                // Rect, Size
#include "engine/render/BitmapFontData.h"     // BitmapFontData

namespace tw {

enum class TextAlignment { Left, Center, Right };

/// One visible character: where its picture sits on the font page and where it is drawn.
struct PlacedGlyph {
    Rect pixelRect;  ///< on the page picture (pixels, origin top-left)
    Rect localRect;  ///< in the text's own space (points, origin lower-left, y up)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  ///< capacity is reused between layouts
    Size size;                        ///< widest line × (lines × line height), in points
    int lineCount = 0;
    int missingCount = 0;             ///< characters skipped because the font lacks them
    char32_t firstMissing = 0;        ///< the first of them (for the log line)
};

/// Lays `text` out into `layout`. `pixelsPerPoint` converts font pixels to points (the
/// texture content scale, 1 normally). `lineWidth` in points; 0 or less means no wrapping.
/// Wrapping breaks at spaces; a word longer than the line is broken between characters; the
/// spaces at a wrap point are dropped. Line widths are the sum of the advances without
/// trailing spaces. Empty text gives size (0, 0) and no lines.
void layoutText(const BitmapFontData& font, const std::vector<char32_t>& text, float lineWidth,
                TextAlignment alignment, float pixelsPerPoint, TextLayout* layout);

}  // namespace tw
