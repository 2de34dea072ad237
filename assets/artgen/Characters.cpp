// The four jet-pack flyers and their decorations (sheet "character").
//
// Frames "char<t>_<i>.png" (t = 0..3 with 20, 20, 4, 9 frames) loop: the limbs swing, the body
// bobs a little, the scarf or hair flutters and the eyes blink once per loop. All flyers face
// right. Decorations are separate frames that the game places at fixed fractions of the
// flyer's picture (x right, y up): flame, idle puff, super-rocket flame and the surprised eyes.
// Each flyer is drawn so that its jet-pack nozzle sits at its flame's place and its eyes at
// its eyes' place; the decoration pictures are centred on those places.
//
// Index: frame geometry - body parts - the four flyers - decorations - drawCharacters.
#include <algorithm>  // std::min, std::clamp
#include <cmath>   // std::sin, std::cos, M_PI
#include <string>  // std::string, std::to_string

#include "assets/artgen/Families.h"  // drawCharacters
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Shapes.h"    // drawFlame, outlineFor

namespace art {
namespace {

// ---- frame geometry ---------------------------------------------------------------------------

constexpr double kCharW = 64, kCharH = 54;  // Normal pixels; HD is DeviceClass::px of these

/// Maps fractions of the flyer's picture (x right, y up) to canvas pixels.
struct Frame {
    double w, h;
    double X(double fx) const { return fx * w; }
    double Y(double fy) const { return (1 - fy) * h; }
    double S(double f) const { return f * h; }  ///< a length as a fraction of the height
};

/// Where each type's decorations sit (fractions, y up), as the run and the menu place them.
struct Placement {
    double flameX, flameY, puffX, puffY, rocketX, rocketY, eyesX, eyesY, eyesScale;
};
const Placement kPlacement[4] = {
    {0.0, 0.32, 0.0, 0.37, 0.15, 0.35, 0.62, 0.72, 1.0},      // type 0 shows no eyes sprite
    {0.16, 0.7, 0.3, 0.74, 0.18, 0.62, 0.87, 0.66, 1.0},
    {-0.1, 0.1, 0.04, 0.22, 0.15, 0.38, 0.76, 0.45, 1.0},
    {-0.04, 0.28, 0.05, 0.42, 0.17, 0.35, 0.828, 0.54, 0.52},
};

struct Look {
    Rgb suit, suitDark, skin, hair, pack;
};
const Look kLooks[4] = {
    {Rgb::hex(0x2f7de1), Rgb::hex(0x1b4c9a), Rgb::hex(0xf6c9a0), Rgb::hex(0x6b3b1a), Rgb::hex(0xb8c4d4)},
    {Rgb::hex(0xff8a1c), Rgb::hex(0xc25a08), Rgb::hex(0xa8683e), Rgb::hex(0x2a140a), Rgb::hex(0x7d4a9e)},
    {Rgb::hex(0xe8332b), Rgb::hex(0x9c1712), Rgb::hex(0xf3c19a), Rgb::hex(0xffd23a), Rgb::hex(0x505a66)},
    {Rgb::hex(0x3cc05a), Rgb::hex(0x1f7a34), Rgb::hex(0xf8d2b0), Rgb::hex(0xd2562a), Rgb::hex(0xf0c23a)},
};

/// Each flyer's jet pack: centre (fractions, y up), length and width (fractions of the
/// height) and tilt (radians, clockwise; 0 = nozzle straight down). The decorations are drawn
/// from the nozzle this gives, so flames and puffs leave the pack wherever the pack is.
struct Pack {
    double cx, cy, len, wid, angle;
};
const Pack kPacks[4] = {
    {0.15, 0.72, 0.42, 0.24, 0.35},
    {0.4, 0.7, 0.42, 0.22, M_PI / 2 - 0.15},
    {0.12, 0.38, 0.4, 0.22, 0.75},
    {0.1, 0.5, 0.42, 0.24, 0.45},
};
/// The frames draw the flyer inside a 3 % margin (see paintFlyerFrame).
constexpr double kMargin = 0.03, kInner = 0.94;

/// Nozzle of a type's pack in fractions of the flyer's frame (x right, y up).
void nozzleOf(int type, double* fx, double* fy) {
    const Pack& p = kPacks[type];
    const double aspect = kCharH / kCharW;
    const double d = 0.62 * p.len;  // centre to nozzle mouth, in heights
    const double x = p.cx - d * std::sin(p.angle) * aspect;
    const double y = p.cy - d * std::cos(p.angle);
    *fx = kMargin + kInner * x;
    *fy = kMargin + kInner * y;
}

// ---- body parts -------------------------------------------------------------------------------

void outlineFill(cairo_t* cr, const Rgb& c, double line) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

/// A limb as a thick rounded stroke with an inked edge, from (x0, y0) via (xm, ym) to (x1, y1).
void limb(cairo_t* cr, double x0, double y0, double xm, double ym, double x1, double y1, double width,
          const Rgb& c, double line) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, xm, ym);
        cairo_line_to(cr, x1, y1);
        setColour(cr, pass == 0 ? pal::ink : c);
        cairo_set_line_width(cr, pass == 0 ? width + 2 * line : width);
        cairo_stroke(cr);
    }
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

