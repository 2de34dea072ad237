// A picture in memory and, once something draws it, the SDL texture uploaded for that renderer.
// A PNG file is only opened at load (its header: the size, and whether it is a PNG at all); its
// pixels are decoded at most once: on a worker thread as soon as something that shows it is
// made (prefetch(): into an RGBA surface, copied into the upload at its first draw), else on
// first need, into the upload itself on the software renderer (which keeps textures as plain
// memory, so that memory is the only copy; it is then turned into the output's channel order,
// Renderer::uploadFormat), else into an RGBA surface (a GPU upload, a pixel read). Pictures made in code, and image files in formats other than
// PNG, are decoded into the surface at once.
//
// Textures are loaded through TextureCache::addImage() in normal use; createWithFile() loads
// one directly from a full path.
#pragma once

#include <cstdint>  // uint8_t
#include <memory>   // std::shared_ptr
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/core/Ref.h"    // Ref
#include "engine/core/Types.h"  // Size, Color4B

struct SDL_Surface;
struct SDL_Texture;

namespace tw {

class PngPrefetch;
class Renderer;

class Texture : public Ref {
public:
    /// Loads a PNG (or any other format SDL2_image reads) from a full path. Logs one line
    /// ("TEXTURE: loaded ..." or "TEXTURE: cannot load ...: reason"); null when the file is
    /// missing, not an image or has a damaged PNG header. A PNG is decoded later, on first need
    /// (upload or pixel read); if that fails (the file vanished or is truncated) it logs one
    /// line, the texture stays transparent and is never drawn, and it is not tried again.
    static Texture* createWithFile(const std::string& path);
    /// Copies `width` × `height` pixels of 4 bytes each (r, g, b, a), rows top to bottom.
    /// `name` is only used in log lines. Null on a zero or negative size.
    static Texture* createWithRGBA(int width, int height, const uint8_t* rgba,
                                   const std::string& name = "pixels");

    int pixelWidth() const { return width_; }
    /// Unique over every texture the process makes: a texture made where a freed one lay has
    /// another (what a frame's fingerprint of its pictures goes by).
    uint64_t serial() const { return serial_; }
    /// Changes whenever a copy of it may come to be made another way (its upload's use settled
    /// anew, a part made or dropped; see claimUse, uploadPart): the ways blend a level or two
    /// apart, so a kept frame draws its copies again.
    unsigned routeVersion() const { return routeChanges_; }
    int pixelHeight() const { return height_; }
    /// Size in points: pixels divided by the director's content scale factor.
    Size contentSize() const;
    /// Full path it was loaded from, or the name given to createWithRGBA.
    const std::string& path() const { return path_; }

    /// Starts decoding a PNG whose pixels are not decoded yet on a worker thread (PngPrefetch),
    /// for something made to show it soon; its first need then takes the decoded pixels.
    /// Nothing when it is decoded, under way, or not a PNG.
    void prefetch() {
        if (inFileOnly_ && !prefetch_) startPrefetch();
    }

    /// Whether its pixels were decoded or asked for (drawn, read, made in code or prefetched):
    /// false for a PNG that nothing has shown yet.
    bool pixelsWanted() const { return !inFileOnly_ || prefetch_ != nullptr; }

    /// The pixel at (x, y), origin top-left; transparent black outside the picture or when its
    /// file cannot be decoded. Decodes a PNG not decoded yet, and keeps the decoded pixels.
    Color4B readPixel(int x, int y) const;

    /// The SDL texture for `renderer`, uploaded on first use (and again if the renderer or its
    /// copy scale changed). Where the renderer copies at a whole scale of 2 or more
    /// (Renderer::copyScale, the software renderer drawing the design at twice its size), the
    /// upload is the picture that many times larger, made once, so each sprite is copied 1:1
    /// instead of being stretched at every copy. Null if the upload or the decoding fails
    /// (logged once, never tried again). Owned.
    SDL_Texture* sdlTexture(Renderer& renderer);
    /// How many upload pixels one picture pixel is in the current upload (1 or the copy scale).
    int uploadScale() const { return uploadScale_; }
    /// The same picture mirrored left to right (pixel column x holds column width-1-x), made on
    /// first use for renderers that cannot mirror cheaply. Null if the upload fails. Owned.
    SDL_Texture* sdlTextureMirroredX(Renderer& renderer);

