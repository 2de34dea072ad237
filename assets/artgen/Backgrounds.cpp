// The far cave behind a run ("game_bg_0.png" in the sheet "bgTexture") and the full-screen
// images of the menus and overlays: "menuBg.png", "bg.png", the two panels of the list screens,
// the continue panel and the stuck warnings.
//
// The far cave is shown as three copies side by side, the outer two mirrored; a picture always
// joins its own mirror image without a seam, so nothing special is needed at its ends beyond
// avoiding anything that reads as obviously mirrored (text, lone landmarks at the ends).
#include <algorithm>  // std::min
#include <cmath>   // std::sin, std::pow, std::abs, M_PI
#include <string>  // std::string
#include <vector>  // std::vector

#include "assets/artgen/Families.h"  // drawBackgrounds
#include "assets/artgen/Noise.h"     // fbm, Rng, smoothstep
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Shapes.h"    // drawSlab, drawIcon, drawBlade
#include "assets/artgen/Text.h"      // drawTextCentred

namespace art {
namespace {

/// Layered far cave: a warm glowing depth, two layers of distant rock teeth from above and
/// below, and faint light shafts. `warmth` 0..1 lifts the colours (menus are brighter).
void paintCaveBackdrop(Canvas& c, uint32_t seed, double warmth) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Depth gradient: dark at the top and bottom, a warm glow in the middle.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = pal::caveFar.mix(pal::caveMid, warmth * 0.5);
    const Rgb mid = pal::caveGlow.mix(Rgb::hex(0xd9774a), warmth * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, top.r, top.g, top.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    // Light shafts from cracks in the ceiling.
    Rng rng(seed);
    for (int i = 0; i < 4; ++i) {
        const double x = rng.range(0.1, 0.9) * w, spread = rng.range(0.04, 0.09) * w;
        cairo_move_to(cr, x - spread * 0.3, 0);
        cairo_line_to(cr, x + spread * 0.3, 0);
        cairo_line_to(cr, x + spread * 1.6, h);
        cairo_line_to(cr, x - spread * 0.4, h);
        cairo_close_path(cr);
        cairo_pattern_t* s = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(s, 0, 1, 0.85, 0.55, 0.12 + 0.08 * warmth);
        cairo_pattern_add_color_stop_rgba(s, 1, 1, 0.85, 0.55, 0);
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
    }

    // Rock teeth: two layers, the far one paler (haze), the near one darker.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgb col = layer == 0 ? mid.mix(top, 0.45) : top.shade(-0.2).mix(mid, 0.12);
        for (int side = 0; side < 2; ++side) {
            cairo_new_path(cr);
            const double base = side == 0 ? 0.0 : h;
            cairo_move_to(cr, 0, base);
            const int steps = 96;
            for (int i = 0; i <= steps; ++i) {
                const double x = w * i / steps;
                const double n = fbm(x / (w * 0.06) + layer * 31 + side * 57, 0.5, seed + layer * 11 + side, 4);
                // Spiky teeth: sharpen the noise.
                const double tooth = std::pow(std::abs(std::sin(x / w * M_PI * (7 + layer * 4) + n * 3)), 6);
                const double reach = h * (layer == 0 ? 0.2 : 0.12) * (0.55 + n) + h * 0.12 * tooth * (0.5 + n);
                cairo_line_to(cr, x, side == 0 ? reach : h - reach);
            }
            cairo_line_to(cr, w, base);
            cairo_close_path(cr);
            setColour(cr, col);
            cairo_fill(cr);
        }
    }
    // Glowing crystals and spores in the distance.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(0.03, 0.97) * w, y = rng.range(0.18, 0.82) * h;
        const double r = rng.range(0.002, 0.006) * h;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 4);
        const Rgb glow = i % 3 == 0 ? Rgb::hex(0x7ff0ff) : (i % 3 == 1 ? Rgb::hex(0xffd27a) : Rgb::hex(0xb8ff8a));
        cairo_pattern_add_color_stop_rgba(g, 0, glow.r, glow.g, glow.b, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, glow.r, glow.g, glow.b, 0);
        cairo_arc(cr, x, y, r * 4, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

/// A rounded translucent panel with an inked edge and a lit inner rim.
void drawPanel(Canvas& c, const Rgb& fill, double alpha) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(std::min(w, h) * 0.3);
    roundedRectPath(cr, line, line, w - 2 * line, h - 2 * line, std::min(w, h) * 0.06);
    fillVerticalPreserve(cr, 0, h, fill.shade(0.1).withAlpha(alpha), fill.shade(-0.25).withAlpha(alpha));
    strokePreserve(cr, pal::ink.withAlpha(0.9), line);
    cairo_new_path(cr);
    roundedRectPath(cr, line * 2.6, line * 2.6, w - 5.2 * line, h - 5.2 * line, std::min(w, h) * 0.05);
    setColour(cr, pal::rockRim.withAlpha(0.5));
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
}

/// Foreground cave lips for the menu picture: grassy rock along the top and bottom edges.
void drawMenuFrameRock(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    Rng rng(seed);
    for (int side = 0; side < 2; ++side) {
        std::vector<double> reach;
        const int steps = 40;
        for (int i = 0; i <= steps; ++i) {
            const double x = double(i) / steps;
            reach.push_back(h * (0.07 + 0.04 * fbm(x * 6, side * 9.0, seed + side, 3) + 0.03 * std::sin(x * 9 + side)));
        }
        auto edgeY = [&](int i) { return side == 0 ? reach[i] : h - reach[i]; };
        cairo_new_path(cr);
        cairo_move_to(cr, 0, side == 0 ? 0 : h);
        for (int i = 0; i <= steps; ++i) cairo_line_to(cr, w * i / steps, edgeY(i));
        cairo_line_to(cr, w, side == 0 ? 0 : h);
        cairo_close_path(cr);
        fillVerticalPreserve(cr, side == 0 ? 0 : h, side == 0 ? h * 0.12 : h * 0.88, pal::rockDark, pal::rockMid);
        cairo_new_path(cr);
        for (int i = 0; i <= steps; ++i) {
            if (i == 0) cairo_move_to(cr, 0, edgeY(0));
            else cairo_line_to(cr, w * i / steps, edgeY(i));
        }
        setColour(cr, pal::ink);
        cairo_set_line_width(cr, outlineFor(h * 0.05) * 1.4);
        cairo_stroke(cr);
        // grass along the lip
        const double g = h * 0.045;
        for (int i = 0; i < int(w / (g * 0.18)); ++i) {
            const double x = rng.range(0, 1) * w;
            const int k = std::min(steps, int(x / w * steps));
            const double y = edgeY(k);
            const Rgb base = i % 3 == 0 ? pal::grassDark : pal::grassMid;
            drawBlade(cr, x, y + (side == 0 ? -g * 0.15 : g * 0.15), g * rng.range(0.6, 1.3), g * 0.22,
                      (side == 0 ? M_PI : 0) + rng.range(-0.4, 0.4), rng.range(-0.4, 0.4), base, pal::grassTip);
        }
    }
}

void drawLogo(cairo_t* cr, double cx, double cy, double size) {
    TextStyle t;
    t.face = Face::chubby;
    t.size = size;
    t.fill = pal::gold.shade(0.2);
    t.outline = pal::ink;
    t.outlineWidth = size * 0.07;
    t.shadow = size * 0.08;
    drawTextCentred(cr, "Thrustwick", cx, cy, t);
    TextStyle hi = t;
    hi.fill = Rgb(1, 1, 1, 0.35);
    hi.outlineWidth = 0;
    hi.shadow = 0;
    cairo_save(cr);
    cairo_rectangle(cr, cx - size * 4, cy - size, size * 8, size * 0.78);
    cairo_clip(cr);
    drawTextCentred(cr, "Thrustwick", cx, cy, hi);
    cairo_restore(cr);
}

/// The "!" of a warning sign between `top` and `bottom`, centred on x = cx: an upright bar,
/// narrowing downwards, and a round dot. Drawn as shapes: the round caption face slants its "!".
void drawExclamation(cairo_t* cr, double cx, double top, double bottom, const Rgb& colour) {
    const double length = bottom - top;
    const double topHalfWidth = length * 0.12, bottomHalfWidth = length * 0.07;
    const double dotRadius = length * 0.11;
    const double barEnd = bottom - 2 * dotRadius - length * 0.12 - bottomHalfWidth;  // a clear gap
    cairo_new_path(cr);
    cairo_arc(cr, cx, top + topHalfWidth, topHalfWidth, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + bottomHalfWidth, barEnd);
    cairo_arc(cr, cx, barEnd, bottomHalfWidth, 0, M_PI);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, bottom - dotRadius, dotRadius, 0, 2 * M_PI);
    setColour(cr, colour);
    cairo_fill(cr);
}

