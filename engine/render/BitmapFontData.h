// The metrics of an AngelCode BMFont (text format): line height, glyph rectangles on the page
// picture, offsets, advances and kerning pairs. Parsing only; BitmapFont adds the texture.
#pragma once

#include <cstdint>        // uint64_t
#include <string>         // std::string
#include <unordered_map>  // glyph and kerning tables

#include "engine/core/Types.h"  // Rect

namespace tw {

/// One character of the font. All values in font pixels, as in the file.
struct Glyph {
    Rect pixelRect;       ///< on the page picture, origin at the picture's TOP-left
    float xOffset = 0.f;  ///< from the pen position to the picture's left edge
    float yOffset = 0.f;  ///< from the line's top down to the picture's top edge
    float xAdvance = 0.f; ///< pen movement after this character
};

struct BitmapFontData {
    float size = 0.f;        ///< `info size`: the nominal size the font was rendered at (>0)
    float lineHeight = 0.f;  ///< distance between two lines
    float base = 0.f;        ///< from the line's top to the baseline
    std::string pageFile;    ///< page 0 picture, relative to the .fnt file's folder
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, float> kernings;  ///< key: first << 32 | second

    const Glyph* glyph(char32_t c) const {
        auto it = glyphs.find(c);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    float kerning(char32_t first, char32_t second) const {
        if (kernings.empty()) return 0.f;
        auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
        return it == kernings.end() ? 0.f : it->second;
    }
};

/// Parses the text form of a .fnt file. On failure returns false with a short reason in
/// `error` ("line 7: bad number in char") and leaves `out` in an unspecified state.
/// Requirements: a `common` line with lineHeight > 0, a `page id=0` line with a file name,
/// and at least one `char`. Only page 0 is used; glyphs on other pages are refused.
bool parseBitmapFont(const std::string& text, BitmapFontData* out, std::string* error);

}  // namespace tw
