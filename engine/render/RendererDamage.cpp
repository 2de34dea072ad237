// Renderer: the damage passes, listing a frame's primitives and drawing it again only where it
// differs from the last one (see Renderer::drawDamaged and FrameDamage).
#include "engine/render/Renderer.h"

#include <SDL.h>  // SDL_RenderFillRect, SDL_RenderClear, SDL_Surface

#include <cassert>  // assert
#include <algorithm>  // std::max, std::min
#include <cmath>    // std::floor, std::ceil, std::abs, std::lround

#include "engine/core/DamagePasses.h"  // damage_passes::drawScene
#include "engine/render/Texture.h"     // Texture::opaqueInside

namespace tw {

FrameDamage::Box Renderer::boundsOf(const Vec2* corners, int count, int margin) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    // Far off the output is as good as just off it (and stays within an int).
    static constexpr float kFar = 1 << 24;
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    return {whole(std::floor(minX)) - margin, whole(std::floor(minY)) - margin, whole(std::ceil(maxX)) + margin,
            whole(std::ceil(maxY)) + margin};
}

// The copy shows the upload's `source` over `target`, 1:1, pre-scaled or stretched, sampling
// each target pixel's nearest source pixel; cut to the output, its sampling may move by a source
// pixel. So the opaque part of the source is taken in by two target pixels and one source
// pixel's worth on every side. Only copies over a sixteenth of the output are looked at: what
// hides much is a panel or a backdrop, and looking at a picture's pixels costs the first time.
FrameDamage::Box Renderer::opaqueCover(Texture& texture, const Rect& pixelRect, const Vec2 p[4], bool mirrorX) {
    const float coverW = std::abs(p[1].x - p[0].x), coverH = std::abs(p[3].y - p[0].y);
    if (coverW * coverH * 16.f < output_.width * output_.height) return {};
    const SDL_Rect source = uploadSource(texture, pixelRect, mirrorX);
    if (source.w <= 0 || source.h <= 0) return {};
    const Texture::UploadBox inside = texture.opaqueInside(mirrorX, source.x, source.y, source.w, source.h);
    if (inside.w <= 0 || inside.h <= 0) return {};
    const float left = std::min(p[0].x, p[1].x), top = std::min(p[0].y, p[3].y);
    const float perX = coverW / float(source.w), perY = coverH / float(source.h);
    const int marginX = 2 + static_cast<int>(std::ceil(perX)), marginY = 2 + static_cast<int>(std::ceil(perY));
    return {static_cast<int>(std::ceil(left + float(inside.x - source.x) * perX)) + marginX,
            static_cast<int>(std::ceil(top + float(inside.y - source.y) * perY)) + marginY,
            static_cast<int>(std::floor(left + float(inside.x + inside.w - source.x) * perX)) - marginX,
            static_cast<int>(std::floor(top + float(inside.y + inside.h - source.y) * perY)) - marginY};
}

// SDL's own stretched copy, cut to a clip, works out the part of the source to stretch anew and
// may sample a row or a column off from the uncut copy: drawn again inside a damaged rectangle,
// a stretched background would show a seam at the rectangle's edge. Here each target pixel
// samples as the whole copy does (nearest, from its centre, as SDL's software stretch), whatever
// the clip, in whole frames and damaged ones alike.
bool Renderer::stretchOntoTarget(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
    if (!blendsDirectly()) return false;
    // SDL's copy into a target without alpha (a window's XRGB8888) leaves the unused byte 0.
    const uint32_t kept = softwareTarget_->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    uint32_t format = 0;
    int width = 0, height = 0, access = 0;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 ||
        source.x + source.w > width || source.y + source.h > height)
        return false;
    const int tx = static_cast<int>(std::lround(target.x)), ty = static_cast<int>(std::lround(target.y));
    const int tw = static_cast<int>(std::lround(target.w)), th = static_cast<int>(std::lround(target.h));
    if (tw <= 0 || th <= 0) return true;
    const PixelClip c = currentClip();
    const int x0 = std::max({tx, c.x, 0}), x1 = std::min({tx + tw, c.x + c.w, softwareTarget_->w});
    const int y0 = std::max({ty, c.y, 0}), y1 = std::min({ty + th, c.y + c.h, softwareTarget_->h});
    if (x1 <= x0 || y1 <= y0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(sdl_);  // what SDL has queued lies below
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const uint32_t stepX = (uint32_t(source.w) << 16) / uint32_t(tw), stepY = (uint32_t(source.h) << 16) / uint32_t(th);
    for (int y = y0; y < y1; ++y) {
        const uint32_t posY = stepY / 2 + uint32_t(y - ty) * stepY;
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                             size_t(source.y + int(posY >> 16)) * pitch) +
                           source.x;
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(softwareTarget_->pixels) +
                                               size_t(y) * softwareTarget_->pitch);
        uint32_t posX = stepX / 2 + uint32_t(x0 - tx) * stepX;
        for (int x = x0; x < x1; ++x, posX += stepX) to[x] = from[posX >> 16] & kept;
    }
    SDL_UnlockTexture(texture);
    return true;
}

