// Output: sheet packing (a simple shelf packer), PNG writing, and the sheet and shape plists.
//
// Sheet plist: { frames: { name: { frame: "{{x,y},{w,h}}" } }, metadata: { textureFileName } },
// rectangles in texture pixels with the origin at the picture's top-left.
// Shape plist: { metadata: { ptm_ratio: 32 }, bodies: { name: { anchorpoint: "{ax,ay}",
// fixtures: [ { density, friction, restitution, isSensor, categoryBits, maskBits, groupIndex,
// circle { radius, position } | polygons [ [ "{x,y}", ... ] ] } ] } } }, lengths in points
// relative to the anchor, y up.
#include "assets/artgen/Output.h"

#include <pugixml.hpp>  // pugi::xml_document

#include <sys/stat.h>  // mkdir

#include <algorithm>  // std::sort, std::max
#include <cerrno>     // errno, EEXIST
#include <cmath>      // std::lround, std::sqrt
#include <cstdio>     // std::snprintf, std::fprintf

namespace art {

// Rounds to the nearest pixel, halves away from zero: 0.1 of the width is 102 on HD (from 102.4)
// and 48 on Normal.
int DeviceClass::fw(double fraction) const { return int(std::lround(fraction * winW)); }
int DeviceClass::fh(double fraction) const { return int(std::lround(fraction * winH)); }
int DeviceClass::px(double normalPixels) const { return int(std::lround(normalPixels * pixel)); }
int DeviceClass::run(double normalPoints) const { return int(std::lround(normalPoints * unit)); }

DeviceClass hdClass() { return DeviceClass{"HD", 1024, 768, 2, 2.2}; }
DeviceClass normalClass() { return DeviceClass{"Normal", 480, 320, 1, 1}; }

// Cuts the path at each slash and at its end, so "a/b/c" creates "a", "a/b" and "a/b/c" in that
// order, as mkdir makes one level at a time. Starting at 1 skips the leading slash of an absolute
// path. An empty path creates nothing and returns true.
bool makeDirectories(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        // An existing entry counts as success, which lets later runs write into the same tree.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The sheet appears in the map on its first frame. Asking again for the same frame name replaces
// its canvas with a new one, so a reference from the earlier call must no longer be used. Adding
// other frames leaves the reference valid, because the canvas lives on the heap.
Canvas& Output::frame(const std::string& directory, const std::string& sheetName,
                      const std::string& frameName, int width, int height) {
    Sheet& sheet = sheets_[directory + "/" + sheetName];
    sheet.directory = directory;
    sheet.name = sheetName;
    CanvasPtr& slot = sheet.frames[frameName];
    slot = std::make_unique<Canvas>(width, height);
    return *slot;
}

Canvas& Output::image(const std::string& fileName, int width, int height) {
    CanvasPtr& slot = images_[fileName];
    slot = std::make_unique<Canvas>(width, height);
    return *slot;
}

// A second shape under the same name replaces the first. The name is not checked against the
// frames.
void Output::shape(const std::string& frameName, Body body) { shapes_[frameName] = std::move(body); }

namespace {

constexpr int kPadding = 2;  // transparent pixels between frames, so filtering never bleeds

// The canvas pointer is borrowed from the Sheet, which must outlive the placement.
struct Placed {
    std::string name;
    const Canvas* canvas;
    int x = 0, y = 0;
};

// Rounds to three decimals and trims the tail: 2.5 goes from "2.500" to "2.5", and 100 from
// "100.000" to "100". The point stops the trimming before it reaches the zeros of the whole part.
// A tiny negative such as -0.0001 ends as "-0" and is turned into "0".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string pointText(double x, double y) { return "{" + number(x) + "," + number(y) + "}"; }

// Returns the top-level dict to fill in. The node is only a handle into doc, so doc must stay
// alive while it is used.
pugi::xml_node plistRoot(pugi::xml_document& doc) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    return plist.append_child("dict");
}

// A plist dict is a flat run of key and value elements, paired only by their order. Each helper
// below therefore appends its value straight after the key.
void addKey(pugi::xml_node dict, const std::string& key) { dict.append_child("key").text() = key.c_str(); }
void addString(pugi::xml_node dict, const std::string& key, const std::string& value) {
    addKey(dict, key);
    dict.append_child("string").text() = value.c_str();
}
void addInteger(pugi::xml_node dict, const std::string& key, long value) {
    addKey(dict, key);
    dict.append_child("integer").text() = std::to_string(value).c_str();
}
void addReal(pugi::xml_node dict, const std::string& key, double value) {
    addKey(dict, key);
    dict.append_child("real").text() = number(value).c_str();
}
void addBool(pugi::xml_node dict, const std::string& key, bool value) {
    addKey(dict, key);
    // A plist boolean is the element's name itself, with no text inside.
    dict.append_child(value ? "true" : "false");
}
pugi::xml_node addDict(pugi::xml_node dict, const std::string& key) {
    addKey(dict, key);
    return dict.append_child("dict");
}
pugi::xml_node addArray(pugi::xml_node dict, const std::string& key) {
    addKey(dict, key);
    return dict.append_child("array");
}

bool saveXml(const pugi::xml_document& doc, const std::string& path) {
    if (!doc.save_file(path.c_str(), "\t", pugi::format_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "ARTGEN: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Shelf packing: tallest frames first, left to right, a new shelf when a row is full.
std::vector<Placed> pack(const Sheet& sheet, int* outW, int* outH) {
    std::vector<Placed> placed;
    double area = 0;
    int widest = 0;
    for (const auto& [name, canvas] : sheet.frames) {
        placed.push_back({name, canvas.get()});
        // Each frame is counted with one padding strip to its right and one below, as the shelves
        // will space it.
        area += double(canvas->width() + kPadding) * (canvas->height() + kPadding);
        widest = std::max(widest, canvas->width() + kPadding);
    }
    // Tall frames first keeps the heights on a shelf similar and wastes less room. Ties go by
    // name, so the layout is the same on every run.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.canvas->height() != b.canvas->height()) return a.canvas->height() > b.canvas->height();
        return a.name < b.name;
    });
    // Doubles from 64 until a square of that side holds the area plus a fifth for gaps: an area of
    // 100000 needs a side of about 346, giving 512. Doubling stops at 4096.
    int width = 64;
    while (width < std::sqrt(area * 1.2) && width < 4096) width *= 2;
    // Makes room for the widest frame with padding on both sides, even beyond 4096, so any frame
    // fits on an empty shelf.
    width = std::max(width, widest + kPadding);
    int x = kPadding, y = kPadding, shelf = 0, usedW = 0;
    for (Placed& p : placed) {
        // At width 64, frames of 30x20, 20x20 and 20x10 land at (2,2), (34,2) and, since 56 + 20 +
        // 2 exceeds 64, on a new shelf at (2,24). The texture comes out 56 x 36.
        if (x + p.canvas->width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.canvas->width() + kPadding;
        // x already includes the padding after the frame, so the used width keeps its right
        // margin.
        usedW = std::max(usedW, x);
        shelf = std::max(shelf, p.canvas->height());
    }
    *outW = usedW;
    *outH = y + shelf + kPadding;
    return placed;
}

// Writes the picture before its plist, so a failed PNG leaves no new plist pointing to it.
bool writeSheet(const Sheet& sheet, const std::string& resourcesDir) {
    const std::string dir = resourcesDir + "/" + sheet.directory;
    if (!makeDirectories(dir)) {
        std::fprintf(stderr, "ARTGEN: cannot create %s\n", dir.c_str());
        return false;
    }
    int w = 0, h = 0;
    const std::vector<Placed> placed = pack(sheet, &w, &h);
    Canvas texture(w, h);
    cairo_t* cr = texture.cr();
    // Copies pixels with their alpha as they are, instead of blending them over the texture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    pugi::xml_document doc;
    pugi::xml_node root = plistRoot(doc);
    pugi::xml_node frames = addDict(root, "frames");
    // Frames listed by name so the file reads (and diffs) in a stable order.
    std::vector<const Placed*> byName;
    // These pointers refer into placed, which must not change size from here on.
    for (const Placed& p : placed) byName.push_back(&p);
    std::sort(byName.begin(), byName.end(), [](const Placed* a, const Placed* b) { return a->name < b->name; });
    for (const Placed* p : byName) {
        cairo_surface_flush(p->canvas->surface());
        cairo_set_source_surface(cr, p->canvas->surface(), p->x, p->y);
        // The rectangle confines the copy to this frame. With the SOURCE operator, a larger fill
        // would also write the transparency around the source over neighbouring frames.
        cairo_rectangle(cr, p->x, p->y, p->canvas->width(), p->canvas->height());
        cairo_fill(cr);
        pugi::xml_node entry = addDict(frames, p->name);
        addString(entry, "frame", "{{" + std::to_string(p->x) + "," + std::to_string(p->y) + "},{" +
                                      std::to_string(p->canvas->width()) + "," +
                                      std::to_string(p->canvas->height()) + "}}");
    }
    pugi::xml_node meta = addDict(root, "metadata");
    addInteger(meta, "format", 2);
    // A bare file name, as the PNG and the plist share one directory.
    addString(meta, "textureFileName", sheet.name + ".png");
    addString(meta, "size", "{" + std::to_string(w) + "," + std::to_string(h) + "}");
    const std::string png = dir + "/" + sheet.name + ".png";
    if (!texture.writePng(png)) {
        std::fprintf(stderr, "ARTGEN: cannot write %s\n", png.c_str());
        return false;
    }
    return saveXml(doc, dir + "/" + sheet.name + ".plist");
}

void writeFixture(pugi::xml_node array, const Fixture& f) {
    pugi::xml_node d = array.append_child("dict");
    addReal(d, "density", 1);
    addReal(d, "friction", 0);
    addReal(d, "restitution", 0);
    addBool(d, "isSensor", false);
    // The 16-bit values are widened without a sign, so a mask of 0xA000 is written as 40960.
    addInteger(d, "categoryBits", f.filter.category);
    addInteger(d, "maskBits", f.filter.mask);
    addInteger(d, "groupIndex", f.filter.group);
    if (f.circle) {
        pugi::xml_node c = addDict(d, "circle");
        addReal(c, "radius", f.radius);
        addString(c, "position", pointText(f.centre.x, f.centre.y));
        // A circle fixture ends here, and any polygons it also holds are not written.
        return;
    }
    pugi::xml_node polys = addArray(d, "polygons");
    for (const Polygon& poly : f.polygons) {
        pugi::xml_node pa = polys.append_child("array");
        for (const Pt& p : poly) pa.append_child("string").text() = pointText(p.x, p.y).c_str();
    }
}

}  // namespace

// A sheet or image that fails is remembered in ok and the rest are still written, but a failure to
// create the image or physics directory returns at once.
bool Output::write(const std::string& resourcesDir) const {
    bool ok = true;
    // writeSheet stands left of && so that it still runs after an earlier sheet has failed.
    for (const auto& [key, sheet] : sheets_) ok = writeSheet(sheet, resourcesDir) && ok;

    const std::string imageDir = resourcesDir + "/Images/" + dc_.name;
    // The image directory is created only if there are images, whereas the physics file below is
    // written even with no shapes.
    if (!images_.empty() && !makeDirectories(imageDir)) {
        std::fprintf(stderr, "ARTGEN: cannot create %s\n", imageDir.c_str());
        return false;
    }
    for (const auto& [name, canvas] : images_) {
        const std::string path = imageDir + "/" + name;
        if (!canvas->writePng(path)) {
            std::fprintf(stderr, "ARTGEN: cannot write %s\n", path.c_str());
            ok = false;
        }
    }

    const std::string physicsDir = resourcesDir + "/Physics/" + dc_.name;
    if (!makeDirectories(physicsDir)) {
        std::fprintf(stderr, "ARTGEN: cannot create %s\n", physicsDir.c_str());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = plistRoot(doc);
    pugi::xml_node meta = addDict(root, "metadata");
    addInteger(meta, "format", 1);
    addReal(meta, "ptm_ratio", 32);
    pugi::xml_node bodies = addDict(root, "bodies");
    // The map yields names in sorted order, which keeps the file stable between runs.
    for (const auto& [name, body] : shapes_) {
        pugi::xml_node b = addDict(bodies, name);
        addString(b, "anchorpoint", pointText(body.anchor.x, body.anchor.y));
        pugi::xml_node fixtures = addArray(b, "fixtures");
        for (const Fixture& f : body.fixtures) writeFixture(fixtures, f);
    }
    // Saving comes first here too, so an earlier failure does not suppress the physics file.
    return saveXml(doc, physicsDir + "/gamePhysics.plist") && ok;
}

}  // namespace art