/// Jet pack: two tanks with a nozzle at the lower end, drawn as a tilted capsule.
void jetPack(cairo_t* cr, double cx, double cy, double len, double wid, double angle, const Rgb& c,
             double line) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // nozzle (at +y end)
    cairo_move_to(cr, -wid * 0.28, len * 0.42);
    cairo_line_to(cr, wid * 0.28, len * 0.42);
    cairo_line_to(cr, wid * 0.38, len * 0.62);
    cairo_line_to(cr, -wid * 0.38, len * 0.62);
    cairo_close_path(cr);
    outlineFill(cr, Rgb::hex(0x555a63), line);
    roundedRectPath(cr, -wid / 2, -len / 2, wid, len * 0.95, wid * 0.45);
    cairo_pattern_t* p = cairo_pattern_create_linear(-wid / 2, 0, wid / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, c.shade(0.35).r, c.shade(0.35).g, c.shade(0.35).b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.shade(-0.3).r, c.shade(-0.3).g, c.shade(-0.3).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // band and a red light
    cairo_rectangle(cr, -wid / 2, -len * 0.05, wid, len * 0.12);
    outlineFill(cr, c.shade(-0.4), line * 0.6);
    cairo_arc(cr, 0, -len * 0.28, wid * 0.13, 0, 2 * M_PI);
    setColour(cr, pal::btnRed.shade(0.2));
    cairo_fill(cr);
    cairo_restore(cr);
}

/// Round eyes looking right; `open` from 0 (closed) to 1.
void eyes(cairo_t* cr, double cx, double cy, double r, double open, double line, bool pair = true) {
    const double gap = r * 2.1;
    for (int i = 0; i < (pair ? 2 : 1); ++i) {
        const double ex = cx + (i == 0 ? -gap / 2 : gap / 2) * (pair ? 1 : 0);
        if (open < 0.2) {
            cairo_move_to(cr, ex - r, cy);
            cairo_curve_to(cr, ex - r * 0.5, cy + r * 0.5, ex + r * 0.5, cy + r * 0.5, ex + r, cy);
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            continue;
        }
        ellipse(cr, ex, cy, r, r * 1.2 * open);
        outlineFill(cr, pal::white, line * 0.8);
        cairo_arc(cr, ex + r * 0.35, cy + r * 0.1, r * 0.5, 0, 2 * M_PI);
        setColour(cr, pal::ink);
        cairo_fill(cr);
        cairo_arc(cr, ex + r * 0.5, cy - r * 0.15, r * 0.17, 0, 2 * M_PI);
        setColour(cr, pal::white);
        cairo_fill(cr);
    }
}

