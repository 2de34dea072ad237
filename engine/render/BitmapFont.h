// A loaded bitmap font: the parsed .fnt metrics plus the page texture. Fonts are cached by
// file name for the life of the process (or until purgeCache), so every label made with the
// same font shares one parse and one texture.
#pragma once

#include <string>  // std::string

#include "engine/core/Ref.h"               // Ref, RefPtr
#include "engine/render/BitmapFontData.h"  // BitmapFontData

namespace tw {

class Texture;

class BitmapFont : public Ref {
public:
    /// The font of `fntFile` (a resource name found through FileUtils, or an absolute path),
    /// loaded on first request with one "FONT: ..." log line. Owned by the cache: the pointer
    /// stays valid until purgeCache() (retain it to keep it longer). Null when the file is
    /// missing or malformed, or its page picture cannot be loaded (a failure is logged once
    /// per name and remembered, so a bad font is not re-read for every label).
    static BitmapFont* getOrLoad(const std::string& fntFile);
    /// Forgets every cached font and every remembered failure.
    static void purgeCache();

    const std::string& name() const { return name_; }
    const BitmapFontData& data() const { return data_; }
    Texture* texture() const { return texture_.get(); }
    /// Font pixels per design point (the texture content scale factor).
    float pixelsPerPoint() const;

public:
    BitmapFont() = default;  ///< use getOrLoad()

private:
    std::string name_;
    BitmapFontData data_;
    RefPtr<Texture> texture_;
};

}  // namespace tw
