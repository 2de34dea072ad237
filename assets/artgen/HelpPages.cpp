// The help run's pages "basics1.png" ... "basics4.png" and the two hints "tutorial_0.png"
// (let go: the flyer sinks) and "tutorial_1.png" (hold: the flyer climbs).
//
// A page is the full design size, centred on the screen. Pages 1-3 keep the place of the
// continue button (0.8 W, 0.48 H) clear; page 4 keeps the play button's place (0.5 W, 0.25 H)
// clear. What each page teaches follows the help run: 1 the controls and the walls, 2 the
// solid obstacles that come next (and tight squeezes), 3 the weak walls that come next,
// 4 coins and power-ups before the real run.
#include <cmath>   // M_PI
#include <string>  // std::string

#include "assets/artgen/Families.h"  // drawHelpPages, paintFlyer, paintSolidObstacle, ...
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Shapes.h"    // drawIcon, drawCoin, drawSlab
#include "assets/artgen/Text.h"      // drawTextCentred, drawParagraph

namespace art {
namespace {

struct Page {
    Canvas& c;
    cairo_t* cr;
    double W, H, line;
    TextStyle title, body, small;
};

Page beginPage(Canvas& c, const std::string& heading) {
    Page p{c, c.cr(), double(c.width()), double(c.height()), outlineFor(c.height() * 0.06), {}, {}, {}};
    cairo_t* cr = p.cr;
    // Parchment card on a dimmed screen.
    cairo_rectangle(cr, 0, 0, p.W, p.H);
    setColour(cr, Rgb(0.05, 0.02, 0.05, 0.45));
    cairo_fill(cr);
    roundedRectPath(cr, p.W * 0.04, p.H * 0.05, p.W * 0.92, p.H * 0.9, p.H * 0.06);
    shadowPreserve(cr, p.line, p.line * 2, 0.4);
    fillVerticalPreserve(cr, 0, p.H, pal::parchment, Rgb::hex(0xf2d9a6));
    strokePreserve(cr, pal::ink, p.line * 1.5);
    cairo_new_path(cr);
    roundedRectPath(cr, p.W * 0.055, p.H * 0.07, p.W * 0.89, p.H * 0.86, p.H * 0.05);
    setColour(cr, pal::rockMid.withAlpha(0.5));
    cairo_set_line_width(cr, p.line * 0.7);
    cairo_stroke(cr);

    p.title.face = Face::chubby;
    p.title.size = p.H * 0.1;
    p.title.fill = pal::btnOrange;
    p.title.outline = pal::ink;
    p.title.outlineWidth = p.line * 0.9;
    p.title.shadow = p.line;
    drawTextCentred(cr, heading, p.W * 0.5, p.H * 0.15, p.title);

    p.body.face = Face::plain;
    p.body.size = p.H * 0.048;
    p.body.fill = pal::ink;
    p.body.outlineWidth = 0;
    p.small = p.body;
    p.small.size = p.H * 0.043;
    p.small.fill = pal::rockDark;
    return p;
}

/// Pastes a picture drawn by `paint` into a box of the page (centre cx, cy; width bw).
template <typename Paint>
void picture(Page& p, double cx, double cy, double bw, double bh, Paint paint) {
    Canvas pic{int(bw), int(bh)};
    paint(pic);
    cairo_set_source_surface(p.cr, pic.surface(), cx - bw / 2, cy - bh / 2);
    cairo_paint(p.cr);
}

void arrow(Page& p, double x, double y0, double y1, const Rgb& c) {
    cairo_t* cr = p.cr;
    const double dir = y1 < y0 ? -1 : 1;
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x, y1 - dir * p.H * 0.03);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, p.H * 0.035);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x, y1 - dir * p.H * 0.03);
    setColour(cr, c);
    cairo_set_line_width(cr, p.H * 0.02);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y1 + dir * p.H * 0.02);
    cairo_line_to(cr, x - p.H * 0.04, y1 - dir * p.H * 0.04);
    cairo_line_to(cr, x + p.H * 0.04, y1 - dir * p.H * 0.04);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, p.line * 0.7);
    cairo_stroke(cr);
}