void smile(cairo_t* cr, double cx, double cy, double r, double line) {
    cairo_move_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.4, cy + r * 0.8, cx + r * 0.6, cy + r * 0.7, cx + r, cy - r * 0.1);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// ---- the four flyers --------------------------------------------------------------------------

/// Animation state of one frame: phase in [0, 1) and whether the eyes are shut.
struct Pose {
    double t;
    double swing() const { return std::sin(t * 2 * M_PI); }
    double swing2() const { return std::cos(t * 2 * M_PI); }
    double bob() const { return std::sin(t * 2 * M_PI) * 0.018; }
    bool blink;
};

// Jackson: upright, leaning into the flight, goggles on, blue suit, pack on his back.
void drawJackson(cairo_t* cr, const Frame& f, const Pose& p, double line) {
    const Look& L = kLooks[0];
    const double b = p.bob();
    const Pack& pk = kPacks[0];
    jetPack(cr, f.X(pk.cx), f.Y(pk.cy), f.S(pk.len), f.S(pk.wid), pk.angle, L.pack, line);
    // legs trailing back
    limb(cr, f.X(0.38), f.Y(0.38 + b), f.X(0.3 + 0.03 * p.swing()), f.Y(0.2 + b), f.X(0.2 + 0.04 * p.swing()),
         f.Y(0.1 + b), f.S(0.13), L.suitDark, line);
    limb(cr, f.X(0.44), f.Y(0.38 + b), f.X(0.4 - 0.03 * p.swing()), f.Y(0.18 + b), f.X(0.3 - 0.04 * p.swing()),
         f.Y(0.07 + b), f.S(0.13), L.suit, line);
    // boots
    ellipse(cr, f.X(0.2 + 0.04 * p.swing()), f.Y(0.09 + b), f.S(0.08), f.S(0.055), -0.4);
    outlineFill(cr, Rgb::hex(0x3a2a20), line);
    ellipse(cr, f.X(0.3 - 0.04 * p.swing()), f.Y(0.06 + b), f.S(0.08), f.S(0.055), -0.4);
    outlineFill(cr, Rgb::hex(0x3a2a20), line);
    // torso
    ellipse(cr, f.X(0.42), f.Y(0.47 + b), f.S(0.2), f.S(0.17), -0.5);
    outlineFill(cr, L.suit, line);
    ellipse(cr, f.X(0.46), f.Y(0.52 + b), f.S(0.09), f.S(0.06), -0.5);
    setColour(cr, L.suit.shade(0.35));
    cairo_fill(cr);
    // arm reaching forward
    limb(cr, f.X(0.48), f.Y(0.56 + b), f.X(0.62), f.Y(0.5 + b + 0.03 * p.swing2()), f.X(0.76),
         f.Y(0.54 + b + 0.05 * p.swing2()), f.S(0.1), L.suit, line);
    cairo_arc(cr, f.X(0.78), f.Y(0.55 + b + 0.05 * p.swing2()), f.S(0.065), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
    // head
    const double hx = f.X(0.62), hy = f.Y(0.74 + b);
    cairo_arc(cr, hx, hy, f.S(0.2), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
    // hair tuft and helmet strap
    cairo_move_to(cr, hx - f.S(0.2), hy - f.S(0.02));
    cairo_curve_to(cr, hx - f.S(0.2), hy - f.S(0.26), hx + f.S(0.16), hy - f.S(0.3), hx + f.S(0.2), hy - f.S(0.06));
    cairo_curve_to(cr, hx + f.S(0.05), hy - f.S(0.1), hx - f.S(0.05), hy - f.S(0.02), hx - f.S(0.2), hy - f.S(0.02));
    cairo_close_path(cr);
    outlineFill(cr, L.hair, line);
    // goggles (Jackson never needs the surprised eyes: his goggles pop instead)
    roundedRectPath(cr, hx - f.S(0.06), hy - f.S(0.09), f.S(0.3), f.S(0.13), f.S(0.06));
    outlineFill(cr, Rgb::hex(0x5b6270), line * 0.8);
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, hx + f.S(0.02 + 0.13 * i), hy - f.S(0.025), f.S(0.05), 0, 2 * M_PI);
        setColour(cr, p.blink ? Rgb::hex(0x2a4a7a) : Rgb::hex(0x9fe3ff));
        cairo_fill_preserve(cr);
        setColour(cr, pal::ink);
        cairo_set_line_width(cr, line * 0.6);
        cairo_stroke(cr);
        if (!p.blink) {
            cairo_arc(cr, hx + f.S(0.035 + 0.13 * i), hy - f.S(0.04), f.S(0.015), 0, 2 * M_PI);
            setColour(cr, pal::white);
            cairo_fill(cr);
        }
    }
    smile(cr, hx + f.S(0.06), hy + f.S(0.09), f.S(0.06), line * 0.8);
    // scarf fluttering behind
    const double sx = hx - f.S(0.12), sy = hy + f.S(0.17);
    cairo_move_to(cr, sx, sy);
    cairo_curve_to(cr, sx - f.S(0.15), sy - f.S(0.05 + 0.05 * p.swing()), sx - f.S(0.25), sy + f.S(0.05 * p.swing2()),
                   sx - f.S(0.38), sy - f.S(0.02 + 0.06 * p.swing()));
    cairo_line_to(cr, sx - f.S(0.34), sy + f.S(0.08));
    cairo_curve_to(cr, sx - f.S(0.22), sy + f.S(0.1), sx - f.S(0.12), sy + f.S(0.08), sx, sy + f.S(0.07));
    cairo_close_path(cr);
    outlineFill(cr, Rgb::hex(0xffd23a), line * 0.8);
}

