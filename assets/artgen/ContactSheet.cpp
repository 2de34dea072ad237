// Review contact sheets: one PNG per device class showing every sprite frame and every image
// that was generated, each on a checkerboard with its name and size. Read back from the files
// on disk (sheet plists and their pictures), so the sheet shows what the game will load.
#include <dirent.h>  // opendir, readdir

#include <pugixml.hpp>  // pugi::xml_document

#include <algorithm>  // std::sort, std::min, std::max
#include <cstdio>     // std::sscanf, std::fprintf
#include <string>     // std::string
#include <vector>     // std::vector

#include "assets/artgen/Families.h"  // writeContactSheets
#include "assets/artgen/Palette.h"   // pal::
#include "assets/artgen/Text.h"      // drawTextCentred

namespace art {
namespace {

// Collects pictures from generated files and lays them out in a labelled grid, one PNG per device
// class. writeContactSheets runs writeOne for each class; it gathers items from the sheets through
// addSheet and from the loose images, then draws them in a second pass because the canvas height
// depends on their number. Items only borrow their surfaces: the textures list holds each one once
// and must outlive the drawing. Sheets or images that fail to load are skipped, and a class with
// no items at all fails.
struct Item {
    std::string label;
    cairo_surface_t* texture;  // shared by the frames of one sheet
    int x, y, w, h;
};

std::vector<std::string> listDir(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            // The strict size test keeps the subtraction from wrapping and drops a file named just
            // like the suffix.
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        }
        closedir(d);
    }
    // readdir gives no fixed order, so sorting keeps the grid layout the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A plist dict stores each key and its value as neighbouring siblings, so the value is the element
// after the matching key. A missing key gives an empty node, on which further lookups also come
// out empty, so calls can be nested without checks.
pugi::xml_node valueFor(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    return {};
}

void addSheet(const std::string& dir, const std::string& plistName, std::vector<Item>& items,
              std::vector<cairo_surface_t*>& textures) {
    pugi::xml_document doc;
    if (!doc.load_file((dir + "/" + plistName).c_str())) return;
    const pugi::xml_node root = doc.child("plist").child("dict");
    const std::string textureName = valueFor(valueFor(root, "metadata"), "textureFileName").text().get();
    cairo_surface_t* tex = cairo_image_surface_create_from_png((dir + "/" + textureName).c_str());
    // Cairo reports a failed load through the surface's status rather than a null pointer, and the
    // error surface is still passed to destroy.
    if (cairo_surface_status(tex) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tex);
        return;
    }
    // Registered once per sheet, however many frames point at it, so it is released exactly once.
    textures.push_back(tex);
    const pugi::xml_node frames = valueFor(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        Item it{k.text().get(), tex, 0, 0, 0, 0};
        // A frame of "{{2,4},{30,40}}" gives x 2, y 4, w 30, h 40. Text that doesn't match leaves
        // the remaining fields at zero.
        std::sscanf(valueFor(k.next_sibling(), "frame").text().get(), "{{%d,%d},{%d,%d}}", &it.x, &it.y, &it.w, &it.h);
        items.push_back(it);
    }
}

