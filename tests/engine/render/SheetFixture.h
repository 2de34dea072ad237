// Writes small sprite sheets (PNG + plist) into a fresh temporary folder for render tests, so
// every case shows the exact bytes it loads.
#pragma once

#include <SDL.h>        // SDL_CreateRGBSurfaceWithFormat
#include <SDL_image.h>  // IMG_SavePNG

#include <unistd.h>  // getpid

#include <filesystem>  // std::filesystem
#include <fstream>     // std::ofstream
#include <string>      // std::string
#include <utility>     // std::pair
#include <vector>      // std::vector

namespace tw::test {

struct SheetFrame {
    std::string name;
    int x, y, w, h;  // pixels, origin top-left
    uint8_t r, g, b;
};

class SheetFolder {
public:
    SheetFolder() {
        dir_ = std::filesystem::temp_directory_path() /
               ("tw-render-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
    }
    ~SheetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string path() const { return dir_.string(); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    /// A `w` × `h` PNG, transparent except for the frames' rectangles in their colours.
    void writePng(const std::string& name, int w, int h, const std::vector<SheetFrame>& frames) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        for (const SheetFrame& f : frames) {
            SDL_Rect rect{f.x, f.y, f.w, f.h};
            SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, f.r, f.g, f.b, 255));
        }
        IMG_SavePNG(s, file(name).c_str());
        SDL_FreeSurface(s);
    }
    /// A sheet plist naming `texture` and the frames' rectangles.
    void writeSheet(const std::string& name, const std::string& texture,
                    const std::vector<SheetFrame>& frames) const {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n";
        for (const SheetFrame& f : frames) {
            xml += "<key>" + f.name + "</key><dict><key>frame</key><string>{{" + std::to_string(f.x) + "," +
                   std::to_string(f.y) + "},{" + std::to_string(f.w) + "," + std::to_string(f.h) +
                   "}}</string></dict>\n";
        }
        xml += "</dict>\n<key>metadata</key><dict><key>textureFileName</key><string>" + texture +
               "</string></dict>\n</dict></plist>\n";
        writeText(name, xml);
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    static int& counter() { static int n = 0; return n; }
    std::filesystem::path dir_;
};

}  // namespace tw::test
