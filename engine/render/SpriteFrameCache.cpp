// SpriteFrameCache: reads sheet plists into named frames.
#include "engine/render/SpriteFrameCache.h"

#include <utility>  // std::pair
#include <vector>   // frames parsed before they are published

#include "engine/core/Log.h"             // logLine
#include "engine/io/FileUtils.h"         // FileUtils::resolvePath, readFile, joinPath
#include "engine/io/Plist.h"             // Plist::parse
#include "engine/render/SpriteFrame.h"   // SpriteFrame::create
#include "engine/render/Texture.h"       // Texture sizes
#include "engine/render/TextureCache.h"  // TextureCache::addImage

namespace tw {
namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Full path of a sheet's picture: beside the plist first, then anywhere in the search
// directories; empty when absent. The name comes from a data file, so it must be a plain
// relative resource name.
std::string sheetTexturePath(const std::string& plistPath, const std::string& textureName) {
    if (!FileUtils::isSafeResourceName(textureName) || textureName[0] == '/') return {};
    const std::string beside = joinPath(directoryOf(plistPath), textureName);
    if (isRegularFile(beside)) return beside;
    return FileUtils::getInstance().resolvePath(textureName);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = !plistName.empty() && plistName[0] == '/' ? plistName : files.resolvePath(plistName);
    if (path.empty() || !isRegularFile(path)) {
        logLine("SHEET: cannot load %s: file not found in the resource directories", plistName.c_str());
        return 0;
    }
    if (loadedSheets_.count(path)) return 0;

    std::string xml;
    if (!files.readFile(path, &xml)) return 0;  // readFile logged the reason
    Value root;
    std::string error;
    if (!Plist::parse(xml, &root, &error) || !root.isDict()) {
        logLine("SHEET: cannot load %s: %s", plistName.c_str(),
                error.empty() ? "root is not a dictionary" : error.c_str());
        return 0;
    }
    const ValueMap& rootMap = root.asValueMap();
    const ValueMap& frames = valueForKey(rootMap, "frames").asValueMap();
    const std::string textureName = stringForKey(valueForKey(rootMap, "metadata").asValueMap(), "textureFileName");
    if (frames.empty() || textureName.empty()) {
        logLine("SHEET: cannot load %s: no `frames` or no `metadata.textureFileName`", plistName.c_str());
        return 0;
    }
    const std::string texturePath = sheetTexturePath(path, textureName);
    if (texturePath.empty()) {
        logLine("SHEET: cannot load %s: its picture %s is not found", plistName.c_str(), textureName.c_str());
        return 0;
    }
    Texture* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) return 0;  // the texture cache logged why the picture is unreadable

    // Validate everything first, so a bad sheet adds no frames at all.
    const float texW = float(texture->pixelWidth()), texH = float(texture->pixelHeight());
    std::vector<std::pair<std::string, Rect>> parsed;
    parsed.reserve(frames.size());
    for (const auto& [name, entry] : frames) {
        Rect rect;
        const bool ok = parseRect(stringForKey(entry.asValueMap(), "frame"), &rect) &&
                        rect.size.width > 0 && rect.size.height > 0 && rect.minX() >= 0 &&
                        rect.minY() >= 0 && rect.maxX() <= texW && rect.maxY() <= texH;
        if (!ok) {
            logLine("SHEET: cannot load %s: frame %s has no rectangle inside the %gx%g picture",
                    plistName.c_str(), name.c_str(), texW, texH);
            return 0;
        }
        parsed.emplace_back(name, rect);
    }
    LoadedSheet& sheet = loadedSheets_[path];
    sheet.texture = texture;
    for (const auto& [name, rect] : parsed) {
        frames_[name] = SpriteFrame::create(texture, rect, name);
        sheet.frameNames.push_back(name);
    }
    logInfo("SHEET: loaded %s (%zu frames, %s %dx%d)", plistName.c_str(), parsed.size(),
            textureName.c_str(), texture->pixelWidth(), texture->pixelHeight());
    return static_cast<int>(parsed.size());
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    const std::string path = !plistName.empty() && plistName[0] == '/'
                                 ? plistName : FileUtils::getInstance().resolvePath(plistName);
    auto sheet = loadedSheets_.find(path);
    if (sheet == loadedSheets_.end()) return;
    for (const std::string& name : sheet->second.frameNames) {
        auto frame = frames_.find(name);
        // A frame of the same name from a later sheet is not this sheet's to remove.
        if (frame != frames_.end() && frame->second->getTexture() == sheet->second.texture)
            frames_.erase(frame);
    }
    loadedSheets_.erase(sheet);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        logLine("SPRITEFRAME: unknown frame %s", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace tw
