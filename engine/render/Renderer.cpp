// Renderer: design-to-pixel mapping, batching into SDL_RenderGeometryRaw, the clip stack.
// Sections: Frame; Primitives; Pictures drawn off screen; Blends made directly in the software
// renderer's surface; Clipping. Damage passes are in RendererDamage.cpp.
#include "engine/render/Renderer.h"

#include <SDL.h>  // SDL_RenderGeometryRaw, SDL_RenderSetClipRect, SDL_GetRendererOutputSize

#include <algorithm>  // std::max, std::min, std::clamp
#include <utility>    // std::swap
#include <cassert>    // assert
#include <cmath>      // std::lround, std::abs

#include "engine/core/Log.h"        // logLine
#include "engine/render/PixelBlend.h"  // pixel_blend::blendRow, blendColourRow
#include "engine/render/Texture.h"     // Texture::sdlTexture, releaseUploadsFor
#include "engine/render/TriangleBlit.h"  // triangle_blit::drawTriangle

namespace tw {
namespace {
unsigned g_nextRendererId = 1;

std::vector<Renderer*>& liveRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

/// The upload format for a software target in `outputFormat`: ARGB8888 where the target keeps
/// red, green and blue in that order (ARGB8888 itself, or XRGB8888 as most window surfaces),
/// else RGBA32. Only little-endian machines get the former (Texture swaps the channels of the
/// decoder's RGBA bytes as 32-bit words).
/// A target rectangle of whole output pixels (copies are snapped to them) as integers.
SDL_Rect wholePixels(const SDL_FRect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
            static_cast<int>(std::lround(r.h))};
}

uint32_t uploadFormatFor(uint32_t outputFormat) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return SDL_PIXELFORMAT_RGBA32;
    if (outputFormat == SDL_PIXELFORMAT_ARGB8888 || outputFormat == SDL_PIXELFORMAT_RGB888)
        return SDL_PIXELFORMAT_ARGB8888;
    return SDL_PIXELFORMAT_RGBA32;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdlRenderer, uint32_t outputFormat) : sdl_(sdlRenderer), id_(g_nextRendererId++) {
    assert(sdl_ && "Renderer needs an SDL renderer");
    vertices_.reserve(4096);
    indices_.reserve(6144);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_Window* window = SDL_RenderGetWindow(sdl_); window && outputFormat == 0)
        outputFormat = SDL_GetWindowPixelFormat(window);
    uploadFormat_ = software_ ? uploadFormatFor(outputFormat) : uint32_t(SDL_PIXELFORMAT_RGBA32);
    refreshOutputSize();
    design_ = output_;
    setDesignSize(output_);
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    Texture::releaseUploadsFor(id_);
    if (fillBand_) SDL_DestroyTexture(fillBand_);
    if (scratchTarget_) SDL_DestroyTexture(scratchTarget_);
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Renderer* Renderer::withId(unsigned id) {
    for (Renderer* renderer : liveRenderers())
        if (renderer->id_ == id) return renderer;
    return nullptr;
}

void Renderer::setDesignSize(Size designSize, ScalePolicy policy) {
    if (designSize.width <= 0.f || designSize.height <= 0.f) {
        logLine("RENDER: ignoring design size %gx%g", designSize.width, designSize.height);
        return;
    }
    design_ = designSize;
    policy_ = policy;
    viewport_ = fitDesignArea(design_, output_, policy_);
}

void Renderer::refreshOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    output_ = Size(static_cast<float>(w), static_cast<float>(h));
    if (design_.width > 0.f && design_.height > 0.f) viewport_ = fitDesignArea(design_, output_, policy_);
}

Vec2 Renderer::designToPixel(Vec2 design) const { return viewport_.toPixel(design, design_.height); }

Vec2 Renderer::pixelToDesign(Vec2 pixel) const { return viewport_.toDesign(pixel, design_.height); }

// ---------------------------------------------------------------------------------------------
// Frame

void Renderer::beginFrame(Color4B clear) {
    ++frame_;
    clearColor_ = clear;
    refreshOutputSize();
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    clips_.clear();
    clippedOut_ = false;
    damagePass_ = DamagePass::Plain;
    clipToDamage_ = false;
    damagedOnly_ = false;
    pixelsDrawn_ = long(output_.width) * long(output_.height);
    // A target that keeps its pixels is cleared where drawDamaged draws again; any other now.
    tracksDamage_ = software_ && softwareTarget_ && SDL_GetRenderTarget(sdl_) == nullptr;
    clearPending_ = tracksDamage_;
    if (!tracksDamage_) {
        damage_.forget();
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(sdl_);
    }
    applyBaseClip();
    batches_ = 0;
    triangles_ = 0;
}

void Renderer::endFrame() {
    if (clearPending_) drawnOutsideList();  // nothing drawn: the frame is the clear colour
    flush();
    assert(clips_.empty() && "pushClip without popClip");
    if (!clips_.empty()) {
        clips_.clear();
        applyClip();
    }
    drawCallsLastFrame_ = batches_;
    trianglesLastFrame_ = triangles_;
}

