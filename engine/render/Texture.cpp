// Texture: a picture decoded on first need (straight into the software renderer's upload where
// it can be) plus a lazily made SDL texture per renderer.
#include "engine/render/Texture.h"

#include <SDL.h>        // SDL_Surface, SDL_Texture, SDL_CreateTexture, SDL_LockTexture
#include <SDL_image.h>  // IMG_Load_RW (image files other than PNG)

#include <algorithm>  // std::remove_if
#include <cmath>      // std::lround
#include <cstring>    // std::memcpy, std::memmove

#include "engine/core/Director.h"    // Director::getContentScaleFactor
#include "engine/core/Log.h"         // logLine, logInfo
#include "engine/io/FileRead.h"      // readRegularFile, kPictureReadCap
#include "engine/render/PngFile.h"   // hasPngSignature, readPngSize, decodePng
#include "engine/render/PngPrefetch.h"  // PngPrefetch (pixels decoded ahead)
#include "engine/render/Renderer.h"  // Renderer::id, sdlRenderer, isSoftware, copyScale
#include "engine/render/StretchScratch.h"  // stretch_scratch::take (first stretched copies)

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

/// An image file in a format other than PNG, decoded at once by SDL2_image into RGBA32. Null
/// with one log line on failure.
SDL_Surface* loadImageFile(const std::string& path) {
    std::string bytes, reason;
    if (readRegularFile(path, kPictureReadCap, &bytes, &reason) != ReadStatus::Ok) {
        logLine("TEXTURE: cannot load %s: %s", path.c_str(), reason.c_str());
        return nullptr;
    }
    // From memory: SDL_image sees the bounded copy, never the path.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        logLine("TEXTURE: cannot load %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = toRGBA(loaded);
    if (!rgba) logLine("TEXTURE: cannot convert %s to RGBA: %s", path.c_str(), SDL_GetError());
    return rgba;
}
}  // namespace

Texture::Texture() {
    static uint64_t lastSerial = 0;
    serial_ = ++lastSerial;
    nextLive_ = g_liveHead;
    if (g_liveHead) g_liveHead->prevLive_ = this;
    g_liveHead = this;
    ++g_liveCount;
}

Texture::~Texture() {
    destroyUpload(false);
    if (surface_) SDL_FreeSurface(surface_);
    if (prevLive_) prevLive_->nextLive_ = nextLive_;
    else g_liveHead = nextLive_;
    if (nextLive_) nextLive_->prevLive_ = prevLive_;
    --g_liveCount;
}

Texture* Texture::createWithFile(const std::string& path) {
    Texture* texture = nullptr;
    if (hasPngSignature(path)) {
        int width = 0, height = 0;
        std::string error;
        if (!readPngSize(path, width, height, error)) {
            logLine("TEXTURE: cannot load %s: %s", path.c_str(), error.c_str());
            return nullptr;
        }
        texture = new Texture();
        texture->width_ = width;
        texture->height_ = height;
        texture->path_ = path;
        texture->inFileOnly_ = true;
    } else {
        SDL_Surface* rgba = loadImageFile(path);  // logs its own failure
        if (!rgba) return nullptr;
        texture = new Texture();
        texture->initWithSurface(rgba, path);
    }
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

/// Writes the `width` x `height` picture at `from` (rows `fromPitch` bytes apart) `scale` times
/// larger into `to` (rows `toPitch` bytes apart), each pixel repeated scale x scale times
/// (nearest, as the software renderer would stretch it). Works from the last row and pixel back
/// to the first, so the picture may already lie inside `to`, decoded in place: picture row y at
/// the start of row y * scale, with fromPitch = scale * toPitch.
void enlarge(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int width, int height, int scale) {
    const size_t lineBytes = static_cast<size_t>(width) * scale * 4;
    for (int y = height - 1; y >= 0; --y) {
        const auto* source = reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(y) * fromPitch);
        uint8_t* first = to + static_cast<size_t>(y) * scale * toPitch;
        auto* line = reinterpret_cast<uint32_t*>(first);
        if (scale == 1) {
            std::memmove(line, source, lineBytes);
        } else {
            for (int x = width * scale - 1; x >= 0; --x) line[x] = source[x / scale];
        }
        for (int copy = 1; copy < scale; ++copy) std::memcpy(first + static_cast<size_t>(copy) * toPitch, first, lineBytes);
    }
}

