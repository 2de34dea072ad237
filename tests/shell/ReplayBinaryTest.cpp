// Replays on the real binary, headless: a run played from the main menu with an extra, a death,
// a continue and a second death is recorded (--record) and played back (--replay) with the same
// trace, frame for frame; damaged files and files from other rules are refused with exit 2 and
// one line; a replay leaves the player's profile folder exactly as it was.
#include <stdlib.h>    // mkdtemp
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS

#include <algorithm>   // std::max
#include <cmath>       // std::abs
#include <cstdlib>     // std::system
#include <filesystem>  // std::filesystem
#include <functional>  // std::function
#include <fstream>     // std::ifstream, std::ofstream
#include <map>         // std::map
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

#include "shell/RunRecorder.h"       // RunRecorder::bestRunFile
#include "shell/RunRecording.h"      // RunRecording (the kept best run)
#include "tests/shell/ReplayFixtures.h"  // writeRocketProfile, makeResourcesWithOtherRules
#include "tests/shell/TraceFiles.h"  // readAll, lines, snapshot, firstWith, withoutFrame

namespace {

namespace fs = std::filesystem;

using namespace tracefiles;  // NOLINT: the tests' shared readers

std::string tap(size_t frame, const char* x, const char* y) {
    return std::to_string(frame) + " down " + x + " " + y + "\n" + std::to_string(frame + 2) + " up\n";
}

class ReplayBinary : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-replay-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
        profile_ = root_ + "/profile";
    }
    void TearDown() override { fs::remove_all(root_); }

    /// Runs the binary headless with `arguments`; its exit code, its output in out.txt.
    int run(const std::string& arguments, const std::string& resources = TW_RESOURCES_DIR) {
        const std::string command = std::string("\"") + TW_BINARY + "\" --headless --resources \"" + resources +
                                    "\" " + arguments + " > \"" + root_ + "/out.txt\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// A game from the main menu on the prepared profile with `script`, traced (and recorded).
    std::vector<std::string> play(const std::string& script, size_t frames, const std::string& record = "") {
        writeRocketProfile(profile_);
        std::ofstream(root_ + "/input.txt") << script;
        const std::string args = "--window 480x320 --seed 5 --frames " + std::to_string(frames) + " --profile-dir \"" +
                                 profile_ + "\" --input \"" + root_ + "/input.txt\" --trace \"" + root_ +
                                 "/played.jsonl\"" + (record.empty() ? "" : " --record \"" + record + "\"");
        EXPECT_EQ(0, run(args)) << readAll(root_ + "/out.txt");
        return lines(root_ + "/played.jsonl");
    }
    /// Records the run: Play, the rocket special at once, the continue at the first offer, a
    /// thrust, then a second death and the game over. Fills `played` with its trace.
    std::string recordRun(std::vector<std::string>* played) {
        const size_t playAt = 100;
        std::string script = tap(playAt, "0.5", "0.5") + tap(playAt + 50, "0.05", "0.08");
        const std::vector<std::string> learn = play(script, 1500);
        const size_t offer = firstWith(learn, "\"overlays\":[\"continue\"]");
        EXPECT_GT(offer, playAt) << "the run never offered a continue";
        script += tap(offer + 30, "0.5", "0.25") + std::to_string(offer + 100) + " space-down\n" +
                  std::to_string(offer + 130) + " space-up\n";
        const std::string file = root_ + "/run.twr";
        *played = play(script, offer + 1800, file);
        return file;
    }

    std::string root_;
    std::string profile_;
};