void Renderer::flush() {
    sendGeometry();
    if (batchHasContent_) ++batches_;
    batchHasContent_ = false;
}

void Renderer::sendGeometry() {
    if (indices_.empty()) return;
    SDL_Texture* texture = nullptr;
    if (batchTexture_) {
        texture = batchTexture_->sdlTexture(*this);
        if (texture) {
            SDL_SetTextureBlendMode(texture, toSdl(batchBlend_));
            SDL_SetTextureColorMod(texture, 255, 255, 255);  // copies (below) may have left a tint
            SDL_SetTextureAlphaMod(texture, 255);
        }
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, toSdl(batchBlend_));
    }
    // A texture that failed to upload is skipped rather than drawn as a white box.
    if (texture && blendsDirectly()) blendTrianglesOntoTarget(texture);
    else if (!batchTexture_ || texture) geometryToSdl(texture, 0, indices_.size());
    vertices_.clear();
    indices_.clear();
}

void Renderer::geometryToSdl(SDL_Texture* texture, size_t from, size_t to) {
    const Vertex& first = vertices_.front();
    SDL_RenderGeometryRaw(sdl_, texture, &first.x, sizeof(Vertex), reinterpret_cast<const SDL_Color*>(&first.r),
                          sizeof(Vertex), texture ? &first.u : nullptr, sizeof(Vertex),
                          static_cast<int>(vertices_.size()), indices_.data() + from, static_cast<int>(to - from),
                          sizeof(int));
}

void Renderer::setBatchState(Texture* texture, BlendMode blend) {
    if (texture == batchTexture_ && blend == batchBlend_) return;
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

// ---------------------------------------------------------------------------------------------
// Primitives

void Renderer::appendQuad(const Vec2 pixelCorners[4], const float uv[8], Color4B color) {
    const int base = static_cast<int>(vertices_.size());
    Vec2 pixel[4] = {pixelCorners[0], pixelCorners[1], pixelCorners[2], pixelCorners[3]};
    // SDL's software renderer turns axis-aligned textured quads into blits of its own, which
    // lose a quarter turn (the picture comes out unrotated). Straight pictures never get here
    // (copyQuad); for a quarter turn a 1/256-pixel nudge of one corner keeps the quad on the
    // triangle path, far below one pixel.
    if (software_ && batchTexture_ && pixel[0].x == pixel[1].x && pixel[1].y == pixel[2].y) pixel[0].x += 1.f / 256.f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = pixel[i];
        Vertex v;
        v.x = p.x;
        v.y = p.y;
        v.r = color.r; v.g = color.g; v.b = color.b; v.a = color.a;
        v.u = uv[i * 2];
        v.v = uv[i * 2 + 1];
        vertices_.push_back(v);
    }
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    batchHasContent_ = true;
    triangles_ += 2;
}

// SDL 2.26's software renderer crashes on some axis-aligned textured geometry (a picture the
// size of the whole output drawn unscaled at its origin, as full-screen backgrounds are, also
// when mirrored), while its copy path handles every such rectangle. So on that renderer
// axis-aligned sprites are copied one by one, in order with the pending triangles; they still
// count as one batch. Its mirrored copy allocates two scratch pictures per call, so left-right
// mirrors (mirrored backgrounds, characters facing the other way) copy from a mirrored upload
// of the texture instead; only upside-down copies pay for the scratch pictures.
int Renderer::copyScale() const {
    if (!software_) return 1;
    const float scale = viewport_.scaleX;
    if (scale != viewport_.scaleY || scale < 2.f || scale > 4.f || scale != std::floor(scale)) return 1;
    return static_cast<int>(scale);
}

SDL_Rect Renderer::uploadSource(const Texture& texture, const Rect& pixelRect, bool mirrorX) {
    const int k = texture.uploadScale();
    const int x = static_cast<int>(std::lround(pixelRect.minX()));
    const int w = static_cast<int>(std::lround(pixelRect.size.width));
    return {k * (mirrorX ? texture.pixelWidth() - x - w : x), k * static_cast<int>(std::lround(pixelRect.minY())), k * w,
            k * static_cast<int>(std::lround(pixelRect.size.height))};
}

