// Cave pieces: the ceiling and floor walls, with and without grass, and their physics shapes.
//
// Geometry (both classes, w x h the design size):
// - Every piece is W = 0.42 w wide and H = 0.76 h high. The run places ceiling pieces at
//   y = 1.59 h and floor pieces at y = -0.59 h and takes "its y minus its height" (ceiling) or
//   "its y plus its height" (floor) as the lane edge, so the anchor is the corner away from
//   the lane: ceiling (0, 1) = top-left, floor (0, 0) = bottom-left. With anchor x = 0 the next
//   piece placed at "last x + last width" joins exactly. The straight cave then shows rock from
//   0.83 h up (and up to 0.17 h at the bottom); the wavy cave lowers the ceiling until its
//   bottom edge is at or below 0.66 h, and raises the floor until its top is at 0.3 h.
// - Width 0.42 w keeps at most about 2 w / W + 1.5 = 6.3 pieces of a chain in use, well inside
//   the pools of 8 (grass) and 7 or 8 (bare).
// - The lane-side outline of a piece is one polyline (the "surface"). Its deepest point reaches
//   exactly the picture's lane edge, so the run's edge formula is the lane limit of the drawn
//   wall. At both ends the rock line lies at the same recess E for every piece, so any two
//   pieces join without a seam; the rock texture also matches across the join (see rockField).
// - The same polyline is drawn and turned into the physics polygons (strips from the surface to
//   the far edge of the picture, merged into convex pieces of at most 8 vertices).
// - Grass pieces: the rock line is recessed by the grass depth g and the grass grows from it
//   toward the lane; the physics surface is the grass surface (what the character leans on).
//
// Coordinates while drawing: "lane space" (x, v) with v = distance from the lane-side edge of
// the picture into the rock, so ceiling and floor share one drawing routine.
#include <cmath>   // std::sin, std::exp, std::pow, M_PI
#include <string>  // std::string, std::to_string
#include <vector>  // std::vector

#include "assets/artgen/Families.h"  // drawCave
#include "assets/artgen/Geometry.h"  // stripPolygons, toShape
#include "assets/artgen/Noise.h"     // Rng, fbm, ridged, smoothstep
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Shapes.h"    // drawBlade, outlineFor

