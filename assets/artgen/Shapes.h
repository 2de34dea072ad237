// Shared shapes of the game's look: chunky glossy buttons with captions, glossy orbs, coins,
// stars, grass blades, flames, and a set of simple, bold icons. Every family draws with these
// so buttons, pick-ups and pages share one style: dark warm outline, bright fill, top gloss.
//
// All functions draw on the given context in its current transform (y down) and leave the
// path empty.
#pragma once

#include <string>  // std::string

#include "assets/artgen/Canvas.h"  // Rgb, cairo_t

namespace art {

/// Line width of outlines for a picture about `size` pixels across.
double outlineFor(double size);

/// A glossy rounded slab: outline, vertical gradient of `base`, gloss on the upper half and a
/// darker lip at the bottom. The slab fills (x, y, w, h).
void drawSlab(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base, double line);

/// A glossy sphere of radius r.
void drawOrb(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double line);

/// A coin seen face-on: rim, face, embossed star, shine. `face`/`rim` give its metal.
void drawCoin(cairo_t* cr, double cx, double cy, double r, const Rgb& face, const Rgb& rim, double line);

/// A plump five-pointed star with outline and shine.
void drawStar(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, double line);

/// One curved grass blade from its root (x, y) with length len, leaning by `bend` (radians,
/// 0 = straight along `dir`, which is the growth direction angle: 0 = up, pi = down).
void drawBlade(cairo_t* cr, double x, double y, double len, double width, double dir, double bend,
               const Rgb& base, const Rgb& tip);

/// A flame tongue pointing along angle `dir` (0 = down, positive turns toward +x... see .cpp),
/// base at (x, y), length len, width wid; `phase` in [0, 1) flickers its shape.
void drawFlame(cairo_t* cr, double x, double y, double len, double wid, double dir, double phase,
               const Rgb& outer, const Rgb& mid, const Rgb& core);

/// Icons, drawn inside the square centred on (cx, cy) with half-size s, in `c` with an outline.
enum class Icon {
    play, pause, home, retry, star, trophy, trophyTick, speakerOn, speakerOff, lock, tick, cross,
    back, plus, minus, podium, medal, mail, share, gamepad, question, info, chart, list, rocket,
    lightning, shield, shrink, mysteryBox, heart, brokenWall, wideLane, coins, cart, reset,
    upDown, hand, gear, keyCap, none  ///< none: no icon
};
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, const Rgb& c, double line);

/// A button picture: a slab of `base` filling the canvas (leaving room for its shadow), an
/// optional icon at the left (or centred when the caption is empty), and a caption.
void drawButton(Canvas& canvas, const Rgb& base, const std::string& caption, bool withIcon, Icon icon,
                double cornerFraction = 0.35);
/// A round button: an orb-like disc of `base` with a white icon.
void drawRoundButton(Canvas& canvas, const Rgb& base, Icon icon);

}  // namespace art