    /// Whether every pixel of the rectangle (x, y, w, h) of the software upload (the mirrored
    /// one with `mirrored`), in upload pixels, is opaque: such a copy needs no blending. Worked
    /// out once per rectangle (at most kOpaqueRects of them; false for any further one) from the
    /// upload's own pixels; false without an upload or outside it.
    bool isOpaqueInUpload(bool mirrored, int x, int y, int w, int h);
    static constexpr size_t kOpaqueRects = 64;
    /// A rectangle of upload pixels; w == 0 for none.
    struct UploadBox {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// A large part of the rectangle (x, y, w, h) of the software upload (mirrored with
    /// `mirrored`) in which every pixel is opaque: the rectangle itself, or the one its middle
    /// row and column reach, its edges moved in evenly until it is (a panel with round corners
    /// gives all but a band along its edge). What a copy of it hides of what lies under it.
    /// Worked out once per rectangle (at most kOpaqueInsides of them, kept without allocating;
    /// none for any further one); none without an upload.
    UploadBox opaqueInside(bool mirrored, int x, int y, int w, int h);
    static constexpr int kOpaqueInsides = 8;

    /// How a copy uses an upload: SDL's software renderer rebuilds (and allocates) a texture's
    /// blitter whenever its blend mode, its tinting or its stretching differ from its last copy.
    struct Use {
        int blend = 0;           ///< SDL_BlendMode
        bool modulated = false;  ///< tinted or faded
        bool stretched = false;  ///< not copied 1:1
        bool operator==(const Use& o) const {
            return blend == o.blend && modulated == o.modulated && stretched == o.stretched;
        }
    };
    /// Which part of the software upload a copy shows, and at what size.
    struct PartRect {
        bool mirrored = false;       ///< of the mirrored upload
        int x = 0, y = 0, w = 0, h = 0;  ///< the rectangle of the upload, in upload pixels
        int targetW = 0, targetH = 0;    ///< the output size it is copied at (0: its own, w x h)
        int rowFrom = 0, rowTo = 0;      ///< of the target's rows, the part holds [rowFrom, rowTo) (0, 0: all)
        bool operator==(const PartRect& o) const {
            return mirrored == o.mirrored && x == o.x && y == o.y && w == o.w && h == o.h && targetW == o.targetW &&
                   targetH == o.targetH && rowFrom == o.rowFrom && rowTo == o.rowTo;
        }
    };
    /// The rectangle `rect` of the software upload as a texture of its own, with every pixel's
    /// alpha multiplied by `opacity` / 255 (255: the pixels as they are); its top-left
    /// targetW x (rowTo - rowFrom) pixels are the part (the texture may be larger). Faded, it
    /// shows with plain blending what a copy faded by `opacity` shows, where SDL's faded copy
    /// takes several times longer per pixel. As it is, it serves copies whose blending or
    /// stretching differ from the upload's usual ones (see claimUse). Kept for the next frames
    /// (at most kUploadParts of them; a new opacity for a faded part, as in a fade, refills it
    /// in place). Null when there is no such upload or the part cannot be made. Owned.
    ///
    /// With a target size other than the rectangle's own, the part is the rectangle stretched to
    /// that size, sampled exactly as SDL's software renderer samples a stretched copy (nearest
    /// pixel, from each target pixel's centre), so that copying it 1:1 shows what stretching the
    /// rectangle at every copy showed, at the cost of a plain copy; only the target rows
    /// [rowFrom, rowTo) are made (those on the output: a cave piece mostly above it). Such a
    /// pre-scaled part is made lazily, for a copy asked for in two frames in a row (a sprite
    /// whose size changes every frame, as in a zoom, is stretched as before), within a budget
    /// of kScaledPartBytes over all textures (when it is full, the parts not copied in the last
    /// kStaleFrames frames are dropped first). They are made for the renderer's current scale
    /// (Renderer::viewport) and all dropped when it changes (a resize, fullscreen, letterbox).
    /// A new one takes the place of one of the texture not copied for kStaleFrames frames when
    /// there is no room left, and its pixels too when they are large enough (no allocation);
    /// else the pixels of such a part of another texture, when they are large enough. Their
    /// textures are made up to 7 pixels wider and higher (a whole number of 8), so that a copy
    /// a pixel larger where it stands finds one large enough; the part is the copy's own size.
    ///
    /// A new part of a reserved rectangle takes a texture reserved for it (reserveParts).
    SDL_Texture* uploadPart(Renderer& renderer, const PartRect& rect, uint8_t opacity);
    static constexpr size_t kUploadParts = 48;
    /// Keeps `count` part textures of `width` x `height` pixels ready for the parts of the
    /// rectangle `pixelRect` of this picture (picture pixels) on `renderer`, uploading the
    /// picture first: a new part of that rectangle (stretched or not, faded or not) that fits
    /// takes one instead of making its own, so a picture first shown in a steady frame (a
    /// smash's) allocates nothing. Software renderer only; they go with the upload.
    void reserveParts(Renderer& renderer, const Rect& pixelRect, int count, int width, int height);
    /// Part textures reserved for this picture and not taken yet.
    int reservedParts() const;
    /// Frames without a copy after which a pre-scaled part may give way to another.
    static constexpr unsigned kStaleFrames = 30;
    static constexpr size_t kScaledPartBytes = size_t(64) << 20;
    /// Bytes held by pre-scaled parts over every texture (see uploadPart).
    static size_t scaledPartBytes();