/// Copies `height` rows of `width` pixels from `from` to `to` (separate memory), each row
/// reversed left to right.
void mirrorRows(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(y) * fromPitch);
        auto* line = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(y) * toPitch);
        for (int x = 0; x < width; ++x) line[x] = source[width - 1 - x];
    }
}

/// Converts `height` rows of `width` 32-bit pixels in place between RGBA32 (the decoder's bytes,
/// ABGR8888 as a little-endian word) and ARGB8888: the two differ only in where red and blue are.
void swapRedAndBlue(uint8_t* rows, int pitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = line[x];
            line[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
}

/// Whether an upload in `format` holds its pixels with red and blue swapped against RGBA32.
bool swapsRedAndBlue(uint32_t format) { return format != SDL_PIXELFORMAT_RGBA32; }

/// Blending and scaling of every upload: smooth scaling where the GPU does it; SDL's software
/// rasteriser pays dearly for it.
SDL_Texture* prepared(SDL_Texture* texture, Renderer& renderer) {
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, renderer.isSoftware() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

/// A streaming texture of the software renderer: its pixels are plain memory that can be
/// written and read back through SDL_LockTexture, so no other copy of them need be kept. It is
/// in the renderer's upload format (its output's channel order), so copies need no conversion.
SDL_Texture* createStreaming(Renderer& renderer, int width, int height) {
    return SDL_CreateTexture(renderer.sdlRenderer(), renderer.uploadFormat(), SDL_TEXTUREACCESS_STREAMING, width,
                             height);
}

/// A GPU renderer's texture of `surface`, mirrored left to right if asked. Null on failure.
SDL_Texture* gpuTexture(Renderer& renderer, SDL_Surface* surface, bool mirrored) {
    if (!mirrored) return prepared(SDL_CreateTextureFromSurface(renderer.sdlRenderer(), surface), renderer);
    SDL_Surface* flipped = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!flipped) return nullptr;
    mirrorRows(static_cast<const uint8_t*>(surface->pixels), surface->pitch, static_cast<uint8_t*>(flipped->pixels),
               flipped->pitch, surface->w, surface->h);
    SDL_Texture* texture = prepared(SDL_CreateTextureFromSurface(renderer.sdlRenderer(), flipped), renderer);
    SDL_FreeSurface(flipped);
    return texture;
}

}  // namespace

