// OffscreenSurface: SDL software renderer on an in-memory surface.
#include "engine/backend/headless/OffscreenSurface.h"

#include <SDL.h>  // SDL_CreateRGBSurfaceWithFormat, SDL_CreateSoftwareRenderer, SDL_ConvertPixels

#include <vector>  // std::vector

#include "engine/core/Log.h"         // logLine
#include "engine/render/PngFile.h"  // writePng

namespace tw {

// Keeps a drawing target in memory: an SDL surface holds the pixels, an SDL software renderer
// draws on it, and the engine's Renderer sits on top. Creation builds the three in that order and
// the destructor takes them down in reverse, since each uses the one before. Reading a pixel and
// saving a PNG go straight to the surface's memory, past both renderers.
std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int widthPx, int heightPx) {
    return create(widthPx, heightPx, SDL_PIXELFORMAT_ARGB8888);
}

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int widthPx, int heightPx, uint32_t format) {
    if (widthPx <= 0 || heightPx <= 0) {
        logLine("HEADLESS: cannot make a %dx%d offscreen surface", widthPx, heightPx);
        return nullptr;
    }
    // Owned from here on, so an early return runs the destructor, which skips whatever is still
    // null.
    std::unique_ptr<OffscreenSurface> target(new OffscreenSurface());
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, format);
    if (!target->surface_) {
        logLine("HEADLESS: cannot make a %dx%d surface: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    target->sdlRenderer_ = SDL_CreateSoftwareRenderer(target->surface_);
    if (!target->sdlRenderer_) {
        logLine("HEADLESS: cannot make a software renderer: %s", SDL_GetError());
        return nullptr;
    }
    target->renderer_ = std::make_unique<Renderer>(target->sdlRenderer_, target->surface_->format->format);
    target->renderer_->setSoftwareTarget(target->surface_);
    return target;
}

OffscreenSurface::~OffscreenSurface() {
    renderer_.reset();  // drops the uploads before SDL destroys the renderer's textures
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int OffscreenSurface::width() const { return surface_->w; }
int OffscreenSurface::height() const { return surface_->h; }

Color4B OffscreenSurface::readPixel(int x, int y) const {
    // Outside the surface the answer is transparent black, the same as a pixel that really holds
    // it.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // The pitch counts bytes and may exceed w * 4, so the row is found in bytes before the cast to
    // 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    Color4B c;
    // A format without alpha, such as XRGB8888, gives alpha 255.
    SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenSurface::savePng(const std::string& path) const {
    const int w = surface_->w, h = surface_->h;
    // The cast makes the whole product size_t; 1024 x 768 needs 3145728 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    std::string error;
    if (SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_RGBA32,
                          rgba.data(), w * 4) != 0)
        error = SDL_GetError();
    // A failed conversion skips writePng, so SDL's message is the one logged.
    if (!error.empty() || !writePng(path, w, h, rgba.data(), w * 4, error)) {
        logLine("HEADLESS: cannot write screenshot %s: %s", path.c_str(), error.c_str());
        return false;
    }
    logInfo("HEADLESS: wrote screenshot %s (%dx%d)", path.c_str(), surface_->w, surface_->h);
    return true;
}

}  // namespace tw