namespace art {
namespace {

constexpr int kSurfaceVertices = 17;

struct CaveGeometry {
    int W, H;            ///< picture size
    double E;            ///< recess of the rock line at both ends of every piece
    double g;            ///< grass depth
    double lift;         ///< how far a bulge may rise above E (toward the lane)
    double dip;          ///< how far a hollow may sink below E (into the rock)
};

CaveGeometry geometryFor(const DeviceClass& dc) {
    CaveGeometry c;
    c.W = dc.fw(0.42);
    c.H = dc.fh(0.76);
    c.E = dc.winH * 0.08;
    c.g = dc.winH * 0.05;
    c.lift = c.E;
    c.dip = dc.winH * 0.07;
    return c;
}

struct Piece {
    std::string name;
    bool upper;
    bool grass;
    uint32_t seed;
};

/// Recesses (v) of the lane-side polylines: `rock` is the rock line, `surface` the collision
/// surface (the rock line, or the grass surface on grass pieces).
struct Profile {
    std::vector<double> x, rock, surface;
};

Profile makeProfile(const CaveGeometry& c, bool grass, Rng& rng) {
    Profile p;
    const double W = c.W;
    // Two or three soft bumps; positive lifts the wall toward the lane, negative hollows it.
    struct Bump { double centre, width, amp; };
    std::vector<Bump> bumps;
    const int count = rng.intIn(2, 3);
    for (int k = 0; k < count; ++k)
        bumps.push_back({rng.range(0.15, 0.85) * W, rng.range(0.08, 0.22) * W, rng.range(-0.9, 1.0)});
    bumps[0].amp = 1.0;  // at least one bulge reaches the lane edge
    std::vector<double> bump(kSurfaceVertices);
    double peak = 0;
    for (int j = 0; j < kSurfaceVertices; ++j) {
        double x = W * j / (kSurfaceVertices - 1);
        if (j > 0 && j < kSurfaceVertices - 1) x += rng.range(-0.2, 0.2) * W / (kSurfaceVertices - 1);
        p.x.push_back(x);
        double b = 0;
        for (const Bump& bb : bumps) b += bb.amp * std::exp(-std::pow((x - bb.centre) / bb.width, 2));
        if (!grass && j > 0 && j < kSurfaceVertices - 1) b += rng.range(-0.25, 0.25);  // jagged basalt
        b *= std::pow(std::sin(M_PI * x / W), 0.6);
        bump[j] = b;
        if (b > peak) peak = b;
    }
    const double rmin = grass ? c.g : 0.0;
    for (int j = 0; j < kSurfaceVertices; ++j) {
        double b = bump[j] / peak;  // exactly 1 at the deepest reach
        if (b > 1) b = 1;
        const double r = b >= 0 ? c.E - (c.E - rmin) * b : c.E - c.dip * b;
        p.rock.push_back(r);
        p.surface.push_back(grass ? r - c.g : r);
    }
    // Ends are pinned so every piece joins every other.
    p.rock.front() = p.rock.back() = c.E;
    p.surface.front() = p.surface.back() = grass ? c.E - c.g : c.E;
    return p;
}

double interpolate(const Profile& p, const std::vector<double>& ys, double x) {
    if (x <= p.x.front()) return ys.front();
    for (size_t j = 1; j < p.x.size(); ++j)
        if (x <= p.x[j]) {
            const double t = (x - p.x[j - 1]) / (p.x[j] - p.x[j - 1]);
            return ys[j - 1] + (ys[j] - ys[j - 1]) * t;
        }
    return ys.back();
}

/// Noise field of the rock that agrees across the joins: near the left end it is the shared
/// field at x, near the right end the shared field at x - W (so a right end meets any left
/// end), and in the middle a field of the piece's own.
double rockField(double x, double v, double W, double scale, uint32_t pieceSeed, int octaves) {
    const double band = 0.3 * W;
    const double wl = 1 - smoothstep(0, band, x);
    const double wr = smoothstep(W - band, W, x);
    const double wm = 1 - wl - wr;
    double n = 0;
    if (wl > 0) n += wl * fbm(x / scale, v / scale, 7001u, octaves);
    if (wr > 0) n += wr * fbm((x - W) / scale, v / scale, 7001u, octaves);
    if (wm > 0) n += wm * fbm((x + 977.0 * (pieceSeed % 61)) / scale, v / scale, 7001u, octaves);
    return n;
}

Rgb rampColour(const Rgb* stops, int count, double t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double f = t * (count - 1);
    const int i = int(f);
    if (i >= count - 1) return stops[count - 1];
    return stops[i].mix(stops[i + 1], f - i);
}

/// Per-pixel rock colours for the whole picture (straight ARGB, premultiplied on store).
void paintRockTexture(cairo_surface_t* tex, const CaveGeometry& c, const Profile& p, const Piece& piece,
                      double unitH) {
    const int W = c.W, H = c.H;
    unsigned char* data = cairo_image_surface_get_data(tex);
    const int stride = cairo_image_surface_get_stride(tex);
    const Rgb sand[] = {pal::rockLight, pal::rockMid, pal::rockDark, pal::rockDeep, pal::rockDeep.shade(-0.3)};
    const Rgb basalt[] = {pal::basaltLight.shade(0.15), pal::basaltLight, pal::basaltMid, pal::basaltDark,
                          pal::rockDeep.shade(-0.3)};
    const double scale = unitH * 0.045;
    const double deepLimit = unitH * 0.42;  // deeper rock never shows on screen: plain colour
    std::vector<double> rockAt(W);
    for (int x = 0; x < W; ++x) rockAt[x] = interpolate(p, p.rock, x + 0.5);
    for (int py = 0; py < H; ++py) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + py * stride);
        const double v = piece.upper ? (H - py - 0.5) : (py + 0.5);
        for (int px = 0; px < W; ++px) {
            // Colours follow the depth below the common end line E rather than below this
            // piece's own outline, so the texture never echoes the silhouette and every join
            // meets the same colours.
            const double d = v - c.E * 0.6;
            if (v - rockAt[px] < -3) {
                row[px] = 0;
                continue;
            }
            Rgb col;
            if (d > deepLimit) {
                col = piece.grass ? sand[4] : basalt[4];
            } else {
                const double n = rockField(px + 0.5, v, W, scale, piece.seed, 3);
                const double depthT = d / (unitH * 0.3);
                // Strata follow the wall's surface; the noise bends them.
                const double strata = 0.5 + 0.5 * std::sin((d + n * scale * 3.5) / (unitH * 0.018));
                double t = depthT * 0.9 + (n - 0.5) * 0.55 + (strata - 0.5) * 0.16;
                col = rampColour(piece.grass ? sand : basalt, 5, t);
                if (!piece.grass) {
                    // Glowing cracks close to the surface mark the deadly rock.
                    const double crack = ridged((px + 0.5) / (scale * 2.2), v / (scale * 1.3),
                                                9001u + piece.seed % 7, 2);
                    const double glow = smoothstep(0.74, 0.93, crack) * (1 - smoothstep(0.0, unitH * 0.2, d));
                    col = col.mix(pal::lava.mix(pal::lavaHot, smoothstep(0.88, 1.0, crack)), glow);
                }
                // Soft light from the lane on the first pixels of the wall.
                const double below = v - rockAt[px];
                col = col.mix(piece.grass ? pal::rockRim : pal::basaltLight.shade(0.3),
                              (1 - smoothstep(0, unitH * 0.03, below)) * 0.5);
            }
            const unsigned r = unsigned(col.r * 255 + 0.5), g = unsigned(col.g * 255 + 0.5), b = unsigned(col.b * 255 + 0.5);
            row[px] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(tex);
}

/// Puts the context into lane space for this piece.
void laneSpace(cairo_t* cr, const Piece& piece, int H) {
    if (piece.upper) {
        cairo_translate(cr, 0, H);
        cairo_scale(cr, 1, -1);
    }
}

void surfacePath(cairo_t* cr, const Profile& p, const std::vector<double>& ys) {
    cairo_move_to(cr, p.x[0], ys[0]);
    for (size_t j = 1; j < p.x.size(); ++j) cairo_line_to(cr, p.x[j], ys[j]);
}

void solidPath(cairo_t* cr, const Profile& p, const std::vector<double>& ys, int W, int H) {
    surfacePath(cr, p, ys);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
}

void drawGrass(cairo_t* cr, const CaveGeometry& c, const Profile& p, Rng& rng, double line) {
    const double W = c.W;
    // Turf: a dense band hugging the rock line, with a scalloped lane-side edge.
    cairo_save(cr);
    cairo_new_path(cr);
    surfacePath(cr, p, p.rock);
    const int scallops = 22;
    for (int i = scallops; i >= 0; --i) {
        const double x = W * i / scallops;
        const double depth = c.g * (0.45 + 0.12 * std::sin(i * 2.1 + (i == 0 || i == scallops ? 0 : rng.range(0, 1))));
        const double r = interpolate(p, p.rock, x) - depth;
        if (i == scallops) cairo_line_to(cr, x, r);
        else cairo_curve_to(cr, x + W / scallops * 0.7, r - c.g * 0.12, x + W / scallops * 0.3, r - c.g * 0.12, x, r);
    }
    cairo_close_path(cr);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, c.E, 0, c.E - c.g);
    cairo_pattern_add_color_stop_rgb(pat, 0, pal::grassDark.r, pal::grassDark.g, pal::grassDark.b);
    cairo_pattern_add_color_stop_rgb(pat, 1, pal::grassMid.r, pal::grassMid.g, pal::grassMid.b);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);