SDL_Texture* Texture::sdlTexture(Renderer& renderer) {
    const int scale = renderer.copyScale();
    if (upload_ && uploadRenderer_ == renderer.id() && uploadScale_ == scale) return upload_;
    destroyUpload();
    if (prefetch_) takePrefetch();
    if (uploadFailed_ || decodeFailed_) return nullptr;
    upload_ = renderer.isSoftware() ? uploadToSoftware(renderer, scale) : uploadToGpu(renderer);
    if (!upload_) {
        uploadFailed_ = true;
        if (!decodeFailed_) logLine("TEXTURE: cannot upload %s: %s", path_.c_str(), SDL_GetError());
        return nullptr;
    }
    uploadRenderer_ = renderer.id();
    uploadScale_ = renderer.isSoftware() ? scale : 1;
    // The software renderer's texture is a copy in memory too: one copy is enough.
    if (renderer.isSoftware() && surface_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return upload_;
}

SDL_Texture* Texture::uploadToSoftware(Renderer& renderer, int scale) {
    SDL_Texture* texture = createStreaming(renderer, width_ * scale, height_ * scale);
    if (!texture) return nullptr;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    auto* rows = static_cast<uint8_t*>(locked);
    bool filled = false;
    if (surface_) {
        enlarge(static_cast<const uint8_t*>(surface_->pixels), surface_->pitch, rows, pitch, width_, height_, scale);
        filled = true;
    } else if (inFileOnly_) {
        // Picture row y is decoded to the start of upload row y * scale, then enlarged in place.
        filled = decodeRows(rows, pitch * scale);
        if (filled && scale > 1) enlarge(rows, pitch * scale, rows, pitch, width_, height_, scale);
    }
    if (filled && swapsRedAndBlue(renderer.uploadFormat())) swapRedAndBlue(rows, pitch, width_ * scale, height_ * scale);
    SDL_UnlockTexture(texture);
    if (!filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return prepared(texture, renderer);
}

SDL_Texture* Texture::uploadToGpu(Renderer& renderer) {
    if (!pixels()) return nullptr;
    return gpuTexture(renderer, surface_, false);
}

SDL_Texture* Texture::sdlTextureMirroredX(Renderer& renderer) {
    if (!sdlTexture(renderer)) return nullptr;
    if (mirroredUpload_) return mirroredUpload_;
    if (renderer.isSoftware()) mirroredUpload_ = mirrorSoftwareUpload(renderer);
    else if (pixels()) mirroredUpload_ = gpuTexture(renderer, surface_, true);
    return mirroredUpload_;
}

SDL_Texture* Texture::mirrorSoftwareUpload(Renderer& renderer) {
    // The upload mirrored pixel by pixel is the picture mirrored at the upload's scale: upload
    // column X shows picture column X / k, and kw - 1 - X shows w - 1 - X / k.
    const int width = width_ * uploadScale_, height = height_ * uploadScale_;
    SDL_Texture* mirrored = createStreaming(renderer, width, height);
    if (!mirrored) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(upload_, nullptr, &from, &fromPitch) != 0) {
        SDL_DestroyTexture(mirrored);
        return nullptr;
    }
    const bool locked = SDL_LockTexture(mirrored, nullptr, &to, &toPitch) == 0;
    if (locked) {
        mirrorRows(static_cast<const uint8_t*>(from), fromPitch, static_cast<uint8_t*>(to), toPitch, width, height);
        SDL_UnlockTexture(mirrored);
    }
    SDL_UnlockTexture(upload_);
    if (!locked) {
        SDL_DestroyTexture(mirrored);
        return nullptr;
    }
    return prepared(mirrored, renderer);
}

namespace {
/// Whether every pixel of (x, y, w, h) in the locked 32-bit `pixels` has all of `alphaMask` set.
bool allOpaque(const void* pixels, int pitch, uint32_t alphaMask, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + size_t(row) * pitch);
        for (int column = x; column < x + w; ++column)
            if ((line[column] & alphaMask) != alphaMask) return false;
    }
    return true;
}

/// The first and last opaque pixel of `count` pixels `stride` words apart from `first`; false
/// when none is.
bool opaqueRun(const uint32_t* first, int count, int stride, uint32_t alphaMask, int* from, int* to) {
    *from = 0;
    while (*from < count && (first[size_t(*from) * stride] & alphaMask) != alphaMask) ++*from;
    if (*from == count) return false;
    *to = count - 1;
    while ((first[size_t(*to) * stride] & alphaMask) != alphaMask) --*to;
    return true;
}
}  // namespace

bool Texture::isOpaqueInUpload(bool mirrored, int x, int y, int w, int h) {
    SDL_Texture* upload = mirrored ? mirroredUpload_ : upload_;
    if (!upload) return false;
    for (const OpaqueRect& r : opaqueRects_)
        if (r.x == x && r.y == y && r.w == w && r.h == h && r.mirrored == mirrored) return r.opaque;
    if (opaqueRects_.size() >= kOpaqueRects) return false;
    uint32_t format = 0;
    int uploadWidth = 0, uploadHeight = 0, bpp = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    if (SDL_QueryTexture(upload, &format, nullptr, &uploadWidth, &uploadHeight) != 0 ||
        !SDL_PixelFormatEnumToMasks(format, &bpp, &rMask, &gMask, &bMask, &aMask) || bpp != 32 || aMask == 0)
        return false;
    bool opaque = x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= uploadWidth && y + h <= uploadHeight;
    void* locked = nullptr;
    int pitch = 0;
    if (opaque && SDL_LockTexture(upload, nullptr, &locked, &pitch) == 0) {
        opaque = allOpaque(locked, pitch, aMask, x, y, w, h);
        SDL_UnlockTexture(upload);
    } else {
        opaque = false;
    }
    if (opaqueRects_.capacity() == 0) opaqueRects_.reserve(kOpaqueRects);
    opaqueRects_.push_back({x, y, w, h, mirrored, opaque});
    return opaque;
}

