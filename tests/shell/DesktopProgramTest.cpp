// The real binary as a desktop user and a script meet it: --version, several screenshots, a
// quiet console, refusing a folder without resources, a headless run that keeps away from the
// player's profile, an unwritable profile folder, and stopping cleanly on SIGINT / SIGTERM / SIGHUP.
#include <gtest/gtest.h>

#include <signal.h>    // kill, SIGINT, SIGTERM, SIGHUP
#include <sys/wait.h>  // waitpid, WEXITSTATUS
#include <unistd.h>    // fork, execv, usleep

#include <chrono>      // test deadlines
#include <cstdio>      // popen
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream, std::ofstream
#include <sstream>     // std::stringstream
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/io/SettingsStore.h"           // tw::SettingsStore (reading a written profile)
#include "shell/AppDelegate.h"                 // AppDelegate::resourceDirectories
#include "tests/engine/render/SheetFixture.h"  // tw::test::SheetFolder (a scratch folder)

namespace {

namespace fs = std::filesystem;

// Starts the built program as a separate process and judges it from outside, by its exit code, its
// output and the files it leaves. Most tests go through run(), which hands a command line to the
// shell and waits for the end, with headless() giving the common options. The signal test needs
// the process id, so it forks and executes the program directly and follows its log file to know
// when it is up. Each test keeps its files in its own scratch folder and reads them once the
// program has ended.
struct Result {
    // Real exit codes lie between 0 and 255, so -1 cannot be mistaken for one. It stays when no
    // pipe could be opened, and is also set when the command did not exit normally.
    int exitCode = -1;
    std::string output;  ///< stdout and stderr together
};

// Runs the binary through the shell with `prefix` (environment assignments) before it.
Result run(const std::string& arguments, const std::string& prefix = "") {
    // The text reaches the shell as it is, so a caller must quote whatever may hold spaces.
    const std::string command = prefix + " \"" + TW_BINARY + "\" " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // Reading to the end before pclose keeps the program from blocking on a full pipe. The buffer
    // has no closing null, so exactly the bytes read are appended.
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that does not exist gives an empty string, which the wait in exitCodeAfterSignal needs
// while the log has not been made yet.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets no frame count, so callers add --frames themselves. Two runs with the same folder share one
// profile.
std::string headless(const tw::test::SheetFolder& dir) {
    return "--headless --window 480x320 --seed 3 --resources \"" TW_RESOURCES_DIR "\" --profile-dir " +
           dir.file("profile");
}

TEST(DesktopProgram, VersionAndEveryScreenshot) {
    const Result version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    // With start position 0, rfind tries only the beginning of the text, so the result is 0 only
    // if the output starts with the name.
    EXPECT_EQ(version.output.rfind("thrustwick ", 0), 0u) << version.output;

    tw::test::SheetFolder dir;
    // Twelve frames go past both requested frames, 5 and 10; the third picture names no frame.
    const Result shots = run(headless(dir) + " --frames 12 --screenshot " + dir.file("a.png") + "@5 --screenshot " +
                             dir.file("b.png") + "@10 --screenshot " + dir.file("last.png"));
    EXPECT_EQ(shots.exitCode, 0) << shots.output;
    for (const char* name : {"a.png", "b.png", "last.png"})
        EXPECT_TRUE(fs::is_regular_file(dir.file(name))) << name << " was asked for and not written";
}

TEST(DesktopProgram, ConsoleShowsFailuresOnlyUnlessVerbose) {
    tw::test::SheetFolder dir;
    // A run that leaves the stage at the exit writes its debug line "onexit called".
    const Result quiet = run(headless(dir) + " --frames 5 --start game --log " + dir.file("quiet.txt"));
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("loaded"), std::string::npos) << "successful loads on the console:\n" << quiet.output;
    EXPECT_EQ(quiet.output.find("onexit called"), std::string::npos) << "a debug line on the console:\n" << quiet.output;
    EXPECT_NE(readText(dir.file("quiet.txt")).find("RUN: onexit called"), std::string::npos)
        << "the log file keeps the debug lines too";

    const Result verbose = run(headless(dir) + " --frames 5 --start game --verbose --log " + dir.file("log.txt"));
    EXPECT_NE(verbose.output.find("TEXTURE: loaded"), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("RUN: onexit called"), std::string::npos) << verbose.output;
    EXPECT_NE(readText(dir.file("log.txt")).find("TEXTURE: loaded"), std::string::npos)
        << "the log file keeps every line";
}

TEST(DesktopProgram, AFolderWithoutResourcesStopsWithItsName) {
    tw::test::SheetFolder dir;
    fs::create_directories(dir.file("empty"));
    // One folder does not exist and the other exists but is empty. Exactly 1 is expected, so a
    // crash does not pass as a refusal.
    for (const std::string& folder : {dir.file("missing"), dir.file("empty")}) {
        const Result r = run("--headless --frames 5 --profile-dir " + dir.file("profile") + " --resources " + folder);
        EXPECT_EQ(r.exitCode, 1) << folder << ": " << r.output;
        EXPECT_NE(r.output.find(folder), std::string::npos) << "the message names the folder: " << r.output;
    }
}

TEST(DesktopProgram, TheBuildMakesEveryFolderStartUpSearchesAndTheIcon) {
    // Walks the same lists that start-up searches, for both classes, since a single launch uses
    // only one of them.
    for (bool hd : {true, false})
        for (const std::string& folder : AppDelegate::resourceDirectories(hd))
            EXPECT_TRUE(fs::is_directory(std::string(TW_RESOURCES_DIR) + "/" + folder)) << folder << " is missing";
    EXPECT_TRUE(fs::is_regular_file(std::string(TW_RESOURCES_DIR) + "/Resources/thrustwick-icon.png"));
}

TEST(DesktopProgram, HeadlessWithoutProfileFolderUsesAFreshTemporaryOne) {
    tw::test::SheetFolder dir;
    // Both home variables point into the scratch folder, so even a failing run leaves the real
    // profile alone.
    const std::string env = "HOME=" + dir.file("home") + " XDG_DATA_HOME=" + dir.file("home/data") +
                            " TMPDIR=" + dir.file("tmp");
    fs::create_directories(dir.file("tmp"));
    const Result r = run("--headless --window 480x320 --frames 5 --resources \"" TW_RESOURCES_DIR "\"", env);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir.file("home/data/Thrustwick"))) << "the player's own profile was written";
    // Only the start of the folder's name is compared. Finding it also shows that a temporary
    // profile was in use, which gives the check for an empty folder its meaning.
    EXPECT_NE(r.output.find(dir.file("tmp") + "/thrustwick-profile-"), std::string::npos)
        << "the log says where the profile went: " << r.output;
    EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << "the temporary profile is removed at exit";
}