TEST_F(ReplayBinary, AReplayedRunGivesTheRecordedTraceFrameForFrameAndLeavesTheProfileAlone) {
    std::vector<std::string> played;
    const std::string file = recordRun(&played);
    ASSERT_TRUE(fs::exists(file)) << readAll(root_ + "/out.txt");
    // The run's frames in the recording process: from its first "game" frame to the end.
    const size_t first = firstWith(played, "\"scene\":\"game\"");
    ASSERT_GT(first, 1u);
    const std::vector<std::string> runFrames(played.begin() + long(first - 1), played.end());
    // What the recording must hold for the test to mean anything: the extra, two deaths, a
    // continue taken and the game over.
    EXPECT_GT(firstWith(runFrames, "\"extra\":501"), 0u) << "the rocket special never ran";
    const size_t secondOffer = firstWith(runFrames, "\"overlays\":[\"continue\"],", firstWith(runFrames, "\"continueCount\":2"));
    EXPECT_GT(secondOffer, 0u) << "no second death after the continue";
    EXPECT_GT(firstWith(runFrames, "\"gameOver\""), 0u) << "the recording never reached the game over";
    const std::string text = readAll(file);
    EXPECT_LT(text.size(), 100u * 1024) << "a short run's file";

    const auto before = snapshot(profile_);
    ASSERT_EQ(0, this->run("--replay \"" + file + "\" --profile-dir \"" + profile_ + "\" --trace \"" + root_ +
                           "/replayed.jsonl\""))
        << readAll(root_ + "/out.txt");
    const std::vector<std::string> replayed = lines(root_ + "/replayed.jsonl");
    ASSERT_EQ(runFrames.size(), replayed.size()) << "the replay plays the run's frames, no more, no fewer";
    for (size_t i = 0; i < runFrames.size(); ++i)
        ASSERT_EQ(withoutFrame(runFrames[i]), withoutFrame(replayed[i])) << "run frame " << i + 1;
    EXPECT_EQ(before, snapshot(profile_)) << "a replay changes nothing in the player's profile folder";
}

// "New game" after a game over: the second run of the process is written beside the first, with
// the tag counters the first run left, and replays frame for frame on the large class.
TEST_F(ReplayBinary, ASecondRunOfTheProcessReplaysAsItWasPlayed) {
    const std::string common = "--window 1024x768 --seed 5 --start game --profile-dir \"" + profile_ +
                               "\" --input \"" + root_ + "/input.txt\" --trace \"" + root_ + "/played.jsonl\"";
    std::ofstream(root_ + "/input.txt") << "";
    ASSERT_EQ(0, run(common + " --frames 1500")) << readAll(root_ + "/out.txt");
    const std::vector<std::string> first = lines(root_ + "/played.jsonl");
    const size_t gameOver = firstWith(first, "\"overlays\":[\"gameOver\"]");
    ASSERT_GT(gameOver, 0u) << "the first run never ended";
    // "New game" on the game-over screen, then a thrust in the new run.
    std::ofstream(root_ + "/input.txt", std::ios::trunc)
        << tap(gameOver + 60, "0.9", "0.1") << gameOver + 150 << " space-down\n" << gameOver + 180 << " space-up\n";
    const std::string file = root_ + "/run.twr";
    ASSERT_EQ(0, run(common + " --frames " + std::to_string(gameOver + 900) + " --record \"" + file + "\""));
    const std::vector<std::string> played = lines(root_ + "/played.jsonl");
    const std::string second = root_ + "/run-2.twr";
    ASSERT_TRUE(fs::exists(file) && fs::exists(second)) << readAll(root_ + "/out.txt");
    RunRecording recorded;
    std::string error;
    ASSERT_TRUE(RunRecording::fromText(readAll(second), &recorded, &error)) << error;
    EXPECT_GT(recorded.obstacleTag, 2000) << "the first run placed walls, so the second starts further on";
    ASSERT_EQ(0, run("--replay \"" + second + "\" --trace \"" + root_ + "/replayed.jsonl\"")) << readAll(root_ + "/out.txt");
    const std::vector<std::string> replayed = lines(root_ + "/replayed.jsonl");
    ASSERT_EQ(recorded.startedAfter + replayed.size(), played.size());
    EXPECT_GT(firstWith(replayed, "\"flyState\":\"flyUp\""), 0u) << "the thrust of the second run is replayed";
    for (size_t i = 0; i < replayed.size(); ++i)
        ASSERT_EQ(withoutFrame(played[recorded.startedAfter + i]), withoutFrame(replayed[i])) << "run frame " << i + 1;
}

