// Sheet "buttonTexture": every button and icon of the menus and overlays, the bars of the shop
// and the objectives progress, the list row, the ribbons and the edit box.
//
// Sizes are fractions of the design size (W x H), taken from where the screens put them: the
// main menu's column holds four buttons 0.1 H apart, the game-over row puts buttons 0.2 W
// apart, the top row of small round buttons sits 0.1 W apart, list rows are 0.21 H apart.
#include <algorithm>  // std::min, std::max
#include <cmath>   // M_PI
#include <string>  // std::string

#include "assets/artgen/Families.h"  // drawButtonsAndIcons
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Shapes.h"    // drawButton, drawRoundButton, drawIcon
#include "assets/artgen/Text.h"      // drawTextCentred

namespace art {
namespace {

// Turns tables of names, captions, colours and sizes into finished button pictures, with separate
// helpers for the shapes the tables cannot describe. drawButtonsAndIcons converts each fraction of
// the design size to pixels through DeviceClass, asks Output for a canvas under the frame's name
// and hands it to a draw helper. The helpers read the size back from the canvas, so their
// proportions follow it without further arguments. Within a helper the order of painting is the
// order of layers, and a finished path has to be cleared before the next shape starts.
struct CaptionButton {
    const char* frame;
    const char* caption;
    Icon icon;
    Rgb colour;
    double w, h;  // fractions of W and H
};

// Chunky captioned buttons. Rows of the game-over screen are 0.2 W apart (0.19 W wide at
// most); the pause screen's two bottom buttons share 0.4 W with a 0.05 W gap (0.175 W); the
// main menu's column of four, 0.1 H apart, stays below the top row of round buttons (0.115 H).
const CaptionButton kCaptionButtons[] = {
    {"btnScore.png", "Scores", Icon::podium, pal::btnBlue, 0.19, 0.115},
    {"btnUpgrades.png", "Upgrades", Icon::cart, pal::btnOrange, 0.19, 0.115},
    {"btnHelp.png", "Help", Icon::question, pal::btnTeal, 0.19, 0.115},
    {"btnAbout.png", "About", Icon::info, pal::btnPurple, 0.19, 0.115},
    {"btnMenu.png", "Menu", Icon::home, pal::btnBlue, 0.175, 0.12},
    {"btnNewGame.png", "New Game", Icon::retry, pal::btnGreen, 0.175, 0.12},
    {"btnResume.png", "Resume", Icon::play, pal::btnGreen, 0.19, 0.12},
    {"btnBack.png", "Back", Icon::back, pal::btnRed, 0.15, 0.11},
    {"btnRefresh.png", "Refresh", Icon::retry, pal::btnBlue, 0.19, 0.12},
    {"btnGameCenterAchievemnts.png", "Awards", Icon::medal, pal::btnPurple, 0.19, 0.12},
    {"btnGameCenterLeaderboards.png", "Leaders", Icon::podium, pal::btnTeal, 0.19, 0.12},
    {"btnResetAll.png", "Reset All", Icon::reset, pal::btnRed, 0.17, 0.11},
    {"btnStats.png", "Stats", Icon::chart, pal::btnTeal, 0.16, 0.1},
    {"btnObj.png", "Goals", Icon::list, pal::btnOrange, 0.16, 0.1},
    {"btnContinue.png", "Continue", Icon::play, pal::btnGreen, 0.22, 0.13},
    {"btnPowerUp.png", "Power Ups", Icon::none, pal::btnOrange, 0.19, 0.14},
    {"btnExtra.png", "Extras", Icon::mysteryBox, pal::btnPurple, 0.19, 0.14},
    {"btnActive.png", "Active", Icon::trophy, pal::btnOrange, 0.19, 0.12},
    {"btnAll.png", "All", Icon::list, pal::btnBlue, 0.19, 0.12},
    {"btnCompleted.png", "Done", Icon::tick, pal::btnGreen, 0.19, 0.12},
    {"btnUpgrade.png", "Upgrade", Icon::plus, pal::btnGreen, 0.15, 0.085},
    {"btnBuy3.png", "Buy 3", Icon::cart, pal::btnGreen, 0.15, 0.085},
    {"btnFacebook.png", "Share", Icon::share, pal::btnBlue, 0.24, 0.15},
    {"btnFeedback.png", "Feedback", Icon::mail, pal::btnOrange, 0.24, 0.15},
    {"btnExtrasPlus.png", "Use", Icon::plus, pal::btnGrey, 0.13, 0.075},
    {"btnExtrasMinus.png", "In use", Icon::tick, pal::btnGreen, 0.13, 0.075},
    // The settings screen: its bottom row shares the width with the back button; its switches
    // stand in rows 0.12 H apart.
    {"btnDefaults.png", "Defaults", Icon::reset, pal::btnBlue, 0.19, 0.11},
    {"btnQuitGame.png", "Quit game", Icon::cross, pal::btnRed, 0.19, 0.11},
    {"btnControls.png", "Controls", Icon::keyCap, pal::btnPurple, 0.19, 0.11},
    {"btnSettingsPage.png", "Settings", Icon::gear, pal::btnOrange, 0.19, 0.11},
    {"btnSwitchOn.png", "On", Icon::tick, pal::btnGreen, 0.13, 0.09},
    {"btnSwitchOff.png", "Off", Icon::cross, pal::btnGrey, 0.13, 0.09},
    {"btnThrustHold.png", "Hold", Icon::hand, pal::btnBlue, 0.17, 0.09},
    {"btnThrustToggle.png", "Toggle", Icon::upDown, pal::btnTeal, 0.17, 0.09},
    {"btnKey.png", "", Icon::none, pal::btnOrange, 0.2, 0.09},
    // The main menu's daily cave, under Play.
    {"btnDaily.png", "Daily", Icon::star, pal::btnTeal, 0.19, 0.11},
    // The scores screen's kept runs, watched again: in the bottom row's free place, and beside
    // the statistics page's last row (0.08 H from the rows above and below it).
    {"btnWatch.png", "Watch", Icon::play, pal::btnGreen, 0.15, 0.1},
};

// The one size is a fraction of H and serves for both sides, so the picture stays square whatever
// the ratio of W to H.
struct RoundButton {
    const char* frame;
    Icon icon;
    Rgb colour;
    double d;  // diameter, fraction of H
};

const RoundButton kRoundButtons[] = {
    {"btnPause.png", Icon::pause, pal::btnOrange, 0.12},
    {"btnClose.png", Icon::cross, pal::btnRed, 0.13},
    {"btnSoundOn.png", Icon::speakerOn, pal::btnBlue, 0.1},
    {"btnSoundOff.png", Icon::speakerOff, pal::btnGrey, 0.1},
    {"btnMoreGames.png", Icon::gamepad, pal::btnPurple, 0.1},
    {"btnGameCenter.png", Icon::podium, pal::btnTeal, 0.1},
    {"btnGooglePlay.png", Icon::podium, pal::btnGreen, 0.1},
    {"btnObjective.png", Icon::trophy, pal::btnOrange, 0.13},
    {"btnSettings.png", Icon::gear, pal::btnOrange, 0.1},
};

// Two colours because the disc and its symbol are painted by separate calls in drawDisc: `colour`
// goes to the orb, `iconColour` to the icon on top of it.
struct IconDisc {
    const char* frame;
    Icon icon;
    Rgb colour;
    Rgb iconColour;
};

// The five extras: glossy discs with their symbol (HUD button, shop rows, the extras timer).
const IconDisc kExtras[] = {
    {"iconMysteryBox.png", Icon::mysteryBox, pal::btnPurple, pal::btnOrange},
    {"iconSuperRocket.png", Icon::rocket, pal::sapphire, pal::silver},
    {"iconExtraLife.png", Icon::heart, pal::btnGreen, pal::btnRed},
    {"iconWallBreak.png", Icon::brokenWall, pal::btnOrange, Rgb::hex(0xd27a45)},
    {"iconWideLane.png", Icon::wideLane, pal::btnTeal, pal::white},
};

// Kept out of kCaptionButtons because it passes a last argument, 0.45, that the table loop leaves
// at its default.
void drawPlay(Canvas& c) {
    drawButton(c, pal::btnGreen, "PLAY", true, Icon::play, 0.45);
}

void drawStarButton(Canvas& c) {
    // Gold slab with a star on the left; the price is written beside it by the game.
    cairo_t* cr = c.cr();
    // Positions across the slab are fractions of w while the star and the letter are sized from h.
    // A wider frame therefore spreads them apart without stretching them.
    const double w = c.width(), h = c.height();
    const double line = outlineFor(h) * 0.9;
    drawSlab(cr, line, line, w - 2 * line, h - 2 * line, h * 0.4, pal::btnYellow.shade(-0.05), line);
    drawStar(cr, w * 0.25, h * 0.45, h * 0.33, Rgb::hex(0xfff2a0), line);
    TextStyle t;
    t.size = h * 0.42;
    t.fill = pal::white;
    t.outline = pal::goldDark.shade(-0.4);
    t.outlineWidth = line;
    // The "x" is centred at 0.44 w, which leaves roughly the right half of the slab empty for the
    // price.
    drawTextCentred(cr, "x", w * 0.44, h * 0.45, t);
}

// Reads only the width, so the canvas must be square. The orb is painted first, as the icon has to
// lie on top of it.
void drawDisc(Canvas& c, const IconDisc& d) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    const double line = outlineFor(s);
    drawOrb(cr, s / 2, s / 2, s / 2 - line * 0.3, d.colour, line);
    drawIcon(cr, d.icon, s / 2, s / 2, s * 0.3, d.iconColour, line * 0.8);
}

void drawBadge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    const double line = outlineFor(s) * 1.2;
    // The white ring is 1.4 lines wide and centred on this circle, so it reaches 0.7 of a line
    // outward and stays inside the picture. With s = 60 and line = 4 the radius is 26 and the ring
    // ends at 28.8, short of the edge at 30.
    cairo_arc(cr, s / 2, s / 2, s / 2 - line, 0, 2 * M_PI);
    fillVerticalPreserve(cr, 0, s, pal::btnRed.shade(0.3), pal::btnRed.shade(-0.2));
    setColour(cr, pal::white);
    cairo_set_line_width(cr, line * 1.4);
    cairo_stroke_preserve(cr);
    cairo_new_path(cr);
}