// Everything a primitive's pixels depend on besides its own fingerprint.
uint64_t Renderer::frameKey() const {
    FrameDamage::Sum key;
    key << output_ << design_ << policy_ << clearColor_ << softwareTarget_ << softwareTarget_->pixels
        << softwareTarget_->w << softwareTarget_->h << softwareTarget_->pitch << softwareTarget_->format->format;
    return key.value();
}

void Renderer::drawDamaged(void (*visit)(void* context, Renderer& renderer), void* context) {
    // Untracked (a window, a picture), or drawn on already: drawn as asked.
    if (!clearPending_ || damagePass_ != DamagePass::Plain) {
        visit(context, *this);
        return;
    }
    const FrameDamage::Box whole{0, 0, static_cast<int>(output_.width), static_cast<int>(output_.height)};
    damage_.beginFrame(frameKey(), whole);
    if (damage_.lastWasWhole()) {
        // The last frame changed mostly: this one likely does too, and is listed as it is drawn.
        beginDamagePass(DamagePass::DrawAndList, whole);
        visit(context, *this);
        damage_.finish();
    } else {
        beginDamagePass(DamagePass::List, whole);
        visit(context, *this);
        if (damage_.finish()) {
            beginDamagePass(DamagePass::DrawDamaged, whole);
            visit(context, *this);
        } else {
            damagedOnly_ = true;
            pixelsDrawn_ = 0;
            for (int i = 0; i < damage_.rectCount(); ++i) {
                const FrameDamage::Box area = damage_.rects()[i];
                pixelsDrawn_ += area.area();
                beginDamagePass(DamagePass::DrawDamaged, area);
                visit(context, *this);
            }
        }
    }
    endDamagePasses();
}

void Renderer::beginDamagePass(DamagePass pass, FrameDamage::Box area) {
    flush();
    assert(clips_.empty() && "a damage pass began inside pushClip");
    clips_.clear();
    damagePass_ = pass;
    clipToDamage_ = false;
    if (pass != DamagePass::List) {
        // What this pass draws is drawn from the clear colour up, as a whole frame is.
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        const SDL_Rect rect{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        SDL_RenderFillRect(sdl_, &rect);
        clearPending_ = false;
        damageClip_ = area;
        clipToDamage_ = pass == DamagePass::DrawDamaged;
    }
    applyClip();
}

void Renderer::endDamagePasses() {
    flush();
    damagePass_ = DamagePass::Plain;
    clipToDamage_ = false;
    clearPending_ = false;  // a frame found to be the last one keeps its pixels
    applyClip();
}

// A primitive outside the scene's visits: the output is no longer what the list says.
void Renderer::drawnOutsideList() {
    damage_.forget();
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(sdl_);
    applyClip();
}

namespace damage_passes {

void drawScene(Renderer& renderer, void (*visit)(void* context, Renderer& renderer), void* context) {
    renderer.drawDamaged(visit, context);
}

}  // namespace damage_passes
}  // namespace tw
