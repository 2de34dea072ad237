// Things met in a run: the two obstacles and the crumbling frames, coins, the power-up orbs,
// the star, the shield bubble and the small run icons (sheet "bgTexture"), and their shapes.
//
// Sizes follow the run's spacings (Normal points; HD doubles them, as the spacings do): coins
// 22 across on a 25-point grid, obstacles 26 x 56 so that the rows 22 points apart of the
// wall patterns overlap into one longer wall, pick-ups 36 across.
//
// Physics filters of these fixtures (the character is 0x8000, its squeeze sensor 0x2000; the
// masks take both and nothing else, so the run's bodies never collide among themselves):
//   obstacles 20 and 21  category 0x0040 (the squeeze partner), mask 0xA000
//   coins                category 0x0002, mask 0xA000
//   power-ups            category 0x0004, mask 0xA000
//   star                 category 0x0008, mask 0xA000
// The obstacles carry 0x0040 because they are exactly what a tight squeeze passes: the sensor
// meeting one counts as the obstacle half of a squeeze. The by-kind rule for obstacles agrees
// and marks the wall first, so a wall is never counted twice; and with the partner category
// every later step also disables the sensor-obstacle contact.
#include <algorithm>  // std::min
#include <cmath>   // std::cos, std::sin, M_PI
#include <string>  // std::string, std::to_string

#include "assets/artgen/Families.h"  // drawRunObjects
#include "assets/artgen/Geometry.h"  // toShape
#include "assets/artgen/Noise.h"     // Rng
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Shapes.h"    // drawCoin, drawOrb, drawStar, drawIcon

namespace art {
namespace {

constexpr Filter kObstacleFilter{0x0040, 0xA000, 0};
constexpr Filter kCoinFilter{0x0002, 0xA000, 0};
constexpr Filter kPowerUpFilter{0x0004, 0xA000, 0};
constexpr Filter kStarFilter{0x0008, 0xA000, 0};

// ---- obstacles --------------------------------------------------------------------------------

/// Outline of both obstacles in picture fractions (x right, y down), convex: a slab with
/// chamfered corners. The spikes of the solid one stick out of it and get their own triangles.
const double kSlab[8][2] = {{0.12, 0.02}, {0.88, 0.02}, {0.98, 0.08}, {0.98, 0.92},
                            {0.88, 0.98}, {0.12, 0.98}, {0.02, 0.92}, {0.02, 0.08}};

void slabPath(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 8; ++i) {
        if (i == 0) cairo_move_to(cr, kSlab[i][0] * w, kSlab[i][1] * h);
        else cairo_line_to(cr, kSlab[i][0] * w, kSlab[i][1] * h);
    }
    cairo_close_path(cr);
}

void drawSolidObstacle(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(w) * 1.2;
    // Iron-banded basalt column studded with steel spikes, warning stripes at both ends.
    cairo_save(cr);
    cairo_translate(cr, w * 0.18, 0);
    cairo_scale(cr, 0.64, 1);
    slabPath(cr, w, h);
    cairo_restore(cr);
    fillVerticalPreserve(cr, 0, h, pal::basaltLight.shade(0.1), pal::basaltDark);
    cairo_save(cr);
    cairo_clip(cr);
    // stripes
    for (int end = 0; end < 2; ++end) {
        const double y0 = end == 0 ? h * 0.02 : h * 0.84;
        for (int k = -2; k < 6; ++k) {
            cairo_move_to(cr, w * 0.1 + k * w * 0.25, y0);
            cairo_line_to(cr, w * 0.22 + k * w * 0.25, y0);
            cairo_line_to(cr, w * 0.1 + k * w * 0.25 + w * 0.3, y0 + h * 0.14);
            cairo_line_to(cr, w * -0.02 + k * w * 0.25 + w * 0.3, y0 + h * 0.14);
            cairo_close_path(cr);
        }
        setColour(cr, pal::btnYellow);
        cairo_fill(cr);
    }
    // bands
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, 0, h * (0.3 + 0.18 * k), w, h * 0.05);
        setColour(cr, Rgb::hex(0x8a96a8));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.18, 0);
    cairo_scale(cr, 0.64, 1);
    slabPath(cr, w, h);
    cairo_restore(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // spikes on both sides (part of the shape)
    for (int k = 0; k < 3; ++k) {
        const double y = h * (0.325 + 0.18 * k);
        for (int side = 0; side < 2; ++side) {
            const double x0 = side == 0 ? w * 0.2 : w * 0.8, tip = side == 0 ? w * 0.02 : w * 0.98;
            cairo_move_to(cr, x0, y - h * 0.05);
            cairo_line_to(cr, tip, y);
            cairo_line_to(cr, x0, y + h * 0.05);
            cairo_close_path(cr);
            fillVerticalPreserve(cr, y - h * 0.05, y + h * 0.05, pal::silver, pal::silverDark);
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line * 0.8);
            cairo_stroke(cr);
        }
    }
    // glowing red eye slits: it is plainly dangerous
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, w * (0.4 + 0.2 * k), h * 0.23);
        cairo_scale(cr, w * 0.07, h * 0.02);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, pal::lava.shade(0.2));
        cairo_fill(cr);
    }
}

