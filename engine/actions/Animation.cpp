// Animation: frame list construction, including the numbered-name helper.
#include "engine/actions/Animation.h"

#include "engine/core/Log.h"                 // logLine
#include "engine/render/SpriteFrame.h"       // SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache

namespace tw {

// Builds the frame lists that Animate plays, from frame pointers or from names looked up in the
// sprite-frame cache. Each way of adding ends in addSpriteFrame(), which drops nulls, so a list
// can be shorter than what was asked for. createWithSpriteFrames() may return an empty animation,
// while createWithNumberedFrames() returns null instead.
Animation* Animation::create(float delayPerFrame, unsigned loops) {
    return createAndInit<Animation>(delayPerFrame, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                                             unsigned loops) {
    Animation* animation = create(delayPerFrame, loops);
    if (!animation) return nullptr;
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    return animation;
}

Animation* Animation::createWithNumberedFrames(const std::string& prefix, int count, float delayPerFrame,
                                               const std::string& suffix, int first) {
    if (count <= 0) {
        logLine("ANIMATION: %s%s: no frames asked for (count %d)", prefix.c_str(), suffix.c_str(), count);
        return nullptr;
    }
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    Animation* animation = create(delayPerFrame, 1);
    if (!animation) return nullptr;
    std::string missing;
    // `first` shifts the numbers, not the count: first 3 and count 2 look up 3 and 4.
    for (int i = first; i < first + count; ++i) {
        const std::string name = prefix + std::to_string(i) + suffix;
        // Asking hasSpriteFrame() first gathers the missing names for one log line.
        if (cache.hasSpriteFrame(name)) animation->addSpriteFrame(cache.getSpriteFrameByName(name));
        else missing += (missing.empty() ? "" : ", ") + name;
    }
    if (!missing.empty())
        logLine("ANIMATION: %s%s frames not found: %s", prefix.c_str(), suffix.c_str(), missing.c_str());
    // A partial list still plays, only shorter: 4 of 5 frames found last 4 delays.
    return animation->frames_.empty() ? nullptr : animation;
}

bool Animation::init(float delayPerFrame, unsigned loops) {
    // The setters clamp: a negative delay becomes 0, and 0 loops become 1.
    setDelayPerUnit(delayPerFrame);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

}  // namespace tw