/// A flyer with a hand beside it: pressing (climbs) or lifted (sinks).
void controlPanel(Page& p, double cx, double cy, bool hold, const std::string& caption) {
    const double fw = p.H * 0.2, fh = fw * 54 / 64;
    picture(p, cx - p.W * 0.04, cy, fw, fh, [&](Canvas& c) { paintFlyer(c, 0, hold ? 0.25 : 0.75); });
    arrow(p, cx + p.W * 0.06, hold ? cy + p.H * 0.08 : cy - p.H * 0.08, hold ? cy - p.H * 0.08 : cy + p.H * 0.08,
          hold ? pal::btnGreen : pal::btnOrange);
    // Pressing: the fingertip is on the screen line; let go: it is lifted off.
    const double hx = cx + p.W * 0.14, hy = cy + (hold ? p.H * 0.035 : -p.H * 0.03);
    drawIcon(p.cr, Icon::hand, hx, hy, p.H * 0.07, Rgb::hex(0xf6c9a0), p.line * 0.8);
    // the screen under the finger
    cairo_move_to(p.cr, hx - p.H * 0.09, cy + p.H * 0.1);
    cairo_line_to(p.cr, hx + p.H * 0.09, cy + p.H * 0.1);
    setColour(p.cr, hold ? pal::btnGreen : pal::rockMid);
    cairo_set_line_width(p.cr, p.line * 1.5);
    cairo_stroke(p.cr);
    TextStyle t = p.body;
    t.face = Face::chubby;
    t.size = p.H * 0.05;
    t.fill = hold ? pal::btnGreen.shade(-0.3) : pal::btnOrange.shade(-0.3);
    drawTextCentred(p.cr, caption, cx + p.W * 0.05, cy + p.H * 0.17, t);
}

/// A coloured swatch and a line of advice beside it.
void note(Page& p, double y, const Rgb& swatch, const Rgb& edge, const std::string& text) {
    roundedRectPath(p.cr, p.W * 0.08, y - p.H * 0.035, p.W * 0.05, p.H * 0.07, p.H * 0.02);
    setColour(p.cr, swatch);
    cairo_fill_preserve(p.cr);
    setColour(p.cr, edge);
    cairo_set_line_width(p.cr, p.line);
    cairo_stroke(p.cr);
    drawParagraph(p.cr, text, p.W * 0.16, y - p.H * 0.055, p.W * 0.74, p.H * 0.055, p.small);
}

void page1(Canvas& c) {
    Page p = beginPage(c, "How to fly");
    controlPanel(p, p.W * 0.17, p.H * 0.31, true, "Hold to fly up");
    controlPanel(p, p.W * 0.47, p.H * 0.31, false, "Let go to sink");
    // The keyboard line (0.08 W to 0.68 W at 0.55 H) is written by the game, which knows the
    // player's thrust key; the space stays clear for it, left of the continue button's place.
    // The bottom fifth stays clear for the hold / let go hint that moves there.
    note(p, p.H * 0.64, pal::grassMid, pal::grassDark, "Grass walls stop you. Lean on them for 3 seconds and you are out!");
    note(p, p.H * 0.755, pal::basaltMid, pal::lava, "Dark rock with glowing cracks is deadly: never touch it.");
}

void page2(Canvas& c) {
    Page p = beginPage(c, "Watch out!");
    const double oh = p.H * 0.3, ow = oh * 26 / 56;
    picture(p, p.W * 0.13, p.H * 0.45, ow, oh, [](Canvas& cv) { paintSolidObstacle(cv); });
    drawParagraph(p.cr, "Spiked pillars are deadly. Fly around them!", p.W * 0.22, p.H * 0.3, p.W * 0.42,
                  p.H * 0.065, p.body);
    // Tight squeeze: flyer between a wall and a pillar, with the squeeze sign.
    const double sx = p.W * 0.26, sy = p.H * 0.76;
    cairo_rectangle(p.cr, sx - p.W * 0.11, sy - p.H * 0.1, p.W * 0.22, p.H * 0.035);
    setColour(p.cr, pal::grassMid);
    cairo_fill(p.cr);
    picture(p, sx, sy - p.H * 0.005, p.H * 0.11, p.H * 0.093, [](Canvas& cv) { paintFlyer(cv, 0, 0.1); });
    cairo_rectangle(p.cr, sx - p.W * 0.11, sy + p.H * 0.065, p.W * 0.22, p.H * 0.035);
    setColour(p.cr, pal::basaltMid);
    cairo_fill(p.cr);
    drawIcon(p.cr, Icon::upDown, sx + p.W * 0.14, sy, p.H * 0.06, pal::btnTeal.shade(0.3), p.line * 0.8);
    drawParagraph(p.cr, "Slip through a narrow gap for a Tight Squeeze: +100 points!", p.W * 0.46, p.H * 0.68,
                  p.W * 0.44, p.H * 0.055, p.small);
}

void page3(Canvas& c) {
    Page p = beginPage(c, "Smash!");
    const double oh = p.H * 0.3, ow = oh * 26 / 56;
    picture(p, p.W * 0.13, p.H * 0.45, ow, oh, [](Canvas& cv) { paintWeakWall(cv); });
    drawIcon(p.cr, Icon::brokenWall, p.W * 0.25, p.H * 0.36, p.H * 0.07, Rgb::hex(0xd27a45), p.line * 0.8);
    drawParagraph(p.cr, "Cracked brick walls break. Fly straight through them!", p.W * 0.32, p.H * 0.3,
                  p.W * 0.34, p.H * 0.065, p.body);
    note(p, p.H * 0.78, Rgb::hex(0xd27a45), pal::ink,
         "Every wall you smash scores points, and a Speed Burst multiplies them.");
}

