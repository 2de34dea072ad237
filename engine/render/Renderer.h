// Draws the scene graph's quads and triangles through one SDL renderer, in batches.
//
// Everything is given in world design coordinates (points, origin lower-left, y up). The
// renderer maps the design area onto the output through a Viewport: by default over the whole
// output with independent x and y scales (stretch to fill: nothing cropped, no borders, aspect
// not kept), or letterboxed (aspect kept, drawing clipped to the area, bars left as cleared).
// Straight pictures (not turned by other than quarter turns) are snapped to whole output pixels,
// so pieces laid edge to edge never show a seam between them at any scale. Consecutive primitives that
// share a texture and a blend mode go to the GPU (or the software rasteriser) in a single
// SDL_RenderGeometryRaw call; changing texture, blend mode or clip rectangle closes a batch.
//
// Use per frame: beginFrame(clear) ... draw* / pushClip / popClip ... endFrame(). The caller
// presents (SDL_RenderPresent) or reads the pixels afterwards.
#pragma once

#include <algorithm>  // std::max, std::min
#include <cstdint>  // uint8_t
#include <vector>   // std::vector

#include "engine/core/Types.h"     // Vec2, Size, Rect, Color4B, AffineTransform
#include "engine/core/Viewport.h"  // ScalePolicy, Viewport
#include "engine/render/FrameDamage.h"  // FrameDamage
#include "engine/render/Texture.h"  // Texture::PartRect

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Texture;
struct SDL_FRect;

namespace tw {

enum class BlendMode {
    Alpha,     ///< source over destination, straight alpha (sprites, labels, layers)
    Additive,  ///< destination + source × source alpha (glowing particles)
};

/// One vertex of drawTriangles(): position in world design points, colour (multiplies the
/// texture colour; alpha is opacity), texture coordinates 0..1 (ignored without a texture).
/// Layout is fixed: the renderer hands arrays of it to SDL with strides.
struct Vertex {
    float x = 0.f, y = 0.f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0.f, v = 0.f;
};

class Renderer {
public:
    /// Wraps an SDL renderer. Not owned: it must outlive this object. Every Renderer gets a
    /// unique id; textures uploaded for it are destroyed when it goes away. `outputFormat` is
    /// the SDL pixel format of a software renderer's target surface (SDL cannot tell it: an
    /// offscreen surface's, or a window surface's); 0 on a window to read it from the window.
    explicit Renderer(SDL_Renderer* sdlRenderer, uint32_t outputFormat = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdlRenderer() const { return sdl_; }
    unsigned id() const { return id_; }
    /// True on SDL's software renderer (headless and offscreen drawing).
    bool isSoftware() const { return software_; }
    /// Output pixels per picture pixel at which textures are uploaded (Texture::sdlTexture):
    /// the scale of the design on the output when this is the software renderer and the scale
    /// is the same whole number from 2 to 4 both ways (a tablet's 2048 x 1536 for a 1024 x 768
    /// design); 1 otherwise.
    int copyScale() const;
    /// SDL pixel format of the software renderer's uploads: that of its output where it is one
    /// with the same channel order (copies then blend without converting each pixel), else
    /// RGBA32, the decoder's own. RGBA32 on GPU renderers, which convert once at upload.
    uint32_t uploadFormat() const { return uploadFormat_; }

    /// The surface a software renderer draws into (OffscreenSurface's, or a window's surface),
    /// not owned; null (the default) where it is not known, as on GPU windows. With one in
    /// ARGB8888 or XRGB8888, blended 1:1 copies (tinted and faded ones too) and see-through
    /// fills are blended into it directly (PixelBlend, four pixels at a time, the same bytes as
    /// SDL's blit) instead of by SDL, one pixel at a time. A window sets it again before a frame
    /// whenever SDL may have replaced its surface (a new size), with forgetKeptFrame(): a new
    /// surface may come at the old one's address. It must stay valid while frames are drawn.
    void setSoftwareTarget(SDL_Surface* surface) { softwareTarget_ = surface; }

    /// Size of the design area in points and how it fits the output. Default: the output size
    /// in pixels, stretched.
    void setDesignSize(Size designSize, ScalePolicy policy = ScalePolicy::StretchToFill);
    Size designSize() const { return design_; }
    const Viewport& viewport() const { return viewport_; }
    /// Output size in pixels, read from SDL at construction and at every beginFrame().
    Size outputSize() const { return output_; }

    /// Clears the whole output with `clear` and starts collecting primitives. On a software
    /// target the clear waits for drawDamaged(), which clears only what it draws again (or for
    /// the first primitive, or endFrame()).
    void beginFrame(Color4B clear = Color4B(0, 0, 0, 255));
    /// Sends the last batch and resets the clip. Unbalanced pushClip() calls are a bug (assert).
    void endFrame();
    /// Sends the pending batch now (done automatically when state changes).
    void flush();

    /// A textured rectangle: the node-space rectangle (0,0)-(size) transformed by `nodeToWorld`,
    /// showing the texture's `pixelRect` (texture pixels, origin at the image's TOP-left, as in
    /// sprite sheets). `flipX`/`flipY` mirror the picture inside the rectangle. `color` tints
    /// (255,255,255 keeps the picture) and its alpha is the opacity.
    void drawTexturedQuad(Texture& texture, const Rect& pixelRect, Size size,
                          const AffineTransform& nodeToWorld, Color4B color,
                          bool flipX = false, bool flipY = false,
                          BlendMode blend = BlendMode::Alpha);
    /// A solid rectangle: `localRect` in node space transformed by `nodeToWorld`. Straight on the
    /// output it is one blended fill of whole pixels (those whose centres it covers).
    void drawColoredQuad(const Rect& localRect, const AffineTransform& nodeToWorld, Color4B color);
    /// Arbitrary triangles in world design points; `texture` may be null (plain colours).
    /// `indices` index `vertices`, three per triangle.
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend = BlendMode::Alpha);

