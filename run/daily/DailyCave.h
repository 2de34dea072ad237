// The daily cave: one cave a day, the same for every player, its seed taken from the date (UTC).
// The main menu's Daily button marks the next normal runs as daily ones; each of them (a new
// game after a game over too) starts from the day's seed. The main menu ends the daily mode.
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string

namespace run {
namespace DailyCave {

/// Sets the day "YYYY-MM-DD" used instead of today's UTC date (the launch's --date; checked by
/// the caller). An empty string goes back to the clock.
void setDate(const std::string& day);
/// The day the daily cave belongs to: the date set, else today's date in UTC, as "YYYY-MM-DD".
std::string today();
/// The seed of `day`'s cave (a fixed mix of the date's text: the same on every machine).
uint64_t seedFor(const std::string& day);

/// Marks the following normal runs as daily ones (the Daily button).
void begin();
/// The same for the runs of `day` ("YYYY-MM-DD"): a replayed daily run is one of its own day.
void beginFor(const std::string& day);
/// Ends the daily mode (the main menu does, on every visit).
void end();
/// True while normal runs are daily ones.
bool active();
/// The day of the daily run being played (valid while active()).
const std::string& day();
/// Seeds the random generators with the day's seed: called as each daily run is built, before
/// its start is recorded.
void seedRun();

}  // namespace DailyCave
}  // namespace run