void Renderer::copyQuad(Texture& texture, const Rect& pixelRect, const Vec2 p[4], Color4B color, bool mirrorX,
                        bool mirrorY) {
    sendGeometry();
    batchHasContent_ = true;
    triangles_ += 2;
    // An upside-down copy goes through SDL's flipping copy anyway: mirrored both ways too (a half
    // turn, one frame of a spin) it is flipped both ways from the upload itself, rather than
    // from a mirrored upload of the whole sheet made for that frame and kept from then on.
    const bool fromMirrored = mirrorX && !mirrorY, flipX = mirrorX && mirrorY;
    SDL_Texture* sdlTexture = fromMirrored ? texture.sdlTextureMirroredX(*this) : texture.sdlTexture(*this);
    if (!sdlTexture) return;
    // The upload may be the picture k times larger (Texture::sdlTexture): the source in its pixels.
    const int k = texture.uploadScale();
    SDL_Rect source = uploadSource(texture, pixelRect, fromMirrored);
    SDL_FRect target{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::abs(p[1].x - p[0].x),
                     std::abs(p[3].y - p[0].y)};
    // At one output pixel per upload pixel a copy is made at the picture's own size: the edge
    // snapping may make it a pixel larger, and SDL's software renderer, switching a texture
    // between plain and stretched copies (a bobbing wall's height rounds to 56 and 57 pixels by
    // turns), rebuilds its blitter for it every time, allocating.
    if (viewport_.scaleX == float(k) && viewport_.scaleY == float(k) && std::abs(target.w - source.w) <= 1.f &&
        std::abs(target.h - source.h) <= 1.f) {
        target.w = static_cast<float>(source.w);
        target.h = static_cast<float>(source.h);
    }
    const bool untinted = color.r == 255 && color.g == 255 && color.b == 255;
    // An opaque picture shown untinted at full opacity covers what lies under it exactly as a
    // blend would: copied without blending it is a plain row copy (or a plain stretch), not a
    // look at every pixel's alpha (full-screen backgrounds are most of a frame's pixels).
    const bool plain = batchBlend_ == BlendMode::Alpha && untinted && color.a == 255 &&
                       texture.isOpaqueInUpload(fromMirrored, source.x, source.y, source.w, source.h);
    const bool fade = batchBlend_ == BlendMode::Alpha && untinted && color.a < 255;
    const bool stretched = target.w != float(source.w) || target.h != float(source.h);
    SDL_Texture* part = nullptr;
    Texture::PartRect rect;
    rect.mirrored = fromMirrored;
    rect.x = source.x, rect.y = source.y, rect.w = source.w, rect.h = source.h;
    const bool preScalable = stretched && !plain && !mirrorY && target.w <= 2.f * output_.width;
    if (preScalable) {
        if (!onOutputRows(target)) return;
        part = preScaledPart(texture, rect, fade ? color.a : 255, source, target);
        if (part && fade) color.a = 255;
    }
    if (!part && fade) {
        // An untinted faded copy is made from a part of the picture faded once, with plain
        // blending: SDL's own faded copy costs several times more per pixel.
        part = texture.uploadPart(*this, rect, color.a);
        if (part) color.a = 255;
    } else if (!part) {
        // A copy blended, tinted or stretched otherwise than the upload's biggest copies takes a
        // part of its own: each change of these between copies of one texture costs SDL's
        // software renderer a rebuilt blitter, and an allocation. A copy stretched only until
        // its pre-scaled part is made does not settle the upload's use.
        Texture::Use use;
        use.blend = plain ? SDL_BLENDMODE_NONE : toSdl(batchBlend_);
        use.modulated = !untinted || color.a < 255;
        use.stretched = stretched;
        if (!texture.claimUse(fromMirrored, use, preScalable ? 0L : long(source.w) * source.h)) {
            // Until its pre-scaled part is made, it is stretched from a scratch rather than from a
            // part of its own that would be kept, never copied again (Texture::stretchSource).
            if (preScalable) part = texture.stretchSource(*this, rect, use);
            if (!part) part = texture.uploadPart(*this, rect, 255);
        }
    }
    if (part) {
        sdlTexture = part;
        source.x = source.y = 0;
    }
    SDL_SetTextureBlendMode(sdlTexture, plain ? SDL_BLENDMODE_NONE : toSdl(batchBlend_));
    SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(sdlTexture, color.a);
    if (!clipCopyToOutput(source, target, flipX, mirrorY)) return;
    if (plain && stretched && !mirrorY && stretchOntoTarget(sdlTexture, source, target)) return;
    const bool blendedOneToOne = !mirrorY && !plain && batchBlend_ == BlendMode::Alpha &&
                                 target.w == float(source.w) && target.h == float(source.h);
    if (blendedOneToOne && blendOntoTarget(sdlTexture, source, wholePixels(target), color)) return;
    const int flip = SDL_FLIP_VERTICAL | (flipX ? SDL_FLIP_HORIZONTAL : 0);
    if (mirrorY) SDL_RenderCopyExF(sdl_, sdlTexture, &source, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(sdl_, sdlTexture, &source, &target);
}

// A blended copy that is stretched (every copy at a scale other than the upload's: 1920 x 1080,
// or a sprite scaled by its node) costs SDL several times a 1:1 copy, per pixel: such copies
// come from a part pre-scaled to their size, kept between frames (Texture::uploadPart), of the
// rows on the output only (a cave piece mostly above it). Plain stretches cost about a plain
// copy, and upside-down ones go another way: they stay. On success `source` and `target` are
// the part's rows, 1:1; null (nothing changed) while the part is not made.
SDL_Texture* Renderer::preScaledPart(Texture& texture, Texture::PartRect rect, uint8_t opacity, SDL_Rect& source,
                                     SDL_FRect& target) {
    rect.targetW = static_cast<int>(target.w);
    rect.targetH = static_cast<int>(target.h);
    rect.rowFrom = std::clamp(static_cast<int>(-target.y), 0, rect.targetH);
    rect.rowTo = std::clamp(static_cast<int>(output_.height - target.y), 0, rect.targetH);
    SDL_Texture* part = texture.uploadPart(*this, rect, opacity);
    if (!part) return nullptr;
    target.y += static_cast<float>(rect.rowFrom);
    target.h = static_cast<float>(rect.rowTo - rect.rowFrom);
    source = SDL_Rect{0, 0, rect.targetW, rect.rowTo - rect.rowFrom};
    return part;
}

bool Renderer::onOutputRows(const SDL_FRect& target) const {
    return target.y < output_.height && target.y + target.h > 0.f;
}

// SDL's software renderer scales a copy that reaches past the output's edge through a temporary
// picture made and freed for that one copy (an allocation per sprite at the edges, every
// frame), so copies are cut to the output here: the target to the part inside, the source in
// proportion (a copy flipped by SDL shows the source's bottom at the target's top, and flipped
// left to right its right edge at the target's left).
// False when nothing of it is inside.
bool Renderer::clipCopyToOutput(SDL_Rect& source, SDL_FRect& target, bool mirrorX, bool mirrorY) const {
    if (target.w <= 0.f || target.h <= 0.f) return false;
    const float width = output_.width, height = output_.height;
    const float left = std::max(0.f, -target.x), right = std::max(0.f, target.x + target.w - width);
    const float top = std::max(0.f, -target.y), bottom = std::max(0.f, target.y + target.h - height);
    if (left + right >= target.w || top + bottom >= target.h) return false;
    if (left == 0.f && right == 0.f && top == 0.f && bottom == 0.f) return true;
    const float perX = static_cast<float>(source.w) / target.w;
    const float perY = static_cast<float>(source.h) / target.h;
    const float cutTop = mirrorY ? bottom : top, cutBottom = mirrorY ? top : bottom;
    const float cutLeft = mirrorX ? right : left, cutRight = mirrorX ? left : right;
    const int x0 = static_cast<int>(std::lround(source.x + cutLeft * perX));
    const int x1 = static_cast<int>(std::lround(source.x + source.w - cutRight * perX));
    const int y0 = static_cast<int>(std::lround(source.y + cutTop * perY));
    const int y1 = static_cast<int>(std::lround(source.y + source.h - cutBottom * perY));
    source = SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    target = SDL_FRect{target.x + left, target.y + top, target.w - left - right, target.h - top - bottom};
    return true;
}

// A straight picture gets whole-pixel edges, where fractional ones leave a one-pixel seam
// between pieces laid edge to edge (the software renderer truncates each rectangle; GPUs blend
// the edge with the background). The right and bottom edges round a quarter pixel further out:
// one piece's right edge and the next one's left edge are the same design coordinate reached by
// different sums, and plain rounding of two values a hair apart across a half pixel would still
// open a gap; this way such neighbours meet or overlap by one pixel, never part.
void Renderer::snapToWholePixels(Vec2 corners[4]) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x); maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y); maxY = std::max(maxY, corners[i].y);
    }
    constexpr float kOutward = 0.25f;
    const float left = std::nearbyint(minX), right = std::nearbyint(maxX + kOutward);
    const float top = std::nearbyint(minY), bottom = std::nearbyint(maxY + kOutward);
    for (int i = 0; i < 4; ++i)
        corners[i] = Vec2(corners[i].x == minX ? left : right, corners[i].y == minY ? top : bottom);
}

