// Scratch textures for the first stretched copies of a picture (see StretchScratch.h).
#include "engine/render/StretchScratch.h"

#include <SDL.h>  // SDL_CreateTexture, SDL_RenderFlush

#include <algorithm>  // std::max

#include "engine/render/Renderer.h"  // Renderer::id, sdlRenderer

namespace tw::stretch_scratch {
namespace {

struct Scratch {
    SDL_Texture* texture = nullptr;  ///< owned; null for a free slot
    unsigned renderer = 0;           ///< Renderer::id of its renderer
    Texture::Use use;
    uint32_t format = 0;
    int width = 0, height = 0;
};
Scratch g_scratches[kCount];

}  // namespace

SDL_Texture* take(Renderer& renderer, Texture::Use use, uint32_t format, int width, int height) {
    if (width <= 0 || height <= 0 || long(width) * height * 4 > kBytes) return nullptr;
    Scratch* slot = nullptr;
    for (Scratch& s : g_scratches) {
        if (s.texture && s.renderer == renderer.id() && s.use == use && s.format == format) {
            slot = &s;
            break;
        }
        if (!s.texture && !slot) slot = &s;
    }
    if (!slot) return nullptr;
    // A copy SDL has queued from it would show the pixels written next.
    SDL_RenderFlush(renderer.sdlRenderer());
    if (slot->texture && slot->width >= width && slot->height >= height) return slot->texture;
    int grownW = std::max(width, slot->width), grownH = std::max(height, slot->height);
    if (long(grownW) * grownH * 4 > kBytes) grownW = width, grownH = height;
    if (slot->texture) SDL_DestroyTexture(slot->texture);
    *slot = Scratch{};
    SDL_Texture* texture = SDL_CreateTexture(renderer.sdlRenderer(), format, SDL_TEXTUREACCESS_STREAMING, grownW, grownH);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    *slot = Scratch{texture, renderer.id(), use, format, grownW, grownH};
    return texture;
}

void releaseFor(unsigned rendererId) {
    for (Scratch& s : g_scratches) {
        if (!s.texture || s.renderer != rendererId) continue;
        SDL_DestroyTexture(s.texture);
        s = Scratch{};
    }
}

}  // namespace tw::stretch_scratch