Texture::UploadBox Texture::opaqueInside(bool mirrored, int x, int y, int w, int h) {
    SDL_Texture* upload = mirrored ? mirroredUpload_ : upload_;
    if (!upload) return {};
    for (int i = 0; i < opaqueInsideCount_; ++i) {
        const OpaqueInside& r = opaqueInsides_[i];
        if (r.x == x && r.y == y && r.w == w && r.h == h && r.mirrored == mirrored) return r.inside;
    }
    if (opaqueInsideCount_ >= kOpaqueInsides) return {};
    uint32_t format = 0;
    int uploadWidth = 0, uploadHeight = 0, bpp = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    if (SDL_QueryTexture(upload, &format, nullptr, &uploadWidth, &uploadHeight) != 0 ||
        !SDL_PixelFormatEnumToMasks(format, &bpp, &rMask, &gMask, &bMask, &aMask) || bpp != 32 || aMask == 0)
        return {};
    UploadBox inside;
    void* locked = nullptr;
    int pitch = 0;
    const bool within = x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= uploadWidth && y + h <= uploadHeight;
    if (within && isOpaqueInUpload(mirrored, x, y, w, h)) {  // the copies' own answer, mostly kept already
        inside = {x, y, w, h};
    } else if (within && SDL_LockTexture(upload, nullptr, &locked, &pitch) == 0) {
        const auto* pixels = static_cast<const uint32_t*>(locked);
        const int words = pitch / 4;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (opaqueRun(pixels + size_t(y + h / 2) * words + x, w, 1, aMask, &x0, &x1) &&
                   opaqueRun(pixels + size_t(y) * words + x + w / 2, h, words, aMask, &y0, &y1)) {
            // Moved in by a 32nd of the smaller side at a time, at most half of it.
            const int step = std::max(1, std::min(x1 - x0, y1 - y0) / 32);
            for (int i = 0; i < 16 && x0 <= x1 && y0 <= y1; ++i, x0 += step, x1 -= step, y0 += step, y1 -= step) {
                // The edges first: where a picture is see-through it mostly is along them.
                const int cx = x + x0, cy = y + y0, cw = x1 - x0 + 1, ch = y1 - y0 + 1;
                if (!allOpaque(locked, pitch, aMask, cx, cy, cw, 1) || !allOpaque(locked, pitch, aMask, cx, cy + ch - 1, cw, 1) ||
                    !allOpaque(locked, pitch, aMask, cx, cy, 1, ch) || !allOpaque(locked, pitch, aMask, cx + cw - 1, cy, 1, ch) ||
                    !allOpaque(locked, pitch, aMask, cx, cy, cw, ch))
                    continue;
                inside = {x + x0, y + y0, x1 - x0 + 1, y1 - y0 + 1};
                break;
            }
        }
        SDL_UnlockTexture(upload);
    }
    opaqueInsides_[opaqueInsideCount_++] = {x, y, w, h, mirrored, inside};
    return inside;
}