// Both states share the same outer path and outline, and the caller gives them the same size, so
// one can replace the other without the bar shifting.
void drawBar(Canvas& c, bool filled) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(h) * 1.4;
    // A stroke is centred on its path. The inset of one line leaves half a line of clear margin
    // outside the ink instead of cutting it off at the picture's edge.
    roundedRectPath(cr, line, line, w - 2 * line, h - 2 * line, h * 0.35);
    if (filled) fillVerticalPreserve(cr, 0, h, pal::btnGreen.shade(0.45), pal::btnGreen.shade(-0.15));
    else fillVerticalPreserve(cr, 0, h, Rgb::hex(0x3a2418, 0.8), Rgb::hex(0x5a3a28, 0.8));
    strokePreserve(cr, pal::ink, line);
    // The outline was preserved by the stroke, and roundedRectPath only adds a sub-path. Without
    // clearing here, the white gloss below would fill the whole bar.
    cairo_new_path(cr);
    if (filled) {
        // The corner radius is half the gloss height, 0.15 h against 0.3 h, so its ends are full
        // half circles. The width drops by 5 lines to match the 2.5 line inset on each side.
        roundedRectPath(cr, line * 2.5, line * 2, w - 5 * line, h * 0.3, h * 0.15);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
    }
}

// Only the empty trough; the moving part is a separate picture made by drawProgressFill.
void drawProgressFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = outlineFor(h) * 1.2;
    roundedRectPath(cr, line, line, w - 2 * line, h - 2 * line, h * 0.45);
    fillVerticalPreserve(cr, 0, h, pal::panelBrown.shade(-0.3), pal::panelBrown.shade(-0.55));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    // An inset of 2.2 lines on each side takes 4.4 off the width and height, which keeps the rim
    // centred. Change the two numbers together.
    roundedRectPath(cr, line * 2.2, line * 2.2, w - 4.4 * line, h - 4.4 * line, h * 0.35);
    setColour(cr, pal::rockRim.withAlpha(0.7));
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
}

