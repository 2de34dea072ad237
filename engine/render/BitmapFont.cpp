// BitmapFont loading and the process-wide font cache.
#include "engine/render/BitmapFont.h"

#include <unordered_map>  // cache
#include <unordered_set>  // remembered failures

#include "engine/core/Log.h"             // logLine
#include "engine/io/FileUtils.h"         // FileUtils, joinPath, isRegularFile
#include "engine/render/Texture.h"       // Texture::contentScaleFactor
#include "engine/render/TextureCache.h"  // TextureCache::addImage

namespace tw {
namespace {

// Loads a bitmap font with its page texture once per requested name and remembers the outcome,
// good or bad. getOrLoad looks in the cache, then in the failures, and only then resolves, reads
// and parses the file and loads the picture. A font enters the cache after all steps have
// succeeded, and purgeCache empties both tables so that each name is tried afresh.
std::unordered_map<std::string, RefPtr<BitmapFont>>& cache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> fonts;
    return fonts;
}

std::unordered_set<std::string>& failures() {
    static std::unordered_set<std::string> names;
    return names;
}

// Gives "fonts" for "fonts/title.fnt", and an empty string for a name without a slash.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

BitmapFont* BitmapFont::getOrLoad(const std::string& fntFile) {
    auto cached = cache().find(fntFile);
    if (cached != cache().end()) return cached->second.get();
    if (failures().count(fntFile)) return nullptr;

    auto fail = [&](const std::string& reason) -> BitmapFont* {
        logLine("FONT: cannot load %s: %s", fntFile.c_str(), reason.c_str());
        failures().insert(fntFile);
        return nullptr;
    };
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.resolvePath(fntFile);
    if (path.empty()) return fail("file not found");
    std::string text;
    if (!files.readFile(path, &text)) return fail("unreadable");

    RefPtr<BitmapFont> font;
    {
        BitmapFont* fresh = new BitmapFont();
        font.reset(fresh);
        fresh->release();  // the RefPtr holds the only reference
    }
    std::string error;
    if (!parseBitmapFont(text, &font->data_, &error)) return fail(error);
    // The page lives next to the .fnt file; a name that tries to leave that folder is refused.
    if (!FileUtils::isSafeResourceName(font->data_.pageFile) || font->data_.pageFile[0] == '/') {
        return fail("unsafe page file name \"" + font->data_.pageFile + "\"");
    }
    const std::string pagePath = joinPath(directoryOf(path), font->data_.pageFile);
    if (!isRegularFile(pagePath)) return fail("page picture " + font->data_.pageFile + " missing");
    Texture* texture = TextureCache::getInstance().addImage(pagePath);  // logs its own failure
    if (!texture) return fail("page picture " + font->data_.pageFile + " unreadable");
    texture->prefetch();  // a label is about to show it
    font->texture_.reset(texture);
    font->name_ = fntFile;
    logInfo("FONT: loaded %s (%zu glyphs)", fntFile.c_str(), font->data_.glyphs.size());
    cache()[fntFile] = font;
    return font.get();
}

void BitmapFont::purgeCache() {
    // Fonts retained elsewhere outlive this; pointers that were only borrowed from the cache
    // become invalid.
    cache().clear();
    failures().clear();
}

float BitmapFont::pixelsPerPoint() const { return Texture::contentScaleFactor(); }

}  // namespace tw