/// An arrow along x = cx from its tail at y = from to its tip at y = to, outlined in ink.
void drawVerticalArrow(cairo_t* cr, double cx, double from, double to, double width, const Rgb& fill, double line) {
    const double dir = to > from ? 1 : -1;
    const double head = std::abs(to - from) * 0.55, shaft = width * 0.45, wing = width;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - shaft, from);
    cairo_line_to(cr, cx - shaft, to - dir * head);
    cairo_line_to(cr, cx - wing, to - dir * head);
    cairo_line_to(cr, cx, to);
    cairo_line_to(cr, cx + wing, to - dir * head);
    cairo_line_to(cr, cx + shaft, to - dir * head);
    cairo_line_to(cr, cx + shaft, from);
    cairo_close_path(cr);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawThumb(Canvas& c, bool urgent) {
    // Stuck warning: a sign with "!", the advice, and arrows up and down off the wall. Grass on
    // the ceiling is left by letting go, grass on the floor by holding on, so the advice names
    // the wall, not the touch. The second one, red, comes a second later, just before the end.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(h) * 0.9;
    const Rgb base = urgent ? pal::btnRed : pal::btnYellow;
    drawSlab(cr, line, line, w - 2 * line, h - 2 * line, h * 0.3, base, line);

    const double signX = h * 0.37, signY = h * 0.54, signR = h * 0.3;  // triangle pointing up
    polygonPath(cr, signX, signY, signR, 3, 0);
    setColour(cr, urgent ? pal::white : pal::ink);
    cairo_fill(cr);
    drawExclamation(cr, signX, signY - signR * 0.52, signY + signR * 0.4, base);

    const double arrowX = w - h * 0.25, arrowWidth = h * 0.09;
    drawVerticalArrow(cr, arrowX, h * 0.44, h * 0.16, arrowWidth, pal::white, line * 0.8);
    drawVerticalArrow(cr, arrowX, h * 0.56, h * 0.84, arrowWidth, pal::white, line * 0.8);

    TextStyle cap;
    cap.size = h * 0.36;
    cap.fill = pal::white;
    cap.outline = base.shade(-0.6);
    cap.outlineWidth = line;
    const std::string first = urgent ? "GET OFF" : "Get off";
    const std::string second = urgent ? "NOW!" : "the grass!";
    const double left = signX + signR * 0.9, right = arrowX - arrowWidth * 1.5;
    const TextStyle fitted = fitText(cr, textWidth(cr, first, cap) > textWidth(cr, second, cap) ? first : second,
                                     right - left, cap);
    drawTextCentred(cr, first, (left + right) / 2, h * 0.34, fitted);
    drawTextCentred(cr, second, (left + right) / 2, h * 0.68, fitted);
}

}  // namespace

