// Animation: the frames of a frame-by-frame animation, the time each frame stays on screen and
// how many times the whole list plays. Played on a sprite by the Animate action.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Ref.h"  // Ref, RefPtr

namespace tw {

class SpriteFrame;

class Animation : public Ref {
public:
    /// An empty animation; add frames with addSpriteFrame.
    static Animation* create(float delayPerFrame = 0.f, unsigned loops = 1);
    /// `frames` (nulls are skipped), each shown `delayPerFrame` seconds, the list played
    /// `loops` times (at least once).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                                             unsigned loops = 1);
    /// Frames named prefix + first + suffix, prefix + (first+1) + suffix, ... `count` of them,
    /// from the sprite-frame cache ("brokenWall_" + 0..4 + ".png"). Missing names are left out
    /// with one "ANIMATION: ..." log line listing them; null when none exists.
    static Animation* createWithNumberedFrames(const std::string& prefix, int count, float delayPerFrame,
                                               const std::string& suffix = ".png", int first = 0);
    bool init(float delayPerFrame, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    /// Adds the cached frame `name` (unknown names are logged by the cache and skipped).
    void addSpriteFrameWithName(const std::string& name);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds > 0.f ? seconds : 0.f; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    /// Seconds of one play of the list times the loops.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size() * loops_); }

    /// When set, the sprite shows the frame it had before once the animation ends or stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace tw