/// Bricks of the weak wall; `crumble` 0 (whole) to 1 (scattered), `fade` the alpha.
void drawBricks(Canvas& c, double crumble, double fade, uint32_t seed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(w) * 0.9;
    const int rows = 7;
    const double bh = h * 0.96 / rows;
    Rng rng(seed);
    for (int r = 0; r < rows; ++r) {
        const int cols = (r % 2 == 0) ? 2 : 3;
        for (int k = 0; k < cols; ++k) {
            double x0, x1;
            if (cols == 2) { x0 = w * (0.04 + 0.46 * k); x1 = x0 + w * 0.46; }
            else { x0 = k == 0 ? w * 0.04 : (k == 1 ? w * 0.27 : w * 0.73); x1 = k == 0 ? w * 0.27 : (k == 1 ? w * 0.73 : w * 0.96); }
            double y0 = h * 0.02 + r * bh;
            const double dx = rng.range(-1, 1) * w * 0.25 * crumble;
            const double dy = rng.range(0.2, 1.0) * h * 0.25 * crumble * crumble + rng.range(0, 0.05) * h * crumble;
            const double rot = rng.range(-1, 1) * 0.8 * crumble;
            cairo_save(cr);
            cairo_translate(cr, (x0 + x1) / 2 + dx, y0 + bh / 2 + dy);
            cairo_rotate(cr, rot);
            const double s = 1 - 0.25 * crumble;
            roundedRectPath(cr, -(x1 - x0) / 2 * s, -bh / 2 * s, (x1 - x0) * s, bh * s * 0.92, bh * 0.18);
            const Rgb brick = Rgb::hex(r % 3 == 0 ? 0xd27a45 : (r % 3 == 1 ? 0xc0663a : 0xdb8a52));
            fillVerticalPreserve(cr, -bh / 2, bh / 2, brick.shade(0.25).withAlpha(fade), brick.shade(-0.15).withAlpha(fade));
            setColour(cr, pal::ink.withAlpha(fade));
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    if (crumble == 0) {
        // Cracks say "breakable".
        cairo_move_to(cr, w * 0.55, h * 0.1);
        cairo_line_to(cr, w * 0.42, h * 0.3);
        cairo_line_to(cr, w * 0.6, h * 0.45);
        cairo_line_to(cr, w * 0.38, h * 0.68);
        cairo_line_to(cr, w * 0.52, h * 0.88);
        setColour(cr, pal::ink);
        cairo_set_line_width(cr, line * 1.2);
        cairo_stroke(cr);
    }
}

/// One frame of a wall bursting apart, `p` from 0 (first frame) to 1 (last). The frames play on
/// either obstacle, so the debris mixes brick and basalt chunks inside a dust cloud.
void drawRubble(Canvas& c, double p, uint32_t seed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(w) * 0.8;
    const double fade = 1 - p * 0.75;
    Rng rng(seed);
    // dust
    for (int i = 0; i < 6; ++i) {
        const double x = w * rng.range(0.25, 0.75), y = h * rng.range(0.2, 0.8);
        const double r = w * (0.18 + 0.3 * p) * rng.range(0.7, 1.1);
        cairo_arc(cr, x, y, std::min(r, std::min(std::min(x, w - x), std::min(y, h - y))), 0, 2 * M_PI);
        setColour(cr, Rgb::hex(0xe8d2b0, 0.55 * (1 - p)));
        cairo_fill(cr);
    }
    if (p < 0.3) {  // the flash of the hit
        starPath(cr, w / 2, h / 2, w * 0.45, w * 0.2, 8, 0.2);
        setColour(cr, Rgb::hex(0xfff3a0, 0.9 * (1 - p * 3)));
        cairo_fill(cr);
    }
    // chunks fly out and fall
    for (int i = 0; i < 12; ++i) {
        const double ox = rng.range(-1, 1), oy = rng.range(-1, 1);
        const double x0 = w * (0.5 + 0.3 * ox), y0 = h * (0.5 + 0.4 * oy);
        const double x = x0 + ox * w * 0.25 * p, y = y0 + oy * h * 0.1 * p + h * 0.25 * p * p;
        const double s = w * rng.range(0.12, 0.22) * (1 - 0.3 * p);
        if (x < s || x > w - s || y < s || y > h - s) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(-1, 1) * (0.5 + 3 * p));
        cairo_move_to(cr, -s, -s * 0.5);
        cairo_line_to(cr, s * 0.6, -s * 0.8);
        cairo_line_to(cr, s, s * 0.4);
        cairo_line_to(cr, -s * 0.3, s * 0.8);
        cairo_close_path(cr);
        cairo_restore(cr);
        const Rgb chunk = i % 2 ? Rgb::hex(0xd27a45) : pal::basaltLight;
        setColour(cr, chunk.withAlpha(fade));
        cairo_fill_preserve(cr);
        setColour(cr, pal::ink.withAlpha(fade));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
}

Body obstacleBody(double w, double h, bool spikes) {
    Body b;
    b.anchor = Pt{0.5, 0.5};
    Fixture f;
    f.filter = kObstacleFilter;
    Polygon slab;
    const double sx = spikes ? 0.64 : 1.0, ox = spikes ? 0.18 : 0.0;
    for (const auto& v : kSlab) slab.push_back(toShape((ox + v[0] * sx) * w, v[1] * h, w, h, 0.5, 0.5));
    f.polygons.push_back(slab);
    if (spikes)
        for (int k = 0; k < 3; ++k) {
            const double y = h * (0.325 + 0.18 * k);
            for (int side = 0; side < 2; ++side) {
                const double x0 = side == 0 ? w * 0.2 : w * 0.8, tip = side == 0 ? w * 0.02 : w * 0.98;
                f.polygons.push_back({toShape(x0, y - h * 0.05, w, h, 0.5, 0.5), toShape(tip, y, w, h, 0.5, 0.5),
                                      toShape(x0, y + h * 0.05, w, h, 0.5, 0.5)});
            }
        }
    b.fixtures.push_back(f);
    return b;
}

// ---- coins, pick-ups, stars -------------------------------------------------------------------

Body circleBody(double diameterInPicture, const Filter& filter) {
    Body b;
    b.anchor = Pt{0.5, 0.5};
    Fixture f;
    f.filter = filter;
    f.circle = true;
    f.radius = diameterInPicture / 2;
    b.fixtures.push_back(f);
    return b;
}

/// The star's outline: a pentagon core and five tip triangles, all convex, matching starPath.
Body starBody(double size, double ro, double ri) {
    Body b;
    b.anchor = Pt{0.5, 0.5};
    Fixture f;
    f.filter = kStarFilter;
    Polygon core;
    const double cy = size / 2 + size / 2 * 0.06;  // drawStar lowers its star by 6 % of r
    auto vertex = [&](int i, double r) {
        const double a = i * M_PI / 5;
        return toShape(size / 2 + r * std::sin(a), cy - r * std::cos(a), size, size, 0.5, 0.5);
    };
    for (int i = 1; i < 10; i += 2) core.push_back(vertex(i, ri));
    f.polygons.push_back(core);
    for (int i = 0; i < 10; i += 2) f.polygons.push_back({vertex(i + 9, ri), vertex(i, ro), vertex(i + 1, ri)});
    b.fixtures.push_back(f);
    return b;
}

void drawPowerUp(Canvas& c, int kind) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    const double line = outlineFor(s);
    const Rgb bases[4] = {pal::btnYellow, pal::btnRed, pal::sapphire, pal::btnPurple};
    const Icon icons[4] = {Icon::lightning, Icon::rocket, Icon::shield, Icon::shrink};
    // A soft halo behind the orb makes pick-ups pop against the rock.
    cairo_pattern_t* halo = cairo_pattern_create_radial(s / 2, s / 2, s * 0.3, s / 2, s / 2, s / 2);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 0.8, 0.6);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 1, 0.8, 0);
    cairo_arc(cr, s / 2, s / 2, s / 2, 0, 2 * M_PI);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    drawOrb(cr, s / 2, s / 2, s * 0.42, bases[kind], line);
    const Rgb iconColour = kind == 0 ? Rgb::hex(0xfff6c0) : pal::white;
    drawIcon(cr, icons[kind], s / 2, s / 2 + s * 0.02, s * 0.24, kind == 0 ? Rgb::hex(0xff8a1c) : iconColour, line * 0.7);
}