void drawProgressFill(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The shape runs right to the picture's edges because it has no outline; a stroke on this path
    // would lose its outer half.
    roundedRectPath(cr, 0, 0, w, h, h * 0.45);
    fillVerticalPreserve(cr, 0, h, pal::gold.shade(0.45), pal::goldDark);
    cairo_new_path(cr);
    // The gloss is inset by 0.2 h at both ends, hence w - 0.4 h. Measuring the inset from h keeps
    // it clear of the rounded ends however long the bar is.
    roundedRectPath(cr, h * 0.2, h * 0.12, w - h * 0.4, h * 0.3, h * 0.15);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

void drawRow(Canvas& c) {
    // A list row: a warm wooden plaque, translucent enough to feel light.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The outline is sized as for a picture half as high as the row.
    const double line = outlineFor(h * 0.5);
    roundedRectPath(cr, line, line, w - 2 * line, h - 2 * line, h * 0.18);
    fillVerticalPreserve(cr, 0, h, Rgb::hex(0x8a5230, 0.92), Rgb::hex(0x5a301a, 0.92));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    roundedRectPath(cr, line * 2.5, line * 2.5, w - 5 * line, h - 5 * line, h * 0.14);
    setColour(cr, pal::rockRim.withAlpha(0.45));
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
    // grain
    for (int i = 0; i < 5; ++i) {
        // Five lines at 0.2, 0.35, 0.5, 0.65 and 0.8 of the height, so the grain is balanced about
        // the middle of the row.
        const double y = h * (0.2 + 0.15 * i);
        cairo_move_to(cr, w * 0.04, y);
        // One control point lies below the line and the other above it, which gives a shallow S
        // with both ends at the same height.
        cairo_curve_to(cr, w * 0.35, y + h * 0.03, w * 0.65, y - h * 0.03, w * 0.96, y);
        setColour(cr, Rgb(0, 0, 0, 0.08));
        cairo_set_line_width(cr, line * 0.6);
        cairo_stroke(cr);
    }
}

// `place` counts from 0 and must be 0, 1 or 2, as it indexes both colour arrays unchecked; the
// number painted is one higher. The canvas must be square, since only its width is read.
void drawRibbon(Canvas& c, int place) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    const double line = outlineFor(s);
    const Rgb metal[3] = {pal::gold, pal::silver, Rgb::hex(0xd98a4a)};
    const Rgb tails[3] = {pal::btnRed, pal::btnBlue, pal::btnGreen};
    for (int k = 0; k < 2; ++k) {
        // The tails are centred at 0.38 s and 0.62 s and reach 0.12 s to each side, so they meet
        // exactly at 0.5 s.
        const double x = s * (0.38 + 0.24 * k);
        cairo_move_to(cr, x - s * 0.12, s * 0.5);
        cairo_line_to(cr, x + s * 0.12, s * 0.5);
        cairo_line_to(cr, x + s * 0.12, s * 0.97);
        // The middle of the lower edge is higher than its corners, 0.86 s against 0.97 s, which
        // cuts the swallowtail notch.
        cairo_line_to(cr, x, s * 0.86);
        cairo_line_to(cr, x - s * 0.12, s * 0.97);
        cairo_close_path(cr);
        setColour(cr, tails[place]);
        cairo_fill_preserve(cr);
        setColour(cr, pal::ink);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    // Painted after the tails to hide their flat tops: the tails begin at 0.5 s, while the rosette
    // reaches down to 0.4 s + 0.38 s = 0.78 s.
    starPath(cr, s * 0.5, s * 0.4, s * 0.38, s * 0.31, 12, 0);
    fillVerticalPreserve(cr, 0, s * 0.8, metal[place].shade(0.4), metal[place].shade(-0.2));
    strokePreserve(cr, pal::ink, line);
    cairo_new_path(cr);
    TextStyle t;
    t.size = s * 0.4;
    t.fill = pal::white;
    t.outline = pal::ink;
    t.outlineWidth = line;
    drawTextCentred(cr, std::to_string(place + 1), s * 0.5, s * 0.4, t);
}

// The game-over name box: a pale glass field, drawn as tall as the box (0.15 H) so that its
// rows meet the box's rows one to one (the nine slices stretch it only sideways). The box
// reaches down over the top of the results below it, so the field is clear in its lowest
// kEditBoxClear of the height and fades in above, full from kEditBoxFull up: no line and no
// tint ever crosses those results, and the name, whose foot sits in the fading part on the
// small class, touches no frame. Its sides lie in the outer third, left of the text's padding.
constexpr double kEditBoxClear = 0.2;  ///< of the height, from the bottom
constexpr double kEditBoxFull = 0.4;   ///< of the height, from the bottom

void drawEditBox(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double line = std::max(1.2, h * 0.02);
    // Cairo's y grows downwards: the field is clear from y = (1 - kEditBoxClear) h down.
    const double clearFrom = (1 - kEditBoxClear) * h, fullFrom = (1 - kEditBoxFull) * h;
    roundedRectPath(cr, line, line, w - 2 * line, h - 2 * line, std::min(w, h) * 0.25);
    cairo_pattern_t* wash = verticalGradient(fullFrom, clearFrom, Rgb(1, 1, 1, 0.14), Rgb(1, 1, 1, 0));
    cairo_set_source(cr, wash);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wash);
    cairo_pattern_t* rim = verticalGradient(fullFrom, clearFrom, Rgb(1, 1, 1, 0.8), Rgb(1, 1, 1, 0));
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

}  // namespace