/// The number after `"key":` in a trace line.
double numberIn(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1e9 : std::stod(line.substr(at + key.size() + 3));
}

// A daily run (the Daily button, --date) replays as a daily run of its day, whatever the date of
// the replay; its file keeps where the character flew, frame by frame.
TEST_F(ReplayBinary, ADailyRunReplaysAsADailyRunOfItsDay) {
    std::string script = tap(60, "0.5", "0.27");
    for (int press = 0; press < 6; ++press)
        script += std::to_string(150 + 60 * press) + " space-down\n" + std::to_string(175 + 60 * press) + " space-up\n";
    std::ofstream(root_ + "/input.txt") << script;
    const std::string file = root_ + "/daily.twr";
    ASSERT_EQ(0, run("--window 480x320 --seed 3 --date 2027-01-02 --frames 600 --profile-dir \"" + profile_ +
                     "\" --input \"" + root_ + "/input.txt\" --trace \"" + root_ + "/played.jsonl\" --record \"" + file + "\""))
        << readAll(root_ + "/out.txt");
    const std::vector<std::string> played = lines(root_ + "/played.jsonl");
    const size_t first = firstWith(played, "\"scene\":\"game\"");
    ASSERT_GT(first, 1u);
    const std::vector<std::string> runFrames(played.begin() + long(first - 1), played.end());
    ASSERT_TRUE(has(runFrames.front(), "\"daily\":true,\"day\":\"2027-01-02\"")) << runFrames.front();

    RunRecording recorded;
    std::string error;
    ASSERT_TRUE(RunRecording::fromText(readAll(file), &recorded, &error)) << error;
    EXPECT_EQ("2027-01-02", recorded.daily);
    // Until the run first stops (a death), a point for each of its frames, at the character's
    // height; the run's clock stands still while it is stopped, and its last point is a death.
    const size_t stopped = firstWith(runFrames, "\"running\":false");
    ASSERT_GT(stopped, 100u);
    ASSERT_GE(recorded.track.size(), stopped);
    ASSERT_LT(recorded.track.size(), runFrames.size());
    // The file keeps every fourth point to a quarter point and the others on a straight line
    // between them (a bounce off the floor strays a few points for a frame or two).
    double atSamples = 0, between = 0;
    for (size_t i = 0; i + 1 < stopped; ++i) {
        const double off = std::abs(recorded.track[i].y - numberIn(runFrames[i], "y"));
        double& most = i % 4 == 0 ? atSamples : between;
        most = std::max(most, off);
    }
    EXPECT_LE(atSamples, 0.125) << "the track strays from the character's height, or lags it";
    EXPECT_LT(between, 8.0) << "the track strays from the character's path";
    EXPECT_GT(firstWith(runFrames, "\"flyState\":\"flyUp\""), 0u) << "the flight climbs and sinks";
    EXPECT_FALSE(recorded.track.back().alive) << "the run ended in a death";

    ASSERT_EQ(0, run("--replay \"" + file + "\" --date 2030-06-01 --trace \"" + root_ + "/replayed.jsonl\""))
        << readAll(root_ + "/out.txt");
    const std::vector<std::string> replayed = lines(root_ + "/replayed.jsonl");
    ASSERT_EQ(runFrames.size(), replayed.size());
    for (size_t i = 0; i < runFrames.size(); ++i)
        ASSERT_EQ(withoutFrame(runFrames[i]), withoutFrame(replayed[i])) << "run frame " << i + 1;
}