    /// The rectangle of the software upload `rect` shows (its own size; target size and rows
    /// aside) as a texture to stretch it from, for one copy used as `use`, made before its
    /// pre-scaled part is (uploadPart): its part as it is, when uploadPart keeps one, else a
    /// scratch texture shared by every picture (stretch_scratch), filled with it now and good
    /// until the next such copy. The rectangle is at the scratch's top-left; it may be larger.
    /// So a picture first shown stretched leaves no part behind that is never copied again.
    /// Null when there is no such upload or scratch (then uploadPart makes the part). Not owned.
    SDL_Texture* stretchSource(Renderer& renderer, const PartRect& rect, Use use);

    /// Whether a copy of `area` upload pixels used as `use` may use the upload (mirrored with
    /// `mirrored`) itself: the largest copy seen so far settles the upload's use, so the big
    /// pictures use the upload and the others a part of their own (uploadPart), and no texture
    /// changes its use from copy to copy.
    bool claimUse(bool mirrored, Use use, long area);

    /// Pixels per point of the art: Director::getContentScaleFactor(), 1 when not positive.
    static float contentScaleFactor();

    /// Called by ~Renderer: drops every SDL texture uploaded for that renderer.
    static void releaseUploadsFor(unsigned rendererId);

    /// Number of Texture objects alive (for leak checks in tests).
    static int liveCount();

protected:
    Texture();
    ~Texture() override;

private:
    void initWithSurface(SDL_Surface* rgbaSurface, const std::string& path);
    /// Drops the uploads; with `keepPixels`, first reads the pixels back from a software upload
    /// that holds their only copy.
    void destroyUpload(bool keepPixels = true);
    /// The decoded pixels in surface_: decoded from the file, or read back from the software
    /// renderer's upload, when surface_ does not hold them yet. Null when nothing has them.
    SDL_Surface* pixels();
    void startPrefetch();
    /// Takes a started prefetch's pixels into surface_ (waiting for it); a failure is logged and
    /// final, as a decoding's.
    void takePrefetch();
    /// Decodes the file into a new surface_ (once; a failure is logged and final).
    void decodeToSurface();
    /// Decodes the file into `rows` (picture row y at rows + y * rowBytes). False after a
    /// failure, which is logged and final.
    bool decodeRows(uint8_t* rows, int rowBytes);
    void failDecoding(const std::string& error);
    /// Reads surface_ back from the software renderer's upload (every k-th upload pixel).
    void readBackUpload();
    /// The software renderer's upload at `scale`: a streaming texture filled from surface_, or
    /// decoded straight into it from the file. Null on failure.
    SDL_Texture* uploadToSoftware(Renderer& renderer, int scale);
    /// A GPU renderer's upload from surface_ (decoded first if need be). Null on failure.
    SDL_Texture* uploadToGpu(Renderer& renderer);
    /// The mirrored upload for the software renderer, made from upload_ itself.
    SDL_Texture* mirrorSoftwareUpload(Renderer& renderer);

