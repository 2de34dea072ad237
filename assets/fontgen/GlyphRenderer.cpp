// FreeType rasterisation plus the outline and shadow compositing of GlyphRenderer.h.
#include "assets/fontgen/GlyphRenderer.h"

#include "assets/fontgen/GposKerning.h"

#include <ft2build.h>
#include FT_FREETYPE_H         // FT_Library, FT_Face, FT_Load_Char, FT_Get_Kerning
#include FT_TRUETYPE_TABLES_H  // FT_Load_Sfnt_Table
#include FT_TRUETYPE_TAGS_H    // TTAG_GPOS

#include <algorithm>  // std::max, std::min
#include <cmath>      // std::sqrt, std::lround
#include <cstdlib>    // std::abs

namespace fontgen {

// Rasterises single characters with FreeType and composites each into a premultiplied picture of
// white fill over coloured outline over black shadow, with the offsets a bitmap font needs. The
// FreeType handles and the style live in this shared state, which open fills and the other methods
// read, so open must succeed before metrics, glyphs or kerning are requested. Render pads the
// glyph bitmap, dilates it into an outline, shifts that outline for the shadow and blends the
// three. Line metrics supply the baseline that vertical offsets are measured from.
struct GlyphRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    GlyphStyle style;
};

GlyphRenderer::GlyphRenderer() : impl_(new Impl) {}

GlyphRenderer::~GlyphRenderer() {
    // The face goes first, because FT_Done_FreeType also destroys the faces still belonging to the
    // library. The null tests cover an open that stopped early or was never called.
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool GlyphRenderer::open(const std::string& fontPath, const GlyphStyle& style, std::string& error) {
    impl_->style = style;
    if (FT_Init_FreeType(&impl_->library) != 0) {
        error = "cannot initialise FreeType";
        return false;
    }
    if (FT_New_Face(impl_->library, fontPath.c_str(), 0, &impl_->face) != 0) {
        error = "cannot open font " + fontPath;
        return false;
    }
    // Width 0 tells FreeType to use the same value as the height.
    if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) {
        error = "cannot set pixel size on " + fontPath;
        return false;
    }
    return true;
}

std::string GlyphRenderer::familyName() const {
    return impl_->face && impl_->face->family_name ? impl_->face->family_name : "";
}

LineMetrics GlyphRenderer::lineMetrics() const {
    // These metrics are in 1/64 pixel. Adding 63 before the division rounds positive values up, so
    // a height of 2500 becomes 40 pixels.
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    const GlyphStyle& s = impl_->style;
    LineMetrics lm;
    // The outline grows every glyph by `outline` on each side and the shadow reaches further
    // down; lines are spaced so that one line's shadow does not touch the next line's outline.
    lm.base = static_cast<int>((m.ascender + 63) / 64) + s.outline;
    // With a 40 pixel font height, outline 2 and shadowDy 2, the line is 40 + 4 + 2 = 46. An
    // upward shadow adds nothing.
    lm.lineHeight = static_cast<int>((m.height + 63) / 64) + 2 * s.outline + std::max(0, s.shadowDy);
    return lm;
}

// FreeType reserves index 0 for the missing glyph, so 0 means the font has no shape for this
// character.
bool GlyphRenderer::hasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

namespace {

// Soft disc dilation of `fill` (w x h alpha 0..1) by `radius` pixels.
std::vector<float> dilate(const std::vector<float>& fill, int w, int h, int radius) {
    std::vector<float> out(fill.size(), 0.0f);
    // The weight below falls to zero at distance radius + 1, so pixels further out cannot
    // contribute.
    const int reach = radius + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy) {
                const int sy = y + dy;
                if (sy < 0 || sy >= h) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx;
                    if (sx < 0 || sx >= w) continue;
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // For radius 2, pixels up to distance 2 count in full, one at (1, 2), distance
                    // 2.24, counts about 0.76, and one at distance 3 counts nothing. This gives
                    // the outline a soft edge. Radius 0 returns the input unchanged.
                    const float weight = std::min(1.0f, std::max(0.0f, radius + 1.0f - d));
                    // Taking the maximum rather than a sum keeps the result within 0..1 and never
                    // below the pixel's own fill.
                    best = std::max(best, fill[static_cast<size_t>(sy * w + sx)] * weight);
                }
            }
            out[static_cast<size_t>(y * w + x)] = best;
        }
    }
    return out;
}

// Expects colours already multiplied by alpha and only clamps, rounds and packs them, with alpha
// in the top byte.
uint32_t packPremultiplied(float a, float r, float g, float b) {
    auto to8 = [](float v) {
        return static_cast<uint32_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
    };
    return (to8(a) << 24) | (to8(r) << 16) | (to8(g) << 8) | to8(b);
}

}  // namespace

