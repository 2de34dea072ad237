// Text through cairo's FreeType font backend.
#include "assets/artgen/Text.h"

#include <cairo-ft.h>  // cairo_ft_font_face_create_for_ft_face
#include <ft2build.h>
#include FT_FREETYPE_H  // FT_Init_FreeType, FT_New_Face

#include <cstdio>  // std::fprintf
#include <vector>  // std::vector

namespace art {
namespace {

// Turns strings into outlined, optionally shadowed captions on a cairo context. The font faces are
// loaded on first use into one shared Fonts object, and missing ones borrow a face that did load.
// Single-line drawing goes through paintText, which builds the glyph outlines as a path and then
// strokes and fills it. Paragraph wrapping and size fitting rest on textWidth, so what is measured
// and what is drawn use the same font and size.
const char* const kLeckerli = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
const char* const kKristi = "/usr/share/fonts/truetype/kristi/Kristi.ttf";
const char* const kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

cairo_font_face_t* loadFace(FT_Library lib, const char* path) {
    FT_Face face = nullptr;
    // A null result is not an error here: the Fonts constructor tests for it and substitutes
    // another face.
    if (FT_New_Face(lib, path, 0, &face) != 0) return nullptr;
    // The FT_Face lives as long as the process; the generator is a short-lived tool.
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

// Changes the context's font for good, so callers wrap it in cairo_save and cairo_restore.
void setStyleFont(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, Fonts::instance().face(style.face));
    cairo_set_font_size(cr, style.size);
}

void textPath(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& style) {
    setStyleFont(cr, style);
    cairo_text_extents_t ext, cap;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Baseline from the capital height, so every line and caption sits on the same grid
    // whatever its letters.
    cairo_text_extents(cr, "H", &cap);
    // Subtracting x_bearing puts the left edge of the ink, not the pen origin, at x. With y
    // pointing down, a capital height of 20 and cy = 100 give a baseline of 110, so capitals span
    // 90 to 110.
    cairo_move_to(cr, x - ext.x_bearing, cy + cap.height / 2);
    cairo_text_path(cr, text.c_str());
}

void paintText(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& style) {
    if (!Fonts::instance().available() || text.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    if (style.shadow > 0) {
        textPath(cr, text, x + style.shadow * 0.4, cy + style.shadow, style);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        if (style.outlineWidth > 0) {
            // A stroke is centred on the path, so twice outlineWidth is needed for outlineWidth
            // pixels to show outside the letter.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    textPath(cr, text, x, cy, style);
    if (style.outlineWidth > 0) {
        setColour(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The path must survive the stroke, because the fill below reuses it and covers the inner
        // half of the outline.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

Fonts& Fonts::instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "ARTGEN: FreeType cannot start; captions are not drawn\n");
        return;
    }
    chubby_ = loadFace(lib, kLeckerli);
    plain_ = loadFace(lib, kDejaVuBold);
    marker_ = loadFace(lib, kKristi);
    // The order matters: chubby_ borrows from plain_ first, so the next two lines can borrow from
    // a chubby_ that is already filled.
    if (!chubby_) chubby_ = plain_;
    if (!plain_) plain_ = chubby_;
    if (!marker_) marker_ = chubby_;
    if (!chubby_) std::fprintf(stderr, "ARTGEN: no caption font found (%s); captions are not drawn\n", kLeckerli);
}

cairo_font_face_t* Fonts::face(Face f) const {
    switch (f) {
        case Face::plain: return plain_;
        case Face::marker: return marker_;
        case Face::chubby: break;
    }
    return chubby_;
}

// Measures ink, not pen advance, and adds the outline on both sides: 100 pixels of ink with
// outline 2 give 104.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    if (!Fonts::instance().available()) return 0;
    cairo_save(cr);
    setStyleFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return ext.width + style.outlineWidth * 2;
}

void drawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    // Takes the outline off again because paintText expects the left edge of the bare ink: for 100
    // pixels of ink it starts at cx - 50.
    const double w = textWidth(cr, text, style) - style.outlineWidth * 2;
    paintText(cr, text, cx - w / 2, cy, style);
}

void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& style) {
    // Moves the ink right so that the outline's outer edge, not the letter, starts at x.
    paintText(cr, text, x + style.outlineWidth, cy, style);
}

double drawParagraph(cairo_t* cr, const std::string& text, double x, double top, double maxWidth,
                     double lineHeight, const TextStyle& style, bool centred) {
    std::vector<std::string> words;
    std::string word;
    // The added space flushes the last word. Runs of spaces produce no empty words, so they
    // collapse to one when the lines are joined.
    for (char ch : text + " ") {
        if (ch == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& wd : words) {
        const std::string candidate = current.empty() ? wd : current + " " + wd;
        // A word wider than maxWidth still gets a line to itself, since an empty line accepts any
        // word.
        if (!current.empty() && textWidth(cr, candidate, style) > maxWidth) {
            lines.push_back(current);
            current = wd;
        } else {
            current = candidate;
        }
    }
    if (!current.empty()) lines.push_back(current);
    for (size_t i = 0; i < lines.size(); ++i) {
        const double cy = top + lineHeight * (i + 0.5);
        // Centre on the x-height, not on each line's own ink, so lines sit on one grid.
        TextStyle st = style;
        if (centred) drawTextCentred(cr, lines[i], x, cy, st);
        else drawTextLeft(cr, lines[i], x, cy, st);
    }
    return lines.size() * lineHeight;
}

TextStyle fitText(cairo_t* cr, const std::string& text, double maxWidth, TextStyle style) {
    // Each step cuts the size by 5%. Size 16 reaches the floor of 4 after 28 steps, and text that
    // is still too wide then is returned as it is.
    for (int i = 0; i < 40 && style.size > 4; ++i) {
        if (textWidth(cr, text, style) <= maxWidth) break;
        style.size *= 0.95;
        // The outline shrinks more slowly than the letters, so small captions keep a relatively
        // heavier edge.
        style.outlineWidth *= 0.97;
    }
    return style;
}

}  // namespace art