// Sistah: flying flat like a superhero, head to the right, pack on her back (top side).
void drawSistah(cairo_t* cr, const Frame& f, const Pose& p, double line) {
    const Look& L = kLooks[1];
    const double b = p.bob();
    // legs trailing left
    limb(cr, f.X(0.42), f.Y(0.45 + b), f.X(0.25), f.Y(0.42 + b + 0.04 * p.swing()), f.X(0.1),
         f.Y(0.36 + b + 0.06 * p.swing()), f.S(0.13), L.suitDark, line);
    limb(cr, f.X(0.42), f.Y(0.4 + b), f.X(0.27), f.Y(0.3 + b - 0.04 * p.swing()), f.X(0.12),
         f.Y(0.24 + b - 0.06 * p.swing()), f.S(0.13), L.suit, line);
    // body
    ellipse(cr, f.X(0.53), f.Y(0.47 + b), f.S(0.3), f.S(0.16), -0.08);
    outlineFill(cr, L.suit, line);
    cairo_move_to(cr, f.X(0.42), f.Y(0.4 + b));
    cairo_line_to(cr, f.X(0.66), f.Y(0.42 + b));
    setColour(cr, L.suit.shade(0.4));
    cairo_set_line_width(cr, f.S(0.04));
    cairo_stroke(cr);
    // jet pack lying on her back, nozzle pointing left toward the flame place (0.16, 0.7)
    const Pack& pk = kPacks[1];
    jetPack(cr, f.X(pk.cx), f.Y(pk.cy), f.S(pk.len), f.S(pk.wid), pk.angle, L.pack, line);
    // arm stretched forward, under the head
    limb(cr, f.X(0.62), f.Y(0.42 + b), f.X(0.78), f.Y(0.34 + b + 0.03 * p.swing2()), f.X(0.93),
         f.Y(0.36 + b + 0.04 * p.swing2()), f.S(0.1), L.suit, line);
    cairo_arc(cr, f.X(0.94), f.Y(0.36 + b + 0.04 * p.swing2()), f.S(0.06), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
    // big curly hair behind the head
    const double hx = f.X(0.83), hy = f.Y(0.63 + b);
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI * (0.55 + 0.22 * i) + 0.1 * p.swing();
        cairo_arc(cr, hx + std::cos(a) * f.S(0.17), hy - std::sin(a) * f.S(0.15), f.S(0.1), 0, 2 * M_PI);
        outlineFill(cr, L.hair, line);
    }
    cairo_arc(cr, hx, hy, f.S(0.18), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
    // headband
    cairo_arc(cr, hx, hy, f.S(0.18), M_PI * 1.05, M_PI * 1.75);
    setColour(cr, Rgb::hex(0x3fd0c0));
    cairo_set_line_width(cr, f.S(0.06));
    cairo_stroke(cr);
    eyes(cr, f.X(0.87), f.Y(0.66 + b), f.S(0.05), p.blink ? 0 : 1, line * 0.8);
    smile(cr, f.X(0.86), f.Y(0.55 + b), f.S(0.06), line * 0.8);
}

// Lance: a round, helmeted daredevil in red, pack low at his back.
void drawLance(cairo_t* cr, const Frame& f, const Pose& p, double line) {
    const Look& L = kLooks[2];
    const double b = p.bob() * 1.4;
    // the pack's nozzle points down-left to the flame place (-0.1, 0.1)
    const Pack& pk = kPacks[2];
    jetPack(cr, f.X(pk.cx), f.Y(pk.cy), f.S(pk.len), f.S(pk.wid), pk.angle, L.pack, line);
    // stubby legs
    limb(cr, f.X(0.42), f.Y(0.2 + b), f.X(0.36), f.Y(0.1 + b), f.X(0.3 + 0.03 * p.swing()), f.Y(0.05 + b),
         f.S(0.12), L.suitDark, line);
    limb(cr, f.X(0.55), f.Y(0.18 + b), f.X(0.52), f.Y(0.08 + b), f.X(0.46 - 0.03 * p.swing()), f.Y(0.04 + b),
         f.S(0.12), L.suitDark, line);
    // round body with a big belly stripe
    cairo_arc(cr, f.X(0.5), f.Y(0.45 + b), f.S(0.36), 0, 2 * M_PI);
    outlineFill(cr, L.suit, line);
    ellipse(cr, f.X(0.55), f.Y(0.32 + b), f.S(0.2), f.S(0.12));
    setColour(cr, L.hair.withAlpha(0.9));
    cairo_fill(cr);
    // face patch on the right
    ellipse(cr, f.X(0.72), f.Y(0.47 + b), f.S(0.2), f.S(0.17));
    outlineFill(cr, L.skin, line);
    eyes(cr, f.X(0.76), f.Y(0.48 + b), f.S(0.055), p.blink ? 0 : 1, line * 0.8);
    smile(cr, f.X(0.74), f.Y(0.36 + b), f.S(0.06), line * 0.8);
    // helmet crest
    cairo_move_to(cr, f.X(0.3), f.Y(0.74 + b));
    cairo_curve_to(cr, f.X(0.4), f.Y(0.98 + b), f.X(0.6), f.Y(0.98 + b), f.X(0.7), f.Y(0.76 + b));
    cairo_curve_to(cr, f.X(0.6), f.Y(0.84 + b), f.X(0.4), f.Y(0.84 + b), f.X(0.3), f.Y(0.74 + b));
    cairo_close_path(cr);
    outlineFill(cr, L.hair, line);
    // arm waving forward
    limb(cr, f.X(0.68), f.Y(0.3 + b), f.X(0.84), f.Y(0.26 + b + 0.05 * p.swing2()), f.X(0.94),
         f.Y(0.34 + b + 0.08 * p.swing2()), f.S(0.1), L.suit, line);
    cairo_arc(cr, f.X(0.94), f.Y(0.35 + b + 0.08 * p.swing2()), f.S(0.06), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
}

// Penelope: green flight suit, goggles up on her head, ponytail streaming back.
void drawPenelope(cairo_t* cr, const Frame& f, const Pose& p, double line) {
    const Look& L = kLooks[3];
    const double b = p.bob();
    const Pack& pk = kPacks[3];
    jetPack(cr, f.X(pk.cx), f.Y(pk.cy), f.S(pk.len), f.S(pk.wid), pk.angle, L.pack, line);
    limb(cr, f.X(0.4), f.Y(0.32 + b), f.X(0.3), f.Y(0.2 + b + 0.03 * p.swing()), f.X(0.16),
         f.Y(0.14 + b + 0.05 * p.swing()), f.S(0.13), L.suitDark, line);
    limb(cr, f.X(0.45), f.Y(0.3 + b), f.X(0.38), f.Y(0.14 + b - 0.03 * p.swing()), f.X(0.26),
         f.Y(0.06 + b - 0.05 * p.swing()), f.S(0.13), L.suit, line);
    ellipse(cr, f.X(0.48), f.Y(0.42 + b), f.S(0.24), f.S(0.16), -0.35);
    outlineFill(cr, L.suit, line);
    ellipse(cr, f.X(0.5), f.Y(0.47 + b), f.S(0.1), f.S(0.05), -0.35);
    setColour(cr, L.suit.shade(0.4));
    cairo_fill(cr);
    limb(cr, f.X(0.58), f.Y(0.48 + b), f.X(0.7), f.Y(0.4 + b + 0.03 * p.swing2()), f.X(0.84),
         f.Y(0.42 + b + 0.05 * p.swing2()), f.S(0.1), L.suit, line);
    cairo_arc(cr, f.X(0.86), f.Y(0.42 + b + 0.05 * p.swing2()), f.S(0.06), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
    const double hx = f.X(0.8), hy = f.Y(0.6 + b);
    // ponytail
    cairo_move_to(cr, hx - f.S(0.12), hy - f.S(0.12));
    cairo_curve_to(cr, hx - f.S(0.3), hy - f.S(0.2 + 0.05 * p.swing()), hx - f.S(0.42), hy - f.S(0.05 * p.swing2()),
                   hx - f.S(0.5), hy - f.S(0.1 + 0.06 * p.swing()));
    cairo_curve_to(cr, hx - f.S(0.38), hy + f.S(0.05), hx - f.S(0.22), hy + f.S(0.0), hx - f.S(0.1), hy + f.S(0.02));
    cairo_close_path(cr);
    outlineFill(cr, L.hair, line);
    cairo_arc(cr, hx, hy, f.S(0.19), 0, 2 * M_PI);
    outlineFill(cr, L.skin, line);
    cairo_arc(cr, hx, hy, f.S(0.19), M_PI * 1.0, M_PI * 1.95);
    cairo_close_path(cr);
    outlineFill(cr, L.hair, line);
    // green goggles pushed up on the forehead
    roundedRectPath(cr, hx - f.S(0.14), hy - f.S(0.2), f.S(0.28), f.S(0.1), f.S(0.05));
    outlineFill(cr, Rgb::hex(0x2e8a40), line * 0.8);
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, hx - f.S(0.06) + f.S(0.13) * i, hy - f.S(0.15), f.S(0.04), 0, 2 * M_PI);
        setColour(cr, Rgb::hex(0xb8ffb0));
        cairo_fill(cr);
    }
    eyes(cr, f.X(0.828), f.Y(0.55 + b), f.S(0.05), p.blink ? 0 : 1, line * 0.8);
    // big grin
    cairo_move_to(cr, hx - f.S(0.02), hy + f.S(0.08));
    cairo_curve_to(cr, hx + f.S(0.02), hy + f.S(0.16), hx + f.S(0.12), hy + f.S(0.15), hx + f.S(0.15), hy + f.S(0.06));
    cairo_close_path(cr);
    outlineFill(cr, pal::white, line * 0.7);
}

// ---- decorations ------------------------------------------------------------------------------

/// Where the nozzle falls inside a decoration picture of size (w, h) that the game centres on
/// (cx, cy) (fractions of the flyer, y up); canvas pixels, y down.
void rootIn(int type, double cx, double cy, double w, double h, double charW, double charH, double* rx, double* ry) {
    double nx = 0, ny = 0;
    nozzleOf(type, &nx, &ny);
    *rx = w / 2 + (nx - cx) * charW;
    *ry = h / 2 - (ny - cy) * charH;
}

void drawFlameFrame(Canvas& c, int type, int frame, double charW, double charH) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double phase = frame / 4.0;
    double rx = 0, ry = 0;
    rootIn(type, kPlacement[type].flameX, kPlacement[type].flameY, w, h, charW, charH, &rx, &ry);
    // The flame leaves the nozzle along the pack's axis; as long as fits in the picture.
    const double angle = kPacks[type].angle;
    const double dx = -std::sin(angle), dy = std::cos(angle);
    const double margin = h * 0.04;
    double len = h * 0.8;
    if (dx < -1e-3) len = std::min(len, (rx - margin) / -dx);
    if (dx > 1e-3) len = std::min(len, (w - margin - rx) / dx);
    if (dy > 1e-3) len = std::min(len, (h - margin - ry) / dy);
    len *= 0.95 + 0.05 * std::sin(phase * 2 * M_PI);
    const double width = std::min(w, h) * 0.42;
    // Start a little inside the nozzle: the flame is drawn behind the flyer.
    drawFlame(cr, rx - dx * width * 0.2, ry - dy * width * 0.2, len, width, angle, phase,
              Rgb::hex(0xff4a1a, 0.92), Rgb::hex(0xffa21f), Rgb::hex(0xfff3a0));
}

