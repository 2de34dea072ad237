// Renderer: the still backdrop, the frozen picture under an overlay's veil kept and copied while
// the frame draws the same up to the veil (see Renderer::BackdropPass).
#include "engine/render/Renderer.h"

#include "engine/core/StillBackdrop.h"  // still_backdrop::mark, skipsRest, drawInPasses

#include <SDL.h>  // SDL_Surface, SDL_CreateRGBSurfaceWithFormat, SDL_RenderFlush

#include <cstring>  // std::memcpy

namespace tw {

void Renderer::beginBackdropPass(BackdropPass pass) {
    pass_ = pass;
    beforeMark_ = pass != BackdropPass::Plain;
    markSeen_ = false;
    backdropSum_ = 14695981039346656037ull;
    if (!beforeMark_) return;
    // The same primitives make another picture on another output or with another clear colour.
    sumForBackdrop(output_);
    sumForBackdrop(design_);
    sumForBackdrop(policy_);
    sumForBackdrop(clearColor_);
}

void Renderer::endBackdropPass() {
    pass_ = BackdropPass::Plain;
    beforeMark_ = false;
}

void Renderer::sumForBackdrop(const void* data, size_t bytes) {
    if (!beforeMark_) return;
    // FNV-1a over 8-byte words (a byte at a time for the rest): fast, and any changed byte
    // changes the sum.
    const auto* at = static_cast<const unsigned char*>(data);
    uint64_t sum = backdropSum_;
    for (; bytes >= 8; bytes -= 8, at += 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        sum = (sum ^ word) * 1099511628211ull;
        sum ^= sum >> 29;
    }
    for (; bytes > 0; --bytes, ++at) sum = (sum ^ *at) * 1099511628211ull;
    backdropSum_ = sum;
}

void Renderer::markBackdrop() {
    markSeen_ = true;  // in a plain pass too: the next frame sums up to it
    if (!beforeMark_) return;
    beforeMark_ = false;
    if (!blendsDirectly()) return;  // a window's output belongs to SDL: everything is drawn
    if (pass_ == BackdropPass::Replay) {
        flush();
        SDL_RenderFlush(sdl_);
        copyKeptBackdrop(false);
        return;
    }
    if (pass_ != BackdropPass::Draw) return;
    const bool steady = backdropSum_ == lastBackdropSum_;
    lastBackdropSum_ = backdropSum_;
    if (!steady || (keepsBackdrop() && keptSum_ == backdropSum_)) return;
    flush();
    SDL_RenderFlush(sdl_);
    copyKeptBackdrop(true);
}

bool Renderer::keepsBackdrop() const {
    return keptValid_ && keptBackdrop_ && blendsDirectly() && keptBackdrop_->w == softwareTarget_->w &&
           keptBackdrop_->h == softwareTarget_->h && keptBackdrop_->format->format == softwareTarget_->format->format;
}

bool Renderer::keptBackdropMatches() {
    const bool matches = markSeen_ && backdropSum_ == keptSum_ && keepsBackdrop();
    if (!matches) keptValid_ = false;  // what is under the veil moves: drawn until it is steady again
    return matches;
}

void Renderer::copyKeptBackdrop(bool keep) {
    SDL_Surface* target = softwareTarget_;
    if (keep) {
        keptValid_ = false;
        if (keptBackdrop_ && (keptBackdrop_->w != target->w || keptBackdrop_->h != target->h ||
                              keptBackdrop_->format->format != target->format->format)) {
            SDL_FreeSurface(keptBackdrop_);
            keptBackdrop_ = nullptr;
        }
        if (!keptBackdrop_)
            keptBackdrop_ = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
        if (!keptBackdrop_ || SDL_MUSTLOCK(keptBackdrop_)) return;
    }
    SDL_Surface* from = keep ? target : keptBackdrop_;
    SDL_Surface* to = keep ? keptBackdrop_ : target;
    const size_t rowBytes = size_t(target->w) * 4;
    for (int row = 0; row < target->h; ++row)
        std::memcpy(static_cast<uint8_t*>(to->pixels) + size_t(row) * to->pitch,
                    static_cast<const uint8_t*>(from->pixels) + size_t(row) * from->pitch, rowBytes);
    if (!keep) return;
    keptSum_ = backdropSum_;
    keptValid_ = true;
}

namespace still_backdrop {

void mark(Renderer& renderer) { renderer.markBackdrop(); }

bool skipsRest(const Renderer& renderer) { return renderer.skipsRest(); }

void drawInPasses(Renderer& renderer, void (*visit)(void* context, Renderer& renderer), void* context) {
    // Under an overlay's veil the frame is first only summed up to the mark; when that is what
    // the kept picture shows, the picture is copied there instead of drawing what it shows.
    const bool marked = renderer.sawBackdropMark();
    bool replay = false;
    if (marked && renderer.keepsBackdrop()) {
        renderer.beginBackdropPass(Renderer::BackdropPass::Fingerprint);
        visit(context, renderer);
        replay = renderer.keptBackdropMatches();
    }
    using Pass = Renderer::BackdropPass;
    renderer.beginBackdropPass(replay ? Pass::Replay : marked ? Pass::Draw : Pass::Plain);
    visit(context, renderer);
    renderer.endBackdropPass();
}

}  // namespace still_backdrop
}  // namespace tw
