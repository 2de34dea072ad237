// The ghost's lives and fades along a recorded track.
#include "run/daily/GhostTrack.h"

#include <algorithm>  // std::max

namespace run {

GhostPath::GhostPath(const Track& track) : track_(track) {
    for (size_t i = 0; i < track.size(); ++i) {
        if (!track[i].alive) continue;
        if (lives_.empty() || lives_.back().last + 1 != i) lives_.push_back({i, i});
        else lives_.back().last = i;
    }
}

GhostLook GhostPath::pointAt(size_t index, float opacity) const {
    GhostLook look;
    look.shown = opacity > 0.f;
    look.x = track_[index].x;
    look.y = track_[index].y;
    look.opacity = opacity;
    return look;
}

GhostLook GhostPath::at(int loopFrames) const {
    if (loopFrames <= 0 || lives_.empty()) return GhostLook();
    const size_t i = static_cast<size_t>(loopFrames - 1);
    // The last life that began at or before this frame.
    size_t k = lives_.size();
    while (k > 0 && lives_[k - 1].first > i) --k;
    if (k == 0) return GhostLook();
    const Life& life = lives_[k - 1];
    const float fade = static_cast<float>(kFadeFrames);
    if (i <= life.last) {
        if (k == 1) return pointAt(i, 1.f);
        // After a continue: first the last life fades out where it ended, then this one fades in.
        const size_t since = i - lives_[k - 2].last;
        if (since < static_cast<size_t>(kFadeFrames))
            return pointAt(lives_[k - 2].last, 1.f - static_cast<float>(since) / fade);
        const size_t shownFrom = std::max(life.first, lives_[k - 2].last + static_cast<size_t>(kFadeFrames));
        const size_t into = i - shownFrom;
        return pointAt(i, into < static_cast<size_t>(kFadeFrames) ? static_cast<float>(into + 1) / fade : 1.f);
    }
    const size_t since = i - life.last;
    if (since >= static_cast<size_t>(kFadeFrames)) return GhostLook();
    return pointAt(life.last, 1.f - static_cast<float>(since) / fade);
}

}  // namespace run
