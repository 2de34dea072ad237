// The kept best run under process death: a process keeping ever better runs as its character's
// best (the recorder's own save, RunRecorder::keepIfBest) is SIGKILLed at random moments, again
// and again on the same folder; every time the folder holds the old or the new best run whole,
// never a torn or an older one, and the next owner of the profile clears what a killed save left.
#include <signal.h>    // kill, SIGKILL
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, usleep, _exit

#include <chrono>      // std::chrono::steady_clock
#include <filesystem>  // std::filesystem
#include <random>      // std::mt19937
#include <string>      // std::string

#include <gtest/gtest.h>

#include "engine/core/Log.h"          // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"      // tw::FileUtils::setWritablePath
#include "engine/io/SettingsStore.h"  // tw::SettingsStore::lockProfile
#include "shell/RunRecorder.h"        // RunRecorder::keepIfBest, bestRunFile
#include "shell/RunRecording.h"       // RunRecording
#include "tests/engine/io/TempDir.h"  // tw_test::TempDir

namespace {

namespace fs = std::filesystem;

/// A run of `score` points whose file is about 2 MB (a profile with a long text), so that a
/// save takes long enough for kills to land inside it.
RunRecording runOf(int score) {
    RunRecording run;
    run.rules = "0.1.0 0123456789abcdef";
    run.windowWidth = 480;
    run.windowHeight = 320;
    run.frames = 600;
    run.score = score;
    run.profile["payload"] = tw::Value(std::string(2u << 20, static_cast<char>('a' + score % 26)));
    return run;
}

/// The temporary files a killed save left beside the best run's file.
int leftovers(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(RunRecorder::bestRunFile(0) + ".tmp", 0) == 0) ++count;
    return count;
}

TEST(BestRunKill, AKillDuringTheSaveLeavesTheOldOrTheNewBestRunWhole) {
    tw_test::TempDir dir;
    const std::string path = dir.file(RunRecorder::bestRunFile(0));
    tw::Log::setEchoToStderr(false);
    // A saver: the game's profile folder, then better and better runs kept, as fast as it can.
    auto saver = [&](int firstScore) {
        tw::FileUtils::getInstance().setWritablePath(dir.path());
        for (int score = firstScore;; ++score) {
            const RunRecording run = runOf(score);
            RunRecorder::keepIfBest(run, run.toText());
        }
    };
    // How long one save takes here, so that the kills follow the machine's disk.
    const auto start = std::chrono::steady_clock::now();
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        tw::FileUtils::getInstance().setWritablePath(dir.path());
        const RunRecording run = runOf(1);
        RunRecorder::keepIfBest(run, run.toText());
        _exit(0);
    }
    waitpid(first, nullptr, 0);
    const int saveUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    ASSERT_TRUE(fs::exists(path));

    constexpr int kKills = 60;
    std::mt19937 random(7);
    int lastScore = 1, torn = 0, older = 0, killedMidSave = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) saver(lastScore + 1);
        usleep(std::uniform_int_distribution<int>(saveUs / 2, 4 * saveUs)(random));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (leftovers(dir.path()) > 0) ++killedMidSave;
        RunRecording kept;
        std::string error;
        if (!RunRecording::fromText(tw_test::TempDir::read(path), &kept, &error) ||
            kept.profile.at("payload").asString() != runOf(kept.score).profile.at("payload").asString()) {
            ++torn;
            continue;
        }
        if (kept.score < lastScore) ++older;
        lastScore = kept.score;
    }
    EXPECT_EQ(0, torn) << "kept best runs that were not whole, of " << kKills << " kills";
    EXPECT_EQ(0, older) << "kept best runs older than one kept before";
    EXPECT_GT(lastScore, 1) << "no save completed between the kills: they tested nothing";
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save (one save takes " << saveUs << " us)";

    // The next copy of the game that owns the folder clears what the killed saves left.
    tw::SettingsStore owner(dir.path());
    owner.lockProfile({RunRecorder::bestRunFile(0)});
    EXPECT_EQ(0, leftovers(dir.path()));
    std::printf("%d kills, %d inside a save (one save: %d us), best run kept at %d points\n", kKills, killedMidSave,
                saveUs, lastScore);
    tw::Log::setEchoToStderr(true);
}

}  // namespace