bool writeOne(const std::string& resourcesDir, const std::string& cls, const std::string& outDir) {
    std::vector<Item> items;
    std::vector<cairo_surface_t*> textures;
    std::vector<std::string> sheetDirs;
    const std::string sheetsRoot = resourcesDir + "/Sheets/" + cls;
    if (DIR* d = opendir(sheetsRoot.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') sheetDirs.push_back(sheetsRoot + "/" + e->d_name);
        closedir(d);
    }
    std::sort(sheetDirs.begin(), sheetDirs.end());
    for (const std::string& dir : sheetDirs)
        for (const std::string& plist : listDir(dir, ".plist")) addSheet(dir, plist, items, textures);
    const std::string imageDir = resourcesDir + "/Images/" + cls;
    for (const std::string& png : listDir(imageDir, ".png")) {
        cairo_surface_t* tex = cairo_image_surface_create_from_png((imageDir + "/" + png).c_str());
        if (cairo_surface_status(tex) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(tex);
            continue;
        }
        textures.push_back(tex);
        // A loose image is treated as a single frame covering its whole surface, so the drawing
        // loop needs no special case.
        items.push_back({png + " (image)", tex, 0, 0, cairo_image_surface_get_width(tex), cairo_image_surface_get_height(tex)});
    }
    if (items.empty()) {
        std::fprintf(stderr, "ARTGEN: no frames found under %s\n", resourcesDir.c_str());
        return false;
    }
    const int cell = 170, labelH = 30, cols = 12;
    // Rounds up so a partly filled last row gets its space: 25 items give (25 + 11) / 12 = 3 rows,
    // and a canvas 3 * 200 + 40 = 640 high, the 40 being the heading strip.
    const int rows = int((items.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * (cell + labelH) + 40);
    cairo_t* cr = sheet.cr();
    setColour(cr, Rgb::hex(0x202028));
    cairo_paint(cr);
    TextStyle head;
    head.face = Face::plain;
    head.size = 20;
    head.outlineWidth = 0;
    drawTextCentred(cr, cls + " class: " + std::to_string(items.size()) + " pictures", sheet.width() / 2.0, 20, head);
    TextStyle label = head;
    label.size = 10.5;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // Fills row by row: item 13 lands in column 1, row 1, at x0 170 and y0 240.
        const double x0 = (i % cols) * cell, y0 = 40 + (i / cols) * (cell + labelH);
        // checkerboard shows transparency
        for (int cy = 0; cy < cell - 10; cy += 10)
            for (int cx = 0; cx < cell - 10; cx += 10) {
                cairo_rectangle(cr, x0 + 5 + cx, y0 + 5 + cy, 10, 10);
                setColour(cr, ((cx + cy) / 10) % 2 ? Rgb::hex(0x5a5a66) : Rgb::hex(0x74747f));
                cairo_fill(cr);
            }
        const double box = cell - 14;
        // Fits the frame into the 156 pixel box without distortion, enlarging at most twice: 312 x
        // 100 is scaled by 0.5, while 32 x 64 could grow 2.4 times but stops at 2.
        const double scale = std::min(2.0, std::min(box / it.w, box / it.h));
        cairo_save(cr);
        cairo_translate(cr, x0 + 7 + (box - it.w * scale) / 2, y0 + 7 + (box - it.h * scale) / 2);
        cairo_scale(cr, scale, scale);
        // The clip, in frame pixels after the scaling, keeps neighbouring frames of the same sheet
        // from being painted too.
        cairo_rectangle(cr, 0, 0, it.w, it.h);
        cairo_clip(cr);
        // The negative offset moves the frame's top-left corner to the origin, inside the clip.
        cairo_set_source_surface(cr, it.texture, -it.x, -it.y);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle l = fitText(cr, it.label, cell - 6, label);
        drawTextCentred(cr, it.label, x0 + cell / 2.0, y0 + cell + 4, l);
        TextStyle sz = label;
        sz.size = 9;
        sz.fill = Rgb::hex(0xb0b0c0);
        drawTextCentred(cr, std::to_string(it.w) + " x " + std::to_string(it.h), x0 + cell / 2.0, y0 + cell + 18, sz);
    }
    const std::string path = outDir + "/contact_" + cls + ".png";
    const bool ok = sheet.writePng(path);
    // Released only now, since the items drew from these surfaces, and whether or not the write
    // succeeded.
    for (cairo_surface_t* t : textures) cairo_surface_destroy(t);
    std::fprintf(stderr, ok ? "ARTGEN: wrote %s\n" : "ARTGEN: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

bool writeContactSheets(const std::string& resourcesDir, const std::string& outDir) {
    if (!makeDirectories(outDir)) {
        std::fprintf(stderr, "ARTGEN: cannot create %s\n", outDir.c_str());
        return false;
    }
    bool ok = true;
    // writeOne stands before && so that a failure in one class doesn't stop the next from being
    // written.
    for (const char* cls : {"HD", "Normal"}) ok = writeOne(resourcesDir, cls, outDir) && ok;
    return ok;
}

}  // namespace art
