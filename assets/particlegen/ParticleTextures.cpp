// cairo painting of the particle textures (see ParticleTextures.h). All shapes are drawn in a
// unit square scaled to the texture size, so the HD and Normal pictures match.
#include "assets/particlegen/ParticleTextures.h"

#include <cairo.h>  // cairo_image_surface_create, cairo_pattern_create_radial

#include <cmath>       // std::cos, std::sin
#include <functional>  // std::function

namespace particlegen {

namespace {

// Paints four white or grey pictures on transparent ground and saves each as a PNG. Every writer
// hands a drawing lambda to one shared routine, which creates the surface, sets the unit-square
// scale, runs the lambda and writes the file. The lambdas therefore use coordinates from 0 to 1
// with y growing downwards, and only report success or failure through that routine's result.
constexpr double kPi = 3.14159265358979323846;

// A new ARGB32 surface starts fully transparent, so whatever `draw` leaves untouched stays
// see-through. The context passed to it is valid only during the call.
bool paint(const std::string& path, int size, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // The scale applies to line widths too: a width of 0.04 is 2.56 pixels at size 64 and 1.28 at
    // size 32, which keeps the proportions equal.
    cairo_scale(cr, size, size);
    draw(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    // The surface is released whether or not the write succeeded, so it must come after the write
    // and before the return.
    cairo_surface_destroy(surface);
    return ok;
}

// The alpha reaches 0 exactly at `radius`, so the filled circle shows no edge. The middle stop
// makes the light fall off quickly at first: a centre alpha of 0.45 is down to about 0.25 at 35%
// of the radius.
void radialGlow(cairo_t* cr, double radius, double centreAlpha) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.5, 0.0, 0.5, 0.5, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, centreAlpha);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, centreAlpha * 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0.5, 0.5, radius, 0, 2 * kPi);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this gives up only the one
    // created here.
    cairo_pattern_destroy(glow);
}

}  // namespace

bool writeSoftDot(const std::string& path, int size) {
    return paint(path, size, [](cairo_t* cr) { radialGlow(cr, 0.5, 1.0); });
}

bool writeStar(const std::string& path, int size) {
    return paint(path, size, [](cairo_t* cr) {
        // The faint halo is painted first so that the solid star lies on top of it.
        radialGlow(cr, 0.5, 0.45);
        // Five points, the top one straight up; inner radius 0.45 of the outer for a fat star.
        for (int k = 0; k < 10; ++k) {
            const double r = (k % 2 == 0) ? 0.42 : 0.19;
            // With y pointing down, -90 degrees is straight up. Each step turns 36 degrees,
            // alternating between outer and inner corners.
            const double a = -kPi / 2 + k * kPi / 5;
            // The centre sits slightly below the middle because a five-pointed star reaches
            // further up (0.42) than down (about 0.34).
            const double x = 0.5 + r * std::cos(a), y = 0.52 + r * std::sin(a);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        // The path is kept for the stroke below, whose round joins blunt the tips and widen the
        // star by 0.02 on each side.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.04);
        cairo_stroke(cr);
        radialGlow(cr, 0.12, 1.0);  // hot centre
    });
}

bool writeGrassBlade(const std::string& path, int size) {
    return paint(path, size, [](cairo_t* cr) {
        // A blade from the bottom centre curving to a tip at the upper right.
        cairo_move_to(cr, 0.40, 0.96);
        // Both edges meet at the tip (0.78, 0.04); closing the path draws the straight base
        // between them.
        cairo_curve_to(cr, 0.36, 0.62, 0.48, 0.30, 0.78, 0.04);
        cairo_curve_to(cr, 0.58, 0.34, 0.56, 0.64, 0.62, 0.96);
        cairo_close_path(cr);
        // The shade varies only across x. Beyond 0.65 the last stop continues, so the tip takes
        // the darker right-hand grey.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0.35, 0, 0.65, 0);
        cairo_pattern_add_color_stop_rgba(shade, 0.0, 0.80, 0.80, 0.80, 1);
        cairo_pattern_add_color_stop_rgba(shade, 0.5, 1.00, 1.00, 1.00, 1);
        cairo_pattern_add_color_stop_rgba(shade, 1.0, 0.75, 0.75, 0.75, 1);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        // Midrib.
        cairo_move_to(cr, 0.51, 0.94);
        // The rib follows the blade's bend but stops short of the tip, leaving room for its
        // rounded end.
        cairo_curve_to(cr, 0.48, 0.64, 0.54, 0.36, 0.74, 0.10);
        cairo_set_source_rgba(cr, 0.62, 0.62, 0.62, 1);
        cairo_set_line_width(cr, 0.035);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });
}

bool writeRockChip(const std::string& path, int size) {
    return paint(path, size, [](cairo_t* cr) {
        static const double outline[][2] = {{0.18, 0.30}, {0.46, 0.10}, {0.80, 0.22}, {0.92, 0.55},
                                             {0.70, 0.88}, {0.32, 0.84}, {0.10, 0.60}};
        cairo_move_to(cr, outline[0][0], outline[0][1]);
        // The loop visits the first corner again, which only adds a line of zero length.
        for (const auto& p : outline) cairo_line_to(cr, p[0], p[1]);
        cairo_close_path(cr);
        // The gradient runs from the upper left to the lower right, so the chip looks lit from the
        // upper left, the side where the facet is.
        cairo_pattern_t* light = cairo_pattern_create_linear(0.15, 0.1, 0.85, 0.9);
        cairo_pattern_add_color_stop_rgba(light, 0.0, 1.00, 1.00, 1.00, 1);
        cairo_pattern_add_color_stop_rgba(light, 1.0, 0.55, 0.55, 0.55, 1);
        cairo_set_source(cr, light);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(light);
        cairo_set_source_rgba(cr, 0.35, 0.35, 0.35, 1);
        // Half of this width falls outside the outline; the rightmost corner at 0.92 then reaches
        // about 0.945, still inside the picture.
        cairo_set_line_width(cr, 0.05);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // A lit facet and a crack make it read as stone rather than a blob.
        cairo_move_to(cr, 0.22, 0.32);
        cairo_line_to(cr, 0.46, 0.16);
        cairo_line_to(cr, 0.56, 0.42);
        cairo_line_to(cr, 0.28, 0.52);
        cairo_close_path(cr);
        // At 70% opacity the facet brightens the stone while some of the gradient and rim shows
        // through.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
        // The crack starts at the facet's lower right corner, so the two read as one broken edge.
        cairo_move_to(cr, 0.56, 0.42);
        cairo_line_to(cr, 0.72, 0.70);
        cairo_set_source_rgba(cr, 0.4, 0.4, 0.4, 1);
        cairo_set_line_width(cr, 0.03);
        cairo_stroke(cr);
    });
}

}  // namespace particlegen
