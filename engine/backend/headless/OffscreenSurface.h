// An offscreen drawing target: an RGBA surface in memory with SDL's software renderer on it
// and our Renderer over that. Needs no window, no display and no video driver; used by the
// headless backend, tests and benchmarks to draw real pixels and read or save them.
#pragma once

#include <cstdint>  // uint32_t
#include <memory>  // std::unique_ptr
#include <string>  // std::string

#include "engine/core/Types.h"       // Size, Color4B
#include "engine/render/Renderer.h"  // Renderer

struct SDL_Surface;
struct SDL_Renderer;

namespace tw {

class OffscreenSurface {
public:
    /// A `widthPx` × `heightPx` target in ARGB8888. Null (with one log line) if SDL cannot make it.
    static std::unique_ptr<OffscreenSurface> create(int widthPx, int heightPx);
    /// The same in the SDL pixel format `format` (XRGB8888, SDL_PIXELFORMAT_RGB888, is a
    /// window's under X11).
    static std::unique_ptr<OffscreenSurface> create(int widthPx, int heightPx, uint32_t format);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    Renderer& renderer() { return *renderer_; }
    int width() const;
    int height() const;

    /// The pixel at (x, y) in pixels, origin top-left, as drawn so far.
    Color4B readPixel(int x, int y) const;
    /// Writes the current pixels as a PNG. Logs one line; false on failure.
    bool savePng(const std::string& path) const;

private:
    OffscreenSurface() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace tw