bool GlyphRenderer::render(uint32_t codepoint, uint32_t drawnCodepoint, StyledGlyph& out,
                           std::string& error) {
    const GlyphStyle& s = impl_->style;
    if (FT_Load_Char(impl_->face, drawnCodepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        error = "cannot render U+" + std::to_string(drawnCodepoint);
        return false;
    }
    // FreeType reuses this slot for the next loaded character, so everything needed from it is
    // read before render returns.
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const LineMetrics lm = lineMetrics();

    out = StyledGlyph();
    out.codepoint = codepoint;
    out.xadvance = static_cast<int>(std::lround(slot->advance.x / 64.0)) + s.outline;
    if (bm.width == 0 || bm.rows == 0) return true;  // a blank: metrics only

    // With outline 2 and shadow (1, 2) the pad is 2 + 2 + 1 = 5, turning a 10 x 12 bitmap into 20
    // x 22. The extra 1 leaves a clear pixel around the furthest outline or shadow.
    const int pad = s.outline + std::max(std::abs(s.shadowDx), std::abs(s.shadowDy)) + 1;
    const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    const int w = bw + 2 * pad, h = bh + 2 * pad;

    std::vector<float> fill(static_cast<size_t>(w * h), 0.0f);
    for (int y = 0; y < bh; ++y) {
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < bw; ++x)
            fill[static_cast<size_t>((y + pad) * w + x + pad)] = row[x] / 255.0f;
    }
    const std::vector<float> outline = dilate(fill, w, h, s.outline);

    const float orr = ((s.outlineRgb >> 16) & 0xFF) / 255.0f;
    const float org = ((s.outlineRgb >> 8) & 0xFF) / 255.0f;
    const float orb = (s.outlineRgb & 0xFF) / 255.0f;
    out.argb.resize(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            // Looks back by the shadow offset, so positive offsets move the shadow right and down.
            // It copies the outline's shape, not the bare letter's.
            const int sx = x - s.shadowDx, sy = y - s.shadowDy;
            float shadow = 0.0f;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                shadow = outline[static_cast<size_t>(sy * w + sx)] * static_cast<float>(s.shadowAlpha);
            // Premultiplied "over": shadow, then outline, then the white fill on top.
            float a = shadow, r = 0.0f, g = 0.0f, b = 0.0f;
            const float o = outline[i];
            r = o * orr + (1 - o) * r;
            g = o * org + (1 - o) * g;
            b = o * orb + (1 - o) * b;
            // Outline coverage 0.5 over shadow 0.4 gives 0.5 + 0.5 * 0.4 = 0.7.
            a = o + (1 - o) * a;
            const float f = fill[i];
            r = f + (1 - f) * r;
            g = f + (1 - f) * g;
            b = f + (1 - f) * b;
            a = f + (1 - f) * a;
            out.argb[i] = packPremultiplied(a, r, g, b);
        }
    }
    out.width = w;
    out.height = h;
    out.xoffset = slot->bitmap_left - pad;
    // Distance from the top of the line to the top of the padded picture. With base 30, bitmap_top
    // 20 and pad 5 it is 5, so the ink itself starts at 10, which is 20 above the baseline.
    out.yoffset = lm.base - slot->bitmap_top - pad;
    return true;
}

// Tries every ordered pair, so the cost grows with the square of the list. Characters the font
// lacks are skipped, and a font without kerning data yields an empty list, not an error.
std::vector<KerningPair> GlyphRenderer::kerningPairs(const std::vector<uint32_t>& codepoints) const {
    std::vector<KerningPair> pairs;
    FT_Face face = impl_->face;
    // Old-style "kern" table through FreeType, else the GPOS "kern" feature.
    GposKerning gpos;
    const bool oldTable = FT_HAS_KERNING(face);
    if (!oldTable) {
        FT_ULong length = 0;
        // The call with a null buffer only asks for the table's length; the second call fills the
        // buffer.
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) != 0 || length == 0) return pairs;
        std::vector<uint8_t> table(length);
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &length) != 0) return pairs;
        if (!gpos.load(table)) return pairs;
    }
    for (uint32_t first : codepoints) {
        const FT_UInt left = FT_Get_Char_Index(face, first);
        if (left == 0) continue;
        for (uint32_t second : codepoints) {
            const FT_UInt right = FT_Get_Char_Index(face, second);
            if (right == 0) continue;
            double pixels = 0.0;
            if (oldTable) {
                FT_Vector delta{0, 0};
                if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0) continue;
                pixels = delta.x / 64.0;
            } else {
                const int units = gpos.advanceAdjustment(static_cast<uint16_t>(left), static_cast<uint16_t>(right));
                // Converts font units to pixels: -40 units at 28 pixels and 1000 units per em give
                // -1.12.
                pixels = units * static_cast<double>(impl_->style.pixelSize) / face->units_per_EM;
            }
            const int amount = static_cast<int>(std::lround(pixels));
            // Adjustments that round to zero, such as -0.28, are left out to keep the list short.
            if (amount != 0) pairs.push_back({first, second, amount});
        }
    }
    return pairs;
}

}  // namespace fontgen
