// CMAnimation: frame animations built from numbered sprite frames ("char0_0.png", "char0_1.png",
// ...), the form every animated thing of a run uses.
#pragma once

#include <string>  // std::string

namespace tw {
class Animation;
}

class CMAnimation {
public:
    /// Frames prefix + "0.png" ... prefix + (count - 1) + ".png" from the sprite-frame cache,
    /// `delay` seconds each. Missing frames are skipped (one log line per animation); returns
    /// null (autoreleased otherwise) when none exists.
    static tw::Animation* animationWithFrame(const std::string& prefix, int count, float delay);
};
