// The platform identifiers of the game's two leaderboards (high score and distance). On Android
// they are values of the build's configuration (the identifiers the Play console gave the game);
// on the other platform they are fixed names.
#pragma once

namespace Leaderboards {

/// The high-score leaderboard's identifier for the platform (`android`: Utility::isAndroid).
const char* highScoreId(bool android);
/// The distance leaderboard's identifier.
const char* distanceId(bool android);

}  // namespace Leaderboards
