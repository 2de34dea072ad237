// Canvas: one cairo ARGB picture being drawn, plus the colour type and the small path helpers
// every family of art shares (rounded rectangles, stars, gradients, outlines).
//
// Coordinates on a canvas are cairo's: pixels, origin at the top-left, y grows DOWN. Physics
// shapes are converted to the game's y-up, anchor-relative points where they are written.
#pragma once

#include <cairo.h>  // cairo_t, cairo_surface_t

#include <memory>  // std::unique_ptr
#include <string>  // std::string

namespace art {

/// Straight (not premultiplied) RGBA colour, components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    constexpr Rgb() = default;
    constexpr Rgb(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB.
    static constexpr Rgb hex(unsigned v, double a = 1) {
        return Rgb(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a);
    }
    /// Mix toward white (f > 0) or black (f < 0) by |f|.
    Rgb shade(double f) const;
    Rgb withAlpha(double alpha) const { return Rgb(r, g, b, alpha); }
    Rgb mix(const Rgb& o, double t) const;
};

/// An ARGB32 picture with its cairo context. Starts fully transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Writes the picture as PNG; false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
using CanvasPtr = std::unique_ptr<Canvas>;

// ---- paths and paint helpers (all take the context, draw in its current transform) ----------

void setColour(cairo_t* cr, const Rgb& c);
/// Path of a rectangle with corner radius r (clamped to half the shorter side).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
/// Path of a star with `points` tips, outer radius ro, inner radius ri, first tip at angle
/// `rotation` (radians, 0 = up).
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rotation);
/// Path of a regular polygon.
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
/// Linear vertical gradient pattern from `top` at y0 to `bottom` at y1 (caller destroys).
cairo_pattern_t* verticalGradient(double y0, double y1, const Rgb& top, const Rgb& bottom);
/// Fills the current path with a vertical gradient, preserving the path.
void fillVerticalPreserve(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
/// Strokes the current path with a round-joined line, preserving the path.
void strokePreserve(cairo_t* cr, const Rgb& c, double width);
/// Soft drop shadow: fills the current path offset by (dx, dy) in a translucent dark colour,
/// preserving the path.
void shadowPreserve(cairo_t* cr, double dx, double dy, double alpha);

}  // namespace art