void drawButtonsAndIcons(Output& out) {
    const DeviceClass& dc = out.dc();
    for (const CaptionButton& b : kCaptionButtons)
        drawButton(out.buttonFrame(b.frame, dc.fw(b.w), dc.fh(b.h)), b.colour, b.caption, b.icon != Icon::none, b.icon);
    for (const RoundButton& b : kRoundButtons) {
        const int d = dc.fh(b.d);
        drawRoundButton(out.buttonFrame(b.frame, d, d), b.colour, b.icon);
    }
    drawPlay(out.buttonFrame("btnPlay.png", dc.fw(0.27), dc.fh(0.19)));  // clear of the flyer at 0.25 W
    drawStarButton(out.buttonFrame("btnStar.png", dc.fw(0.26), dc.fh(0.15)));
    {
        const int s = dc.fh(0.12);
        Canvas& lock = out.buttonFrame("btnLocked.png", s, s);
        drawIcon(lock.cr(), Icon::lock, s / 2.0, s / 2.0, s * 0.44, pal::btnGrey.shade(0.2), outlineFor(s));
        Canvas& trophy = out.buttonFrame("iconTrophy.png", s, s);
        drawIcon(trophy.cr(), Icon::trophy, s / 2.0, s / 2.0, s * 0.44, pal::gold, outlineFor(s));
        Canvas& done = out.buttonFrame("iconTrophyTick.png", s, s);
        drawIcon(done.cr(), Icon::trophyTick, s / 2.0, s / 2.0, s * 0.46, pal::gold, outlineFor(s));
        const int p = dc.fh(0.1);
        Canvas& prog = out.buttonFrame("progressTrophy.png", p, p);
        drawIcon(prog.cr(), Icon::trophy, p / 2.0, p / 2.0, p * 0.44, pal::gold, outlineFor(p));
    }
    {
        const int s = dc.fh(0.09);
        Canvas& tick = out.buttonFrame("iconTick.png", s, s);
        drawIcon(tick.cr(), Icon::tick, s / 2.0, s / 2.0, s * 0.45, pal::btnGreen.shade(0.2), outlineFor(s));
    }
    for (const IconDisc& d : kExtras) {
        const int s = std::min(dc.fh(0.13), dc.fw(0.095));
        drawDisc(out.buttonFrame(d.frame, s, s), d);
    }
    drawBadge(out.buttonFrame("iconNumber.png", dc.fh(0.075), dc.fh(0.075)));
    {
        // The slider's knob: a gold orb that rides on the volume bars.
        const int s = dc.fh(0.075);
        Canvas& knob = out.buttonFrame("sliderKnob.png", s, s);
        drawOrb(knob.cr(), s / 2.0, s / 2.0, s / 2.0 - outlineFor(s) * 0.3, pal::btnYellow, outlineFor(s));
    }
    drawBar(out.buttonFrame("iconBarBlank.png", dc.fw(0.062), dc.fh(0.045)), false);
    drawBar(out.buttonFrame("iconBarFilled.png", dc.fw(0.062), dc.fh(0.045)), true);
    drawProgressFrame(out.buttonFrame("bar_1.png", dc.fw(0.38), dc.fh(0.085)));
    drawProgressFill(out.buttonFrame("bar_2.png", dc.fw(0.35), dc.fh(0.048)));
    drawRow(out.buttonFrame("scrollBar.png", dc.fw(0.72), dc.fh(0.2)));
    for (int i = 0; i < 3; ++i) {
        const int s = dc.fh(0.075);
        drawRibbon(out.buttonFrame("iconRibbon_" + std::to_string(i) + ".png", s, s), i);
    }
    drawEditBox(out.buttonFrame("boxTransparent.png", dc.fh(0.15), dc.fh(0.15)));  // the name box's height
}

}  // namespace art