void Renderer::drawTexturedQuad(Texture& texture, const Rect& pixelRect, Size size,
                                const AffineTransform& nodeToWorld, Color4B color, bool flipX,
                                bool flipY, BlendMode blend) {
    if (clippedOut_ || color.a == 0 || texture.pixelWidth() == 0) return;
    const float tw = static_cast<float>(texture.pixelWidth());
    const float th = static_cast<float>(texture.pixelHeight());
    // With smooth (linear) sampling a texel on the frame's border is blended with its neighbour
    // outside the frame, usually transparent padding: pieces laid edge to edge would show a
    // thin seam. Sampling from half a texel inside the border keeps every edge opaque.
    const float inset = software_ ? 0.f : 0.5f;
    const float insetX = pixelRect.size.width > 1.f ? inset : 0.f;
    const float insetY = pixelRect.size.height > 1.f ? inset : 0.f;
    float u0 = (pixelRect.minX() + insetX) / tw, u1 = (pixelRect.maxX() - insetX) / tw;
    float vTop = (pixelRect.minY() + insetY) / th, vBottom = (pixelRect.maxY() - insetY) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    Vec2 pixel[4] = {designToPixel(nodeToWorld.apply({0.f, 0.f})),
                     designToPixel(nodeToWorld.apply({size.width, 0.f})),
                     designToPixel(nodeToWorld.apply({size.width, size.height})),
                     designToPixel(nodeToWorld.apply({0.f, size.height}))};
    const bool straight = (pixel[0].y == pixel[1].y && pixel[0].x == pixel[3].x) ||
                          (pixel[0].x == pixel[1].x && pixel[1].y == pixel[2].y);
    if (straight) snapToWholePixels(pixel);
    // Corner 0 is the node's (0,0): unmirrored, it is the picture's left edge and its bottom.
    const bool copied = software_ && pixel[0].y == pixel[1].y && pixel[0].x == pixel[3].x && pixel[0].x != pixel[1].x;
    const bool mirrorX = (pixel[1].x < pixel[0].x) != flipX, mirrorY = (pixel[3].y > pixel[0].y) != flipY;
    const bool drawn =
        admits(boundsOf(pixel, 4, straight ? 0 : 1), [&](FrameDamage::Sum& sum, FrameDamage::Box& opaque) {
            sum << texture.serial() << texture.routeVersion() << pixelRect << size << nodeToWorld << color << flipX
                << flipY << blend;
            if (copied && !mirrorY && color.a == 255 && blend == BlendMode::Alpha)
                opaque = opaqueCover(texture, pixelRect, pixel, mirrorX);
        });
    if (!drawn) return;
    setBatchState(&texture, blend);
    if (copied) {
        copyQuad(texture, pixelRect, pixel, color, mirrorX, mirrorY);
        return;
    }
    const float uv[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
    appendQuad(pixel, uv, color);
}

void Renderer::drawColoredQuad(const Rect& localRect, const AffineTransform& nodeToWorld, Color4B color) {
    if (clippedOut_ || color.a == 0) return;
    const Vec2 pixel[4] = {designToPixel(nodeToWorld.apply({localRect.minX(), localRect.minY()})),
                           designToPixel(nodeToWorld.apply({localRect.maxX(), localRect.minY()})),
                           designToPixel(nodeToWorld.apply({localRect.maxX(), localRect.maxY()})),
                           designToPixel(nodeToWorld.apply({localRect.minX(), localRect.maxY()}))};
    const bool straight = (pixel[0].y == pixel[1].y && pixel[0].x == pixel[3].x) ||
                          (pixel[0].x == pixel[1].x && pixel[1].y == pixel[2].y);
    const bool drawn = admits(boundsOf(pixel, 4, straight ? 0 : 1), [&](FrameDamage::Sum& sum, FrameDamage::Box& opaque) {
        sum << localRect << nodeToWorld << color;
        if (straight && color.a == 255) opaque = filledBy(pixel);
    });
    if (!drawn) return;
    setBatchState(nullptr, BlendMode::Alpha);
    if (straight) {
        fillRect(pixel, color);
        return;
    }
    const float uv[8] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    appendQuad(pixel, uv, color);
}

FrameDamage::Box Renderer::filledBy(const Vec2 p[4]) {
    const float minX = std::min(std::min(p[0].x, p[1].x), p[2].x), maxX = std::max(std::max(p[0].x, p[1].x), p[2].x);
    const float minY = std::min(std::min(p[0].y, p[1].y), p[2].y), maxY = std::max(std::max(p[0].y, p[1].y), p[2].y);
    return {static_cast<int>(std::nearbyint(minX)), static_cast<int>(std::nearbyint(minY)),
            static_cast<int>(std::nearbyint(maxX)), static_cast<int>(std::nearbyint(maxY))};
}

// An axis-aligned rectangle is filled directly (SDL_RenderFillRect blends it row by row), where
// two triangles through the geometry path cost several times more per pixel on the software
// renderer (a full-screen see-through layer was most of a pause screen's frame). It covers the
// pixels whose centres the triangles covered: edges rounded to the nearest whole pixel.
void Renderer::fillRect(const Vec2 p[4], Color4B color) {
    sendGeometry();
    batchHasContent_ = true;
    triangles_ += 2;
    const FrameDamage::Box filled = filledBy(p);
    if (filled.empty()) return;
    const SDL_Rect rect{filled.x0, filled.y0, filled.x1 - filled.x0, filled.y1 - filled.y0};
    if (software_ && color.a < 255 && (fillOntoTarget(rect, color) || fillSeeThrough(rect, color))) return;
    // An opaque fill needs no blending: a plain fill of the rows.
    SDL_SetRenderDrawBlendMode(sdl_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(sdl_, &rect);
}

// SDL's software renderer blends a see-through fill pixel by pixel at about twice the cost of a
// blended copy of see-through pixels, so such a fill is made of copies of a band of pixels of
// its colour (kept between frames, refilled when the colour changes): a full-screen layer over
// a run or a menu is a band's copy every kFillBandRows rows. False when the band cannot be made.
bool Renderer::fillSeeThrough(const SDL_Rect& wanted, Color4B color) {
    const int width = static_cast<int>(output_.width), height = static_cast<int>(output_.height);
    const int x0 = std::max(wanted.x, 0), x1 = std::min(wanted.x + wanted.w, width);
    const int y0 = std::max(wanted.y, 0), y1 = std::min(wanted.y + wanted.h, height);
    if (x1 <= x0 || y1 <= y0) return true;  // off the output: nothing to fill
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (rect.w > fillBandWidth_ || !fillBand_) {
        if (fillBand_) SDL_DestroyTexture(fillBand_);
        fillBandWidth_ = width;
        fillBand_ = SDL_CreateTexture(sdl_, uploadFormat_, SDL_TEXTUREACCESS_STREAMING, fillBandWidth_, kFillBandRows);
        fillBandColor_ = Color4B(0, 0, 0, 0);
        if (!fillBand_) return false;
        SDL_SetTextureBlendMode(fillBand_, SDL_BLENDMODE_BLEND);
    }
    if (!(color == fillBandColor_)) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(fillBand_, nullptr, &pixels, &pitch) != 0) return false;
        const uint32_t a = color.a, r = color.r, g = color.g, b = color.b;
        const uint32_t value = uploadFormat_ == SDL_PIXELFORMAT_ARGB8888 ? (a << 24 | r << 16 | g << 8 | b)
                                                                         : (a << 24 | b << 16 | g << 8 | r);
        for (int y = 0; y < kFillBandRows; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
            std::fill(row, row + fillBandWidth_, value);
        }
        SDL_UnlockTexture(fillBand_);
        fillBandColor_ = color;
    }
    for (int y = rect.y; y < rect.y + rect.h; y += kFillBandRows) {
        const int rows = std::min(kFillBandRows, rect.y + rect.h - y);
        const SDL_Rect source{0, 0, rect.w, rows};
        const SDL_Rect target{rect.x, y, rect.w, rows};
        SDL_RenderCopy(sdl_, fillBand_, &source, &target);
    }
    return true;
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend) {
    if (clippedOut_ || !vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
    // The vertices are taken into the batch, and taken back out when not drawn: one pass over
    // them gives their place on the output and the batch's vertices.
    const bool sameBatch = texture == batchTexture_ && blend == batchBlend_;
    const int base = sameBatch ? static_cast<int>(vertices_.size()) : 0;
    if (!sameBatch) sendGeometry();
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        const Vec2 p = designToPixel({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        minX = i == 0 ? p.x : std::min(minX, p.x), maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y), maxY = i == 0 ? p.y : std::max(maxY, p.y);
        vertices_.push_back(v);
    }
    const Vec2 box[2] = {Vec2(minX, minY), Vec2(maxX, maxY)};
    const bool drawn = admits(boundsOf(box, 2, 1), [&](FrameDamage::Sum& sum, FrameDamage::Box&) {
        sum << (texture ? texture->serial() : uint64_t(0)) << blend;
        sum.add(vertices, sizeof(Vertex) * size_t(vertexCount));
        sum.add(indices, sizeof(int) * size_t(indexCount));
    });
    if (!drawn) {
        vertices_.resize(static_cast<size_t>(base));
        return;
    }
    setBatchState(texture, blend);
    const int whole = indexCount - indexCount % 3;
    for (int i = 0; i < whole; ++i) {
        const int index = indices[i];
        assert(index >= 0 && index < vertexCount && "triangle index out of range");
        indices_.push_back(base + std::clamp(index, 0, vertexCount - 1));
    }
    batchHasContent_ = true;
    triangles_ += whole / 3;
}

// ---------------------------------------------------------------------------------------------
// Pictures drawn off screen

bool Renderer::canDrawToPicture() const { return SDL_RenderTargetSupported(sdl_) == SDL_TRUE; }

// Blended triangles drawn into a transparent picture leave it premultiplied (each pixel's
// colour already multiplied by its alpha, the alpha that of the layers over each other), which
// a blended copy would multiply by the alpha once more: the colours are divided back by the
// alpha here, so that the picture is a straight-alpha one like every other.
bool Renderer::drawToPicture(Texture& texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, int w, int h, std::vector<uint32_t>* pixels) {
    if (w <= 0 || h <= 0 || vertexCount <= 0 || indexCount < 3) return false;
    ++pictureVersion_;
    flush();
    SDL_Texture* glyphs = texture.sdlTexture(*this);
    if (!glyphs) return false;
    if (!scratchTarget_ || w > scratchWidth_ || h > scratchHeight_) {
        if (scratchTarget_) SDL_DestroyTexture(scratchTarget_);
        scratchWidth_ = std::max(w, scratchWidth_);
        scratchHeight_ = std::max(h, scratchHeight_);
        scratchTarget_ = SDL_CreateTexture(sdl_, software_ ? uploadFormat_ : uint32_t(SDL_PIXELFORMAT_ARGB8888),
                                           SDL_TEXTUREACCESS_TARGET, scratchWidth_, scratchHeight_);
        if (!scratchTarget_) {
            logLine("RENDER: cannot make an off-screen picture of %dx%d: %s", scratchWidth_, scratchHeight_,
                    SDL_GetError());
            scratchWidth_ = scratchHeight_ = 0;
            return false;
        }
    }
    if (SDL_SetRenderTarget(sdl_, scratchTarget_) != 0) return false;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    const SDL_Rect area{0, 0, w, h};
    SDL_RenderFillRect(sdl_, &area);
    SDL_SetTextureBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(glyphs, 255, 255, 255);
    SDL_SetTextureAlphaMod(glyphs, 255);
    const Vertex& first = vertices[0];
    SDL_RenderGeometryRaw(sdl_, glyphs, &first.x, sizeof(Vertex), reinterpret_cast<const SDL_Color*>(&first.r),
                          sizeof(Vertex), &first.u, sizeof(Vertex), vertexCount, indices, indexCount, sizeof(int));
    pixels->resize(static_cast<size_t>(w) * h);
    const bool read = SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) == 0;
    SDL_SetRenderTarget(sdl_, nullptr);
    applyClip();
    if (!read) return false;
    for (uint32_t& pixel : *pixels) {
        const uint32_t a = pixel >> 24;
        if (a == 0 || a == 255) continue;
        auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        pixel = a << 24 | straight(pixel >> 16 & 0xFF) << 16 | straight(pixel >> 8 & 0xFF) << 8 | straight(pixel & 0xFF);
    }
    return true;
}