    /// True when pictures can be drawn off screen (SDL render targets), so that a label can keep
    /// its text as one picture (see drawToPicture).
    bool canDrawToPicture() const;
    /// Draws `vertices` (output pixels, relative to the picture's top-left corner) textured with
    /// `texture`, blended, into a transparent w x h picture, and leaves its pixels in `pixels`
    /// as straight-alpha ARGB8888 words, row after row (w per row): copied blended onto the
    /// output they give what the same triangles drawn there directly give, up to rounding.
    /// Sends the pending batch first; the output and the clip are as before afterwards. False
    /// when the picture cannot be made or read (then `pixels` is unspecified).
    bool drawToPicture(Texture& texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       int w, int h, std::vector<uint32_t>* pixels);
    /// Copies `picture` (an SDL texture of this renderer) blended onto the output, one picture
    /// pixel per output pixel, its top-left at output pixel (x, y); only its w x h top-left part.
    /// `version` changes whenever its pixels do (pictureVersion() after drawing them).
    void copyPicture(SDL_Texture* picture, uint64_t version, int x, int y, int w, int h);
    /// The live Renderer with this id, or null once it is gone (for objects that keep SDL
    /// textures of their own and must not free them after their renderer).
    static Renderer* withId(unsigned id);

    // ---- Damage: on a software target only what changed is drawn again ----
    // Director::drawScene draws the scene through drawDamaged(): a first visit lists every
    // primitive (where it can touch the output, and a fingerprint of what decides its pixels:
    // the texture and its content, source, place, colour, blend, clip) without drawing it; the
    // list is compared with the last frame's (FrameDamage), and the scene is visited again once
    // per damaged rectangle, cleared and drawn there only: the target still holds the last
    // frame's pixels everywhere else. When most of the output changed (a scrolling run) the
    // frame is drawn whole and listed in the same visit, as the next one likely changes too.
    // Drawing outside the scene's visits, a new output size, design fit, clear colour or target,
    // and forgetKeptFrame() give a whole frame next.
    /// Draws the frame's scene by calling `visit(context, *this)` once or more, between
    /// beginFrame() and endFrame(); primitives drawn outside it are drawn as asked.
    void drawDamaged(void (*visit)(void* context, Renderer& renderer), void* context);
    /// The target's pixels were changed or lost by something other than this renderer: the
    /// next frame is drawn whole.
    void forgetKeptFrame() { damage_.forget(); }
    /// Whether the last frame drew only its damage (for tests and the benchmark).
    bool drewDamageOnlyLastFrame() const { return damagedOnly_; }
    /// Output pixels the last frame drew (cleared and drew again), all of them when drawn whole.
    long pixelsDrawnLastFrame() const { return pixelsDrawn_; }
    /// Changes with every picture drawToPicture() makes: a picture's version (copyPicture).
    uint64_t pictureVersion() const { return pictureVersion_; }

