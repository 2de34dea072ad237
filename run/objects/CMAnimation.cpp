// Frame animations from numbered sprite frames.
#include "run/objects/CMAnimation.h"

#include <cstdio>  // std::snprintf
#include <set>     // prefixes already reported
#include <vector>  // std::vector

#include "engine/actions/Animation.h"       // tw::Animation
#include "engine/core/Log.h"                // tw::logLine
#include "engine/render/SpriteFrameCache.h" // tw::SpriteFrameCache

// Looks up the numbered frames in order and builds one animation from those found; a gap shortens
// it and leaves no pause. With count 4 and frame 2 missing, frames 0, 1 and 3 take 3 * delay
// seconds a round.
tw::Animation* CMAnimation::animationWithFrame(const std::string& prefix, int count, float delay) {
    tw::SpriteFrameCache& cache = tw::SpriteFrameCache::getInstance();
    std::vector<tw::SpriteFrame*> frames;
    // A negative count would become a huge size in reserve.
    frames.reserve(count > 0 ? count : 0);
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "%s%d.png", prefix.c_str(), i);
        if (!cache.hasSpriteFrame(name)) {
            ++missing;
            continue;
        }
        frames.push_back(cache.getSpriteFrameByName(name));
    }
    // Kept across calls; missing is tested first, so only incomplete prefixes enter the set.
    static std::set<std::string> reported;
    if (missing > 0 && reported.insert(prefix).second) {
        tw::logLine("RUN: animation %s lacks %d of %d frames", prefix.c_str(), missing, count);
    }
    if (frames.empty()) return nullptr;
    return tw::Animation::createWithSpriteFrames(frames, delay);
}
