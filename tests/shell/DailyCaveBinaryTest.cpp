// The daily cave on the real binary, headless: the main menu's Daily button starts a run whose
// cave comes from the date (--date), whatever the process's own seed; the same day gives the
// same run frame for frame, another day another cave; the trace marks daily runs with their
// day; the button covers no other touchable on either class; a bad date is exit 2 with the usage;
// a later daily run shows the day's best attempt as its ghost.
#include <stdlib.h>    // mkdtemp
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS

#include <cmath>       // std::abs
#include <cstdlib>     // std::system, std::strtod
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream, std::ofstream
#include <iterator>    // std::istreambuf_iterator
#include <regex>       // std::regex
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

/// Every touchable of a trace line, by name.
std::vector<std::pair<std::string, Rect>> touchables(const std::string& line) {
    static const std::regex entry(
        "\\{\"name\":\"([^\"]*)\",\"rect\":\\[([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\\]");
    std::vector<std::pair<std::string, Rect>> out;
    for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.push_back({m[1], {std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])}});
    }
    return out;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// The number after `"key":` from `from` on, or -1e9.
double numberIn(const std::string& line, const std::string& key, size_t from = 0) {
    const size_t at = line.find("\"" + key + "\":", from);
    return at == std::string::npos ? -1e9 : std::stod(line.substr(at + key.size() + 3));
}

/// The ghost's field of a trace line: x, y and opacity, or shown false.
struct Ghost {
    bool shown = false;
    double x = 0, y = 0, opacity = 0;
};
Ghost ghostIn(const std::string& line) {
    Ghost ghost;
    const size_t at = line.find("\"ghost\":{");
    if (at == std::string::npos) return ghost;
    ghost.shown = true;
    ghost.x = numberIn(line, "x", at);
    ghost.y = numberIn(line, "y", at);
    ghost.opacity = numberIn(line, "opacity", at);
    return ghost;
}

std::string withoutGhostAndFrame(const std::string& line) {
    static const std::regex ghost(",\"ghost\":\\{[^}]*\\}"), frame("^\\{\"frame\":[0-9]+,");
    return std::regex_replace(std::regex_replace(line, ghost, ""), frame, "{");
}

class DailyCaveBinary : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-daily-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    /// Runs the binary headless in `profile` (empty: a fresh folder of its own).
    int run(const std::string& arguments, std::string profile = "") {
        if (profile.empty()) profile = root_ + "/profile-" + std::to_string(++launches_);
        const std::string command = std::string("\"") + TW_BINARY + "\" --headless --resources \"" TW_RESOURCES_DIR
                                    "\" --profile-dir \"" + profile + "\" " + arguments + " > \"" + root_ + "/out.txt\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// The first 600 game frames (the large class's first walls come late) of a launch that taps
    /// the button at (x, y) on the main menu at frame 60. The autopilot flies the run: it steers by the walls and coins ahead, so its path
    /// (and the score, the coins, the counts on screen) shows the cave.
    std::vector<std::string> runFrames(const std::string& options, const char* x = "0.5", const char* y = "0.27") {
        std::ofstream(root_ + "/input.txt", std::ios::trunc) << "60 down " << x << " " << y << "\n62 up\n";
        EXPECT_EQ(0, run(options + " --autopilot --start mainMenu --frames 700 --input \"" + root_ +
                         "/input.txt\" --trace \"" + root_ + "/trace.jsonl\""))
            << readAll(root_ + "/out.txt");
        std::vector<std::string> game;
        std::ifstream in(root_ + "/trace.jsonl");
        for (std::string line; std::getline(in, line);)
            if (has(line, "\"scene\":\"game\"") && game.size() < 600) game.push_back(line);
        EXPECT_EQ(600u, game.size()) << "the tap at " << x << "," << y << " started no run of 600 frames";
        return game;
    }

    /// The game frames of a daily run of 2027-01-02 on 480x320 in `profile` (from the main
    /// menu, the Daily button at frame 30), `frames` frames of the process, flown by the
    /// autopilot when `autopilot`.
    std::vector<std::string> dailyRun(const std::string& profile, int frames, bool autopilot,
                                      const std::string& more = "") {
        std::ofstream(root_ + "/input.txt", std::ios::trunc) << "30 down 0.5 0.27\n32 up\n";
        const std::string trace = root_ + "/trace.jsonl";
        EXPECT_EQ(0, run("--window 480x320 --seed 4 --date 2027-01-02 --start mainMenu --frames " +
                             std::to_string(frames) + (autopilot ? " --autopilot" : "") + " --input \"" + root_ +
                             "/input.txt\" --trace \"" + trace + "\" " + more,
                         profile))
            << readAll(root_ + "/out.txt");
        std::vector<std::string> game;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (has(line, "\"scene\":\"game\"")) game.push_back(line);
        return game;
    }

    std::string root_;
    int launches_ = 0;
};

