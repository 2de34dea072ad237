// Writes the game's two bitmap fonts into <resources>/Fonts in the AngelCode BMFont text format:
//   fontChubby.fnt     + fontChubby.png      round, heavy script for titles, numbers and rows
//   fontMarkerFelt.fnt + fontMarkerFelt.png  hand-written script for "continue?" and names
// Glyphs cover printable ASCII (U+0020-U+007E) and Latin-1 (U+00A0-U+00FF), drawn at the HD
// size (the normal device class scales labels down). Usage: fontgen <resources dir> <assets dir>
#include "assets/fontgen/GlyphRenderer.h"
#include "assets/fontgen/ShelfPacker.h"

#include <cairo.h>  // cairo_image_surface_create_for_data, cairo_surface_write_to_png

#include <cstdio>      // std::fprintf, std::FILE
#include <cstring>     // std::memcpy, std::memset
#include <filesystem>  // std::filesystem::create_directories
#include <fstream>     // std::ofstream
#include <sstream>     // std::ostringstream
#include <string>      // std::string
#include <vector>      // std::vector

namespace {

struct FontJob {
    const char* name;      // output base name
    const char* fontPath;  // installed OFL font
    fontgen::GlyphStyle style;
};

std::vector<uint32_t> coveredCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    return cps;
}

// A character the face lacks is drawn with a close relative so the label never shows a hole.
uint32_t standIn(uint32_t c) {
    switch (c) {
    case 0xA0: return 0x20;  // no-break space -> space
    case 0xAD: return 0x2D;  // soft hyphen -> hyphen
    default: return '?';
    }
}

bool writePage(const std::string& path, const std::vector<fontgen::StyledGlyph>& glyphs,
               const std::vector<fontgen::PackItem>& places, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::memset(data, 0, static_cast<size_t>(stride * height));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const fontgen::StyledGlyph& g = glyphs[i];
        for (int y = 0; y < g.height; ++y)
            std::memcpy(data + (places[i].y + y) * stride + places[i].x * 4,
                        &g.argb[static_cast<size_t>(y * g.width)], static_cast<size_t>(g.width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

bool buildFont(const FontJob& job, const std::filesystem::path& outDir) {
    fontgen::GlyphRenderer renderer;
    std::string error;
    if (!renderer.open(job.fontPath, job.style, error)) {
        std::fprintf(stderr, "FONTGEN: %s: %s\n", job.name, error.c_str());
        return false;
    }
    const std::vector<uint32_t> cps = coveredCodepoints();
    std::vector<fontgen::StyledGlyph> glyphs(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t drawn = renderer.hasGlyph(cps[i]) ? cps[i] : standIn(cps[i]);
        if (!renderer.render(cps[i], drawn, glyphs[i], error)) {
            std::fprintf(stderr, "FONTGEN: %s: %s\n", job.name, error.c_str());
            return false;
        }
    }

    std::vector<fontgen::PackItem> places(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) places[i] = {glyphs[i].width, glyphs[i].height, 0, 0};
    const int gap = 2;
    int pageWidth = 512, pageHeight = fontgen::packShelves(places, pageWidth, gap);
    while (pageHeight < 0 || pageHeight > pageWidth) {
        pageWidth *= 2;
        pageHeight = fontgen::packShelves(places, pageWidth, gap);
        if (pageWidth > 4096) {
            std::fprintf(stderr, "FONTGEN: %s: glyphs do not fit a 4096 page\n", job.name);
            return false;
        }
    }

    const std::string pageName = std::string(job.name) + ".png";
    if (!writePage((outDir / pageName).string(), glyphs, places, pageWidth, pageHeight)) {
        std::fprintf(stderr, "FONTGEN: %s: cannot write %s\n", job.name, pageName.c_str());
        return false;
    }

    const fontgen::LineMetrics lm = renderer.lineMetrics();
    const std::vector<fontgen::KerningPair> kerning = renderer.kerningPairs(cps);
    std::ostringstream fnt;
    fnt << "info face=\"" << renderer.familyName() << "\" size=" << job.style.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
        << " spacing=" << gap << "," << gap << " outline=" << job.style.outline << "\n";
    fnt << "common lineHeight=" << lm.lineHeight << " base=" << lm.base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0"
        << " blueChnl=0\n";
    fnt << "page id=0 file=\"" << pageName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const fontgen::StyledGlyph& g = glyphs[i];
        const bool blank = g.width == 0;
        fnt << "char id=" << g.codepoint << " x=" << (blank ? 0 : places[i].x)
            << " y=" << (blank ? 0 : places[i].y) << " width=" << g.width << " height=" << g.height
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=0 chnl=15\n";
    }
    fnt << "kernings count=" << kerning.size() << "\n";
    for (const fontgen::KerningPair& k : kerning)
        fnt << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << "\n";

    const std::filesystem::path fntPath = outDir / (std::string(job.name) + ".fnt");
    std::ofstream file(fntPath, std::ios::binary);
    file << fnt.str();
    if (!file.good()) {
        std::fprintf(stderr, "FONTGEN: cannot write %s\n", fntPath.string().c_str());
        return false;
    }
    std::printf("FONTGEN: wrote %s (%zu glyphs, %zu kerning pairs, page %dx%d, line %d)\n",
                fntPath.string().c_str(), glyphs.size(), kerning.size(), pageWidth, pageHeight,
                lm.lineHeight);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "FONTGEN: usage: fontgen <resources dir> [assets dir]\n");
        return 2;
    }
    const std::filesystem::path outDir = std::filesystem::path(argv[1]) / "Fonts";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "FONTGEN: cannot create %s: %s\n", outDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    fontgen::GlyphStyle chubby;
    // Chubby carries the list rows, whose description lines are stacked 0.0265 h apart at a
    // 0.585 label scale: about 35 page pixels per line, so its ink (ascender to descender plus
    // outline) must stay below that. 28 px em gives a 44 px line and about 32 px of ink.
    chubby.pixelSize = 28;
    chubby.outline = 2;
    chubby.shadowDx = 1;
    chubby.shadowDy = 2;
    // Marker is used large and alone ("continue?", the countdown, character names).
    fontgen::GlyphStyle marker;
    marker.pixelSize = 52;
    marker.outline = 3;
    marker.shadowDx = 1;
    marker.shadowDy = 3;
    const FontJob jobs[] = {
        {"fontChubby", "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf", chubby},
        {"fontMarkerFelt", "/usr/share/fonts/truetype/kristi/Kristi.ttf", marker},
    };
    for (const FontJob& job : jobs)
        if (!buildFont(job, outDir)) return 1;
    return 0;
}