    // Blades, back row darker, front row brighter; they grow toward the lane (-v).
    for (int layer = 0; layer < 3; ++layer) {
        const int count = int(W / (c.g * 0.16));
        for (int i = 0; i < count; ++i) {
            const double x = rng.range(0.01, 0.99) * W;
            const double root = interpolate(p, p.rock, x) + c.g * 0.15;
            double len = c.g * rng.range(0.75, 1.35) * (layer == 2 ? 0.85 : 1.0);
            if (len > root - 1) len = root - 1;  // stay inside the picture
            const double lean = rng.range(-0.45, 0.45) + (x < W * 0.1 ? 0.2 : (x > W * 0.9 ? -0.2 : 0));
            const Rgb base = layer == 0 ? pal::grassDark : (layer == 1 ? pal::grassMid : pal::grassMid.shade(0.1));
            const Rgb tip = layer == 0 ? pal::grassMid : (layer == 1 ? pal::grassLight : pal::grassTip);
            // In lane space "toward the lane" is -v, which drawBlade calls "up" (dir 0).
            drawBlade(cr, x, root, len, c.g * rng.range(0.16, 0.26), lean, rng.range(-0.5, 0.5), base, tip);
        }
    }
    // A few flowers and glints on the front of the turf.
    const int flowers = rng.intIn(3, 6);
    for (int i = 0; i < flowers; ++i) {
        const double x = rng.range(0.12, 0.88) * W;
        const double r = interpolate(p, p.rock, x) - c.g * rng.range(0.35, 0.6);
        const double s = c.g * rng.range(0.1, 0.15);
        const Rgb petal = (i % 3 == 0) ? Rgb::hex(0xffe14a) : (i % 3 == 1 ? Rgb::hex(0xff8fc8) : Rgb::hex(0xffffff));
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            cairo_arc(cr, x + std::cos(a) * s, r + std::sin(a) * s, s * 0.75, 0, 2 * M_PI);
            setColour(cr, petal);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, r, s * 0.6, 0, 2 * M_PI);
        setColour(cr, Rgb::hex(0xff9a1f));
        cairo_fill(cr);
    }
    (void)line;
}