void drawBlast(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    const double line = outlineFor(s);
    starPath(cr, s / 2, s / 2, s * 0.48, s * 0.3, 11, 0.1);
    fillVerticalPreserve(cr, 0, s, Rgb::hex(0xfff06a), Rgb::hex(0xff6a1a));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    starPath(cr, s / 2, s / 2, s * 0.32, s * 0.2, 9, 0.3);
    setColour(cr, Rgb::hex(0xfffbe0));
    cairo_fill(cr);
}

void drawBubble(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    cairo_pattern_t* p = cairo_pattern_create_radial(s * 0.5, s * 0.5, s * 0.3, s * 0.5, s * 0.5, s * 0.49);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.9, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.5, 0.85, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.95, 1, 0.85);
    cairo_arc(cr, s / 2, s / 2, s * 0.48, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, s / 2, s / 2, s * 0.47, 0, 2 * M_PI);
    setColour(cr, Rgb(0.85, 0.97, 1, 0.9));
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    cairo_arc(cr, s / 2, s / 2, s * 0.38, M_PI * 1.1, M_PI * 1.45);
    setColour(cr, Rgb(1, 1, 1, 0.85));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.7, s * 0.72, s * 0.04, 0, 2 * M_PI);
    setColour(cr, Rgb(1, 1, 1, 0.8));
    cairo_fill(cr);
}

}  // namespace