void Renderer::copyPicture(SDL_Texture* picture, uint64_t version, int x, int y, int w, int h) {
    if (clippedOut_ || !picture || w <= 0 || h <= 0) return;
    const FrameDamage::Box bounds{x, y, x + w, y + h};
    if (!admits(bounds, [&](FrameDamage::Sum& sum, FrameDamage::Box&) { sum << picture << version << bounds; }))
        return;
    sendGeometry();
    batchHasContent_ = true;
    triangles_ += 2;
    SDL_Rect source{0, 0, w, h};
    SDL_FRect target{float(x), float(y), float(w), float(h)};
    if (!clipCopyToOutput(source, target, false, false)) return;
    if (blendOntoTarget(picture, source, wholePixels(target))) return;
    SDL_RenderCopyF(sdl_, picture, &source, &target);
}

// ---------------------------------------------------------------------------------------------
// Blends made directly in the software renderer's surface

bool Renderer::blendsDirectly() const {
    if (!software_ || !softwareTarget_ || uploadFormat_ != SDL_PIXELFORMAT_ARGB8888) return false;
    const uint32_t format = softwareTarget_->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    return SDL_GetRenderTarget(sdl_) == nullptr && !SDL_MUSTLOCK(softwareTarget_);
}

namespace {
/// `rect` cut to `clip`, and the offset of the cut's corner from the rectangle's.
bool intersect(SDL_Rect& rect, const SDL_Rect& clip, int* cutX, int* cutY) {
    SDL_Rect inside;
    if (!SDL_IntersectRect(&rect, &clip, &inside)) return false;
    *cutX = inside.x - rect.x;
    *cutY = inside.y - rect.y;
    rect = inside;
    return true;
}
}  // namespace

