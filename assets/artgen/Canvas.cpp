// Canvas and the shared path and paint helpers.
#include "assets/artgen/Canvas.h"

#include <algorithm>  // std::min, std::clamp
#include <cmath>      // std::cos, std::sin, M_PI

namespace art {

// Owns one cairo surface and context per Canvas, and builds and paints paths in whatever context
// the free helpers are given. Path helpers add a closed sub-path, and the Preserve helpers paint
// the current path and keep it, so callers chain path, fill and stroke, then clear the path before
// the next shape. Colour blending works per component and does not clamp.
Rgb Rgb::shade(double f) const {
    if (f >= 0) return Rgb(r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a);
    const double k = 1 + f;
    return Rgb(r * k, g * k, b * k, a);
}

// Alpha is blended too, unlike in shade. A component going from 0.2 to 0.6 at t = 0.25 becomes
// 0.3.
Rgb Rgb::mix(const Rgb& o, double t) const {
    return Rgb(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t);
}

// Sizes below 1 become 1. The surface is made from the clamped members, so they must stay declared
// before it.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void setColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Needs w and h of at least zero, as std::clamp requires ordered bounds. A 100 x 40 box with r
    // = 30 gets 20.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    // Stops cairo from drawing a line from the previous point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = rotation + i * M_PI / points;
        const double rr = (i % 2 == 0) ? ro : ri;
        // Sine for x and minus cosine for y put angle 0 at the top and turn clockwise.
        const double x = cx + rr * std::sin(a), y = cy - rr * std::cos(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double a = rotation + i * 2 * M_PI / sides;
        const double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

cairo_pattern_t* verticalGradient(double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    return p;
}

void fillVerticalPreserve(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = verticalGradient(y0, y1, top, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so only ours is dropped.
    cairo_pattern_destroy(p);
}

void strokePreserve(cairo_t* cr, const Rgb& c, double width) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void shadowPreserve(cairo_t* cr, double dx, double dy, double alpha) {
    cairo_save(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_translate(cr, dx, dy);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.0, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_restore does not bring back a path, so the copy is put back by hand, now without the
    // offset.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

}  // namespace art