void drawPuffFrame(Canvas& c, int type, int frame, double charW, double charH) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(w) * 0.6;
    double rx = 0, ry = 0;
    rootIn(type, kPlacement[type].puffX, kPlacement[type].puffY, w, h, charW, charH, &rx, &ry);
    // Little smoke balls just past the nozzle, drifting back; frame 1 has them grown and thinner.
    const double angle = kPacks[type].angle;
    const double dx = -std::sin(angle), dy = std::cos(angle);
    const double grow = frame == 0 ? 0.0 : 0.25;
    const double r0 = w * 0.16;
    const double spots[3][3] = {{0.9, 0.0, 1.0}, {1.9, 0.5, 0.8}, {2.6, -0.5, 0.65}};
    for (const auto& sp : spots) {
        double x = rx + dx * r0 * (sp[0] + grow) - dy * r0 * sp[1];
        double y = ry + dy * r0 * (sp[0] + grow) + dx * r0 * sp[1];
        const double r = r0 * sp[2] * (1 + grow * 0.4);
        x = std::clamp(x, r + line, w - r - line);
        y = std::clamp(y, r + line, h - r - line);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColour(cr, Rgb(0.95, 0.93, 0.9, frame == 0 ? 0.95 : 0.75));
        cairo_fill_preserve(cr);
        setColour(cr, Rgb::hex(0x8a7a70, 0.8));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
}