void paintSolidObstacle(Canvas& canvas) { drawSolidObstacle(canvas); }
void paintWeakWall(Canvas& canvas) { drawBricks(canvas, 0, 1, 77); }
void paintPowerUp(Canvas& canvas, int kind) { drawPowerUp(canvas, kind); }

void drawRunObjects(Output& out) {
    const DeviceClass& dc = out.dc();
    // Obstacles and their crumbling (the crumbling frames play on either obstacle's sprite).
    const int ow = dc.run(26), oh = dc.run(56);
    drawSolidObstacle(out.backgroundFrame("obstacle_20.png", ow, oh));
    out.shape("obstacle_20.png", obstacleBody(ow, oh, true));
    drawBricks(out.backgroundFrame("obstacle_21.png", ow, oh), 0, 1, 77);
    out.shape("obstacle_21.png", obstacleBody(ow, oh, false));
    for (int i = 0; i < 5; ++i)
        drawRubble(out.backgroundFrame("brokenWall_" + std::to_string(i) + ".png", ow, oh), i / 4.0, 91);

    // Coins: gold, silver, red, blue (kinds 1 to 4).
    const int cs = dc.run(22);
    const Rgb faces[4] = {pal::gold, pal::silver, pal::ruby, pal::sapphire};
    const Rgb rims[4] = {pal::goldDark, pal::silverDark, pal::rubyDark, pal::sapphireDark};
    for (int i = 0; i < 4; ++i) {
        Canvas& c = out.backgroundFrame("coin_" + std::to_string(i) + ".png", cs, cs);
        drawCoin(c.cr(), cs / 2.0, cs / 2.0, cs / 2.0, faces[i], rims[i], outlineFor(cs));
    }
    // "coins_0.png": the counter icon (a little stack) and the coins' common shape. The
    // shape is the coin's circle, centred, so it fits every coin_N picture (which the coins
    // show) as well as this one.
    {
        // A row of coins, a tenth of the screen wide: the HUD lets only its right half show.
        const int w = dc.fw(0.1), h = dc.px(30);
        Canvas& c = out.backgroundFrame("coins_0.png", w, h);
        const double r = h * 0.33;
        const double xs[4] = {0.25, 0.42, 0.59, 0.76};
        for (int i = 0; i < 4; ++i)
            drawCoin(c.cr(), w * xs[i], h * (i % 2 ? 0.42 : 0.6), r, pal::gold, pal::goldDark, outlineFor(r * 2));
        out.shape("coins_0.png", circleBody(std::min(double(cs), double(h)) * 0.96, kCoinFilter));
    }

    // Pick-ups.
    const int ps = dc.run(36);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "powerUp_" + std::to_string(i) + ".png";
        drawPowerUp(out.backgroundFrame(name, ps, ps), i);
        out.shape(name, circleBody(ps * 0.84, kPowerUpFilter));
    }
    {
        // The shop's coins row: the size of the pick-ups beside it, a blue coin (the best kind)
        // over a gold one.
        Canvas& c = out.backgroundFrame("iconCoinUpgrade.png", ps, ps);
        const double r = ps * 0.3;
        drawCoin(c.cr(), ps * 0.38, ps * 0.4, r, pal::gold, pal::goldDark, outlineFor(r * 2));
        drawCoin(c.cr(), ps * 0.6, ps * 0.6, r, pal::sapphire, pal::sapphireDark, outlineFor(r * 2));
    }
    {
        const int ss = dc.run(32);
        Canvas& c = out.backgroundFrame("iconStar.png", ss, ss);
        const double line = outlineFor(ss);
        drawStar(c.cr(), ss / 2.0, ss / 2.0, ss / 2.0, pal::gold, line);
        out.shape("iconStar.png", starBody(ss, ss / 2.0 - line, (ss / 2.0 - line) * 0.5));
    }
    {
        const int s = dc.px(44);
        Canvas& c = out.backgroundFrame("coinsStars_4.png", s, s);
        drawStar(c.cr(), s / 2.0, s / 2.0, s / 2.0, Rgb::hex(0xffd84a), outlineFor(s));
    }
    drawBubble(out.backgroundFrame("bigBubble.png", dc.px(96), dc.px(96)));
    drawBlast(out.backgroundFrame("iconBlast.png", dc.px(44), dc.px(44)));
    {
        const int s = dc.px(34);
        Canvas& c = out.backgroundFrame("iconUpDown.png", s, s);
        drawIcon(c.cr(), Icon::upDown, s / 2.0, s / 2.0, s * 0.45, pal::btnTeal.shade(0.3), outlineFor(s));
    }
}

}  // namespace art
