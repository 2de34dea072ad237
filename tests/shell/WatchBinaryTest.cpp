// Watching kept runs on the real binary, headless: a run played from the main menu (an extra, a
// death, a continue, the pause screen, the game over with a name typed) and then another run
// in the same process is watched from the scores screen, frame for frame as it was played; any
// press ends the watch and returns to the scores screen without reaching the run, and nothing
// of the player's folder changes; a kept file that cannot be played here offers no Watch.
#include <stdlib.h>    // mkdtemp
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS

#include <algorithm>   // std::min
#include <cstdio>      // std::sscanf
#include <cstdlib>     // std::system
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream, std::ofstream
#include <map>         // std::map
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

#include "run/daily/DailyBest.h"     // run::DailyBest::kReplayFileName
#include "shell/RunRecorder.h"       // RunRecorder::bestRunFile
#include "shell/RunRecording.h"      // RunRecording (the kept run's start and length)
#include "tests/shell/ReplayFixtures.h"  // writeRocketProfile, makeResourcesWithOtherRules
#include "tests/shell/TraceFiles.h"  // readAll, lines, snapshot, firstWith, withoutFrame

namespace {

namespace fs = std::filesystem;

using namespace tracefiles;  // NOLINT: the tests' shared readers

/// A trace line as the recorded run's: without "frame" (it counts the process's frames) and
/// without the watched run's "replay" field.
std::string asRecorded(const std::string& line) {
    std::string out = withoutFrame(line);
    const size_t replay = out.find(",\"replay\":true");
    if (replay != std::string::npos) out.erase(replay, 14);
    return out;
}

/// The centre of the touchable `name` in force at `frame` (window fractions), as "x y".
std::string centreOf(const std::vector<std::string>& trace, size_t frame, const std::string& name) {
    for (size_t i = std::min(frame, trace.size()); i-- > 0;) {
        const size_t at = trace[i].find("\"touchables\":");
        if (at == std::string::npos) continue;
        const size_t item = trace[i].find("{\"name\":\"" + name + "\",\"rect\":[", at);
        if (item == std::string::npos) break;
        float x = 0, y = 0, w = 0, h = 0;
        std::sscanf(trace[i].c_str() + item + name.size() + 19, "%f,%f,%f,%f", &x, &y, &w, &h);
        return std::to_string(x + w / 2) + " " + std::to_string(y + h / 2);
    }
    ADD_FAILURE() << name << " is not touchable at frame " << frame;
    return "0.5 0.5";
}

/// The touchables in force at `frame` (1-based), as the trace lists them.
std::string touchablesAt(const std::vector<std::string>& trace, size_t frame) {
    for (size_t i = std::min(frame, trace.size()); i-- > 0;) {
        const size_t at = trace[i].find("\"touchables\":");
        if (at != std::string::npos) return trace[i].substr(at, trace[i].find(']', at) - at);
    }
    return "";
}

std::string tap(size_t frame, const std::string& at) {
    return std::to_string(frame) + " down " + at + "\n" + std::to_string(frame + 2) + " up\n";
}

/// The watched run: the lines that carry "replay", which follow one another.
std::vector<std::string> watched(const std::vector<std::string>& trace, size_t* first) {
    *first = firstWith(trace, "\"replay\":true");
    std::vector<std::string> run;
    for (size_t i = *first; *first && i <= trace.size() && has(trace[i - 1], "\"replay\":true"); ++i)
        run.push_back(trace[i - 1]);
    return run;
}

/// What one device class recorded once for every test: a profile folder whose kept best run of
/// character 0 is run A, and A's trace lines.
struct Recorded {
    std::string profile;
    std::vector<std::string> run;
    RunRecording recording;
    size_t pauseFrame = 0;  ///< a frame of A (1 = its first) with the pause screen up
};

class WatchBinary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/tw-watch-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
    }
    static void TearDownTestSuite() {
        fs::remove_all(root_);
        recorded_.clear();
    }

    /// Runs the binary headless with `arguments`; its exit code (output in out.txt).
    static int run(const std::string& arguments, const std::string& resources = TW_RESOURCES_DIR) {
        const std::string command = std::string("\"") + TW_BINARY + "\" --headless --resources \"" + resources +
                                    "\" " + arguments + " > \"" + root_ + "/out.txt\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// A launch on `profile` with `script`, traced; the trace's lines.
    static std::vector<std::string> play(const std::string& window, const std::string& profile,
                                         const std::string& options, const std::string& script, size_t frames) {
        std::ofstream(root_ + "/input.txt", std::ios::trunc) << script;
        fs::remove(root_ + "/trace.jsonl");
        EXPECT_EQ(0, run("--window " + window + " --seed 5 " + options + " --frames " + std::to_string(frames) +
                         " --profile-dir \"" + profile + "\" --input \"" + root_ + "/input.txt\" --trace \"" + root_ +
                         "/trace.jsonl\" --log \"" + root_ + "/log.txt\""))
            << readAll(root_ + "/out.txt");
        return lines(root_ + "/trace.jsonl");
    }

    /// Run A from the main menu: Play, the rocket special, a death, the continue, the pause
    /// screen and back, a thrust, a second death, the game over with a name typed in its box
    /// ("[change]" opens the keyboard); then New game
    /// and run B, left from its pause screen for the menu and the scores screen, where A (the
    /// better run, kept) is watched to its end. Learned step by step, once per class.
    static const Recorded& recorded(const std::string& window) {
        Recorded& r = recorded_[window];
        if (!r.profile.empty()) return r;
        r.profile = root_ + "/recorded-" + window;
        const std::string pauseScreen = root_ + "/pause-" + window;
        writeRocketProfile(pauseScreen);
        const std::vector<std::string> paused = play(window, pauseScreen, "--start game", "30 pause\n", 40);
        auto learn = [&](const std::string& script, size_t frames) {
            writeRocketProfile(r.profile);
            return play(window, r.profile, "", script, frames);
        };
        std::string script = "100 down 0.5 0.5\n102 up\n150 down 0.05 0.08\n152 up\n";
        std::vector<std::string> trace = learn(script, 1500);
        const size_t offer = firstWith(trace, "\"overlays\":[\"continue\"]");
        EXPECT_GT(offer, 150u) << "run A never offered a continue";
        script += tap(offer + 30, "0.5 0.25") + std::to_string(offer + 45) + " pause\n" +
                  tap(offer + 75, centreOf(paused, 40, "btnResume.png")) + std::to_string(offer + 110) +
                  " space-down\n" + std::to_string(offer + 140) + " space-up\n";
        trace = learn(script, offer + 2500);
        const size_t gameOver = firstWith(trace, "\"overlays\":[\"gameOver\"]", offer + 140);
        EXPECT_GT(gameOver, 0u) << "run A never ended";
        const std::string menuScores = centreOf(trace, 1, "btnScore.png");
        script += tap(gameOver + 10, centreOf(trace, gameOver + 5, "[change]")) + std::to_string(gameOver + 20) +
                  " text \\b\\b\\b\\b\\b\\bAnn\\n\n" +
                  tap(gameOver + 60, centreOf(trace, gameOver + 10, "btnNewGame.png")) + std::to_string(gameOver + 200) +
                  " pause\n" + tap(gameOver + 230, centreOf(paused, 40, "btnMenu.png")) +
                  tap(gameOver + 270, menuScores) + tap(gameOver + 320, "0.3 0.1");
        trace = learn(script, 2 * gameOver + 700);
        std::string error;
        EXPECT_TRUE(RunRecording::fromText(readAll(r.profile + "/" + RunRecorder::bestRunFile(0)), &r.recording, &error))
            << error;
        const size_t first = r.recording.startedAfter;  // the line before A's first
        EXPECT_GT(first + r.recording.frames, first);
        EXPECT_LE(first + r.recording.frames, trace.size());
        if (first + r.recording.frames > trace.size()) return r;
        r.run.assign(trace.begin() + long(first), trace.begin() + long(first + r.recording.frames));
        r.pauseFrame = firstWith(r.run, "\"overlays\":[\"pause\"]") + 10;
        played_[window] = trace;
        return r;
    }
    /// A copy of the recorded profile folder for one launch.
    static std::string copyOfRecorded(const std::string& window, const std::string& name) {
        const std::string copy = root_ + "/" + name;
        fs::remove_all(copy);
        fs::copy(recorded(window).profile, copy);
        return copy;
    }

    static std::string root_;
    static std::map<std::string, Recorded> recorded_;
    static std::map<std::string, std::vector<std::string>> played_;  ///< the recording launch's trace
};

