// Missing-art fallbacks for the run's sprites (one log line per missing name).
#include "run/objects/RunSprites.h"

#include <set>  // std::set of names already reported

#include "engine/core/Log.h"                // tw::logLine
#include "engine/render/Sprite.h"           // tw::Sprite
#include "engine/render/SpriteFrameCache.h" // tw::SpriteFrameCache

namespace run {
namespace {

bool firstReport(const std::string& name) {
    static std::set<std::string> reported;
    return reported.insert(name).second;
}

}  // namespace

tw::Sprite* spriteWithFrame(const std::string& frame) {
    if (tw::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) {
        if (tw::Sprite* sprite = tw::Sprite::createWithSpriteFrameName(frame)) return sprite;
    }
    if (firstReport(frame)) tw::logLine("RUN: sprite frame %s is missing; drawn empty", frame.c_str());
    return tw::Sprite::create();
}

tw::Sprite* spriteWithFile(const std::string& file) {
    if (tw::Sprite* sprite = tw::Sprite::create(file)) return sprite;
    if (firstReport(file)) tw::logLine("RUN: image %s is missing; drawn empty", file.c_str());
    return tw::Sprite::create();
}

}  // namespace run
