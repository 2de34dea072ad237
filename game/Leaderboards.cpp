// The leaderboard identifiers; the Android ones come from the build (-D), with these defaults.
#include "game/Leaderboards.h"

#ifndef TW_ANDROID_HIGHSCORE_BOARD
#define TW_ANDROID_HIGHSCORE_BOARD "thrustwick_highscore"
#endif
#ifndef TW_ANDROID_DISTANCE_BOARD
#define TW_ANDROID_DISTANCE_BOARD "thrustwick_distance"
#endif

namespace Leaderboards {

const char* highScoreId(bool android) { return android ? TW_ANDROID_HIGHSCORE_BOARD : "com.quavorn.highscore"; }

const char* distanceId(bool android) { return android ? TW_ANDROID_DISTANCE_BOARD : "com.quavorn.distance"; }

}  // namespace Leaderboards