namespace {
size_t g_scaledPartBytes = 0;

/// Pre-scaled parts' textures are made a whole number of this many pixels wide and high.
constexpr int kPartGrain = 8;
int roundedUpToGrain(int pixels) { return (pixels + kPartGrain - 1) / kPartGrain * kPartGrain; }

/// Whether the rectangle `rect` lies inside `upload`, whose pixels are 32 bits with alpha; its
/// format and alpha bits in *format and *alphaMask.
bool partSourceFormat(SDL_Texture* upload, const Texture::PartRect& rect, uint32_t* format, uint32_t* alphaMask) {
    int uploadWidth = 0, uploadHeight = 0, bpp = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0;
    return SDL_QueryTexture(upload, format, nullptr, &uploadWidth, &uploadHeight) == 0 &&
           SDL_PixelFormatEnumToMasks(*format, &bpp, &rMask, &gMask, &bMask, alphaMask) && bpp == 32 &&
           *alphaMask != 0 && rect.x + rect.w <= uploadWidth && rect.y + rect.h <= uploadHeight;
}

/// Writes the rectangle `rect` of `from` into `to` (whose pixels start at its (0, 0)), stretched
/// to rect.targetW x rect.targetH as SDL's software blitters stretch a copy (target pixel i shows
/// source pixel (i * step + step / 2) >> 16, step = (w << 16) / targetW: nearest, from each
/// target pixel's centre; 1:1 when the sizes are equal), only the target rows [rowFrom, rowTo),
/// each alpha (the bits of `alphaMask`) multiplied by opacity / 255 as SDL's faded copy does it.
void scaleAndFadeInto(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, const Texture::PartRect& rect,
                      uint32_t alphaMask, uint8_t opacity) {
    int shift = 0;
    while (((alphaMask >> shift) & 1u) == 0) ++shift;
    const uint32_t stepX = (uint32_t(rect.w) << 16) / uint32_t(rect.targetW);
    const uint32_t stepY = (uint32_t(rect.h) << 16) / uint32_t(rect.targetH);
    uint32_t posY = stepY / 2 + uint32_t(rect.rowFrom) * stepY;
    for (int row = 0; row < rect.rowTo - rect.rowFrom; ++row, posY += stepY) {
        const auto* source = reinterpret_cast<const uint32_t*>(from + size_t(rect.y + int(posY >> 16)) * fromPitch) + rect.x;
        auto* target = reinterpret_cast<uint32_t*>(to + size_t(row) * toPitch);
        uint32_t posX = stepX / 2;
        for (int column = 0; column < rect.targetW; ++column, posX += stepX) {
            const uint32_t p = source[posX >> 16];
            if (opacity == 255) {
                target[column] = p;
                continue;
            }
            const uint32_t alpha = ((p & alphaMask) >> shift) * opacity;
            target[column] = (p & ~alphaMask) | ((alpha / 255u) << shift);
        }
    }
}

/// Fills `part` with scaleAndFadeInto from `upload`; false when either cannot be locked.
bool fillFromUpload(SDL_Texture* upload, SDL_Texture* part, const Texture::PartRect& rect, uint32_t alphaMask,
                    uint8_t opacity) {
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(upload, nullptr, &from, &fromPitch) != 0) return false;
    const bool filled = SDL_LockTexture(part, nullptr, &to, &toPitch) == 0;
    if (filled) {
        scaleAndFadeInto(static_cast<const uint8_t*>(from), fromPitch, static_cast<uint8_t*>(to), toPitch, rect,
                         alphaMask, opacity);
        SDL_UnlockTexture(part);
    }
    SDL_UnlockTexture(upload);
    return filled;
}
}  // namespace

bool Texture::claimUse(bool mirrored, Use use, long area) {
    const int i = mirrored ? 1 : 0;
    if (area > uploadUseArea_[i]) {
        if (!(uploadUse_[i] == use)) ++routeChanges_;
        uploadUse_[i] = use;
        uploadUseArea_[i] = area;
    }
    return uploadUse_[i] == use;
}

size_t Texture::scaledPartBytes() { return g_scaledPartBytes; }

