// A picture in memory: the decoded pixels (kept as an RGBA SDL surface, so its size is known
// and its pixels readable without any window) and, once something draws it, the SDL texture
// uploaded for that renderer. On the software renderer the upload is itself a copy in memory,
// so the decoded surface is then let go and read back from the upload when needed.
//
// Textures are loaded through TextureCache::addImage() in normal use; createWithFile() loads
// one directly from a full path.
#pragma once

#include <cstdint>  // uint8_t
#include <string>   // std::string

#include "engine/core/Ref.h"    // Ref
#include "engine/core/Types.h"  // Size, Color4B

struct SDL_Surface;
struct SDL_Texture;

namespace tw {

class Renderer;

class Texture : public Ref {
public:
    /// Loads a PNG (or any format SDL2_image reads) from a full path. Logs one line
    /// ("TEXTURE: loaded ..." or "TEXTURE: cannot load ...: reason"); null on failure.
    static Texture* createWithFile(const std::string& path);
    /// Copies `width` × `height` pixels of 4 bytes each (r, g, b, a), rows top to bottom.
    /// `name` is only used in log lines. Null on a zero or negative size.
    static Texture* createWithRGBA(int width, int height, const uint8_t* rgba,
                                   const std::string& name = "pixels");

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    /// Size in points: pixels divided by the director's content scale factor.
    Size contentSize() const;
    /// Full path it was loaded from, or the name given to createWithRGBA.
    const std::string& path() const { return path_; }

    /// The pixel at (x, y), origin top-left; transparent black outside the picture.
    Color4B readPixel(int x, int y) const;

    /// The SDL texture for `renderer`, uploaded on first use (and again if the renderer or its
    /// copy scale changed). Where the renderer copies at a whole scale of 2 or more
    /// (Renderer::copyScale, the software renderer drawing the design at twice its size), the
    /// upload is the picture that many times larger, made once, so each sprite is copied 1:1
    /// instead of being stretched at every copy. Null if the upload fails (logged once). Owned.
    SDL_Texture* sdlTexture(Renderer& renderer);
    /// How many upload pixels one picture pixel is in the current upload (1 or the copy scale).
    int uploadScale() const { return uploadScale_; }
    /// The same picture mirrored left to right (pixel column x holds column width-1-x), made on
    /// first use for renderers that cannot mirror cheaply. Null if the upload fails. Owned.
    SDL_Texture* sdlTextureMirroredX(Renderer& renderer);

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
    void destroyUpload();
    /// The decoded pixels: surface_, read back from the upload first when only the software
    /// renderer's texture holds them. Null when neither has them.
    SDL_Surface* pixels();

    SDL_Surface* surface_ = nullptr;  ///< RGBA32, owned; freed while a software upload holds them
    SDL_Texture* upload_ = nullptr;   ///< owned, belongs to renderer uploadRenderer_
    SDL_Texture* mirroredUpload_ = nullptr;  ///< owned, same renderer, made on demand
    unsigned uploadRenderer_ = 0;     ///< Renderer::id() of the upload, 0 when none
    int uploadScale_ = 1;             ///< upload pixels per picture pixel
    bool uploadFailed_ = false;
    int width_ = 0, height_ = 0;
    std::string path_;
    Texture* nextLive_ = nullptr;  ///< intrusive list of live textures (see releaseUploadsFor)
    Texture* prevLive_ = nullptr;
};

}  // namespace tw
