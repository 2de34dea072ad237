// Shared shapes and icons.
//
// Index: slabs and orbs - coins and stars - grass and flames - icons - buttons.
#include "assets/artgen/Shapes.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::sin, std::cos, M_PI

#include "assets/artgen/Palette.h"  // pal::
#include "assets/artgen/Text.h"     // drawTextCentred, fitText

namespace art {

// Vector drawing of the shared figures with cairo: slabs, orbs, coins, stars, blades, flames,
// icons and whole buttons, painted in layers from back to front. The button painters lay down a
// slab or disc and then call drawIcon, which relies on small helpers that either paint the current
// path and use it up or, like arrowHead, only add to it. cairo_save does not cover the path, so a
// figure must not start while unpainted segments are pending. Line widths come from outlineFor,
// whose floor of 1.2 applies below a size of about 27: 22 gives 1.2, 44 gives 1.98.
double outlineFor(double size) { return std::max(1.2, size * 0.045); }

// ---- slabs and orbs ---------------------------------------------------------------------------

void drawSlab(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base, double line) {
    // Lip, face, gloss and outline are stacked in that order. With h = 100 and line = 4 the lip
    // runs from y + 4.8 to y + 100 while the face stops at y + 93.6, so a 6.4 strip of dark lip
    // stays visible below it. The strokes are centred on the rectangle, so the caller must leave
    // at least half a line free around it.
    cairo_save(cr);
    // Drop shadow and the darker lip give the slab its thickness.
    roundedRectPath(cr, x, y + line * 1.2, w, h - line * 1.2, radius);
    setColour(cr, base.shade(-0.45));
    cairo_fill(cr);
    roundedRectPath(cr, x, y, w, h - line * 1.6, radius);
    fillVerticalPreserve(cr, y, y + h, base.shade(0.25), base.shade(-0.12));
    strokePreserve(cr, pal::ink, line);
    // The preserving calls leave the face path in place. Without dropping it here, the gloss fill
    // would repaint the whole face as well.
    cairo_new_path(cr);
    // Gloss: a pale band over the upper half.
    const double inset = line * 1.6;
    // The band is inset by 1.6 lines to stay clear of the outline and covers 42 % of the face:
    // with h = 100 and line = 4 it spans y + 6.4 to about y + 45.7. The gradient runs on to the
    // middle of the slab, so the band ends just before its faintest value.
    roundedRectPath(cr, x + inset, y + inset, w - 2 * inset, (h - line * 1.6) * 0.42, radius * 0.7);
    fillVerticalPreserve(cr, y + inset, y + h * 0.5, Rgb(1, 1, 1, 0.55), Rgb(1, 1, 1, 0.08));
    cairo_new_path(cr);
    // Outline of the whole slab including the lip.
    roundedRectPath(cr, x, y, w, h, radius);
    // This stroke comes last because it frames face and lip together; drawn earlier, the face's
    // fill and gloss could cover parts of it.
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A ball lit from the upper left: a radial gradient for the body, an ink outline, then two pale
// highlights. The radius r must be greater than half the line and never 0, because a zero
// cairo_scale puts the context into an error state in which later drawing is ignored.
void drawOrb(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double line) {
    cairo_save(cr);
    // The small light circle sits about 0.53 r from the centre and has radius 0.1 r, so it lies
    // wholly inside the outer one. That containment lets the gradient cover the full disc; if the
    // light were moved out past the rim, part of the ball would stay unpainted.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Rgb hi = base.shade(0.55), lo = base.shade(-0.4);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, lo.a);
    // Half a line is taken off the radius because the stroke is centred on the path, so the
    // outline's outer edge lands exactly on r.
    cairo_arc(cr, cx, cy, r - line / 2, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to a source pattern, so releasing ours here does not
    // disturb it. Leaving this out would leak one pattern for each orb.
    cairo_pattern_destroy(p);
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    // Window-shaped highlight.
    cairo_save(cr);
    // A unit circle drawn under a translated and scaled matrix gives an ellipse. The points are
    // transformed as they are added, so the matrix can be restored before the fill and the shape
    // stays.
    cairo_translate(cr, cx - r * 0.3, cy - r * 0.45);
    cairo_scale(cr, r * 0.42, r * 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    // A small, fainter spot on the opposite side reads as reflected light.
    cairo_arc(cr, cx + r * 0.45, cy + r * 0.4, r * 0.09, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- coins and stars --------------------------------------------------------------------------

void drawCoin(cairo_t* cr, double cx, double cy, double r, const Rgb& face, const Rgb& rim, double line) {
    // The coin is built outwards in: rim disc, sunken inner face, star, then shine. The radius r
    // is the outer edge including the outline, so r must exceed half the line. A coin 22 across
    // has r = 11 and line = 1.2, which puts the path at 10.4 and the inner face at about 7.7.
    cairo_save(cr);
    const double rr = r - line / 2;
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    fillVerticalPreserve(cr, cy - r, cy + r, face.shade(0.2), rim);
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    // Inner face, slightly sunk.
    cairo_arc(cr, cx, cy, rr * 0.74, 0, 2 * M_PI);
    // The colours run the other way from the rim's gradient, dark at the top and light at the
    // bottom, and this reversal is what makes the face look pressed in. The span is still the
    // whole coin's, so the smaller disc shows just the middle part of the gradient.
    fillVerticalPreserve(cr, cy - r, cy + r, rim.shade(0.1), face.shade(0.35));
    setColour(cr, rim.shade(-0.3));
    cairo_set_line_width(cr, line * 0.6);
    cairo_stroke(cr);
    // Embossed star.
    starPath(cr, cx, cy + rr * 0.04, rr * 0.48, rr * 0.22, 5, 0);
    setColour(cr, face.shade(0.5));
    cairo_fill_preserve(cr);
    setColour(cr, rim.shade(-0.25));
    cairo_set_line_width(cr, line * 0.5);
    cairo_stroke(cr);
    // Shine: a crescent on the upper left.
    cairo_arc(cr, cx, cy, rr * 0.86, M_PI * 1.05, M_PI * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    // At 14 % of the radius, centred on 0.86 rr, the shine covers about 0.79 to 0.93 rr and so
    // stays on the raised rim, outside the inner face at 0.74 rr. The floor of 1 keeps it visible
    // when rr is below about 7.
    cairo_set_line_width(cr, std::max(1.0, rr * 0.14));
    cairo_stroke(cr);
    cairo_arc(cr, cx + rr * 0.5, cy - rr * 0.52, rr * 0.1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// An outlined star with a pale inner star and a glint on top. The radius r is a bound that
// includes the outline, so it must be greater than line.
void drawStar(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, double line) {
    cairo_save(cr);
    // A star with one tip up reaches its full radius above the centre but only about 0.81 of it
    // below, so it is lowered by 6 % of r to look centred. starBody repeats this offset, and its
    // caller repeats the radii r - line and half of that; change them together or the physics
    // shape no longer fits the picture. At 32 across the line is 1.44, the radii are 14.56 and
    // 7.28, and the shift is 0.96.
    starPath(cr, cx, cy + r * 0.06, r - line, (r - line) * 0.5, 5, 0);
    // Mitred joins would stretch the ink far past the sharp tips; round ones reach half a line
    // beyond them, which the radius r - line leaves room for.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillVerticalPreserve(cr, cy - r, cy + r, fill.shade(0.35), fill.shade(-0.25));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    // The pale star is smaller and set slightly up and to the left of the main one, so more of the
    // plain colour shows at the lower right, like a shaded edge.
    starPath(cr, cx - r * 0.05, cy - r * 0.02, (r - line) * 0.55, (r - line) * 0.27, 5, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_save(cr);
    // Rotation comes between translation and scale so that the ellipse is tilted as a whole about
    // its own centre. Scaling before rotating would skew it.
    cairo_translate(cr, cx - r * 0.22, cy - r * 0.22);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.2, r * 0.1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- grass and flames -------------------------------------------------------------------------

void drawBlade(cairo_t* cr, double x, double y, double len, double width, double dir, double bend,
               const Rgb& base, const Rgb& tip) {
    // Direction vectors: dir 0 grows toward -y (up on screen), pi grows toward +y (down).
    const double dx = std::sin(dir), dy = -std::cos(dir);
    // The bend is added to the growing direction to get a second one, and the tip lies along the
    // average of the two. A bent blade is therefore shorter than len: dir 0 with bend pi/2 ends at
    // (0.5, -0.5) len from the root, about 0.71 len away, while bend 0 reaches the full length.
    const double ex = std::sin(dir + bend), ey = -std::cos(dir + bend);
    const double tx = x + (dx * 0.5 + ex * 0.5) * len, ty = y + (dy * 0.5 + ey * 0.5) * len;
    // The side curves are steered by a point 55 % up the unbent direction, so the blade leaves its
    // root straight and curves over towards the tip.
    const double mx = x + dx * len * 0.55, my = y + dy * len * 0.55;
    const double nx = -dy, ny = dx;  // normal
    // Both sides start half a width from the root point and use the tip as their last control
    // point as well as their end, which draws them into a sharp point. The blade has no outline.
    cairo_move_to(cr, x - nx * width / 2, y - ny * width / 2);
    cairo_curve_to(cr, mx - nx * width * 0.4, my - ny * width * 0.4, tx, ty, tx, ty);
    cairo_curve_to(cr, tx, ty, mx + nx * width * 0.4, my + ny * width * 0.4, x + nx * width / 2, y + ny * width / 2);
    cairo_close_path(cr);
    // The gradient follows the line from root to tip, so the colours travel with the blade
    // whatever its direction. It stays set as the context's source afterwards, since nothing is
    // saved here; the next figure has to set its own colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, tx, ty);
    cairo_pattern_add_color_stop_rgba(p, 0, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, tip.r, tip.g, tip.b, tip.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Three nested tongues, wide to narrow, share one root at x, y. Direction 0 points down the screen
// here, the exact opposite of drawBlade for the same angle. The phase counts in whole cycles, so 0
// and 1 give the same picture and frames spread over that range loop without a jump.
void drawFlame(cairo_t* cr, double x, double y, double len, double wid, double dir, double phase,
               const Rgb& outer, const Rgb& mid, const Rgb& core) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, dir);  // local +y is the flame's direction
    const double wob = std::sin(phase * 2 * M_PI);
    // The length pulses twice per cycle while the sway swings once, so the two do not move in
    // step. At phase 0 the flame is upright and at full length; at phase 0.25 the sway is at its
    // largest and the length is down to 0.8 len.
    const double wob2 = std::cos(phase * 2 * M_PI * 2);
    auto tongue = [&](double l, double w, const Rgb& c, double sway) {
        cairo_move_to(cr, -w / 2, 0);
        // The tip moves 1.6 times as far as the control points below it, so the flame leans more
        // the higher it gets, while the root stays fixed.
        cairo_curve_to(cr, -w * 0.75, l * 0.35, -w * 0.2 + sway, l * 0.7, sway * 1.6, l);
        cairo_curve_to(cr, w * 0.2 + sway, l * 0.7, w * 0.75, l * 0.35, w / 2, 0);
        // The base is closed with a shallow bulge behind the root instead of a straight cut,
        // giving the flame a rounded foot.
        cairo_curve_to(cr, w * 0.3, -w * 0.2, -w * 0.3, -w * 0.2, -w / 2, 0);
        cairo_close_path(cr);
        setColour(cr, c);
        cairo_fill(cr);
    };
    const double l1 = len * (0.9 + 0.1 * wob2);
    // The outer tongue must be painted first, since the shorter ones lie on top of it. Sway
    // shrinks along with width, which keeps the inner tongues within the outer one as it leans.
    tongue(l1, wid, outer, wid * 0.18 * wob);
    tongue(l1 * 0.72, wid * 0.7, mid, wid * 0.12 * wob);
    tongue(l1 * 0.42, wid * 0.4, core, wid * 0.06 * wob);
    cairo_restore(cr);
}

// ---- icons ------------------------------------------------------------------------------------

namespace {

// Paints the current path and leaves it empty, so the next shape can start at once. The stroke
// goes over the fill and is centred on the edge: half a line falls inside the shape and half
// outside.
void fillAndOutline(cairo_t* cr, const Rgb& c, double line) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void thickLine(cairo_t* cr, const Rgb& c, double width, double line) {
    // A stroke with an outline: stroke the path wide in ink, then narrower in colour.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, width + 2 * line);
    cairo_stroke(cr);
    // The first stroke used the path up, so the copy is put back for the second. The copy is in
    // user coordinates, which means the matrix must not change between taking it and this line.
    cairo_append_path(cr, path);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // cairo_copy_path hands over ownership, so the copy has to be freed here.
    cairo_path_destroy(path);
}

// Only adds a triangle to the path; the caller paints it, which lets wideLane paint two heads in
// one go. The point x, y is not the tip: the tip lies size ahead of it along angle and the base
// 0.6 size behind. Angle 0 points right and -pi/2 up.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.85);
    cairo_line_to(cr, -size * 0.6, size * 0.85);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The body spans from 0.8 s left of the centre to 0.1 s right of it, leaving the right side free
// for the waves or the cross that drawIcon adds.
void speaker(cairo_t* cr, double cx, double cy, double s, const Rgb& c, double line) {
    cairo_move_to(cr, cx - s * 0.8, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.4, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.75);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.8, cy + s * 0.3);
    cairo_close_path(cr);
    fillAndOutline(cr, c, line);
}

void trophyCup(cairo_t* cr, double cx, double cy, double s, const Rgb& c, double line) {
    // handles
    cairo_arc(cr, cx - s * 0.55, cy - s * 0.35, s * 0.28, M_PI * 0.5, M_PI * 1.5);
    cairo_arc(cr, cx + s * 0.55, cy - s * 0.35, s * 0.28, -M_PI * 0.5, M_PI * 0.5);
    cairo_new_path(cr);
    // The handles are painted before the cup so that it covers their inner ends. Each gets its own
    // thickLine call because cairo_arc joins its start to the current point, and two arcs in one
    // path would be linked by a stray line.
    cairo_arc(cr, cx - s * 0.55, cy - s * 0.3, s * 0.28, M_PI * 0.5, M_PI * 1.5);
    thickLine(cr, c, s * 0.14, line * 0.7);
    cairo_arc(cr, cx + s * 0.55, cy - s * 0.3, s * 0.28, -M_PI * 0.5, M_PI * 0.5);
    thickLine(cr, c, s * 0.14, line * 0.7);
    // cup
    cairo_move_to(cr, cx - s * 0.6, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.6, cy - s * 0.75);
    cairo_curve_to(cr, cx + s * 0.6, cy + s * 0.05, cx + s * 0.3, cy + s * 0.2, cx + s * 0.12, cy + s * 0.25);
    cairo_line_to(cr, cx + s * 0.12, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.62);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.62);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.5);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.25);
    cairo_curve_to(cr, cx - s * 0.3, cy + s * 0.2, cx - s * 0.6, cy + s * 0.05, cx - s * 0.6, cy - s * 0.75);
    cairo_close_path(cr);
    fillVerticalPreserve(cr, cy - s, cy + s, c.shade(0.45), c.shade(-0.2));
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    starPath(cr, cx, cy - s * 0.3, s * 0.28, s * 0.13, 5, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

// The bend sits low and left of the centre. The coloured bar is 0.32 s thick, so the mark reaches
// past its corner points.
void tickMark(cairo_t* cr, double cx, double cy, double s, const Rgb& c, double line) {
    cairo_move_to(cr, cx - s * 0.6, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.15, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.65, cy - s * 0.5);
    thickLine(cr, c, s * 0.32, line);
}

// The rocket is modelled upright around the origin, nose towards -y, and the 45 degree turn then
// points it to the upper right. Fins and flame are painted first so that the body hides where they
// join it.
void rocketShape(cairo_t* cr, double cx, double cy, double s, const Rgb& c, double line) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    // fins
    cairo_move_to(cr, -s * 0.25, s * 0.25);
    cairo_line_to(cr, -s * 0.55, s * 0.75);
    cairo_line_to(cr, -s * 0.2, s * 0.6);
    cairo_close_path(cr);
    cairo_move_to(cr, s * 0.25, s * 0.25);
    cairo_line_to(cr, s * 0.55, s * 0.75);
    cairo_line_to(cr, s * 0.2, s * 0.6);
    cairo_close_path(cr);
    fillAndOutline(cr, pal::btnRed, line);
    // flame
    drawFlame(cr, 0, s * 0.55, s * 0.5, s * 0.35, 0, 0.2, pal::btnRed, pal::btnOrange, pal::btnYellow);
    // body
    cairo_move_to(cr, 0, -s * 0.95);
    cairo_curve_to(cr, s * 0.4, -s * 0.6, s * 0.32, s * 0.2, s * 0.22, s * 0.6);
    cairo_line_to(cr, -s * 0.22, s * 0.6);
    cairo_curve_to(cr, -s * 0.32, s * 0.2, -s * 0.4, -s * 0.6, 0, -s * 0.95);
    cairo_close_path(cr);
    fillAndOutline(cr, c, line);
    cairo_arc(cr, 0, -s * 0.25, s * 0.14, 0, 2 * M_PI);
    fillAndOutline(cr, pal::sapphire, line * 0.7);
    cairo_restore(cr);
}

}  // namespace

// Draws one icon around cx, cy, where s is roughly half its size: most coordinates stay within
// about one s of the centre. The colour c is the main one, but some icons add fixed colours and
// the coins ignore it. There is no default case, so an icon without a case draws nothing.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, const Rgb& c, double line) {
    cairo_save(cr);
    // Starts from an empty path so that leftovers of the caller are not painted with the icon. For
    // the same reason the cases that call drawIcon again must have painted their own path first.
    cairo_new_path(cr);
    switch (icon) {
        case Icon::play:
            cairo_move_to(cr, cx - s * 0.5, cy - s * 0.75);
            cairo_line_to(cr, cx + s * 0.75, cy);
            cairo_line_to(cr, cx - s * 0.5, cy + s * 0.75);
            cairo_close_path(cr);
            fillAndOutline(cr, c, line);
            break;
        case Icon::pause:
            roundedRectPath(cr, cx - s * 0.6, cy - s * 0.7, s * 0.42, s * 1.4, s * 0.1);
            roundedRectPath(cr, cx + s * 0.18, cy - s * 0.7, s * 0.42, s * 1.4, s * 0.1);
            fillAndOutline(cr, c, line);
            break;
        case Icon::home:
            cairo_move_to(cr, cx, cy - s * 0.85);
            cairo_line_to(cr, cx + s * 0.85, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.6, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.6, cy + s * 0.75);
            cairo_line_to(cr, cx + s * 0.18, cy + s * 0.75);
            cairo_line_to(cr, cx + s * 0.18, cy + s * 0.3);
            cairo_line_to(cr, cx - s * 0.18, cy + s * 0.3);
            cairo_line_to(cr, cx - s * 0.18, cy + s * 0.75);
            cairo_line_to(cr, cx - s * 0.6, cy + s * 0.75);
            cairo_line_to(cr, cx - s * 0.6, cy - s * 0.05);
            cairo_line_to(cr, cx - s * 0.85, cy - s * 0.05);
            cairo_close_path(cr);
            fillAndOutline(cr, c, line);
            break;
        case Icon::retry:
        case Icon::reset:
            // The arc covers 1.6 pi and leaves a gap at the upper right. The head sits on its
            // start, at about (0.52, -0.26) s, and is turned to -0.62 pi, close to the circle's
            // tangent there, so it points counter-clockwise into the gap.
            cairo_arc(cr, cx, cy, s * 0.58, -M_PI * 0.15, M_PI * 1.45);
            thickLine(cr, c, s * 0.26, line);
            arrowHead(cr, cx + s * 0.58 * std::cos(-M_PI * 0.15), cy + s * 0.58 * std::sin(-M_PI * 0.15),
                      -M_PI * 0.62, s * 0.4);
            fillAndOutline(cr, c, line);
            break;
        case Icon::star: drawStar(cr, cx, cy, s, c, line); break;
        case Icon::trophy: trophyCup(cr, cx, cy, s, c, line); break;
        case Icon::trophyTick:
            // The cup is shrunk to 0.9 and moved left to make room for the tick, which is painted
            // afterwards and overlaps its lower right.
            trophyCup(cr, cx - s * 0.1, cy, s * 0.9, c, line);
            tickMark(cr, cx + s * 0.45, cy + s * 0.35, s * 0.55, pal::btnGreen, line);
            break;
        case Icon::speakerOn:
            speaker(cr, cx - s * 0.1, cy, s, c, line);
            for (int i = 0; i < 2; ++i) {
                // The waves have radii 0.45 s and 0.77 s. Each is stroked on its own, so no line
                // connects the end of one arc with the start of the next.
                cairo_arc(cr, cx + s * 0.05, cy, s * (0.45 + 0.32 * i), -M_PI * 0.3, M_PI * 0.3);
                thickLine(cr, c, s * 0.13, line * 0.8);
            }
            break;
        case Icon::speakerOff:
            speaker(cr, cx - s * 0.2, cy, s, c, line);
            cairo_move_to(cr, cx + s * 0.25, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.85, cy + s * 0.35);
            cairo_move_to(cr, cx + s * 0.85, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.25, cy + s * 0.35);
            thickLine(cr, pal::btnRed.shade(0.2), s * 0.17, line * 0.8);
            break;
        case Icon::lock:
            // The arc runs over the top from left to right and continues into the right leg; the
            // left leg needs its own move. The legs end at 0.05 s below the centre while the body
            // painted next starts 0.05 s above it, so the body hides their cut ends.
            cairo_arc(cr, cx, cy - s * 0.2, s * 0.38, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + s * 0.38, cy + s * 0.05);
            cairo_move_to(cr, cx - s * 0.38, cy + s * 0.05);
            cairo_line_to(cr, cx - s * 0.38, cy - s * 0.2);
            thickLine(cr, pal::silver, s * 0.16, line);
            roundedRectPath(cr, cx - s * 0.62, cy - s * 0.05, s * 1.24, s * 0.9, s * 0.15);
            fillAndOutline(cr, c, line);
            cairo_arc(cr, cx, cy + s * 0.32, s * 0.12, 0, 2 * M_PI);
            setColour(cr, pal::ink);
            cairo_fill(cr);
            break;
        case Icon::tick: tickMark(cr, cx, cy, s, c, line); break;
        case Icon::cross:
            cairo_move_to(cr, cx - s * 0.55, cy - s * 0.55);
            cairo_line_to(cr, cx + s * 0.55, cy + s * 0.55);
            cairo_move_to(cr, cx + s * 0.55, cy - s * 0.55);
            cairo_line_to(cr, cx - s * 0.55, cy + s * 0.55);
            thickLine(cr, c, s * 0.3, line);
            break;
        case Icon::back:
            cairo_move_to(cr, cx + s * 0.7, cy);
            cairo_line_to(cr, cx - s * 0.2, cy);
            thickLine(cr, c, s * 0.34, line);
            // The head's base falls at -0.02 s and the shaft ends at -0.2 s, so the two overlap
            // and the head covers the shaft's end. The tip reaches -0.9 s.
            arrowHead(cr, cx - s * 0.35, cy, M_PI, s * 0.55);
            fillAndOutline(cr, c, line);
            break;
        case Icon::plus:
            cairo_move_to(cr, cx - s * 0.6, cy);
            cairo_line_to(cr, cx + s * 0.6, cy);
            cairo_move_to(cr, cx, cy - s * 0.6);
            cairo_line_to(cr, cx, cy + s * 0.6);
            thickLine(cr, c, s * 0.32, line);
            break;
        case Icon::minus:
            cairo_move_to(cr, cx - s * 0.6, cy);
            cairo_line_to(cr, cx + s * 0.6, cy);
            thickLine(cr, c, s * 0.32, line);
            break;
        case Icon::podium:
            // The tops differ but all three blocks end at 0.75 s below the centre: -0.05 + 0.8,
            // -0.45 + 1.2 and 0.15 + 0.6. When changing a top, adjust the height to match.
            cairo_rectangle(cr, cx - s * 0.85, cy - s * 0.05, s * 0.56, s * 0.8);
            cairo_rectangle(cr, cx - s * 0.28, cy - s * 0.45, s * 0.56, s * 1.2);
            cairo_rectangle(cr, cx + s * 0.29, cy + s * 0.15, s * 0.56, s * 0.6);
            fillAndOutline(cr, c, line);
            drawStar(cr, cx, cy - s * 0.72, s * 0.3, pal::gold, line * 0.6);
            break;
        case Icon::medal:
            cairo_move_to(cr, cx - s * 0.45, cy - s * 0.9);
            cairo_line_to(cr, cx - s * 0.1, cy - s * 0.1);
            cairo_line_to(cr, cx + s * 0.1, cy - s * 0.1);
            cairo_line_to(cr, cx + s * 0.45, cy - s * 0.9);
            cairo_line_to(cr, cx + s * 0.15, cy - s * 0.9);
            cairo_line_to(cr, cx, cy - s * 0.5);
            cairo_line_to(cr, cx - s * 0.15, cy - s * 0.9);
            cairo_close_path(cr);
            fillAndOutline(cr, pal::btnBlue, line);
            // The disc's upper edge is at -0.22 s and the ribbon ends at -0.1 s, so the disc has
            // to be painted after the ribbon to cover its lower end.
            cairo_arc(cr, cx, cy + s * 0.3, s * 0.52, 0, 2 * M_PI);
            fillAndOutline(cr, c, line);
            starPath(cr, cx, cy + s * 0.32, s * 0.32, s * 0.15, 5, 0);
            setColour(cr, c.shade(0.5));
            cairo_fill(cr);
            break;
        case Icon::mail:
            roundedRectPath(cr, cx - s * 0.85, cy - s * 0.55, s * 1.7, s * 1.1, s * 0.12);
            fillAndOutline(cr, c, line);
            cairo_move_to(cr, cx - s * 0.8, cy - s * 0.5);
            cairo_line_to(cr, cx, cy + s * 0.1);
            cairo_line_to(cr, cx + s * 0.8, cy - s * 0.5);
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            break;
        case Icon::share:
            // A speech bubble with a heart: "tell your friends".
            cairo_save(cr);
            cairo_translate(cr, cx, cy - s * 0.1);
            cairo_scale(cr, s * 0.9, s * 0.68);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_move_to(cr, cx - s * 0.45, cy + s * 0.4);
            cairo_line_to(cr, cx - s * 0.7, cy + s * 0.9);
            cairo_line_to(cr, cx - s * 0.1, cy + s * 0.55);
            fillAndOutline(cr, c, line);
            // The bubble has already been painted, so the nested call may clear the path. The
            // heart icon calls no further icon, so the recursion ends there.
            drawIcon(cr, Icon::heart, cx, cy - s * 0.1, s * 0.45, pal::btnRed, line * 0.7);
            break;
        case Icon::gamepad:
            roundedRectPath(cr, cx - s * 0.9, cy - s * 0.45, s * 1.8, s * 0.95, s * 0.45);
            fillAndOutline(cr, c, line);
            cairo_move_to(cr, cx - s * 0.7, cy);
            cairo_line_to(cr, cx - s * 0.25, cy);
            cairo_move_to(cr, cx - s * 0.475, cy - s * 0.22);
            cairo_line_to(cr, cx - s * 0.475, cy + s * 0.22);
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, s * 0.13);
            cairo_stroke(cr);
            cairo_arc(cr, cx + s * 0.38, cy - s * 0.1, s * 0.11, 0, 2 * M_PI);
            setColour(cr, pal::btnRed);
            cairo_fill(cr);
            cairo_arc(cr, cx + s * 0.62, cy + s * 0.12, s * 0.11, 0, 2 * M_PI);
            setColour(cr, pal::btnGreen);
            cairo_fill(cr);
            break;
        case Icon::question:
        case Icon::info: {
            TextStyle t;
            t.face = Face::chubby;
            t.size = s * 2.0;
            t.fill = c;
            t.outline = pal::ink;
            t.outlineWidth = line;
            drawTextCentred(cr, icon == Icon::question ? "?" : "i", cx, cy, t);
            break;
        }
        case Icon::chart:
            // The bars share a base line at 0.7 s below the centre, so each top and height must
            // add up to 0.7, for example -0.75 + 1.45.
            cairo_rectangle(cr, cx - s * 0.75, cy + s * 0.05, s * 0.38, s * 0.65);
            cairo_rectangle(cr, cx - s * 0.19, cy - s * 0.35, s * 0.38, s * 1.05);
            cairo_rectangle(cr, cx + s * 0.37, cy - s * 0.75, s * 0.38, s * 1.45);
            fillAndOutline(cr, c, line);
            break;
        case Icon::list:
            for (int i = 0; i < 3; ++i) {
                const double y = cy - s * 0.55 + i * s * 0.55;
                tickMark(cr, cx - s * 0.6, y, s * 0.22, pal::btnGreen, line * 0.6);
                roundedRectPath(cr, cx - s * 0.25, y - s * 0.12, s * 1.05, s * 0.24, s * 0.1);
                fillAndOutline(cr, c, line * 0.7);
            }
            break;
        case Icon::rocket: rocketShape(cr, cx, cy, s, c, line); break;
        case Icon::lightning:
            cairo_move_to(cr, cx + s * 0.15, cy - s * 0.95);
            cairo_line_to(cr, cx - s * 0.55, cy + s * 0.12);
            cairo_line_to(cr, cx - s * 0.02, cy + s * 0.12);
            cairo_line_to(cr, cx - s * 0.2, cy + s * 0.95);
            cairo_line_to(cr, cx + s * 0.58, cy - s * 0.18);
            cairo_line_to(cr, cx + s * 0.05, cy - s * 0.18);
            cairo_close_path(cr);
            fillAndOutline(cr, c, line);
            break;
        case Icon::shield:
            cairo_move_to(cr, cx, cy - s * 0.85);
            cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.6, cx + s * 0.65, cy - s * 0.65, cx + s * 0.75, cy - s * 0.6);
            cairo_curve_to(cr, cx + s * 0.75, cy + s * 0.2, cx + s * 0.4, cy + s * 0.65, cx, cy + s * 0.9);
            cairo_curve_to(cr, cx - s * 0.4, cy + s * 0.65, cx - s * 0.75, cy + s * 0.2, cx - s * 0.75, cy - s * 0.6);
            cairo_curve_to(cr, cx - s * 0.65, cy - s * 0.65, cx - s * 0.4, cy - s * 0.6, cx, cy - s * 0.85);
            cairo_close_path(cr);
            fillVerticalPreserve(cr, cy - s, cy + s, c.shade(0.4), c.shade(-0.2));
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            starPath(cr, cx, cy, s * 0.35, s * 0.16, 5, 0);
            setColour(cr, Rgb(1, 1, 1, 0.8));
            cairo_fill(cr);
            break;
        case Icon::shrink:
            // The four shafts lie on the diagonals. Adding pi to the angle turns the heads
            // inwards, and their tips stop 0.12 s from the centre, under the dot of radius 0.16 s
            // painted after the loop.
            for (int i = 0; i < 4; ++i) {
                const double a = M_PI / 4 + i * M_PI / 2;
                const double ox = std::cos(a), oy = std::sin(a);
                cairo_move_to(cr, cx + ox * s * 0.9, cy + oy * s * 0.9);
                cairo_line_to(cr, cx + ox * s * 0.45, cy + oy * s * 0.45);
                thickLine(cr, c, s * 0.18, line * 0.8);
                arrowHead(cr, cx + ox * s * 0.38, cy + oy * s * 0.38, a + M_PI, s * 0.26);
                fillAndOutline(cr, c, line * 0.8);
            }
            cairo_arc(cr, cx, cy, s * 0.16, 0, 2 * M_PI);
            fillAndOutline(cr, c, line * 0.8);
            break;
        case Icon::mysteryBox: {
            roundedRectPath(cr, cx - s * 0.75, cy - s * 0.55, s * 1.5, s * 1.4, s * 0.12);
            fillVerticalPreserve(cr, cy - s, cy + s, c.shade(0.3), c.shade(-0.2));
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            // The lid overlaps the box from -0.55 s to -0.4 s, the ribbon then runs over both, and
            // the question mark comes last; any other order would hide one of them.
            roundedRectPath(cr, cx - s * 0.88, cy - s * 0.8, s * 1.76, s * 0.4, s * 0.1);
            fillAndOutline(cr, c.shade(0.15), line);
            cairo_rectangle(cr, cx - s * 0.14, cy - s * 0.8, s * 0.28, s * 1.65);
            fillAndOutline(cr, pal::btnRed, line * 0.7);
            TextStyle t;
            t.size = s * 1.1;
            t.fill = pal::white;
            t.outline = pal::ink;
            t.outlineWidth = line;
            drawTextCentred(cr, "?", cx, cy + s * 0.25, t);
            break;
        }
        case Icon::heart:
            cairo_move_to(cr, cx, cy + s * 0.85);
            // From the bottom point the path climbs the left side to the notch at -0.45 s, then
            // comes back down the right side with mirrored numbers.
            cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.45, cx - s * 1.0, cy + s * 0.0, cx - s * 0.9, cy - s * 0.4);
            cairo_curve_to(cr, cx - s * 0.8, cy - s * 0.85, cx - s * 0.2, cy - s * 0.95, cx, cy - s * 0.45);
            cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.95, cx + s * 0.8, cy - s * 0.85, cx + s * 0.9, cy - s * 0.4);
            cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.0, cx + s * 0.5, cy + s * 0.45, cx, cy + s * 0.85);
            cairo_close_path(cr);
            fillVerticalPreserve(cr, cy - s, cy + s, c.shade(0.3), c.shade(-0.2));
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            cairo_arc(cr, cx - s * 0.45, cy - s * 0.4, s * 0.16, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_fill(cr);
            break;
        case Icon::brokenWall: {
            // Bricks flying apart.
            const double bw = s * 0.62, bh = s * 0.34;
            // Each row holds the brick's centre in units of s and its turn in radians. The bricks
            // are painted one by one in this order, so a later one covers an earlier one where
            // they overlap.
            const double pos[5][3] = {{-0.55, 0.5, -0.1}, {0.1, 0.5, 0.05}, {-0.25, 0.08, 0.15},
                                      {0.55, -0.05, 0.4}, {-0.2, -0.55, -0.5}};
            for (const auto& p : pos) {
                cairo_save(cr);
                cairo_translate(cr, cx + p[0] * s, cy + p[1] * s);
                cairo_rotate(cr, p[2]);
                roundedRectPath(cr, -bw / 2, -bh / 2, bw, bh, bh * 0.2);
                cairo_restore(cr);
                fillAndOutline(cr, c, line * 0.8);
            }
            drawIcon(cr, Icon::lightning, cx + s * 0.35, cy - s * 0.55, s * 0.4, pal::btnYellow, line * 0.6);
            break;
        }
        case Icon::wideLane:
            cairo_move_to(cr, cx, cy - s * 0.2);
            cairo_line_to(cr, cx, cy - s * 0.65);
            cairo_move_to(cr, cx, cy + s * 0.2);
            cairo_line_to(cr, cx, cy + s * 0.65);
            thickLine(cr, c, s * 0.2, line * 0.8);
            arrowHead(cr, cx, cy - s * 0.7, -M_PI / 2, s * 0.32);
            arrowHead(cr, cx, cy + s * 0.7, M_PI / 2, s * 0.32);
            fillAndOutline(cr, c, line * 0.8);
            // The two walls go on last and cover the outer ends of the arrow heads, so the arrows
            // seem to push against them.
            cairo_rectangle(cr, cx - s * 0.95, cy - s * 1.0, s * 1.9, s * 0.18);
            cairo_rectangle(cr, cx - s * 0.95, cy + s * 0.82, s * 1.9, s * 0.18);
            fillAndOutline(cr, pal::rockMid, line * 0.7);
            break;
        case Icon::coins:
            drawCoin(cr, cx + s * 0.25, cy + s * 0.2, s * 0.6, pal::gold, pal::goldDark, line);
            drawCoin(cr, cx - s * 0.3, cy - s * 0.15, s * 0.6, pal::gold, pal::goldDark, line);
            break;
        case Icon::cart:
            cairo_move_to(cr, cx - s * 0.9, cy - s * 0.7);
            cairo_line_to(cr, cx - s * 0.6, cy - s * 0.7);
            cairo_line_to(cr, cx - s * 0.35, cy + s * 0.3);
            cairo_line_to(cr, cx + s * 0.65, cy + s * 0.3);
            cairo_line_to(cr, cx + s * 0.85, cy - s * 0.4);
            cairo_line_to(cr, cx - s * 0.5, cy - s * 0.4);
            // The path is left open on purpose of form: the fill closes it by itself, while the
            // stroke draws no edge from the basket's corner back to the handle.
            fillAndOutline(cr, c, line);
            cairo_arc(cr, cx - s * 0.25, cy + s * 0.6, s * 0.15, 0, 2 * M_PI);
            cairo_arc(cr, cx + s * 0.5, cy + s * 0.6, s * 0.15, 0, 2 * M_PI);
            fillAndOutline(cr, c, line);
            break;
        case Icon::upDown:
            for (int k = -1; k <= 1; k += 2) {
                cairo_move_to(cr, cx, cy + k * s * 0.95);
                cairo_line_to(cr, cx, cy + k * s * 0.5);
                thickLine(cr, c, s * 0.22, line);
                // The lower arrow (k = 1) points up and the upper one down. Their tips end 0.04 s
                // from the centre, beneath the gold bar, which is 0.09 s high on either side and
                // therefore has to be painted after the loop.
                arrowHead(cr, cx, cy + k * s * 0.38, k > 0 ? -M_PI / 2 : M_PI / 2, s * 0.34);
                fillAndOutline(cr, c, line);
            }
            roundedRectPath(cr, cx - s * 0.75, cy - s * 0.09, s * 1.5, s * 0.18, s * 0.08);
            fillAndOutline(cr, pal::gold, line * 0.8);
            break;
        case Icon::none: break;
        case Icon::gear: {
            // Eight square teeth round a wheel, a hole in the middle.
            constexpr int kTeeth = 8;
            for (int i = 0; i < kTeeth * 2; ++i) {
                // Sixteen arcs alternate between tooth and gap, starting with a tooth at the top.
                // Steps are pi/8 and each arc extends pi/16 to both sides, so one ends at the
                // angle where the next begins. cairo_arc links them with a straight line, and
                // since only the radius differs there, those links form the teeth's sides.
                const double a = M_PI * i / kTeeth - M_PI / 2;
                const double r = (i % 2 == 0) ? s * 0.95 : s * 0.72;
                const double half = M_PI / kTeeth * 0.5;
                cairo_arc(cr, cx, cy, r, a - half, a + half);
            }
            cairo_close_path(cr);
            fillAndOutline(cr, c, line);
            cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * M_PI);
            fillAndOutline(cr, pal::ink.shade(0.35), line * 0.8);
            break;
        }
        case Icon::keyCap:
            // A keyboard key seen from above: a rounded cap with a lighter top.
            roundedRectPath(cr, cx - s * 0.9, cy - s * 0.75, s * 1.8, s * 1.5, s * 0.3);
            fillAndOutline(cr, c.shade(-0.25), line);
            roundedRectPath(cr, cx - s * 0.7, cy - s * 0.7, s * 1.4, s * 1.1, s * 0.22);
            fillAndOutline(cr, c, line * 0.7);
            break;
        case Icon::hand:
            // A hand seen from the side, index finger pointing down at the screen.
            roundedRectPath(cr, cx - s * 0.18, cy - s * 0.05, s * 0.36, s * 1.0, s * 0.18);
            fillAndOutline(cr, c, line);
            // The palm covers the rounded upper end of the finger, so the finger seems to grow out
            // of it; the sleeve later does the same to the top of the palm.
            roundedRectPath(cr, cx - s * 0.55, cy - s * 0.85, s * 1.05, s * 0.95, s * 0.3);
            fillAndOutline(cr, c, line);
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, cx - s * (0.05 + 0.22 * i), cy - s * 0.2);
                cairo_line_to(cr, cx - s * (0.05 + 0.22 * i), cy + s * 0.08);
            }
            setColour(cr, pal::ink);
            cairo_set_line_width(cr, line * 0.7);
            cairo_stroke(cr);
            // sleeve
            roundedRectPath(cr, cx - s * 0.45, cy - s * 1.0, s * 0.85, s * 0.25, s * 0.08);
            fillAndOutline(cr, pal::btnBlue, line);
            break;
    }
    cairo_restore(cr);
}