bool Renderer::blendOntoTarget(SDL_Texture* texture, SDL_Rect source, SDL_Rect target, Color4B modulation) {
    if (!blendsDirectly() || source.w != target.w || source.h != target.h) return false;
    uint32_t format = 0;
    int width = 0, height = 0, access = 0;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || source.x < 0 || source.y < 0 || source.x + source.w > width ||
        source.y + source.h > height)
        return false;
    const PixelClip c = currentClip();
    const SDL_Rect clip{c.x, c.y, c.w, c.h}, surface{0, 0, softwareTarget_->w, softwareTarget_->h};
    int cutX = 0, cutY = 0, moreX = 0, moreY = 0;
    if (!intersect(target, clip, &cutX, &cutY) || !intersect(target, surface, &moreX, &moreY)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(sdl_);  // what SDL has queued lies below
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const bool modulated = !(modulation == Color4B(255, 255, 255, 255));
    const uint32_t modulationWord = uint32_t(modulation.a) << 24 | uint32_t(modulation.r) << 16 |
                                    uint32_t(modulation.g) << 8 | modulation.b;
    for (int row = 0; row < target.h; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                             size_t(source.y + cutY + moreY + row) * pitch) +
                           source.x + cutX + moreX;
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(softwareTarget_->pixels) +
                                               size_t(target.y + row) * softwareTarget_->pitch) +
                   target.x;
        if (modulated) pixel_blend::blendModulatedRow(from, to, target.w, modulationWord);
        else pixel_blend::blendRow(from, to, target.w);
    }
    SDL_UnlockTexture(texture);
    return true;
}