std::string WatchBinary::root_;
std::map<std::string, Recorded> WatchBinary::recorded_;
std::map<std::string, std::vector<std::string>> WatchBinary::played_;

const char* const kWindows[] = {"480x320", "1024x768"};

TEST_F(WatchBinary, ARunWatchedAfterAnotherRunOfTheProcessIsTheRecordedRunFrameForFrame) {
    for (const char* window : kWindows) {
        SCOPED_TRACE(window);
        const Recorded& a = recorded(window);
        ASSERT_FALSE(a.run.empty()) << readAll(root_ + "/out.txt");
        // What run A holds, for the comparison to mean something.
        EXPECT_GT(firstWith(a.run, "\"extra\":501"), 0u) << "the rocket special never ran";
        EXPECT_GT(firstWith(a.run, "\"continueCount\":1"), 0u) << "no continue";
        EXPECT_GT(a.pauseFrame, 10u) << "no pause screen";
        EXPECT_GT(firstWith(a.run, "\"overlays\":[\"gameOver\"]"), 0u) << "no game over";
        const std::vector<std::string>& played = played_[window];
        const size_t runB = firstWith(played, "\"overlays\":[\"objectivePanel\"]", a.recording.startedAfter + a.run.size());
        EXPECT_GT(runB, 0u) << "no second run before the watch";
        EXPECT_GT(firstWith(played, "\"scene\":\"mainMenu\"", runB), 0u) << "run B was not left for the menu";

        size_t first = 0;
        const std::vector<std::string> watch = watched(played, &first);
        ASSERT_EQ(a.run.size(), watch.size()) << "the watch plays the kept run's frames, no more, no fewer";
        EXPECT_GT(first, runB);
        for (size_t i = 0; i < watch.size(); ++i)
            ASSERT_EQ(asRecorded(a.run[i]), asRecorded(watch[i])) << "run frame " << i + 1;
        ASSERT_LT(first + watch.size() - 1, played.size());
        EXPECT_TRUE(has(played[first + watch.size() - 1], "\"scene\":\"scores\"")) << "back at the scores screen";
    }
}

