// TextureCache: image name -> full path -> texture, loaded once.
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"        // logLine
#include "engine/io/FileUtils.h"    // FileUtils::resolvePath
#include "engine/render/Texture.h"  // Texture::createWithFile

namespace tw {

// Finds or loads one shared texture per image. A name is tried first as a literal key, then turned
// into a full path and looked up again, and only after both misses is the file loaded and stored
// under that path. Lookups hand out raw pointers, while the RefPtr entries in the map hold the
// references that keep the textures alive.
TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// A name starting with '/' is taken as a full path without any search. An empty result means the
// name was not found.
std::string TextureCache::keyFor(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    return FileUtils::getInstance().resolvePath(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        logLine("TEXTURE: cannot load an image without a name");
        return nullptr;
    }
    // Code-made textures registered with addTexture() are found under their own key.
    if (auto own = textures_.find(name); own != textures_.end()) return own->second.get();
    const std::string path = keyFor(name);
    if (path.empty()) {
        logLine("TEXTURE: cannot load %s: file not found in the resource directories", name.c_str());
        return nullptr;
    }
    if (auto found = textures_.find(path); found != textures_.end()) return found->second.get();
    Texture* texture = Texture::createWithFile(path);
    if (!texture) return nullptr;
    // Only successful loads are stored, so a name that failed is tried again on the next request.
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    if (auto own = textures_.find(name); own != textures_.end()) return own->second.get();
    const std::string path = keyFor(name);
    if (path.empty()) return nullptr;
    auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (key.empty() || !texture) return;
    textures_[key] = texture;
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. erase() already returns the next entry, so the
        // iterator is advanced only when nothing is erased.
        if (it->second->referenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

std::vector<Texture*> TextureCache::textures() const {
    std::vector<Texture*> all;
    all.reserve(textures_.size());
    for (const auto& entry : textures_) all.push_back(entry.second.get());
    return all;
}

}  // namespace tw
