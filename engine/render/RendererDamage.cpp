// Renderer: the damage passes, listing a frame's primitives and drawing it again only where it
// differs from the last one (see Renderer::drawDamaged and FrameDamage).
#include "engine/render/Renderer.h"

#include <SDL.h>  // SDL_RenderFillRect, SDL_RenderClear, SDL_Surface

#include <cassert>  // assert
#include <cmath>    // std::floor, std::ceil

#include "engine/core/DamagePasses.h"  // damage_passes::drawScene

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