namespace {
/// Whether SDL's software renderer may take the triangle at `indices[i]` for a rectangle's half
/// and copy the rectangle instead of drawing triangles (it does so for two consecutive triangles
/// that form an axis-aligned rectangle): whether it has a corner whose neighbours lie straight
/// across and straight down from it. One without can only be drawn as a triangle.
bool mayBeRectangleHalf(const std::vector<Vertex>& vertices, const std::vector<int>& indices, size_t i) {
    const Vertex* t[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
    for (int c = 0; c < 3; ++c) {
        const Vertex &corner = *t[c], &p = *t[(c + 1) % 3], &q = *t[(c + 2) % 3];
        if ((p.x == corner.x && q.y == corner.y) || (p.y == corner.y && q.x == corner.x)) return true;
    }
    return false;
}
}  // namespace

// SDL's software renderer draws a textured triangle through its general blitter, converting
// every pixel of its bounding box; TriangleBlit gives the same bytes walking each row's span.
// Runs of triangles that SDL might pair into rectangles go to SDL as they are, in their place:
// it decides on each pair alone, and a triangle of any other kind never pairs, so each run is
// drawn as within the whole batch.
void Renderer::blendTrianglesOntoTarget(SDL_Texture* texture) {
    const size_t count = indices_.size() - indices_.size() % 3;
    for (size_t from = 0; from < count;) {
        const bool toSdl = mayBeRectangleHalf(vertices_, indices_, from);
        size_t to = from + 3;
        while (to < count && mayBeRectangleHalf(vertices_, indices_, to) == toSdl) to += 3;
        if (toSdl || !drawTrianglesDirectly(texture, from, to)) geometryToSdl(texture, from, to);
        from = to;
    }
}

bool Renderer::drawTrianglesDirectly(SDL_Texture* texture, size_t from, size_t to) {
    uint32_t format = 0;
    int access = 0, width = 0, height = 0;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(sdl_);  // what SDL has queued lies below
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const triangle_blit::Pixels source{static_cast<uint32_t*>(pixels), pitch, width, height};
    const triangle_blit::Pixels target{static_cast<uint32_t*>(softwareTarget_->pixels), softwareTarget_->pitch,
                                       softwareTarget_->w, softwareTarget_->h};
    const PixelClip c = currentClip();
    const triangle_blit::Blend blend =
        batchBlend_ == BlendMode::Additive ? triangle_blit::Blend::Additive : triangle_blit::Blend::Alpha;
    for (size_t i = from; i < to; i += 3) {
        triangle_blit::Corner corners[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices_[indices_[i + k]];
            // As SDL takes them: whole pixels and texels, truncated toward zero.
            corners[k] = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.u * float(width)),
                          static_cast<int>(v.v * float(height)), v.r, v.g, v.b, v.a};
        }
        triangle_blit::drawTriangle(source, corners, target, {c.x, c.y, c.w, c.h}, blend);
    }
    SDL_UnlockTexture(texture);
    return true;
}