    /// Restricts drawing to `worldRect` (design points) intersected with the current clip.
    void pushClip(const Rect& worldRect);
    void popClip();
    int clipDepth() const { return static_cast<int>(clips_.size()); }

    /// Design point (y up) to output pixel (y down), and back.
    Vec2 designToPixel(Vec2 design) const;
    Vec2 pixelToDesign(Vec2 pixel) const;

    /// Frames begun so far (beginFrame counts them): what pictures kept between frames go by.
    unsigned frame() const { return frame_; }

    /// Statistics of the last finished frame (for tests and the benchmark): batches are runs of
    /// primitives that share a texture and a blend mode (one SDL call each on GPU renderers).
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    int trianglesLastFrame() const { return trianglesLastFrame_; }

private:
    struct PixelClip { int x, y, w, h; };

    void refreshOutputSize();
    static void snapToWholePixels(Vec2 corners[4]);
    PixelClip baseClip() const;
    void applyBaseClip();
    void setBatchState(Texture* texture, BlendMode blend);
    void sendGeometry();
    void appendQuad(const Vec2 pixelCorners[4], const float uv[8], Color4B color);
    bool clipCopyToOutput(SDL_Rect& source, SDL_FRect& target, bool mirrorX, bool mirrorY) const;
    /// Whether some row of `target` (output pixels) lies on the output.
    bool onOutputRows(const SDL_FRect& target) const;
    SDL_Texture* preScaledPart(Texture& texture, Texture::PartRect rect, uint8_t opacity, SDL_Rect& source,
                               SDL_FRect& target);
    void fillRect(const Vec2 pixelCorners[4], Color4B color);
    bool fillSeeThrough(const SDL_Rect& wanted, Color4B color);
    void copyQuad(Texture& texture, const Rect& pixelRect, const Vec2 pixelCorners[4], Color4B color, bool mirrorX,
                  bool mirrorY);
    void applyClip();
    /// Where drawing may go now: the innermost clip, or the base clip.
    PixelClip currentClip() const;
    /// Whether blends can be made into softwareTarget_ now (see setSoftwareTarget).
    bool blendsDirectly() const;
    /// Blends the `source` rectangle of `texture` (a streaming ARGB8888 texture) 1:1 onto the
    /// output at `target` (the same size), within the current clip, directly, tinted and faded
    /// by `modulation` as SDL's copy with that colour and alpha modulation would be. False
    /// (nothing drawn) when that cannot be done; then SDL must copy it.
    bool blendOntoTarget(SDL_Texture* texture, SDL_Rect source, SDL_Rect target,
                         Color4B modulation = Color4B(255, 255, 255, 255));
    /// Sends the open batch's triangles [from, to) (offsets into indices_) to SDL as they are.
    void geometryToSdl(SDL_Texture* texture, size_t from, size_t to);
    /// Draws the open batch's triangles textured with `texture` into the software target: those
    /// SDL would draw as triangles directly, as SDL would draw them, the others by SDL.
    void blendTrianglesOntoTarget(SDL_Texture* texture);
    /// Draws the triangles [from, to) textured with `texture` (a streaming ARGB8888 texture)
    /// into the output directly; false (nothing drawn) when that cannot be done.
    bool drawTrianglesDirectly(SDL_Texture* texture, size_t from, size_t to);
    /// Copies the `source` rectangle of `texture` (a streaming ARGB8888 texture, opaque there)
    /// stretched onto `target` (whole output pixels) without blending, within the current clip,
    /// directly, each pixel sampled as the whole copy samples it. False (nothing drawn) when that
    /// cannot be done; then SDL must copy it.
    bool stretchOntoTarget(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target);
    /// Blends `color` over `rect` of the output, within the current clip, directly; false as above.
    bool fillOntoTarget(SDL_Rect rect, Color4B color);