TEST_F(DailyCaveBinary, TheSameDayGivesTheSameCaveWhateverTheSeedAndAnotherDayAnother) {
    for (const char* window : {"480x320", "1024x768"}) {
        SCOPED_TRACE(window);
        const std::string on = std::string("--window ") + window + " --date 2027-01-02";
        const std::vector<std::string> first = runFrames(on + " --seed 1");
        const std::vector<std::string> second = runFrames(on + " --seed 987654");
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "run frame " << i + 1;
        EXPECT_TRUE(has(first.front(), "\"daily\":true,\"day\":\"2027-01-02\"")) << first.front();

        const std::vector<std::string> nextDay = runFrames(std::string("--window ") + window +
                                                           " --date 2027-01-03 --seed 1");
        EXPECT_TRUE(has(nextDay.front(), "\"day\":\"2027-01-03\"")) << nextDay.front();
        size_t differing = 0;
        for (size_t i = 0; i < first.size() && i < nextDay.size(); ++i) {
            std::string other = nextDay[i];
            other.replace(other.find("2027-01-03"), 10, "2027-01-02");
            differing += first[i] != other;
        }
        EXPECT_GT(differing, 50u) << "the next day's cave differs in few frames";
    }
}

TEST_F(DailyCaveBinary, PlayStartsAnOrdinaryRunThatTheSeedDecides) {
    const std::vector<std::string> played = runFrames("--window 480x320 --date 2027-01-02 --seed 1", "0.5", "0.5");
    ASSERT_FALSE(played.empty());
    EXPECT_FALSE(has(played.front(), "\"daily\"")) << played.front();
    const std::vector<std::string> daily = runFrames("--window 480x320 --date 2027-01-02 --seed 1");
    ASSERT_EQ(played.size(), daily.size());
    size_t differing = 0;
    for (size_t i = 0; i < played.size(); ++i)
        differing += played[i] != daily[i].substr(0, daily[i].find(",\"daily\":true")) +
                                      daily[i].substr(daily[i].find(",\"characterType\""));
    EXPECT_GT(differing, 50u) << "the daily cave is the seed's own cave";
}

TEST_F(DailyCaveBinary, TheDailyButtonCoversNoOtherTouchableOnEitherClass) {
    for (const char* window : {"480x320", "1024x768"}) {
        SCOPED_TRACE(window);
        ASSERT_EQ(0, run(std::string("--window ") + window + " --frames 5 --trace \"" + root_ + "/menu.jsonl\""))
            << readAll(root_ + "/out.txt");
        std::ifstream in(root_ + "/menu.jsonl");
        std::string line;
        std::getline(in, line);
        const auto buttons = touchables(line);
        const Rect* daily = nullptr;
        for (const auto& b : buttons)
            if (b.first == "btnDaily.png") daily = &b.second;
        ASSERT_NE(nullptr, daily) << line;
        EXPECT_GT(buttons.size(), 8u) << line;
        for (const auto& b : buttons) {
            if (&b.second == daily) continue;
            EXPECT_FALSE(overlap(*daily, b.second)) << "btnDaily.png overlaps " << b.first;
        }
        EXPECT_TRUE(daily->x >= 0 && daily->y >= 0 && daily->x + daily->w <= 1 && daily->y + daily->h <= 1);
    }
}