bool Renderer::fillOntoTarget(SDL_Rect rect, Color4B color) {
    if (!blendsDirectly()) return false;
    const PixelClip c = currentClip();
    const SDL_Rect clip{c.x, c.y, c.w, c.h}, surface{0, 0, softwareTarget_->w, softwareTarget_->h};
    int cutX = 0, cutY = 0;
    if (!intersect(rect, clip, &cutX, &cutY) || !intersect(rect, surface, &cutX, &cutY)) return true;
    SDL_RenderFlush(sdl_);
    const uint32_t argb = uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
    for (int row = 0; row < rect.h; ++row) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(softwareTarget_->pixels) +
                                               size_t(rect.y + row) * softwareTarget_->pitch) +
                   rect.x;
        pixel_blend::blendColourRow(argb, to, rect.w);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Clipping

void Renderer::pushClip(const Rect& worldRect) {
    flush();
    const Vec2 topLeft = designToPixel({worldRect.minX(), worldRect.maxY()});
    const Vec2 bottomRight = designToPixel({worldRect.maxX(), worldRect.minY()});
    int x0 = static_cast<int>(std::lround(std::min(topLeft.x, bottomRight.x)));
    int x1 = static_cast<int>(std::lround(std::max(topLeft.x, bottomRight.x)));
    int y0 = static_cast<int>(std::lround(std::min(topLeft.y, bottomRight.y)));
    int y1 = static_cast<int>(std::lround(std::max(topLeft.y, bottomRight.y)));
    const PixelClip outer = clips_.empty() ? baseClip() : clips_.back();
    {
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void Renderer::popClip() {
    assert(!clips_.empty() && "popClip without pushClip");
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

Renderer::PixelClip Renderer::currentClip() const { return clips_.empty() ? baseClip() : clips_.back(); }

// The whole output, or letterboxed the design area: nothing is drawn on the bars.
// While a damage pass draws, only inside its rectangle.
Renderer::PixelClip Renderer::baseClip() const {
    PixelClip c{0, 0, static_cast<int>(output_.width), static_cast<int>(output_.height)};
    if (policy_ != ScalePolicy::StretchToFill)
        c = {static_cast<int>(viewport_.origin.x), static_cast<int>(viewport_.origin.y),
             static_cast<int>(std::lround(viewport_.size.width)), static_cast<int>(std::lround(viewport_.size.height))};
    if (!clipToDamage_) return c;
    const int x0 = std::max(c.x, damageClip_.x0), y0 = std::max(c.y, damageClip_.y0);
    const int x1 = std::min(c.x + c.w, damageClip_.x1), y1 = std::min(c.y + c.h, damageClip_.y1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::applyBaseClip() {
    if (policy_ == ScalePolicy::StretchToFill && !clipToDamage_) {
        clippedOut_ = false;
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const PixelClip c = baseClip();
    clippedOut_ = c.w == 0 || c.h == 0;  // SDL would read an empty rectangle as no clip
    if (clippedOut_) return;
    const SDL_Rect area{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(sdl_, &area);
}

void Renderer::applyClip() {
    clippedOut_ = !clips_.empty() && (clips_.back().w == 0 || clips_.back().h == 0);
    if (clips_.empty()) {
        applyBaseClip();
        return;
    }
    const PixelClip& c = clips_.back();
    // SDL reads an empty rectangle as "no clipping", so an empty clip is handled by
    // clippedOut_ (primitives are dropped) and SDL keeps the previous rectangle.
    if (clippedOut_) return;
    const SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(sdl_, &rect);
}

}  // namespace tw
