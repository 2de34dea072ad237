// The best daily score of each day, the last 30 days, in "dailyBest.txt" beside the profile: one
// line "YYYY-MM-DD SCORE" a day, newest last. Saved atomically; a bad line is skipped with a log
// line, the good ones are kept.
#pragma once

#include <string>   // std::string
#include <utility>  // std::pair
#include <vector>   // std::vector

namespace run {
namespace DailyBest {

/// Days kept in the file.
constexpr size_t kDaysKept = 30;
/// The file's name inside the profile folder.
constexpr const char* kFileName = "dailyBest.txt";
/// Beside it, the replay of the latest day's best run (written by the run recorder).
constexpr const char* kReplayFileName = "dailyBest.twr";

/// The kept days and their best scores, oldest first (empty when there is no readable file).
std::vector<std::pair<std::string, int>> load(const std::string& folder);
/// The best score of `day`, or -1 when none is kept.
int bestOf(const std::string& folder, const std::string& day);
/// Keeps `score` as `day`'s best when it beats the kept one; drops the oldest days beyond
/// kDaysKept. True when it became the day's best (and was saved).
bool offer(const std::string& folder, const std::string& day, int score);

}  // namespace DailyBest
}  // namespace run