namespace {
/// A part texture made ahead (Texture::reserveParts) for one rectangle of one picture's upload.
struct ReservedPart {
    SDL_Texture* texture;
    const Texture* owner;
    int x, y, w, h;  ///< the rectangle, upload pixels
    int textureW, textureH;
};
std::vector<ReservedPart> g_reservedParts;

/// The smallest texture reserved for the rectangle `rect` of `owner` that holds *w x *h
/// pixels, taken out of the reserve (its size in *w, *h); null when none fits.
SDL_Texture* takeReservedPart(const Texture* owner, const Texture::PartRect& rect, int* w, int* h) {
    auto best = g_reservedParts.end();
    for (auto it = g_reservedParts.begin(); it != g_reservedParts.end(); ++it) {
        if (it->owner != owner || rect.mirrored || it->x != rect.x || it->y != rect.y || it->w != rect.w ||
            it->h != rect.h || it->textureW < *w || it->textureH < *h)
            continue;
        if (best == g_reservedParts.end() || it->textureW * it->textureH < best->textureW * best->textureH) best = it;
    }
    if (best == g_reservedParts.end()) return nullptr;
    SDL_Texture* texture = best->texture;
    *w = best->textureW;
    *h = best->textureH;
    g_reservedParts.erase(best);
    return texture;
}

/// Frees what is reserved for `owner` (its upload goes).
void dropReservedParts(const Texture* owner) {
    for (size_t i = g_reservedParts.size(); i-- > 0;) {
        if (g_reservedParts[i].owner != owner) continue;
        SDL_DestroyTexture(g_reservedParts[i].texture);
        g_reservedParts.erase(g_reservedParts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
}  // namespace

void Texture::reserveParts(Renderer& renderer, const Rect& pixelRect, int count, int width, int height) {
    if (!renderer.isSoftware() || count <= 0 || width <= 0 || height <= 0 || !sdlTexture(renderer)) return;
    const int k = uploadScale_;
    const int x = k * static_cast<int>(std::lround(pixelRect.minX())), y = k * static_cast<int>(std::lround(pixelRect.minY()));
    const int w = k * static_cast<int>(std::lround(pixelRect.size.width));
    const int h = k * static_cast<int>(std::lround(pixelRect.size.height));
    int ready = 0;
    for (const ReservedPart& r : g_reservedParts)
        ready += r.owner == this && r.x == x && r.y == y && r.w == w && r.h == h && r.textureW >= width && r.textureH >= height;
    for (; ready < count; ++ready) {
        SDL_Texture* texture = prepared(createStreaming(renderer, width, height), renderer);
        if (!texture) return;
        g_reservedParts.push_back({texture, this, x, y, w, h, width, height});
    }
}

int Texture::reservedParts() const {
    int count = 0;
    for (const ReservedPart& r : g_reservedParts) count += r.owner == this ? 1 : 0;
    return count;
}

Texture::UploadPart* Texture::findPart(const PartRect& rect, bool faded) {
    // A faded part follows its opacity (refilled); a part as it is stays one.
    for (UploadPart& p : parts_)
        if (p.rect == rect && p.faded == faded) return &p;
    return nullptr;
}

bool Texture::askedRecently(const PartRect& rect, unsigned frame) {
    PartRequest* oldest = &partRequests_[0];
    for (PartRequest& r : partRequests_) {
        if (r.rect == rect && r.rect.w > 0 && r.frame + 1 >= frame) {
            r.frame = frame;
            return true;
        }
        if (r.frame < oldest->frame) oldest = &r;
    }
    *oldest = {rect, frame};
    return false;
}

Texture::UploadPart* Texture::slotForPart(unsigned frame, int w, int h, bool scaled) {
    if (parts_.capacity() == 0) parts_.reserve(kUploadParts);
    UploadPart *stalest = nullptr, *fitting = nullptr;
    for (UploadPart& p : parts_) {
        if (!p.scaled() || p.lastUsed + kStaleFrames > frame) continue;
        if (scaled && p.textureW >= w && p.textureH >= h &&
            (!fitting || p.textureW * p.textureH < fitting->textureW * fitting->textureH))
            fitting = &p;
        if (!stalest || p.lastUsed < stalest->lastUsed) stalest = &p;
    }
    if (fitting) return fitting;
    if (parts_.size() < kUploadParts) {
        parts_.push_back({});
        return &parts_.back();
    }
    if (stalest) destroyPart(*stalest);
    return stalest;
}

SDL_Texture* Texture::takeStalePartTexture(const Renderer& renderer, uint32_t format, int w, int h, int* textureW,
                                           int* textureH) {
    Texture* owner = nullptr;
    UploadPart* best = nullptr;
    for (Texture* t = g_liveHead; t; t = t->nextLive_) {
        // This texture's own stale parts were looked at (slotForPart), and its parts_ may hold the
        // slot being filled.
        if (t == this || t->uploadRenderer_ != renderer.id()) continue;
        for (UploadPart& p : t->parts_) {
            if (!p.texture || !p.scaled() || p.lastUsed + kStaleFrames > renderer.frame() || p.textureW < w ||
                p.textureH < h || (best && p.textureW * p.textureH >= best->textureW * best->textureH))
                continue;
            uint32_t partFormat = 0;
            if (SDL_QueryTexture(p.texture, &partFormat, nullptr, nullptr, nullptr) != 0 || partFormat != format)
                continue;
            owner = t;
            best = &p;
        }
    }
    if (!best) return nullptr;
    SDL_Texture* texture = best->texture;
    *textureW = best->textureW;
    *textureH = best->textureH;
    best->texture = nullptr;
    ++owner->routeChanges_;
    owner->eraseDestroyedParts();
    return texture;
}

void Texture::destroyPart(UploadPart& part) {
    ++routeChanges_;
    if (part.texture && part.scaled()) g_scaledPartBytes -= size_t(part.textureW) * size_t(part.textureH) * 4;
    if (part.texture) SDL_DestroyTexture(part.texture);
    part.texture = nullptr;
}

void Texture::eraseDestroyedParts() {
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [](const UploadPart& p) { return !p.texture; }),
                 parts_.end());
}

void Texture::dropStaleScaledParts(const Renderer& renderer) {
    for (Texture* t = g_liveHead; t; t = t->nextLive_) {
        if (t->uploadRenderer_ != renderer.id()) continue;
        for (UploadPart& p : t->parts_)
            if (p.scaled() && p.lastUsed + kStaleFrames <= renderer.frame()) t->destroyPart(p);
        t->eraseDestroyedParts();
    }
}

void Texture::dropScaledPartsOnScaleChange(const Renderer& renderer) {
    const Viewport& view = renderer.viewport();
    if (view.scaleX == partsScaleX_ && view.scaleY == partsScaleY_) return;
    partsScaleX_ = view.scaleX;
    partsScaleY_ = view.scaleY;
    for (UploadPart& p : parts_)
        if (p.scaled()) destroyPart(p);
    eraseDestroyedParts();
}

SDL_Texture* Texture::uploadPart(Renderer& renderer, const PartRect& asked, uint8_t opacity) {
    SDL_Texture* upload = asked.mirrored ? mirroredUpload_ : upload_;
    if (!upload || asked.w <= 0 || asked.h <= 0 || asked.x < 0 || asked.y < 0) return nullptr;
    PartRect rect = asked;
    if (rect.targetW <= 0 || rect.targetH <= 0) {
        rect.targetW = rect.w;
        rect.targetH = rect.h;
    }
    if (rect.rowTo <= rect.rowFrom) {
        rect.rowFrom = 0;
        rect.rowTo = rect.targetH;
    }
    if (rect.rowFrom < 0 || rect.rowTo > rect.targetH) return nullptr;
    const bool scaled = rect.targetW != rect.w || rect.targetH != rect.h;
    if (scaled) dropScaledPartsOnScaleChange(renderer);
    const unsigned frame = renderer.frame();
    UploadPart* part = findPart(rect, opacity < 255);
    if (part) {
        part->lastUsed = frame;
        if (part->filled && part->opacity == opacity) return part->texture;
    }
    uint32_t format = 0, aMask = 0;
    if (!partSourceFormat(upload, rect, &format, &aMask)) return nullptr;
    if (!part) {
        if (scaled && !askedRecently(rect, frame)) return nullptr;
        const int rows = rect.rowTo - rect.rowFrom;
        const size_t bytes = size_t(rect.targetW) * size_t(rows) * 4;
        if (scaled && g_scaledPartBytes + bytes > kScaledPartBytes) dropStaleScaledParts(renderer);
        part = slotForPart(frame, rect.targetW, rows, scaled);
        if (!part) return nullptr;
        if (!part->texture) {
            SDL_Texture* texture = nullptr;
            int textureW = rect.targetW, textureH = rows;
            const bool room = !scaled || g_scaledPartBytes + bytes <= kScaledPartBytes;
            if (room) texture = takeReservedPart(this, rect, &textureW, &textureH);
            // Another picture's stale part gives way before a texture is made: its bytes are
            // counted already, and a new one is made only where there is room.
            bool counted = false;
            if (!texture && scaled) {
                texture = takeStalePartTexture(renderer, format, textureW, textureH, &textureW, &textureH);
                counted = texture != nullptr;
            }
            if (!texture && room) {
                // A pre-scaled part's size is a pixel more or less by where its copy stands: made
                // a little larger, its texture holds the next one when it gives way (slotForPart).
                if (scaled) textureW = roundedUpToGrain(textureW), textureH = roundedUpToGrain(textureH);
                texture = prepared(
                    SDL_CreateTexture(renderer.sdlRenderer(), format, SDL_TEXTUREACCESS_STREAMING, textureW, textureH),
                    renderer);
            }
            if (!texture) {
                parts_.erase(parts_.begin() + (part - parts_.data()));
                return nullptr;
            }
            part->texture = texture;
            part->textureW = textureW;
            part->textureH = textureH;
            if (scaled && !counted) g_scaledPartBytes += size_t(textureW) * size_t(textureH) * 4;
        }
        part->rect = rect;
        part->faded = opacity < 255;
        part->filled = false;
        part->lastUsed = frame;
        ++routeChanges_;
    }
    if (!fillFromUpload(upload, part->texture, rect, aMask, opacity)) return nullptr;
    part->opacity = opacity;
    part->filled = true;
    return part->texture;
}

SDL_Texture* Texture::stretchSource(Renderer& renderer, const PartRect& asked, Use use) {
    SDL_Texture* upload = asked.mirrored ? mirroredUpload_ : upload_;
    if (!upload || asked.w <= 0 || asked.h <= 0 || asked.x < 0 || asked.y < 0) return nullptr;
    PartRect rect;
    rect.mirrored = asked.mirrored;
    rect.x = asked.x, rect.y = asked.y, rect.w = asked.w, rect.h = asked.h;
    rect.targetW = rect.w, rect.targetH = rect.h, rect.rowTo = rect.h;  // as uploadPart keeps it
    if (UploadPart* part = findPart(rect, false); part && part->filled) {
        part->lastUsed = renderer.frame();
        return part->texture;
    }
    uint32_t format = 0, aMask = 0;
    if (!partSourceFormat(upload, rect, &format, &aMask)) return nullptr;
    SDL_Texture* scratch = stretch_scratch::take(renderer, use, format, rect.w, rect.h);
    if (!scratch) return nullptr;
    return fillFromUpload(upload, scratch, rect, aMask, 255) ? scratch : nullptr;
}

SDL_Surface* Texture::pixels() {
    // Only a software upload is ever the sole holder of the pixels (a GPU upload keeps surface_).
    if (!surface_ && upload_) readBackUpload();
    if (!surface_ && prefetch_) takePrefetch();
    if (!surface_ && inFileOnly_) decodeToSurface();
    return surface_;
}

void Texture::startPrefetch() { prefetch_ = PngPrefetch::start(path_, width_, height_); }

void Texture::takePrefetch() {
    std::shared_ptr<PngPrefetch> job = std::move(prefetch_);
    if (!inFileOnly_) return;  // decoded meanwhile
    std::string error;
    SDL_Surface* surface = job->take(error);
    if (!surface) {
        failDecoding(error);
        return;
    }
    surface_ = surface;
    inFileOnly_ = false;
}

void Texture::decodeToSurface() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        failDecoding(SDL_GetError());
        return;
    }
    if (!decodeRows(static_cast<uint8_t*>(surface->pixels), surface->pitch)) {
        SDL_FreeSurface(surface);
        return;
    }
    surface_ = surface;
}

