// The process-wide cache of loaded textures, keyed by the full path of the image file, so a
// picture used by many sprites is decoded and uploaded once.
#pragma once

#include <string>         // std::string
#include <unordered_map>  // cache storage
#include <vector>         // std::vector

#include "engine/core/Ref.h"  // RefPtr

namespace tw {

class Texture;

class TextureCache {
public:
    static TextureCache& getInstance();

    /// The texture of image `name` (a resource name found through FileUtils, or an absolute
    /// path), loaded on first request. Owned by the cache (retain it to keep it past
    /// removeAllTextures). Null with one "TEXTURE: ..." log line when the file is missing or
    /// not a readable image. A PNG's pixels are decoded when first drawn or read.
    Texture* addImage(const std::string& name);
    /// The cached texture for `name`, or null when it was never loaded (never loads, never logs).
    Texture* getTextureForKey(const std::string& name) const;
    /// Stores a texture made in code under `key` (for example generated pictures); replaces
    /// any texture under the same key.
    void addTexture(const std::string& key, Texture* texture);

    /// Forgets every texture (sprites still holding one keep it alive).
    void removeAllTextures();
    /// Forgets textures nobody else holds.
    void removeUnusedTextures();
    size_t size() const { return textures_.size(); }
    /// The cached textures, in no particular order (for the launch benchmark and checks).
    std::vector<Texture*> textures() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;  // full path (or key) -> texture
};

}  // namespace tw
