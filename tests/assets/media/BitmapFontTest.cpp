// Checks the generated bitmap fonts: every printable ASCII and Latin-1 character has an entry,
// every glyph lies on its page, the page PNG exists at the declared size, and the metrics set a
// glyph on its line. Also draws a sample line with each font into <build>/debug/ for a look.
#include "tests/assets/media/FntFile.h"

#include <gtest/gtest.h>

#include <cairo.h>  // cairo_image_surface_create_from_png, cairo_set_source_surface

#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

using mediatest::FntChar;
using mediatest::FntFile;
using mediatest::readFnt;

const std::string kFonts = std::string(TW_RESOURCES_DIR) + "/Fonts/";

// Draws `text` (Latin-1 bytes) with the font onto a coloured strip and writes a PNG.
void writeSample(const FntFile& f, cairo_surface_t* page, const std::string& text,
                 const std::string& outPath) {
    int width = 20;
    for (unsigned char c : text) width += f.chars.count(c) ? f.chars.at(c).xadvance : 0;
    const int height = f.lineHeight * 2 + 20;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.95, 0.8, 0.3);  // light half: the outline must carry the text
    cairo_rectangle(cr, 0, 0, width, height / 2.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.35, 0.55);  // dark half
    cairo_rectangle(cr, 0, height / 2.0, width, height / 2.0);
    cairo_fill(cr);
    for (int row = 0; row < 2; ++row) {
        int penX = 10;
        const int top = 10 + row * f.lineHeight;
        for (unsigned char c : text) {
            auto it = f.chars.find(c);
            if (it == f.chars.end()) continue;
            const FntChar& g = it->second;
            if (g.width > 0) {
                cairo_save(cr);
                cairo_rectangle(cr, penX + g.xoffset, top + g.yoffset, g.width, g.height);
                cairo_clip(cr);
                cairo_set_source_surface(cr, page, penX + g.xoffset - g.x, top + g.yoffset - g.y);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            penX += g.xadvance;
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(out, outPath.c_str());
    cairo_surface_destroy(out);
}

class BitmapFont : public ::testing::TestWithParam<const char*> {};

TEST_P(BitmapFont, CoversAsciiAndLatin1WithGlyphsOnTheirPage) {
    const std::string name = GetParam();
    const FntFile f = readFnt(kFonts + name + ".fnt");
    ASSERT_TRUE(f.ok) << "cannot read " << kFonts << name << ".fnt";
    EXPECT_EQ(f.pages, 1);
    EXPECT_GT(f.lineHeight, f.base) << "baseline must lie inside the line";
    EXPECT_GE(f.lineHeight, 40) << "drawn at the HD size";

    cairo_surface_t* page = cairo_image_surface_create_from_png((kFonts + f.pageFile).c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << "page " << f.pageFile;
    EXPECT_EQ(cairo_image_surface_get_width(page), f.scaleW);
    EXPECT_EQ(cairo_image_surface_get_height(page), f.scaleH);

    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c > 0x7E && c < 0xA0) continue;
        auto it = f.chars.find(c);
        ASSERT_NE(it, f.chars.end()) << name << " lacks character " << c;
        const FntChar& g = it->second;
        EXPECT_GT(g.xadvance, 0) << "character " << c;
        EXPECT_LE(g.x + g.width, f.scaleW) << "character " << c;
        EXPECT_LE(g.y + g.height, f.scaleH) << "character " << c;
        const bool blank = c == 0x20 || c == 0xA0;
        if (!blank) {
            EXPECT_GT(g.width * g.height, 0) << "character " << c << " has no picture";
        }
    }
    // A capital stands on the baseline and stays inside its line.
    const FntChar& h = f.chars.at('H');
    EXPECT_LT(h.yoffset, f.base - f.lineHeight / 3) << "'H' top";
    EXPECT_GT(h.yoffset + h.height, f.base) << "'H' bottom";
    EXPECT_LE(h.yoffset + h.height, f.lineHeight + 8) << "'H' bottom";

    const std::string debugDir = std::string(TW_RESOURCES_DIR) + "/../debug";
    std::filesystem::create_directories(debugDir);
    writeSample(f, page, "Thrustwick 1234567890 +100 Caf\xe9 \xc4\xd6\xdc\xdf \xe7\xe0 gjpqy?!",
                debugDir + "/fontSample_" + name + ".png");
    cairo_surface_destroy(page);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BitmapFont, ::testing::Values("fontChubby", "fontMarkerFelt"));

}  // namespace