// ---- buttons ----------------------------------------------------------------------------------

void drawButton(Canvas& canvas, const Rgb& base, const std::string& caption, bool withIcon, Icon icon,
                double cornerFraction) {
    // The slab is inset by one line so that its outline stays inside the canvas. For a canvas 60
    // high the line is 2.43, the slab 55.1 and the visible face about 51.3.
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double line = outlineFor(h) * 0.9;
    const double m = line;
    drawSlab(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) * cornerFraction, base, line);
    const double faceH = h - 2 * m - line * 1.6;
    // Content is centred on the face, not on the picture, because the lip takes up the bottom
    // strip: at a height of 60 the centre is about 28.1 instead of 30.
    const double cy = m + faceH * 0.5;
    double textLeft = m + line * 3, textRight = w - m - line * 3;
    if (withIcon) {
        const double s = faceH * (caption.empty() ? 0.33 : 0.28);
        // Without a caption the icon is larger and sits in the middle; with one it moves to the
        // left edge and the caption gets the rest. On a 200 x 60 button the icon is centred at
        // about 23.6 and the text area runs from 37.2 to 190.3.
        const double ix = caption.empty() ? w / 2 : m + line * 2.5 + s * 1.05;
        drawIcon(cr, icon, ix, cy, s, pal::white, line * 0.8);
        textLeft = ix + s * 0.95;
    }
    if (!caption.empty()) {
        TextStyle t;
        t.size = faceH * 0.56;
        t.fill = pal::white;
        t.outline = base.shade(-0.6);
        t.outlineWidth = std::max(1.0, line * 0.9);
        // The canvas must be wide enough for icon and margins, or the width passed here turns
        // negative. The fitted style has to replace t before drawing, since it is the one made for
        // this room.
        t = fitText(cr, caption, textRight - textLeft, t);
        drawTextCentred(cr, caption, (textLeft + textRight) / 2, cy + faceH * 0.02, t);
    }
}

// The round counterpart of drawButton: lip, disc, gloss, then a white icon. It works from the
// shorter side, so on a canvas that is not square the disc stays round and centred across.
void drawRoundButton(Canvas& canvas, const Rgb& base, Icon icon) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double line = outlineFor(std::min(w, h)) * 0.9;
    const double r = std::min(w, h) / 2 - line;
    // The disc is raised a little because the lip, a disc of the same radius, hangs 1.2 lines
    // below it. On a square canvas this leaves a tenth of a line above the outline.
    const double cx = w / 2, cy = h / 2 - line * 0.4;
    // Lip under the disc.
    cairo_arc(cr, cx, cy + line * 1.2, r, 0, 2 * M_PI);
    setColour(cr, base.shade(-0.45));
    cairo_fill_preserve(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVerticalPreserve(cr, cy - r, cy + r, base.shade(0.3), base.shade(-0.15));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    cairo_save(cr);
    // The gloss ellipse spans from 0.83 r to 0.07 r above the centre and stays within the disc, so
    // no clip is needed. The icon is painted after it and keeps its full white.
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.7, r * 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    drawIcon(cr, icon, cx, cy + r * 0.03, r * 0.55, pal::white, line * 0.8);
}

}  // namespace art
