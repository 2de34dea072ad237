// The process-wide table of named sprite frames, filled from sprite sheets.
//
// A sheet is a plist beside its picture: root dict with `frames` (frame name -> dict with
// `frame` = "{{x,y},{w,h}}" in texture pixels, origin at the picture's top-left) and
// `metadata` (dict with `textureFileName`). The picture is looked for beside the plist first,
// then through the resource directories.
#pragma once

#include <map>            // loaded sheets and their frame names
#include <string>         // std::string
#include <unordered_map>  // frame table
#include <vector>         // frame names of a sheet

#include "engine/core/Ref.h"  // RefPtr

namespace tw {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Loads every frame of the sheet `plistName` (a resource name or absolute path). A sheet
    /// already loaded is not read again. Logs one "SHEET: ..." line; returns the number of
    /// frames added, 0 when the plist or its picture is missing or malformed (no frame added).
    /// A frame whose name is already known replaces the old one.
    int addSpriteFramesWithFile(const std::string& plistName);
    /// Adds or replaces one frame under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame called `name`; null with one "SPRITEFRAME: ..." log line when unknown.
    /// Owned by the cache: retain it to keep it past removeAllSpriteFrames().
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// Whether `name` is known (never logs).
    bool hasSpriteFrame(const std::string& name) const;

    /// Forgets the frames that the sheet `plistName` added (those another sheet replaced since
    /// stay), so that the sheet is read again by the next addSpriteFramesWithFile. Sprites keep
    /// the frames they show. Unknown or unloaded sheets are ignored.
    void removeSpriteFramesFromFile(const std::string& plistName);
    /// Forgets every frame and every loaded sheet (sprites keep the frames they show).
    void removeAllSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    struct LoadedSheet {
        const Texture* texture = nullptr;  ///< compared only, never dereferenced
        std::vector<std::string> frameNames;
    };
    std::map<std::string, LoadedSheet> loadedSheets_;  // by full path
};

}  // namespace tw