/// Little glowing mushrooms standing in the floor's turf (floor pieces only: in lane space the
/// lane is "up" for both walls, but a mushroom hanging from the ceiling would look wrong).
void drawMushrooms(cairo_t* cr, const CaveGeometry& c, const Profile& p, Rng& rng, double line) {
    const int count = rng.intIn(0, 2);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(0.15, 0.85) * c.W;
        const double root = interpolate(p, p.rock, x);
        const double stem = c.g * rng.range(0.45, 0.7), capR = c.g * rng.range(0.28, 0.38);
        if (root - stem - capR < 1) continue;  // keep inside the picture
        cairo_rectangle(cr, x - capR * 0.25, root - stem, capR * 0.5, stem);
        setColour(cr, Rgb::hex(0xfff1d6));
        cairo_fill_preserve(cr);
        setColour(cr, pal::ink);
        cairo_set_line_width(cr, line * 0.6);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x, root - stem, capR, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        const Rgb cap = i % 2 ? Rgb::hex(0xff5a7a) : Rgb::hex(0x5ad2ff);
        setColour(cr, cap);
        cairo_fill_preserve(cr);
        setColour(cr, pal::ink);
        cairo_stroke(cr);
        for (int k = -1; k <= 1; ++k) {
            cairo_arc(cr, x + k * capR * 0.45, root - stem - capR * (k == 0 ? 0.6 : 0.35), capR * 0.13, 0, 2 * M_PI);
            setColour(cr, pal::white);
            cairo_fill(cr);
        }
    }
}

void drawPiece(Canvas& canvas, const CaveGeometry& c, const Profile& p, const Piece& piece, const DeviceClass& dc) {
    cairo_t* cr = canvas.cr();
    const int W = c.W, H = c.H;
    const double line = outlineFor(dc.winH * 0.05);
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    paintRockTexture(tex, c, p, piece, dc.winH);

    // Rock body: the texture inside the rock line.
    cairo_save(cr);
    laneSpace(cr, piece, H);
    solidPath(cr, p, p.rock, W, H);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, tex, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tex);

    Rng rng(piece.seed * 31u + 5u);
    cairo_save(cr);
    laneSpace(cr, piece, H);
    // Cracks and pebbles, kept away from the ends so joins stay clean.
    cairo_save(cr);
    solidPath(cr, p, p.rock, W, H);
    cairo_clip(cr);
    const int cracks = rng.intIn(3, 5);
    for (int i = 0; i < cracks; ++i) {
        double x = rng.range(0.12, 0.88) * W;
        double v = interpolate(p, p.rock, x) + rng.range(0.02, 0.2) * dc.winH;
        cairo_move_to(cr, x, v);
        for (int k = 0; k < 4; ++k) {
            x += rng.range(-0.03, 0.03) * W;
            v += rng.range(0.01, 0.03) * dc.winH;
            cairo_line_to(cr, x, v);
        }
        setColour(cr, (piece.grass ? pal::rockDeep : pal::basaltDark).withAlpha(0.55));
        cairo_set_line_width(cr, line * 0.7);
        cairo_stroke(cr);
    }
    // Embedded stones: faceted, lit from the lane side, shadowed on the far side.
    const int stones = rng.intIn(6, 10);
    for (int i = 0; i < stones; ++i) {
        const double x = rng.range(0.1, 0.9) * W;
        const double v = interpolate(p, p.rock, x) + rng.range(0.03, 0.3) * dc.winH;
        const double r = rng.range(0.008, 0.022) * dc.winH;
        const int sides = rng.intIn(5, 7);
        const double turn = rng.range(0, 1);
        auto stonePath = [&](double dx, double dv, double scale) {
            cairo_new_path(cr);
            for (int k = 0; k < sides; ++k) {
                const double a = (k + turn) * 2 * M_PI / sides;
                const double rr = r * scale * (0.8 + 0.2 * std::sin(k * 2.3 + i));
                const double px = x + dx + std::cos(a) * rr * 1.3, pv = v + dv + std::sin(a) * rr;
                if (k == 0) cairo_move_to(cr, px, pv);
                else cairo_line_to(cr, px, pv);
            }
            cairo_close_path(cr);
        };
        const Rgb base = piece.grass ? pal::rockMid.mix(pal::rockLight, rng.range(0.2, 0.7))
                                     : pal::basaltMid.mix(pal::basaltLight, rng.range(0.2, 0.7));
        stonePath(0, r * 0.25, 1.0);  // shadow on the far side
        setColour(cr, pal::rockDeep.withAlpha(0.55));
        cairo_fill(cr);
        stonePath(0, 0, 1.0);
        setColour(cr, base);
        cairo_fill_preserve(cr);
        setColour(cr, pal::rockDeep.withAlpha(0.7));
        cairo_set_line_width(cr, line * 0.6);
        cairo_stroke(cr);
        stonePath(-r * 0.15, -r * 0.25, 0.55);  // lit face toward the lane
        setColour(cr, base.shade(0.3).withAlpha(0.8));
        cairo_fill(cr);
    }
    // Lit rim along the lane edge.
    surfacePath(cr, p, p.rock);
    setColour(cr, (piece.grass ? pal::rockRim : pal::lava.shade(0.2)).withAlpha(0.55));
    cairo_set_line_width(cr, dc.winH * 0.014);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Inked outline of the lane edge only (never the joins), with butt ends at the joins.
    surfacePath(cr, p, p.rock);
    setColour(cr, pal::ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, line * 1.5);
    cairo_stroke(cr);
    if (piece.grass) {
        drawGrass(cr, c, p, rng, line);
        if (!piece.upper) drawMushrooms(cr, c, p, rng, line);
    }
    cairo_restore(cr);
}

