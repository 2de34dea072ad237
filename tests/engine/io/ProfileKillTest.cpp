// The profile under process death and concurrent writers: a saver SIGKILLed at random moments,
// and two processes loading and saving the same profile, must only ever leave a whole profile
// (old or new) and never fail a save.
#include <gtest/gtest.h>

#include <signal.h>    // kill, SIGKILL
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, pipe, usleep, _exit

#include <algorithm>  // std::clamp, std::sort
#include <chrono>     // std::chrono::steady_clock
#include <cstdio>     // std::sscanf
#include <vector>     // std::vector
#include <random>     // std::mt19937
#include <string>     // std::string

#include "engine/core/Log.h"          // Log::setEchoToStderr
#include "engine/io/Plist.h"          // Plist::parse
#include "engine/io/SettingsStore.h"  // SettingsStore
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

constexpr int kValueKeys = 40;

// A profile whose every value is derived from its generation, so a mix of two saves shows.
void fillGeneration(SettingsStore& store, int generation, char writer) {
    store.setInt("generation", generation);
    store.setString("writer", std::string(1, writer));
    store.setString("payload", std::string(8000, static_cast<char>('a' + generation % 26)));
    for (int i = 0; i < kValueKeys; ++i) store.setInt("v" + std::to_string(i), generation * 7 + i);
}

// True when `bytes` is one whole profile; its generation and writer are returned.
bool isWholeProfile(const std::string& bytes, int* generation, char* writer) {
    Value root;
    std::string error;
    if (!Plist::parse(bytes, &root, &error) || !root.isDict()) return false;
    const ValueMap& map = root.asValueMap();
    const Value& g = valueForKey(map, "generation");
    const std::string who = stringForKey(map, "writer");
    if (!g.isNumber() || who.size() != 1) return false;
    *generation = g.asInt();
    *writer = who[0];
    if (stringForKey(map, "payload") != std::string(8000, static_cast<char>('a' + *generation % 26))) return false;
    for (int i = 0; i < kValueKeys; ++i)
        if (valueForKey(map, "v" + std::to_string(i)).asInt(-1) != *generation * 7 + i) return false;
    return true;
}

class ProfileKillTest : public ::testing::Test {
protected:
    // The median time, in microseconds, from starting a saver to its first completed save: a
    // fork, loading and locking the profile, one save (its fsyncs). Slow disks and sanitizer
    // builds stretch each part, and the kill window follows them.
    int microsecondsToFirstSave() {
        std::vector<int> times;
        for (int i = 1; i <= 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const pid_t saver = fork();
            if (saver == 0) {
                SettingsStore store(dir.path());
                store.lockProfile();
                fillGeneration(store, 0, 'A');
                store.setInt("probe", i);  // a change, so the flush writes
                _exit(store.flush() ? 0 : 1);
            }
            waitpid(saver, nullptr, 0);
            times.push_back(static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::steady_clock::now() - start).count()));
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    void SetUp() override {
        Log::setEchoToStderr(false);  // hundreds of loads
        SettingsStore seed(dir.path());
        fillGeneration(seed, 0, 'A');
        ASSERT_TRUE(seed.flush());
    }
    void TearDown() override { Log::setEchoToStderr(true); }
    std::string profile() const { return tw_test::TempDir::read(dir.file("settings.plist")); }

    tw_test::TempDir dir;
};

TEST_F(ProfileKillTest, EverySaveKilledAtRandomLeavesTheOldOrTheNewProfile) {
    constexpr int kKills = 300;
    // Kills land anywhere from before the first save to a few saves in: the window follows what
    // a saver's start and first save cost here, so a slow machine is hit as often mid-save.
    const int killWindowUs = std::clamp(3 * microsecondsToFirstSave(), 1000, 60000);
    std::mt19937 random(19);
    int lastGeneration = 0, torn = 0, endedOnTheirOwn = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // As the game does: take the profile, read it, then save over and over.
            SettingsStore store(dir.path());
            store.lockProfile();
            for (int generation = store.getInt("generation") + 1;; ++generation) {
                fillGeneration(store, generation, 'A');
                if (!store.flush()) _exit(1);
            }
        }
        usleep(std::uniform_int_distribution<int>(0, killWindowUs)(random));
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        if (!WIFSIGNALED(status)) ++endedOnTheirOwn;
        int generation = -1;
        char writer = 0;
        if (!isWholeProfile(profile(), &generation, &writer) || generation < lastGeneration) {
            ++torn;
            continue;
        }
        lastGeneration = generation;
    }
    EXPECT_EQ(torn, 0) << "profiles that were neither the old nor the new one, of " << kKills << " kills";
    EXPECT_EQ(endedOnTheirOwn, 0) << "savers that stopped on a failed save";
    EXPECT_GT(lastGeneration, 0) << "no save ever completed: the kills tested nothing";
    std::printf("%d kills within %d us of a start, %d saves completed between them, %d torn\n", kKills,
                killWindowUs, lastGeneration, torn);
}

TEST_F(ProfileKillTest, TwoCopiesLoadingAndSavingTheSameProfileNeverTearOrFail) {
    constexpr int kRounds = 500;
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            // Each round is a launch of a copy of the game: load the profile, change it, save it.
            int torn = 0, failed = 0;
            for (int round = 1; round <= kRounds; ++round) {
                SettingsStore store(dir.path());
                int generation = -1;
                char writer = 0;
                if (!isWholeProfile(tw_test::TempDir::read(store.filePath()), &generation, &writer)) ++torn;
                fillGeneration(store, round, w == 0 ? 'A' : 'B');
                if (!store.flush()) ++failed;
            }
            char report[32];
            const int length = std::snprintf(report, sizeof report, "%d %d\n", torn, failed);
            if (write(pipes[1], report, static_cast<size_t>(length)) != length) _exit(2);
            _exit(0);
        }
    }
    close(pipes[1]);
    int tornInWriters = 0, failedSaves = 0;
    for (int w = 0; w < 2; ++w) {
        int status = 0;
        waitpid(writers[w], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << w << " status " << status;
    }
    char buffer[64] = {};
    const ssize_t got = read(pipes[0], buffer, sizeof buffer - 1);
    close(pipes[0]);
    ASSERT_GT(got, 0);
    int torn[2] = {-1, -1}, failed[2] = {-1, -1};
    ASSERT_EQ(std::sscanf(buffer, "%d %d\n%d %d", &torn[0], &failed[0], &torn[1], &failed[1]), 4) << buffer;
    tornInWriters = torn[0] + torn[1];
    failedSaves = failed[0] + failed[1];
    EXPECT_EQ(tornInWriters, 0) << "torn reads in " << 2 * kRounds << " loads";
    EXPECT_EQ(failedSaves, 0) << "failed saves of " << 2 * kRounds;
    int generation = -1;
    char writer = 0;
    EXPECT_TRUE(isWholeProfile(profile(), &generation, &writer));
    EXPECT_EQ(generation, kRounds) << "the last save of either writer is the profile";
    std::printf("2 writers x %d rounds: %d torn reads, %d failed saves\n", kRounds, tornInWriters, failedSaves);
}

}  // namespace
}  // namespace tw