TEST(DesktopProgram, AnUnwritableProfileFolderFailsAHeadlessRun) {
    tw::test::SheetFolder dir;
    // The unnamed stream closes at the end of this statement, so the file is in place before the
    // program starts.
    std::ofstream(dir.file("a-file")) << "x";  // a folder below a file cannot be made, even by root
    const Result r = run("--headless --window 480x320 --frames 5 --resources \"" TW_RESOURCES_DIR
                         "\" --profile-dir " + dir.file("a-file/profile"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The search is case-sensitive, so this and the next check look for two different messages.
    EXPECT_NE(r.output.find("progress cannot be saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Progress cannot be saved"), std::string::npos) << "the player is told: " << r.output;
}

// Starts the binary, waits until it is running frames, sends `signal`; returns the exit code.
int exitCodeAfterSignal(const tw::test::SheetFolder& dir, int signal) {
    const std::string log = dir.file("signal.log");
    // An old log would already hold the launch line and end the wait below at once.
    fs::remove(log);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string profile = dir.file("profile");
        // The frame count is far too high to be reached, so the run can end only through the
        // signal. The argument list must end with a null pointer of type char*.
        execl(TW_BINARY, TW_BINARY, "--headless", "--window", "480x320", "--start", "game", "--frames", "100000000",
              "--resources", TW_RESOURCES_DIR, "--profile-dir", profile.c_str(), "--log", log.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the child without running the exit handlers it
        // copied from the test program.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readText(log).find("APP: launched") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        usleep(20000);
    usleep(100000);  // a few frames into the run
    kill(pid, signal);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the program still runs. The limit is 30 seconds after
    // the start; then the program is killed and waited for, so no process is left behind.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline + std::chrono::seconds(10)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(20000);
    }
    // A program ended by the signal itself did not exit normally and gives -1, so an expected code
    // proves that it caught the signal and left by itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopProgram, StopsCleanlyOnEveryStopSignalAndSavesTheProfile) {
    // SIGHUP: the terminal the game was started from was closed.
    const struct { int signal; int exitCode; } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        tw::test::SheetFolder dir;
        EXPECT_EQ(exitCodeAfterSignal(dir, c.signal), c.exitCode) << "signal " << c.signal;
        // The run counted itself in memory after the first-run write; only a clean stop saves it.
        tw::SettingsStore profile(dir.file("profile"));
        EXPECT_GE(profile.getInt("totalGamesPlayed"), 1) << "signal " << c.signal;
    }
}

}  // namespace