// The kept daily bests: a daily run's score is kept for its day, replaced only by a better one
// of the same day; a bad line is skipped with a log line; only the 30 newest days stay; the
// statistics page shows today's best; an ordinary run keeps nothing.
TEST_F(DailyCaveBinary, TheDaysBestIsKeptAndOnlyABetterScoreReplacesIt) {
    const std::string profile = root_ + "/kept";
    const std::string file = profile + "/dailyBest.txt";
    fs::create_directories(profile);
    {
        std::ofstream old(file);
        for (int day = 1; day <= 30; ++day) old << "2026-11-" << (day < 10 ? "0" : "") << day << " " << day << "\n";
        old << "2026-12-01 lots\n";
    }
    std::ofstream(root_ + "/input.txt", std::ios::trunc) << "30 down 0.5 0.27\n32 up\n";
    auto daily = [&](int frames, const std::string& day = "2027-01-02") {
        EXPECT_EQ(0, run("--window 480x320 --autopilot --start mainMenu --date " + day + " --frames " +
                             std::to_string(frames) + " --input \"" + root_ + "/input.txt\"",
                         profile))
            << readAll(root_ + "/out.txt");
        return readAll(file);
    };
    auto scoreOf = [](const std::string& kept, const std::string& day) {
        const size_t at = kept.find(day + " ");
        return at == std::string::npos ? -1 : std::atoi(kept.c_str() + at + 11);
    };

    const std::string first = daily(600);
    EXPECT_TRUE(has(readAll(root_ + "/out.txt"), "DAILY: dailyBest.txt line 31")) << readAll(root_ + "/out.txt");
    const int best = scoreOf(first, "2027-01-02");
    EXPECT_GT(best, 0) << first;
    EXPECT_EQ(-1, scoreOf(first, "2026-11-01")) << "the oldest of 31 days goes: " << first;
    EXPECT_EQ(30, scoreOf(first, "2026-11-30")) << first;
    EXPECT_FALSE(has(first, "lots")) << first;
    EXPECT_TRUE(fs::exists(profile + "/dailyBest.twr")) << "the day's best replay";

    EXPECT_EQ(first, daily(300)) << "a shorter flight of the same day scores less and keeps nothing";
    const std::string better = daily(900);
    EXPECT_GT(scoreOf(better, "2027-01-02"), best) << better;
    const std::string otherDay = daily(300, "2027-01-03");
    EXPECT_EQ(scoreOf(better, "2027-01-02"), scoreOf(otherDay, "2027-01-02")) << otherDay;
    EXPECT_GT(scoreOf(otherDay, "2027-01-03"), 0) << otherDay;

    ASSERT_EQ(0, run("--window 480x320 --start scores --date 2027-01-02 --frames 3 --trace \"" + root_ +
                         "/scores.jsonl\"",
                     profile));
    EXPECT_TRUE(has(readAll(root_ + "/scores.jsonl"),
                    "\"dailyBest\":" + std::to_string(scoreOf(better, "2027-01-02"))))
        << readAll(root_ + "/scores.jsonl");
    // Play, not Daily: nothing kept.
    std::ofstream(root_ + "/input.txt", std::ios::trunc) << "30 down 0.5 0.5\n32 up\n";
    EXPECT_EQ(otherDay, daily(900, "2027-01-04"));
}

