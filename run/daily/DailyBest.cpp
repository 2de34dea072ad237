// The kept daily bests: reading, replacing and saving.
#include "run/daily/DailyBest.h"

#include <algorithm>  // std::sort
#include <cstdlib>    // std::strtol
#include <sstream>    // std::istringstream

#include "engine/core/Log.h"      // tw::logLine, tw::logInfo
#include "engine/io/AtomicFile.h" // tw::writeFileAtomically
#include "engine/io/FileRead.h"   // tw::readRegularFile

namespace run {
namespace DailyBest {
namespace {

// Holds a small table of days and scores that lives only in its text file: a lookup parses the
// whole file again, and an accepted offer parses it, changes the list and rewrites it whole. A
// line the parser skips is therefore gone after the next successful save.
constexpr size_t kReadCap = 64u << 10;

// "YYYY-MM-DD": the shape only (the day was a real one when it was written).
bool looksLikeDay(const std::string& day) {
    // The length is tested first, so the fixed indices 4 and 7 exist when they are read.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (size_t i = 0; i < day.size(); ++i)
        if (i != 4 && i != 7 && (day[i] < '0' || day[i] > '9')) return false;
    return true;
}

std::string pathIn(const std::string& folder) { return folder + kFileName; }

}  // namespace

std::vector<std::pair<std::string, int>> load(const std::string& folder) {
    std::vector<std::pair<std::string, int>> days;
    std::string text;
    if (tw::readRegularFile(pathIn(folder), kReadCap, &text, nullptr) != tw::ReadStatus::Ok) return days;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::istringstream fields(line);
        std::string day, rest;
        long score = -1;
        // A third field rejects the line, so "2030-01-05 12 x" is skipped. The upper bound keeps
        // the later casts to int in range.
        if (!(fields >> day >> score) || (fields >> rest) || !looksLikeDay(day) || score < 0 || score > 2000000000) {
            tw::logLine("DAILY: %s line %d is not \"YYYY-MM-DD SCORE\"; skipped", kFileName, number);
            continue;
        }
        bool merged = false;
        for (auto& kept : days)
            if (kept.first == day) {
                // A day listed twice becomes one entry with its higher score, so callers can stop
                // at the first match.
                kept.second = std::max(kept.second, static_cast<int>(score));
                merged = true;
            }
        if (!merged) days.push_back({day, static_cast<int>(score)});
    }
    // Zero-padded year-month-day text sorts in date order.
    std::sort(days.begin(), days.end());
    return days;
}

int bestOf(const std::string& folder, const std::string& day) {
    for (const auto& kept : load(folder))
        if (kept.first == day) return kept.second;
    // No kept score can be negative, so -1 stays distinct from a best of 0.
    return -1;
}

bool offer(const std::string& folder, const std::string& day, int score) {
    std::vector<std::pair<std::string, int>> days = load(folder);
    bool found = false;
    for (auto& kept : days) {
        if (kept.first != day) continue;
        // A tie also returns here, leaving the file untouched.
        if (kept.second >= score) return false;
        kept.second = score;
        found = true;
    }
    if (!found) days.push_back({day, score});
    std::sort(days.begin(), days.end());
    // The sort put the oldest days first: with 31 entries, one is erased from the front.
    if (days.size() > kDaysKept) days.erase(days.begin(), days.end() - static_cast<long>(kDaysKept));
    std::string text;
    for (const auto& kept : days) text += kept.first + " " + std::to_string(kept.second) + "\n";
    std::string error;
    if (!tw::writeFileAtomically(pathIn(folder), text, &error)) {
        tw::logLine("DAILY: cannot save %s (%s)", pathIn(folder).c_str(), error.c_str());
        return false;
    }
    tw::logInfo("DAILY: %d points kept as the best of %s", score, day.c_str());
    return true;
}

}  // namespace DailyBest
}  // namespace run