TEST_F(ReplayBinary, DamagedFilesAndOtherRulesAreRefusedWithOneLineAndExitTwo) {
    std::vector<std::string> played;
    const std::string file = recordRun(&played);
    const std::string text = readAll(file);
    ASSERT_FALSE(text.empty()) << readAll(root_ + "/out.txt");

    // The same game with one text of its extras table changed: other rules.
    const fs::path otherRules = root_ + "/resources";
    ASSERT_TRUE(makeResourcesWithOtherRules(otherRules, TW_RESOURCES_DIR))
        << "the extras table changed: pick another text to change";

    std::string flipped = text;
    flipped[text.find("\nevents ") + 12] ^= 1;  // in the first input line
    struct Case {
        const char* name;
        std::string bytes;
        std::string resources;
        std::string window;
        std::string message;
    } cases[] = {
        {"truncated", text.substr(0, text.size() / 2), TW_RESOURCES_DIR, "", "truncated"},
        {"without its last byte", text.substr(0, text.size() - 1), TW_RESOURCES_DIR, "", "truncated"},
        {"one bit changed", flipped, TW_RESOURCES_DIR, "", "damaged"},
        {"not a replay", "hello\n", TW_RESOURCES_DIR, "", "not a replay file"},
        {"other rules", text, otherRules.string(), "", "recorded under other rules"},
        {"other device class", text, TW_RESOURCES_DIR, "--window 1024x768 ", "the other class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root_ + "/case.twr";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        fs::remove(root_ + "/case.jsonl");
        EXPECT_EQ(2, run(c.window + "--replay \"" + path + "\" --trace \"" + root_ + "/case.jsonl\"", c.resources));
        const std::string out = readAll(root_ + "/out.txt");
        EXPECT_NE(std::string::npos, out.find("REPLAY: refused")) << out;
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        EXPECT_FALSE(fs::exists(root_ + "/case.jsonl") && !readAll(root_ + "/case.jsonl").empty())
            << "a refused replay plays no frame";
    }
}

TEST_F(ReplayBinary, TheBestRunOfACharacterIsReplacedOnlyByABetterOne) {
    // The same run (it hovers into the cave) each time; what is kept before it is changed.
    const std::string best = profile_ + "/" + RunRecorder::bestRunFile(0);
    const std::string args = "--window 480x320 --seed 9 --start game --frames 900 --profile-dir \"" + profile_ + "\"";
    ASSERT_EQ(0, run(args)) << readAll(root_ + "/out.txt");
    const std::string first = readAll(best);
    RunRecording kept;
    std::string error;
    ASSERT_TRUE(RunRecording::fromText(first, &kept, &error)) << error;
    ASSERT_GT(kept.score, 0);
    EXPECT_EQ(0, run("--replay \"" + best + "\"")) << "the kept run is a replay: " << readAll(root_ + "/out.txt");

    auto keepWithScore = [&](int score) {
        RunRecording changed = kept;
        changed.score = score;
        std::ofstream(best, std::ios::binary | std::ios::trunc) << changed.toText();
    };
    // The profile goes on counting games, so a new file differs from the first in its profile.
    const struct {
        const char* name;
        std::function<void()> keep;  ///< writes the kept file
        int scoreAfter;
        bool untouched;  ///< the kept file must be left as it was
    } cases[] = {
        {"a better run is kept", [&] { keepWithScore(kept.score + 1000); }, kept.score + 1000, true},
        {"an equal run is kept", [&] { keepWithScore(kept.score); }, kept.score, true},
        {"a worse run is replaced", [&] { keepWithScore(kept.score - 1); }, kept.score, false},
        {"a damaged file is replaced", [&] { std::ofstream(best, std::ios::trunc) << first.substr(0, 100); },
         kept.score, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.keep();
        const std::string before = readAll(best);
        ASSERT_EQ(0, run(args)) << readAll(root_ + "/out.txt");
        const std::string after = readAll(best);
        RunRecording now;
        ASSERT_TRUE(RunRecording::fromText(after, &now, &error)) << error;
        EXPECT_EQ(c.scoreAfter, now.score);
        EXPECT_EQ(c.untouched, before == after);
    }
}

}  // namespace