// Any press of the player's ends the watch at the frame it comes, never reaching the run; the
// scores screen is back on the next frame and answers; nothing in the player's folder changes,
// also when the watch plays on to the kept run's game over (its score, its typed name).
TEST_F(WatchBinary, AnyPressEndsTheWatchWithoutReachingTheRunAndNothingOfThePlayersChanges) {
    const std::string window = "1024x768";
    const Recorded& a = recorded(window);
    ASSERT_FALSE(a.run.empty());
    const size_t watchAt = 10;
    const struct {
        const char* name;
        size_t runFrame;  ///< the frame of A at which the press comes (0: none)
        std::string press;
        std::string release;  ///< on the next frame, when the scores screen is on its way
    } cases[] = {
        {"a touch", 120, "down 0.5 0.5", "up"},
        {"a key", 200, "key-down A", "key-up A"},
        {"the thrust key", 60, "space-down", "space-up"},
        {"the back key", 90, "back", ""},
        {"Return (a controller's A)", 150, "press", ""},
        {"a key over the recorded pause screen", a.pauseFrame, "key-down B", "key-up B"},
        {"nothing: to the run's end", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string profile = copyOfRecorded(window, "case");
        fs::remove(profile + "/platformRecord.plist");  // a leaked score or name would make it again
        const auto before = snapshot(profile);
        // The tap's release (before frame watchAt + 2) starts the watch: its run frame n is
        // the launch's frame watchAt + 1 + n.
        const size_t inputAt = c.runFrame ? watchAt + 1 + c.runFrame : 0;
        const size_t end = watchAt + 1 + (c.runFrame ? c.runFrame : a.run.size()) + 60;
        std::string script = tap(watchAt, "0.3 0.1");
        if (inputAt) script += std::to_string(inputAt) + " " + c.press + "\n";
        if (inputAt && !c.release.empty()) script += std::to_string(inputAt + 1) + " " + c.release + "\n";
        script += tap(end - 30, "0.2 0.9");  // "stat": the scores screen answers
        const std::vector<std::string> trace = play(window, profile, "--start scores", script, end);
        size_t first = 0;
        const std::vector<std::string> watch = watched(trace, &first);
        EXPECT_EQ(watchAt + 2, first);
        ASSERT_EQ(c.runFrame ? c.runFrame : a.run.size(), watch.size()) << "the watch ends in the frame of the press";
        for (size_t i = 0; i < watch.size(); ++i)
            ASSERT_EQ(asRecorded(a.run[i]), asRecorded(watch[i])) << "run frame " << i + 1;
        ASSERT_LT(first + watch.size() - 1, trace.size());
        EXPECT_TRUE(has(trace[first + watch.size() - 1], "\"scene\":\"scores\"")) << trace[first + watch.size() - 1];
        EXPECT_TRUE(has(trace.back(), "\"scoresPage\":\"stat\"")) << "the scores screen does not answer";
        EXPECT_EQ(before, snapshot(profile)) << "watching changed the player's folder";
    }
}

// A kept file that cannot be played here offers no Watch (said in one line), and the daily
// best is offered on the statistics page only for today's best.
TEST_F(WatchBinary, AKeptRunThatCannotBePlayedHereIsNotOffered) {
    const Recorded& small = recorded("480x320");
    ASSERT_FALSE(small.run.empty());
    const std::string kept = readAll(small.profile + "/" + RunRecorder::bestRunFile(0));

    // The same game with one text of its extras table changed: other rules.
    const fs::path otherRules = root_ + "/resources";
    ASSERT_TRUE(makeResourcesWithOtherRules(otherRules, TW_RESOURCES_DIR))
        << "the extras table changed: pick another text to change";
    const struct {
        const char* name;
        std::string bytes;  ///< the kept file (empty: none)
        std::string window;
        std::string resources;
        const char* message;  ///< in the log (empty: nothing said)
    } cases[] = {
        {"no kept run", "", "480x320", TW_RESOURCES_DIR, ""},
        {"a truncated file", kept.substr(0, kept.size() / 2), "480x320", TW_RESOURCES_DIR, "truncated"},
        {"a file of other rules", kept, "480x320", otherRules.string(), "recorded under other rules"},
        {"a file of the other class", kept, "1024x768", TW_RESOURCES_DIR, "recorded on the small class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string profile = copyOfRecorded("480x320", "refused");
        if (c.bytes.empty()) fs::remove(profile + "/" + RunRecorder::bestRunFile(0));
        else std::ofstream(profile + "/" + RunRecorder::bestRunFile(0), std::ios::binary | std::ios::trunc) << c.bytes;
        std::ofstream(root_ + "/input.txt", std::ios::trunc) << tap(10, "0.3 0.1");
        ASSERT_EQ(0, run("--window " + c.window + " --start scores --frames 40 --profile-dir \"" + profile +
                         "\" --input \"" + root_ + "/input.txt\" --trace \"" + root_ + "/trace.jsonl\" --log \"" +
                         root_ + "/log.txt\"", c.resources))
            << readAll(root_ + "/out.txt");
        const std::vector<std::string> trace = lines(root_ + "/trace.jsonl");
        ASSERT_FALSE(trace.empty());
        EXPECT_FALSE(has(trace[0], "btnWatch.png")) << trace[0];
        EXPECT_EQ(0u, firstWith(trace, "\"scene\":\"game\"")) << "a refused file never plays";
        const std::string log = readAll(root_ + "/log.txt");
        if (*c.message) {
            EXPECT_TRUE(has(log, "REPLAY: refused") && has(log, c.message) && has(log, "not offered to watch")) << log;
        } else {
            EXPECT_FALSE(has(log, "REPLAY:")) << log;
        }
    }
}

// Two daily attempts of one day, the second longer (on the large class it scores more and raced
// the first as its ghost): the kept one is watched from the statistics page as it was played,
// its ghost included; another day does not offer it.
TEST_F(WatchBinary, TodaysDailyBestIsWatchedFromTheStatisticsPageAndOnlyToday) {
    for (const char* window : kWindows) {
        SCOPED_TRACE(window);
        const std::string profile = root_ + "/daily-" + window;
        writeRocketProfile(profile);
        std::vector<std::vector<std::string>> attempts;
        for (size_t frames : {400, 700}) {
            const std::vector<std::string> daily = play(window, profile, "--date 2027-01-02",
                                                        tap(10, "0.5 0.27"), frames);  // the Daily button
            const size_t start = firstWith(daily, "\"scene\":\"game\"");
            ASSERT_GT(start, 0u) << "the Daily button started no run";
            attempts.emplace_back(daily.begin() + long(start - 1), daily.end());
            EXPECT_TRUE(has(attempts.back()[0], "\"daily\":true,\"day\":\"2027-01-02\"")) << attempts.back()[0];
        }
        RunRecording kept;
        std::string error;
        ASSERT_TRUE(RunRecording::fromText(readAll(profile + "/" + run::DailyBest::kReplayFileName), &kept, &error)) << error;
        const std::vector<std::string>& run = kept.frames == attempts[1].size() ? attempts[1] : attempts[0];
        ASSERT_EQ(kept.frames, run.size());
        if (std::string(window) == "1024x768") EXPECT_TRUE(kept.ghost) << "the second attempt raced the first";

        const std::string script = tap(10, "0.2 0.9") + tap(30, "0.85 0.22");  // "stat", then Watch
        std::vector<std::string> trace = play(window, profile, "--date 2027-01-02 --start scores", script,
                                              35 + run.size() + 20);
        size_t first = 0;
        const std::vector<std::string> watch = watched(trace, &first);
        ASSERT_EQ(run.size(), watch.size());
        for (size_t i = 0; i < watch.size(); ++i)
            ASSERT_EQ(asRecorded(run[i]), asRecorded(watch[i])) << "run frame " << i + 1;
        if (kept.ghost) EXPECT_GT(firstWith(watch, "\"ghost\":{"), 0u) << "the ghost it raced flies again";
        EXPECT_TRUE(has(trace.back(), "\"scoresPage\":\"stat\"")) << "back on the statistics page";

        trace = play(window, profile, "--date 2027-01-03 --start scores", script, 40);
        EXPECT_TRUE(has(trace.back(), "\"scoresPage\":\"stat\""));
        EXPECT_FALSE(has(touchablesAt(trace, trace.size()), "btnWatch.png")) << "another day's best is not today's";
        EXPECT_EQ(0u, firstWith(trace, "\"scene\":\"game\""));
    }
}

}  // namespace