void page4(Canvas& c) {
    Page p = beginPage(c, "Ready?");
    const char* names[4] = {"Speed Burst", "Super Rocket", "Bubble Shield", "Tiny Mode"};
    for (int i = 0; i < 4; ++i) {
        const double x = p.W * (0.17 + 0.22 * i), y = p.H * 0.33;
        const double s = p.H * 0.14;
        picture(p, x, y, s, s, [i](Canvas& cv) { paintPowerUp(cv, i); });
        TextStyle t = fitText(p.cr, names[i], p.W * 0.2, p.small);
        t.fill = pal::ink;
        drawTextCentred(p.cr, names[i], x, y + p.H * 0.1, t);
    }
    drawParagraph(p.cr, "Grab power-ups and coins, and spend the coins in the shop!", p.W * 0.5, p.H * 0.5,
                  p.W * 0.8, p.H * 0.06, p.body, true);
    // Coins in the corners; the play button goes in the middle below the text.
    const double r = p.H * 0.035;
    for (int i = 0; i < 3; ++i) {
        drawCoin(p.cr, p.W * (0.12 + 0.055 * i), p.H * 0.85, r, pal::gold, pal::goldDark, outlineFor(r * 2));
        drawCoin(p.cr, p.W * (0.77 + 0.055 * i), p.H * 0.85, r, pal::gold, pal::goldDark, outlineFor(r * 2));
    }
}

void tutorialHint(Canvas& c, bool hold) {
    // Bubble with a hand and the instruction; the small demo flyer moves just left of centre.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(h * 0.3);
    roundedRectPath(cr, w * 0.47, h * 0.08, w * 0.5, h * 0.84, h * 0.25);
    fillVerticalPreserve(cr, 0, h, Rgb(1, 1, 1, 0.92), Rgb::hex(0xffe9c0, 0.92));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    drawIcon(cr, Icon::hand, w * 0.57, h * (hold ? 0.5 : 0.4), h * 0.3, Rgb::hex(0xf6c9a0), line);
    cairo_move_to(cr, w * 0.51, h * 0.84);
    cairo_line_to(cr, w * 0.63, h * 0.84);
    setColour(cr, hold ? pal::btnGreen : pal::rockMid);
    cairo_set_line_width(cr, line * 1.5);
    cairo_stroke(cr);
    TextStyle t;
    t.size = h * 0.26;
    t.fill = hold ? pal::btnGreen : pal::btnOrange;
    t.outline = pal::ink;
    t.outlineWidth = line * 0.8;
    t = fitText(cr, hold ? "Hold!" : "Let go!", w * 0.26, t);
    drawTextCentred(cr, hold ? "Hold!" : "Let go!", w * 0.8, h * 0.5, t);
    // Arrow beside the demo flyer.
    const double ax = w * 0.36;
    const double y0 = hold ? h * 0.85 : h * 0.15, y1 = hold ? h * 0.2 : h * 0.8;
    cairo_move_to(cr, ax, y0);
    cairo_line_to(cr, ax, y1);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, h * 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, ax, y0);
    cairo_line_to(cr, ax, y1);
    setColour(cr, hold ? pal::btnGreen : pal::btnOrange);
    cairo_set_line_width(cr, h * 0.07);
    cairo_stroke(cr);
    const double dir = hold ? -1 : 1;
    cairo_move_to(cr, ax, y1 + dir * h * 0.12);
    cairo_line_to(cr, ax - h * 0.13, y1 - dir * h * 0.02);
    cairo_line_to(cr, ax + h * 0.13, y1 - dir * h * 0.02);
    cairo_close_path(cr);
    setColour(cr, hold ? pal::btnGreen : pal::btnOrange);
    cairo_fill_preserve(cr);
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

}  // namespace

void drawHelpPages(Output& out) {
    const DeviceClass& dc = out.dc();
    const int W = int(dc.winW), H = int(dc.winH);
    page1(out.image("basics1.png", W, H));
    page2(out.image("basics2.png", W, H));
    page3(out.image("basics3.png", W, H));
    page4(out.image("basics4.png", W, H));
    tutorialHint(out.image("tutorial_0.png", dc.fw(0.4), dc.fh(0.18)), false);
    tutorialHint(out.image("tutorial_1.png", dc.fw(0.4), dc.fh(0.18)), true);
}

}  // namespace art
