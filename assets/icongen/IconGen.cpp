// icongen: draws the game's icon (window icon and desktop launcher), 256 x 256 pixels, into
// "<resources dir>/Resources/thrustwick-icon.png": a cave with a rock ceiling and floor, and a
// jet pack's flame climbing between them.
//
//   icongen <resources dir> [assets dir]
//
// Deterministic: no clock, no randomness.
#include <cairo.h>  // cairo drawing

#include <cmath>       // M_PI
#include <cstdio>      // std::fprintf
#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

constexpr int kSize = 256;

void roundedSquare(cairo_t* cr, double inset, double radius) {
    const double a = inset, b = kSize - inset;
    cairo_new_sub_path(cr);
    cairo_arc(cr, b - radius, a + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, b - radius, b - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, a + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, a + radius, a + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Teeth of rock hanging from y = base (down > 0) or rising from it (down < 0).
void rockTeeth(cairo_t* cr, double base, double depth) {
    const double xs[] = {8, 52, 96, 150, 196, 248};
    const double tips[] = {1.0, 0.6, 1.15, 0.75, 1.0};
    cairo_move_to(cr, 0, base);
    for (int i = 0; i < 5; ++i) {
        cairo_line_to(cr, xs[i], base);
        cairo_line_to(cr, (xs[i] + xs[i + 1]) / 2, base + depth * tips[i]);
        cairo_line_to(cr, xs[i + 1], base);
    }
    cairo_line_to(cr, kSize, base);
    cairo_line_to(cr, kSize, depth > 0 ? 0 : kSize);
    cairo_line_to(cr, 0, depth > 0 ? 0 : kSize);
    cairo_close_path(cr);
}

void drawIcon(cairo_t* cr) {
    roundedSquare(cr, 8, 40);
    cairo_clip(cr);
    cairo_pattern_t* cave = cairo_pattern_create_linear(0, 0, 0, kSize);
    cairo_pattern_add_color_stop_rgb(cave, 0, 0.36, 0.16, 0.14);
    cairo_pattern_add_color_stop_rgb(cave, 1, 0.20, 0.08, 0.09);
    cairo_set_source(cr, cave);
    cairo_paint(cr);
    cairo_pattern_destroy(cave);

    cairo_set_source_rgb(cr, 0.62, 0.38, 0.20);  // rock
    rockTeeth(cr, 44, 34);
    cairo_fill(cr);
    rockTeeth(cr, 212, -30);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.36, 0.72, 0.20);  // grass on the floor
    cairo_rectangle(cr, 0, 206, kSize, 8);
    cairo_fill(cr);

    // The flame: a drop pointing down-left, orange outside, yellow inside.
    cairo_save(cr);
    cairo_translate(cr, 118, 148);
    cairo_rotate(cr, M_PI / 5);
    const double sizes[] = {1.0, 0.62};
    const double colours[][3] = {{0.98, 0.45, 0.10}, {1.0, 0.86, 0.25}};
    for (int i = 0; i < 2; ++i) {
        const double s = sizes[i];
        cairo_move_to(cr, 0, 70 * s);
        cairo_curve_to(cr, -34 * s, 20 * s, -30 * s, -20 * s, 0, -34 * s);
        cairo_curve_to(cr, 30 * s, -20 * s, 34 * s, 20 * s, 0, 70 * s);
        cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // The jet pack above the flame: a grey rounded can with a red light.
    cairo_save(cr);
    cairo_translate(cr, 138, 100);
    cairo_rotate(cr, M_PI / 5);
    cairo_rectangle(cr, -24, -40, 48, 62);
    cairo_set_source_rgb(cr, 0.62, 0.66, 0.72);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -18, 8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.90, 0.20, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: icongen <resources dir> [assets dir]\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Resources";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr);
    cairo_destroy(cr);
    const std::string path = (folder / "thrustwick-icon.png").string();
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
        std::fprintf(stderr, "ICONGEN: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