    enum class DamagePass {
        Plain,        ///< outside the scene's visits: drawn as asked (the list no longer holds)
        DrawAndList,  ///< everything drawn and listed
        List,         ///< nothing drawn, everything listed
        DrawDamaged,  ///< only what touches damageClip_ drawn, cut to it
    };
    /// Whether a primitive that can touch `bounds` (output pixels) is drawn now; lists it in a
    /// listing pass, with the fingerprint `sum(FrameDamage::Sum&, FrameDamage::Box& opaque)`
    /// adds up and the part of the output it covers whatever lies under it (left empty where
    /// not known), called only then.
    template <class SumUp>
    bool admits(FrameDamage::Box bounds, SumUp&& sum) {
        if (damagePass_ == DamagePass::Plain) {
            if (clearPending_ || tracksDamage_) drawnOutsideList();
            return true;
        }
        const PixelClip c = currentClip();
        bounds = {std::max(bounds.x0, c.x), std::max(bounds.y0, c.y), std::min(bounds.x1, c.x + c.w),
                  std::min(bounds.y1, c.y + c.h)};
        if (bounds.empty()) return false;
        if (damagePass_ == DamagePass::DrawDamaged) return true;
        FrameDamage::Sum fingerprint;
        FrameDamage::Box opaque;
        sum(fingerprint, opaque);
        opaque = {std::max(opaque.x0, bounds.x0), std::max(opaque.y0, bounds.y0), std::min(opaque.x1, bounds.x1),
                  std::min(opaque.y1, bounds.y1)};
        damage_.record(bounds, opaque, fingerprint.value());
        return damagePass_ == DamagePass::DrawAndList;
    }
    /// The output pixels that `corners` (output pixels) can touch; `margin` more on every side.
    static FrameDamage::Box boundsOf(const Vec2* corners, int count, int margin);
    /// The pixels a straight fill of the quad `corners` covers: those whose centres it covers.
    static FrameDamage::Box filledBy(const Vec2 corners[4]);
    /// The rectangle of `texture`'s upload that a copy of `pixelRect` shows (copyQuad).
    static SDL_Rect uploadSource(const Texture& texture, const Rect& pixelRect, bool mirrorX);
    /// The output pixels an opaque, unfaded copy of `pixelRect` at `corners` (straight, snapped,
    /// not upside down) surely covers with opaque pixels of the picture; empty where not known.
    FrameDamage::Box opaqueCover(Texture& texture, const Rect& pixelRect, const Vec2 corners[4], bool mirrorX);
    void drawnOutsideList();
    uint64_t frameKey() const;
    /// Starts a pass; a drawing one clears `area` and cuts drawing to it.
    void beginDamagePass(DamagePass pass, FrameDamage::Box area);
    void endDamagePasses();

    SDL_Renderer* sdl_ = nullptr;
    unsigned id_ = 0;
    Color4B clearColor_;
    FrameDamage damage_;
    DamagePass damagePass_ = DamagePass::Plain;
    bool tracksDamage_ = false;  ///< this frame's target keeps its pixels (see drawDamaged)
    bool clearPending_ = false;  ///< beginFrame's clear is left to the first pass (or primitive)
    bool clipToDamage_ = false;  ///< drawing is cut to damageClip_ (see baseClip)
    FrameDamage::Box damageClip_;
    bool damagedOnly_ = false;
    long pixelsDrawn_ = 0;
    uint64_t pictureVersion_ = 0;
    bool software_ = false;  ///< SDL's software renderer (see appendQuad)
    uint32_t uploadFormat_ = 0;  ///< see uploadFormat()
    SDL_Surface* softwareTarget_ = nullptr;  ///< see setSoftwareTarget
    static constexpr int kFillBandRows = 32;
    SDL_Texture* fillBand_ = nullptr;  ///< owned: rows of fillBandColor_ (see fillSeeThrough)
    int fillBandWidth_ = 0;
    SDL_Texture* scratchTarget_ = nullptr;  ///< owned: where drawToPicture draws
    int scratchWidth_ = 0, scratchHeight_ = 0;
    Color4B fillBandColor_;
    Size design_;
    Size output_;
    ScalePolicy policy_ = ScalePolicy::StretchToFill;
    Viewport viewport_;  ///< design area on the output

    // The open batch: vertices already in output pixels. Buffers are reused between frames.
    bool batchHasContent_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;

    std::vector<PixelClip> clips_;
    bool clippedOut_ = false;  ///< the current clip is empty: primitives are dropped
    unsigned frame_ = 0;
    int batches_ = 0, triangles_ = 0;
    int drawCallsLastFrame_ = 0, trianglesLastFrame_ = 0;
};

}  // namespace tw