void drawBackgrounds(Output& out) {
    const DeviceClass& dc = out.dc();
    const int W = int(dc.winW), H = int(dc.winH);
    paintCaveBackdrop(out.backgroundFrame("game_bg_0.png", W, H), 4242u, 0.0);

    Canvas& menu = out.image("menuBg.png", W, H);
    paintCaveBackdrop(menu, 777u, 0.8);
    drawMenuFrameRock(menu, 99u);
    drawLogo(menu.cr(), W * 0.33, H * 0.15, H * 0.13);  // top left, clear of the top button row

    Canvas& bg = out.image("bg.png", W, H);
    paintCaveBackdrop(bg, 313u, 0.55);
    drawMenuFrameRock(bg, 123u);

    drawPanel(out.image("colorLayerLeft.png", dc.fw(0.23), dc.fh(0.96)), pal::panelBrown, 0.78);
    drawPanel(out.image("colorLayerRight.png", dc.fw(0.75), dc.fh(0.96)), pal::panelBrown.shade(-0.2), 0.72);
    drawPanel(out.image("middleRectangle.png", dc.fw(0.7), dc.fh(0.82)), pal::panelBrown, 0.9);

    // Centred at (0.85 w, 0.25 h): clear of the pause button below and the window's edge.
    drawThumb(out.image("thumb_0.png", dc.fw(0.28), dc.fh(0.2)), false);
    drawThumb(out.image("thumb_1.png", dc.fw(0.28), dc.fh(0.2)), true);
}

}  // namespace art
