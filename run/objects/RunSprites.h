// Sprites for the run that never fail: a missing sprite frame or image gives an empty sprite and
// one log line per missing name, so a gap in the art shows as a hole, not as a crash.
#pragma once

#include <string>  // std::string

namespace tw {
class Sprite;
}

namespace run {

/// Autoreleased sprite showing the named frame, or an empty sprite when it is unknown.
tw::Sprite* spriteWithFrame(const std::string& frame);
/// Autoreleased sprite showing the image file, or an empty sprite when it cannot be loaded.
tw::Sprite* spriteWithFile(const std::string& file);

}  // namespace run