    SDL_Surface* surface_ = nullptr;  ///< RGBA32, owned; freed while a software upload holds them
    SDL_Texture* upload_ = nullptr;   ///< owned, belongs to renderer uploadRenderer_
    SDL_Texture* mirroredUpload_ = nullptr;  ///< owned, same renderer, made on demand
    unsigned uploadRenderer_ = 0;     ///< Renderer::id() of the upload, 0 when none
    int uploadScale_ = 1;             ///< upload pixels per picture pixel
    bool uploadFailed_ = false;
    bool inFileOnly_ = false;         ///< a PNG whose pixels are not decoded yet (only in path_)
    bool decodeFailed_ = false;       ///< its decoding failed (logged); it stays transparent
    std::shared_ptr<PngPrefetch> prefetch_;  ///< its pixels being decoded ahead, until taken
    uint64_t serial_ = 0;
    unsigned routeChanges_ = 0;  ///< see routeVersion
    int width_ = 0, height_ = 0;
    std::string path_;
    struct OpaqueRect {
        int x, y, w, h;
        bool mirrored, opaque;
    };
    std::vector<OpaqueRect> opaqueRects_;  ///< rectangles of the uploads already looked at
    struct OpaqueInside {
        int x, y, w, h;
        bool mirrored;
        UploadBox inside;
    };
    OpaqueInside opaqueInsides_[kOpaqueInsides];  ///< what opaqueInside found, per rectangle
    int opaqueInsideCount_ = 0;
    Use uploadUse_[2];           ///< settled use of upload_ and mirroredUpload_ (claimUse)
    long uploadUseArea_[2] = {0, 0};
    struct UploadPart {
        PartRect rect;    ///< what it shows (target size and rows filled in)
        bool faded;       ///< made for faded copies (its opacity follows them)
        uint8_t opacity;  ///< what its pixels' alpha is multiplied by, / 255
        bool filled;
        unsigned lastUsed;     ///< Renderer::frame() of its last copy
        SDL_Texture* texture;  ///< owned, textureW x textureH (at least the part's size)
        int textureW, textureH;
        bool scaled() const { return rect.targetW != rect.w || rect.targetH != rect.h; }
    };
    /// A pre-scaled part asked for but not made yet (see uploadPart: made when asked again).
    struct PartRequest {
        PartRect rect;
        unsigned frame;
    };
    UploadPart* findPart(const PartRect& rect, bool faded);
    /// Whether the same pre-scaled part was asked for in this frame or the last one; records
    /// the request otherwise.
    bool askedRecently(const PartRect& rect, unsigned frame);
    /// A slot for a new part of w x h pixels: that of a pre-scaled part not copied for
    /// kStaleFrames frames whose texture is large enough, kept for a pre-scaled part (`scaled`); else a
    /// free one; else that of the stalest such part, its texture freed. Null when there is none.
    UploadPart* slotForPart(unsigned frame, int w, int h, bool scaled);
    /// The smallest texture of `format`, at least w x h pixels, of a pre-scaled part of another
    /// texture uploaded for `renderer` that was not copied for kStaleFrames frames: taken from that
    /// part, which is dropped (its bytes stay counted, now for the taker). Null when none fits.
    SDL_Texture* takeStalePartTexture(const Renderer& renderer, uint32_t format, int w, int h, int* textureW,
                                      int* textureH);
    /// Frees the part's texture; eraseDestroyedParts then takes it off parts_.
    void destroyPart(UploadPart& part);
    void eraseDestroyedParts();
    /// Drops the pre-scaled parts of every texture uploaded for `renderer` that were not copied
    /// in its last kStaleFrames frames (the budget is full: they belong to screens no longer shown).
    static void dropStaleScaledParts(const Renderer& renderer);
    /// Drops the pre-scaled parts when `renderer` draws at another scale than they were made for.
    void dropScaledPartsOnScaleChange(const Renderer& renderer);
    std::vector<UploadPart> parts_;  ///< see uploadPart
    static constexpr size_t kPartRequests = 8;
    PartRequest partRequests_[kPartRequests] = {};
    float partsScaleX_ = 0.f, partsScaleY_ = 0.f;  ///< the viewport scale of the pre-scaled parts
    Texture* nextLive_ = nullptr;  ///< intrusive list of live textures (see releaseUploadsFor)
    Texture* prevLive_ = nullptr;
};

}  // namespace tw