// The daily ghost: a daily run shows the day's best attempt as a ghost that follows its
// recorded flight and fades out where it died; the run is the same, field for field, with the
// ghost, with the ghost switched off and with a damaged best file; a recording of a run with a
// ghost replays with the same ghost, daily fields and all.
TEST_F(DailyCaveBinary, TheDaysBestFliesAlongAndTheRunIsTheSameWithoutIt) {
    // The day's first attempt hovers until it dies; the autopilot then flies far beyond it.
    const std::string profile = root_ + "/with";
    const std::vector<std::string> best = dailyRun(profile, 1000, false);
    ASSERT_TRUE(fs::exists(profile + "/dailyBest.twr")) << readAll(root_ + "/out.txt");
    size_t bestStops = 0;  // the first frame of the best attempt that did not scroll
    while (bestStops < best.size() && has(best[bestStops], "\"running\":true")) ++bestStops;
    ASSERT_GT(bestStops, 60u);
    ASSERT_LT(bestStops, best.size()) << "the first attempt never died";
    fs::copy(profile, root_ + "/off", fs::copy_options::recursive);
    std::ofstream(root_ + "/off/desktop.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>ghost</key><false/></dict></plist>";
    fs::copy(profile, root_ + "/damaged", fs::copy_options::recursive);
    const std::string kept = readAll(profile + "/dailyBest.twr");
    std::ofstream(root_ + "/damaged/dailyBest.twr", std::ios::trunc) << kept.substr(0, kept.size() / 2);

    const std::vector<std::string> with = dailyRun(profile, 700, true, "--record \"" + root_ + "/raced.twr\"");
    size_t shown = 0, fading = 0, lastShown = 0, firstFading = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        const Ghost ghost = ghostIn(with[i]);
        if (!ghost.shown) continue;
        ++shown;
        lastShown = i;
        if (ghost.opacity < 102) {
            ++fading;
            if (!firstFading) firstFading = i;
        }
        // While both runs scroll alike, the ghost flies where the best attempt flew, frame by
        // frame, at the character's x.
        if (i < bestStops && ghost.opacity == 102 && has(with[i], "\"running\":true")) {
            EXPECT_EQ(120.0, ghost.x) << with[i];
            EXPECT_LT(std::abs(ghost.y - numberIn(best[i], "y")), 8.0) << "run frame " << i + 1 << ": " << with[i];
        }
    }
    EXPECT_GT(shown, 60u) << "the ghost is drawn";
    // It fades out where the best attempt died, over half a second, and then stays away.
    EXPECT_GT(firstFading, 0u);
    EXPECT_GE(fading, 25u);
    EXPECT_LE(fading, 30u);
    EXPECT_EQ(firstFading + fading - 1, lastShown);
    EXPECT_LT(lastShown + 100, with.size()) << "the run flies on without its ghost";

    const std::vector<std::string> off = dailyRun(root_ + "/off", 700, true);
    const std::vector<std::string> damaged = dailyRun(root_ + "/damaged", 700, true);
    EXPECT_TRUE(has(readAll(root_ + "/out.txt"), "GHOST: ")) << readAll(root_ + "/out.txt");
    ASSERT_EQ(with.size(), off.size());
    ASSERT_EQ(with.size(), damaged.size());
    for (size_t i = 0; i < with.size(); ++i) {
        EXPECT_FALSE(has(off[i], "\"ghost\"") || has(damaged[i], "\"ghost\"")) << "run frame " << i + 1;
        ASSERT_EQ(withoutGhostAndFrame(with[i]), withoutGhostAndFrame(off[i])) << "run frame " << i + 1;
        ASSERT_EQ(withoutGhostAndFrame(with[i]), withoutGhostAndFrame(damaged[i])) << "run frame " << i + 1;
    }

    // The run that raced the ghost replays with it, frame for frame, as the daily run it was.
    ASSERT_EQ(0, run("--replay \"" + root_ + "/raced.twr\" --trace \"" + root_ + "/replayed.jsonl\"", root_ + "/unused"))
        << readAll(root_ + "/out.txt");
    std::vector<std::string> replayed;
    std::ifstream in(root_ + "/replayed.jsonl");
    for (std::string line; std::getline(in, line);) replayed.push_back(line);
    ASSERT_EQ(with.size(), replayed.size());
    EXPECT_TRUE(has(replayed.front(), "\"daily\":true,\"day\":\"2027-01-02\"")) << replayed.front();
    static const std::regex frame("^\\{\"frame\":[0-9]+,");
    for (size_t i = 0; i < with.size(); ++i)
        ASSERT_EQ(std::regex_replace(with[i], frame, "{"), std::regex_replace(replayed[i], frame, "{"))
            << "run frame " << i + 1;
}

TEST_F(DailyCaveBinary, ABadDateIsExitTwoWithTheUsage) {
    for (const char* day : {"2027-02-29", "2027-1-2", "tomorrow"}) {
        EXPECT_EQ(2, run(std::string("--frames 1 --date ") + day)) << day;
        const std::string out = readAll(root_ + "/out.txt");
        EXPECT_TRUE(has(out, "--date wants") && has(out, "Usage:")) << out;
    }
}

}  // namespace
