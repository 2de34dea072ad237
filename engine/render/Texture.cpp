// Texture: decoded RGBA pixels plus a lazily made SDL texture per renderer.
#include "engine/render/Texture.h"

#include <SDL.h>        // SDL_Surface, SDL_Texture, SDL_CreateTextureFromSurface
#include <SDL_image.h>  // IMG_Load

#include <cstring>  // std::memcpy

#include "engine/core/Director.h"    // Director::getContentScaleFactor
#include "engine/core/Log.h"         // logLine
#include "engine/render/Renderer.h"  // Renderer::id, sdlRenderer

namespace tw {
namespace {
Texture* g_liveHead = nullptr;
int g_liveCount = 0;

SDL_Surface* toRGBA(SDL_Surface* loaded) {
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}
}  // namespace

Texture::Texture() {
    nextLive_ = g_liveHead;
    if (g_liveHead) g_liveHead->prevLive_ = this;
    g_liveHead = this;
    ++g_liveCount;
}

Texture::~Texture() {
    destroyUpload();
    if (surface_) SDL_FreeSurface(surface_);
    if (prevLive_) prevLive_->nextLive_ = nextLive_;
    else g_liveHead = nextLive_;
    if (nextLive_) nextLive_->prevLive_ = prevLive_;
    --g_liveCount;
}

Texture* Texture::createWithFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logLine("TEXTURE: cannot load %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = toRGBA(loaded);
    if (!rgba) {
        logLine("TEXTURE: cannot convert %s to RGBA: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    Texture* texture = new Texture();
    texture->initWithSurface(rgba, path);
    texture->autorelease();
    logInfo("TEXTURE: loaded %s (%dx%d)", path.c_str(), texture->width_, texture->height_);
    return texture;
}

Texture* Texture::createWithRGBA(int width, int height, const uint8_t* rgba, const std::string& name) {
    if (width <= 0 || height <= 0 || !rgba) {
        logLine("TEXTURE: cannot create %s: empty picture %dx%d", name.c_str(), width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logLine("TEXTURE: cannot create %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch,
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    }
    Texture* texture = new Texture();
    texture->initWithSurface(surface, name);
    texture->autorelease();
    return texture;
}

void Texture::initWithSurface(SDL_Surface* rgbaSurface, const std::string& path) {
    surface_ = rgbaSurface;
    width_ = rgbaSurface->w;
    height_ = rgbaSurface->h;
    path_ = path;
}

Size Texture::contentSize() const {
    const float scale = contentScaleFactor();
    return {static_cast<float>(width_) / scale, static_cast<float>(height_) / scale};
}

Color4B Texture::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !const_cast<Texture*>(this)->pixels()) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

namespace {

/// The picture `scale` times larger, each pixel repeated scale x scale times (nearest, as the
/// software renderer would stretch it), optionally mirrored left to right. Null on failure.
SDL_Surface* uploadSurface(SDL_Surface* picture, int scale, bool mirrored) {
    const int width = picture->w, height = picture->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width * scale, height * scale, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < out->h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                             (y / scale) * picture->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) to[x] = from[mirrored ? width - 1 - x / scale : x / scale];
    }
    return out;
}

SDL_Texture* upload(Renderer& renderer, SDL_Surface* surface) {
    // On the software renderer a streaming texture: its pixels can be read back (SDL_LockTexture
    // hands out its own surface), so the decoded copy need not be kept beside it.
    SDL_Texture* texture =
        renderer.isSoftware()
            ? SDL_CreateTexture(renderer.sdlRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h)
            : SDL_CreateTextureFromSurface(renderer.sdlRenderer(), surface);
    if (!texture) return nullptr;
    if (renderer.isSoftware() && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Smooth scaling where the GPU does it; SDL's software rasteriser pays dearly for it.
    SDL_SetTextureScaleMode(texture, renderer.isSoftware() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

SDL_Texture* Texture::sdlTexture(Renderer& renderer) {
    const int scale = renderer.copyScale();
    if (upload_ && uploadRenderer_ == renderer.id() && uploadScale_ == scale) return upload_;
    destroyUpload();
    if (uploadFailed_ || !pixels()) return nullptr;
    SDL_Surface* scaled = scale > 1 ? uploadSurface(surface_, scale, false) : nullptr;
    upload_ = upload(renderer, scaled ? scaled : surface_);
    if (scaled) SDL_FreeSurface(scaled);
    if (!upload_) {
        uploadFailed_ = true;
        logLine("TEXTURE: cannot upload %s: %s", path_.c_str(), SDL_GetError());
        return nullptr;
    }
    uploadRenderer_ = renderer.id();
    uploadScale_ = scaled ? scale : 1;
    // The software renderer's texture is a copy in memory too: one copy is enough.
    if (renderer.isSoftware()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return upload_;
}

SDL_Texture* Texture::sdlTextureMirroredX(Renderer& renderer) {
    if (!sdlTexture(renderer)) return nullptr;
    if (mirroredUpload_) return mirroredUpload_;
    if (!pixels()) return nullptr;
    SDL_Surface* mirrored = uploadSurface(surface_, uploadScale_, true);
    if (!mirrored) return nullptr;
    mirroredUpload_ = upload(renderer, mirrored);
    SDL_FreeSurface(mirrored);
    return mirroredUpload_;
}

SDL_Surface* Texture::pixels() {
    if (surface_ || !upload_) return surface_;
    // Read back from the software renderer's texture (at its upload scale: every k-th pixel).
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(upload_, nullptr, &locked, &pitch) != 0) return nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) {
        const int k = uploadScale_;
        for (int y = 0; y < height_; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked) + y * k * pitch);
            auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < width_; ++x) to[x] = from[x * k];
        }
    }
    SDL_UnlockTexture(upload_);
    return surface_;
}

void Texture::destroyUpload() {
    pixels();  // the pixels outlive the upload that held them
    if (upload_) SDL_DestroyTexture(upload_);
    if (mirroredUpload_) SDL_DestroyTexture(mirroredUpload_);
    upload_ = nullptr;
    mirroredUpload_ = nullptr;
    uploadRenderer_ = 0;
    uploadScale_ = 1;
}

float Texture::contentScaleFactor() {
    const float scale = Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

void Texture::releaseUploadsFor(unsigned rendererId) {
    for (Texture* t = g_liveHead; t; t = t->nextLive_) {
        if (t->uploadRenderer_ == rendererId) t->destroyUpload();
    }
}

int Texture::liveCount() { return g_liveCount; }

}  // namespace tw
