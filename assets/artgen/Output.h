// What the families draw into: the device class being drawn, the sprite sheets of that class,
// its loose image files and its physics shapes. `Output::write` packs and writes them all.
#pragma once

#include <cstdint>  // uint16_t, int16_t
#include <map>      // std::map
#include <string>   // std::string
#include <vector>   // std::vector

#include "assets/artgen/Canvas.h"  // Canvas, CanvasPtr

namespace art {

/// One device class. Window-relative art is sized from the design size; art that the run
/// spaces by fixed point steps (obstacle rows 22/44, coins 25/50) scales by `unit`; the other
/// pixel art (characters, icons) by `pixel`, about twice on HD.
struct DeviceClass {
    std::string name;  ///< "HD" or "Normal": the directory names
    double winW, winH; ///< design size in points (= pixels at content scale 1)
    double unit;       ///< 2 on HD, 1 on Normal
    double pixel;      ///< 2.2 on HD, 1 on Normal

    bool hd() const { return unit > 1; }
    int fw(double fraction) const;  ///< pixels for a fraction of the window width
    int fh(double fraction) const;  ///< pixels for a fraction of the window height
    int px(double normalPixels) const;  ///< pixel-art size, given in Normal pixels
    int run(double normalPoints) const; ///< run-object size, given in Normal points
};

DeviceClass hdClass();
DeviceClass normalClass();

/// A sheet: frames drawn one canvas each, packed into one PNG at write time.
struct Sheet {
    std::string directory;  ///< relative to resources/, e.g. "Sheets/HD/Character"
    std::string name;       ///< plist and png base name, e.g. "character"
    std::map<std::string, CanvasPtr> frames;
};

/// Physics filter of a fixture (Box2D b2Filter).
struct Filter {
    uint16_t category = 0x0001;
    uint16_t mask = 0xFFFF;
    int16_t group = 0;
};

/// A point of a physics shape: points (pixels of the design size), relative to the shape's
/// anchor, y UP (the game's convention).
struct Pt {
    double x = 0, y = 0;
};
using Polygon = std::vector<Pt>;

struct Fixture {
    Filter filter;
    bool circle = false;
    double radius = 0;     ///< circle only
    Pt centre;             ///< circle only, relative to the anchor
    std::vector<Polygon> polygons;  ///< convex, at most 8 vertices each
};

/// One named shape of "gamePhysics.plist": the name is the sprite frame it belongs to.
struct Body {
    Pt anchor;                 ///< fractions of the picture (0..1), x right, y up
    std::vector<Fixture> fixtures;
};

class Output {
public:
    explicit Output(DeviceClass dc) : dc_(std::move(dc)) {}
    const DeviceClass& dc() const { return dc_; }

    /// A new frame `frameName` of the sheet `sheetName` in `directory` (created on first use).
    Canvas& frame(const std::string& directory, const std::string& sheetName,
                  const std::string& frameName, int width, int height);
    /// A new image file Images/<class>/<fileName>.
    Canvas& image(const std::string& fileName, int width, int height);
    /// Registers the physics shape of `frameName`.
    void shape(const std::string& frameName, Body body);

    /// Packs and writes every sheet, image and the shape file under `resourcesDir`. Prints one
    /// line per failure to stderr; returns false if anything could not be written.
    bool write(const std::string& resourcesDir) const;

    // Standard sheet locations of this class.
    std::string characterDir() const { return "Sheets/" + dc_.name + "/Character"; }
    std::string backgroundsDir() const { return "Sheets/" + dc_.name + "/Backgrounds"; }
    std::string buttonsDir() const { return "Sheets/" + dc_.name + "/ButtonsAndIcons"; }

    /// Frames of the menu sheets, by the sheet they live in.
    Canvas& characterFrame(const std::string& name, int w, int h) {
        return frame(characterDir(), "character", name, w, h);
    }
    Canvas& backgroundFrame(const std::string& name, int w, int h) {
        return frame(backgroundsDir(), "bgTexture", name, w, h);
    }
    Canvas& buttonFrame(const std::string& name, int w, int h) {
        return frame(buttonsDir(), "buttonTexture", name, w, h);
    }

    const std::map<std::string, Sheet>& sheets() const { return sheets_; }

private:
    DeviceClass dc_;
    std::map<std::string, Sheet> sheets_;  ///< by directory + "/" + name
    std::map<std::string, CanvasPtr> images_;
    std::map<std::string, Body> shapes_;
};

/// Creates a directory and its parents; false on failure.
bool makeDirectories(const std::string& path);

}  // namespace art
