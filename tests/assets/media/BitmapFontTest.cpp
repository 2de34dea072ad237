// Checks the generated bitmap fonts through the engine's own .fnt parser: every printable ASCII
// and Latin-1 character has a glyph on the page, the page PNG exists, and the metrics set a
// glyph on its line. Also draws a sample line with each font into <build>/debug/ for a look.
#include "engine/render/BitmapFontData.h"  // tw::parseBitmapFont

#include <gtest/gtest.h>

#include <cairo.h>  // cairo_image_surface_create_from_png, cairo_set_source_surface

#include <filesystem>  // std::filesystem::create_directories
#include <fstream>     // std::ifstream
#include <sstream>     // std::stringstream
#include <string>      // std::string

namespace {

const std::string kFonts = std::string(TW_RESOURCES_DIR) + "/Fonts/";

bool loadFont(const std::string& name, tw::BitmapFontData* font, std::string* error) {
    std::ifstream in(kFonts + name + ".fnt");
    if (!in) {
        *error = "cannot open " + kFonts + name + ".fnt";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return tw::parseBitmapFont(text.str(), font, error);
}

// Draws `text` (Latin-1 bytes) with the font on a light and a dark strip and writes a PNG.
void writeSample(const tw::BitmapFontData& f, cairo_surface_t* page, const std::string& text,
                 const std::string& outPath) {
    int width = 20;
    for (unsigned char c : text)
        if (const tw::Glyph* g = f.glyph(c)) width += static_cast<int>(g->xAdvance);
    const int line = static_cast<int>(f.lineHeight);
    const int height = line * 2 + 20;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.95, 0.8, 0.3);  // light half: the outline must carry the text
    cairo_rectangle(cr, 0, 0, width, height / 2.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.35, 0.55);  // dark half
    cairo_rectangle(cr, 0, height / 2.0, width, height / 2.0);
    cairo_fill(cr);
    for (int row = 0; row < 2; ++row) {
        double penX = 10;
        const double top = 10 + row * line;
        for (unsigned char c : text) {
            const tw::Glyph* g = f.glyph(c);
            if (!g) continue;
            const tw::Rect& r = g->pixelRect;
            cairo_save(cr);
            cairo_rectangle(cr, penX + g->xOffset, top + g->yOffset, r.size.width, r.size.height);
            cairo_clip(cr);
            cairo_set_source_surface(cr, page, penX + g->xOffset - r.origin.x, top + g->yOffset - r.origin.y);
            cairo_paint(cr);
            cairo_restore(cr);
            penX += g->xAdvance;
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(out, outPath.c_str());
    cairo_surface_destroy(out);
}

class BitmapFont : public ::testing::TestWithParam<const char*> {};

TEST_P(BitmapFont, CoversAsciiAndLatin1WithGlyphsOnTheirPage) {
    const std::string name = GetParam();
    tw::BitmapFontData f;
    std::string error;
    ASSERT_TRUE(loadFont(name, &f, &error)) << name << ": " << error;
    EXPECT_GT(f.lineHeight, f.base) << "the baseline lies inside the line";
    EXPECT_GE(f.lineHeight, 40.f) << "drawn at the HD size";
    EXPECT_EQ(f.pageFile, name + ".png");

    cairo_surface_t* page = cairo_image_surface_create_from_png((kFonts + f.pageFile).c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << "page " << f.pageFile;
    const float pageW = static_cast<float>(cairo_image_surface_get_width(page));
    const float pageH = static_cast<float>(cairo_image_surface_get_height(page));

    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if (c > 0x7E && c < 0xA0) continue;
        const tw::Glyph* g = f.glyph(c);
        ASSERT_NE(g, nullptr) << name << " lacks character " << static_cast<int>(c);
        EXPECT_GT(g->xAdvance, 0.f) << "character " << static_cast<int>(c);
        EXPECT_LE(g->pixelRect.maxX(), pageW) << "character " << static_cast<int>(c);
        EXPECT_LE(g->pixelRect.maxY(), pageH) << "character " << static_cast<int>(c);
        const bool blank = c == 0x20 || c == 0xA0;
        if (!blank) {
            EXPECT_GT(g->pixelRect.size.width * g->pixelRect.size.height, 0.f)
                << "character " << static_cast<int>(c) << " has no picture";
        }
    }
    // A capital stands on the baseline and stays inside its line.
    const tw::Glyph& h = *f.glyph('H');
    EXPECT_LT(h.yOffset, f.base - f.lineHeight / 3) << "'H' top";
    EXPECT_GT(h.yOffset + h.pixelRect.size.height, f.base) << "'H' bottom";
    EXPECT_LE(h.yOffset + h.pixelRect.size.height, f.lineHeight + 8) << "'H' bottom";

    const std::string debugDir = std::string(TW_RESOURCES_DIR) + "/../debug";
    std::filesystem::create_directories(debugDir);
    writeSample(f, page, "Thrustwick 1234567890 +100 Caf\xe9 \xc4\xd6\xdc\xdf \xe7\xe0 gjpqy?!",
                debugDir + "/fontSample_" + name + ".png");
    cairo_surface_destroy(page);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BitmapFont, ::testing::Values("fontChubby", "fontMarkerFelt"));

// Leckerli One keeps its kerning in the GPOS table; the generator must carry it over (its
// "To" pulls the o under the T's bar).
TEST(BitmapFontKerning, ChubbyCarriesTheFontsPairKerning) {
    tw::BitmapFontData f;
    std::string error;
    ASSERT_TRUE(loadFont("fontChubby", &f, &error)) << error;
    EXPECT_GT(f.kernings.size(), 100u);
    EXPECT_LT(f.kerning('T', 'o'), 0.f);
    EXPECT_EQ(f.kerning('o', 'o'), 0.f);
}

}  // namespace