void drawRocketFlameFrame(Canvas& c, int frame, const Rgb& tint) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double phase = frame / 4.0;
    // A long blast pointing left; its root (right end) hides behind the flyer.
    const double len = w * (0.92 + 0.06 * std::sin(phase * 2 * M_PI));
    drawFlame(cr, w * 0.96, h * 0.5, len, h * 0.78, M_PI / 2, phase, tint.withAlpha(0.9), Rgb::hex(0xffc23a),
              Rgb::hex(0xffffff));
    // sparks
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.15 + 0.2 * i + 0.05 * frame) , y = h * (0.3 + 0.4 * ((i * 7 + frame * 3) % 5) / 4.0);
        cairo_arc(cr, std::fmod(x, w * 0.8), y, h * 0.05, 0, 2 * M_PI);
        setColour(cr, Rgb::hex(0xfff3a0, 0.9));
        cairo_fill(cr);
    }
}

void drawEyesFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(h) * 0.9;
    const double r = h * 0.4;
    for (int i = 0; i < 2; ++i) {
        const double ex = w * (0.27 + 0.46 * i);
        ellipse(cr, ex, h * 0.5, r * 0.95, r * 1.15);
        outlineFill(cr, pal::white, line);
        cairo_arc(cr, ex + r * 0.15, h * 0.5, r * 0.28, 0, 2 * M_PI);
        setColour(cr, pal::ink);
        cairo_fill(cr);
        cairo_arc(cr, ex + r * 0.25, h * 0.44, r * 0.1, 0, 2 * M_PI);
        setColour(cr, pal::white);
        cairo_fill(cr);
    }
}