Body pieceBody(const CaveGeometry& c, const Profile& p, bool upper) {
    // Cave walls: category 0x0001, colliding with the character (0x8000) and the squeeze
    // sensor (0x2000) only. They must NOT carry the squeeze-partner category 0x0040: the
    // sensor touching a wall already counts as the wall half of a squeeze, and a wall that
    // also counted as the partner half would score a squeeze at every brush of a wall.
    Fixture f;
    f.filter = Filter{0x0001, 0xA000, 0};
    const double ax = 0, ay = upper ? 1 : 0;
    std::vector<Pt> surface;
    for (size_t j = 0; j < p.x.size(); ++j) {
        const double py = upper ? c.H - p.surface[j] : p.surface[j];
        surface.push_back(toShape(p.x[j], py, c.W, c.H, ax, ay));
    }
    const double farY = upper ? 0.0 : 0.0;  // top edge (ceiling, anchor on it) / bottom edge (floor)
    f.polygons = stripPolygons(surface, farY);
    Body b;
    b.anchor = Pt{ax, ay};
    b.fixtures.push_back(f);
    return b;
}

}  // namespace

void drawCave(Output& out) {
    const DeviceClass& dc = out.dc();
    const CaveGeometry c = geometryFor(dc);
    struct Pool { const char* prefix; bool upper, grass; int first, last; const char* sheet; const char* dir; };
    const Pool pools[] = {
        {"grassUp_", true, true, 0, 7, "parallax_bg_grassUp", "UpperCave(WithGrass)"},
        {"withoutGrassUp_", true, false, 8, 14, "parallax_bg_withoutGrassUp", "UpperCave(WithoutGrass)"},
        {"grassDown_", false, true, 0, 7, "parallax_bg_grassDown", "LowerCave(WithGrass)"},
        {"withoutGrassDown_", false, false, 8, 15, "parallax_bg_withoutGrassDown", "LowerCave(WithoutGrass)"},
    };
    for (const Pool& pool : pools) {
        for (int i = pool.first; i <= pool.last; ++i) {
            Piece piece{std::string(pool.prefix) + std::to_string(i) + ".png", pool.upper, pool.grass,
                        uint32_t(1000 + i * 17 + (pool.upper ? 0 : 400) + (pool.grass ? 0 : 200))};
            Rng rng(piece.seed);
            const Profile profile = makeProfile(c, pool.grass, rng);
            const std::string dir = dc.hd() ? "Sheets/HD/" + std::string(pool.dir) : "Sheets/Normal/Caves";
            const std::string sheet = dc.hd() ? pool.sheet : "parallax_bg";
            Canvas& canvas = out.frame(dir, sheet, piece.name, c.W, c.H);
            drawPiece(canvas, c, profile, piece, dc);
            out.shape(piece.name, pieceBody(c, profile, pool.upper));
        }
    }
}

}  // namespace art