bool Texture::decodeRows(uint8_t* rows, int rowBytes) {
    std::string error;
    if (!decodePng(path_, width_, height_, rows, rowBytes, error)) {
        failDecoding(error);
        return false;
    }
    inFileOnly_ = false;
    return true;
}

void Texture::failDecoding(const std::string& error) {
    inFileOnly_ = false;
    decodeFailed_ = true;
    logLine("TEXTURE: cannot decode %s: %s; it will not be drawn", path_.c_str(), error.c_str());
}

void Texture::readBackUpload() {
    // The upload holds the picture at its upload scale: every k-th pixel of every k-th row.
    void* locked = nullptr;
    int pitch = 0;
    uint32_t format = SDL_PIXELFORMAT_RGBA32;
    if (SDL_QueryTexture(upload_, &format, nullptr, nullptr, nullptr) != 0) return;
    if (SDL_LockTexture(upload_, nullptr, &locked, &pitch) != 0) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) {
        const int k = uploadScale_;
        for (int y = 0; y < height_; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked) +
                                                                 static_cast<size_t>(y) * k * pitch);
            auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < width_; ++x) to[x] = from[x * k];
        }
        if (swapsRedAndBlue(format)) swapRedAndBlue(static_cast<uint8_t*>(surface_->pixels), surface_->pitch, width_, height_);
    }
    SDL_UnlockTexture(upload_);
}

void Texture::destroyUpload(bool keepPixels) {
    if (keepPixels && !surface_ && upload_) readBackUpload();  // the pixels outlive the upload
    if (upload_) SDL_DestroyTexture(upload_);
    if (mirroredUpload_) SDL_DestroyTexture(mirroredUpload_);
    upload_ = nullptr;
    mirroredUpload_ = nullptr;
    opaqueRects_.clear();
    opaqueInsideCount_ = 0;
    for (UploadPart& part : parts_) destroyPart(part);
    parts_.clear();
    dropReservedParts(this);
    uploadUseArea_[0] = uploadUseArea_[1] = 0;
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
    stretch_scratch::releaseFor(rendererId);
}

int Texture::liveCount() { return g_liveCount; }

}  // namespace tw