using DrawFn = void (*)(cairo_t*, const Frame&, const Pose&, double);
const DrawFn kDraws[4] = {drawJackson, drawSistah, drawLance, drawPenelope};

void paintFlyerFrame(Canvas& c, int type, double phase, bool blink) {
    const double W = c.width(), H = c.height();
    // Keep a margin so outlines never touch the frame's edge.
    cairo_save(c.cr());
    cairo_translate(c.cr(), W * 0.03, H * 0.03);
    cairo_scale(c.cr(), 0.94, 0.94);
    kDraws[type](c.cr(), Frame{W, H}, Pose{phase, blink}, outlineFor(H) * 0.8);
    cairo_restore(c.cr());
}

}  // namespace

void paintFlyer(Canvas& canvas, int type, double phase) { paintFlyerFrame(canvas, type, phase, false); }

void drawCharacters(Output& out) {
    const DeviceClass& dc = out.dc();
    const int W = dc.px(kCharW), H = dc.px(kCharH);
    const int counts[4] = {20, 20, 4, 9};
    for (int type = 0; type < 4; ++type) {
        for (int i = 0; i < counts[type]; ++i) {
            Canvas& c = out.characterFrame("char" + std::to_string(type) + "_" + std::to_string(i) + ".png", W, H);
            // One blink per loop, on the second-to-last frame (the last frame of a short loop).
            const bool blink = counts[type] < 5 ? i == counts[type] - 1 : i == counts[type] - 2;
            paintFlyerFrame(c, type, double(i) / counts[type], blink);
        }
        const std::string t = std::to_string(type);
        for (int i = 0; i < 4; ++i) {
            Canvas& c = out.characterFrame("flameChar" + t + "_" + std::to_string(i) + ".png", dc.px(48), dc.px(46));
            drawFlameFrame(c, type, i, W, H);
        }
        for (int i = 0; i < 2; ++i)
            drawPuffFrame(out.characterFrame("withoutFlameChar" + t + "_" + std::to_string(i) + ".png", dc.px(24), dc.px(24)),
                          type, i, W, H);
        // Rocket frames N are worn by the type the run pairs them with (0 <-> 2 swapped): tint them
        // in that wearer's colour.
        const Rgb tints[4] = {Rgb::hex(0xff2a4a), Rgb::hex(0xff5a1a), Rgb::hex(0x3aa8ff), Rgb::hex(0x5aff7a)};
        for (int i = 0; i < 4; ++i)
            drawRocketFlameFrame(out.characterFrame("flameRocketChar" + t + "_" + std::to_string(i) + ".png", dc.px(52), dc.px(26)), i, tints[type]);
        if (type > 0) {
            const double s = 1.0 / kPlacement[type].eyesScale;
            drawEyesFrame(out.characterFrame("eyesChar" + t + ".png", int(dc.px(22) * s), int(dc.px(13) * s)));
        }
    }
}

}  // namespace art
