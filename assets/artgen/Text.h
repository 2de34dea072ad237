// Captions: text drawn with cairo through FreeType from the installed OFL fonts, with an outline
// so it reads on any colour.
#pragma once

#include <cairo.h>  // cairo_t, cairo_font_face_t

#include <string>  // std::string

#include "assets/artgen/Canvas.h"  // Rgb

namespace art {

/// The faces the art uses. `chubby` is Leckerli One (round, friendly captions), `plain` is
/// DejaVu Sans Bold (small print, falls back to `chubby`), `marker` is Kristi (hand-written).
/// A face whose file is missing falls back to another one; when none is found text is not
/// drawn and `available()` is false (one log line at start-up).
enum class Face { chubby, plain, marker };

class Fonts {
public:
    /// Loads the faces once. Not thread-safe; the generator is single-threaded.
    static Fonts& instance();
    bool available() const { return chubby_ != nullptr; }
    cairo_font_face_t* face(Face f) const;

private:
    Fonts();
    cairo_font_face_t* chubby_ = nullptr;
    cairo_font_face_t* plain_ = nullptr;
    cairo_font_face_t* marker_ = nullptr;
};

struct TextStyle {
    Face face = Face::chubby;
    double size = 16;            ///< em size in pixels
    Rgb fill = Rgb(1, 1, 1);
    Rgb outline = Rgb(0.2, 0.1, 0.05);
    double outlineWidth = 2;     ///< pixels; 0 for none
    double shadow = 0;           ///< drop-shadow offset in pixels; 0 for none
};

/// Width in pixels of `text` in the style.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
/// Draws `text` centred on (cx, cy) (the centre of the ink box vertically).
void drawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
/// Draws `text` with its left end at x and its vertical ink centre at cy.
void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& style);
/// Draws `text` wrapped at word boundaries into lines no wider than maxWidth, the first line's
/// ink centred at y = top + lineHeight / 2, left-aligned at x (or centred on x when `centred`).
/// Returns the height used (lines x lineHeight).
double drawParagraph(cairo_t* cr, const std::string& text, double x, double top, double maxWidth,
                     double lineHeight, const TextStyle& style, bool centred = false);
/// Largest size (<= style.size) at which `text` fits in maxWidth; returns the style adjusted.
TextStyle fitText(cairo_t* cr, const std::string& text, double maxWidth, TextStyle style);

}  // namespace art
