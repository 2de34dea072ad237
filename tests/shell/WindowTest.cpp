// The real binary in a real window, on a 1280 x 720 X server without a window manager (Xvfb),
// driven by xdotool: the default window is 4:3 and fits the screen, F10 and F11 switch letterbox
// and fullscreen and are remembered (beside the profile, with the window's place), a moved
// window opens where it was left, Ctrl+Q quits at once, and SDL's software renderer on the
// window's surface draws what the headless program draws.
// Skipped where Xvfb or xdotool is not installed (`make test` installs both).
#include <gtest/gtest.h>

#include <signal.h>    // kill
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, execlp, getpid

#include <algorithm>   // std::max
#include <chrono>      // deadlines
#include <cstdlib>     // std::system, setenv
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream
#include <sstream>     // std::stringstream
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/io/DesktopSettings.h"         // DesktopSettings (fullscreen)
#include "engine/render/PngFile.h"             // readPngSize, decodePng
#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The RGBA pixels of a PNG; empty (with `size` 0 x 0) when it cannot be read.
std::vector<uint8_t> readPixels(const std::string& path, int* w, int* h) {
    std::string error;
    *w = *h = 0;
    if (!tw::readPngSize(path, *w, *h, error)) return {};
    std::vector<uint8_t> pixels(size_t(*w) * size_t(*h) * 4);
    if (!tw::decodePng(path, *w, *h, pixels.data(), *w * 4, error)) return {};
    return pixels;
}

bool onPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // Display numbers of our own; a number that another server holds makes Xvfb exit at
        // once, and the next one is tried.
        for (int n = 100 + getpid() % 500, tries = 0; tries < 20; ++n, ++tries)
            if (startServer(n)) return;
        FAIL() << "no Xvfb display could be started";
    }
    bool startServer(int number) {
        const std::string display = ":" + std::to_string(number);
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int waited = 0; waited < 100; ++waited) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;  // the number is taken
            if (std::filesystem::exists(socket) && waited >= 2) {
                server_ = pid;
                display_ = display;
                return true;
            }
            usleep(50000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    void TearDown() override {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    // Under `make asan`, the X11 and D-Bus client libraries a window loads keep a few blocks to
    // the end of the process; the leak check would fail the game for them. (Ignored elsewhere.)
    std::string env() const { return "DISPLAY=" + display_ + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "; }
    std::string binary(const std::string& args) const {
        return env() + "\"" TW_BINARY "\" --resources \"" TW_RESOURCES_DIR "\" --profile-dir " + dir.file("profile") +
               " " + args;
    }
    int run(const std::string& args) const { return std::system((binary(args) + " >/dev/null 2>&1").c_str()); }
    int xdotool(const std::string& args) const { return std::system((env() + "xdotool " + args + " >/dev/null 2>&1").c_str()); }

    // Starts the game for a long time, waits for its window, runs the xdotool `steps` (each
    // after focusing the window), then waits for the game to end. Returns its exit code, or -1
    // when it had to be killed.
    int playAndQuit(const std::vector<std::string>& steps, const std::string& log) {
        const pid_t game = fork();
        if (game == 0) {
            // A group of its own, so that a kill at the deadline takes the game with the shell
            // (killing the shell alone left the game running its 100000 frames).
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", (binary("--frames 100000 --log " + log) + " >/dev/null 2>&1").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(game, game);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (readText(log).find("APP: launched") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            usleep(50000);
        usleep(300000);
        for (const std::string& step : steps) {
            xdotool("search --name Thrustwick windowfocus");
            usleep(100000);
            xdotool(step);
            usleep(300000);
        }
        int status = 0;
        while (waitpid(game, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(-game, SIGKILL);
                waitpid(game, &status, 0);
                return -1;
            }
            usleep(50000);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    tw::test::SheetFolder dir;
    pid_t server_ = -1;
    std::string display_;
};

TEST_F(WindowTest, TheDefaultWindowFitsA720pScreen) {
    const std::string log = dir.file("first.log");
    ASSERT_EQ(run("--frames 20 --log " + log), 0) << readText(log);
    EXPECT_NE(readText(log).find("WINDOW: opened 864x648 at 208,36"), std::string::npos)
        << "4:3, whole, on the screen:\n" << readText(log);
    EXPECT_EQ(readText(log).find("no window icon"), std::string::npos) << readText(log);
}

TEST_F(WindowTest, TogglesAreRememberedAndCtrlQQuits) {
    const std::string log = dir.file("play.log");
    ASSERT_EQ(playAndQuit({"key F10", "search --name Thrustwick windowmove 100 50", "key ctrl+q"}, log), 0)
        << readText(log);
    EXPECT_NE(readText(log).find("WINDOW: letterbox on"), std::string::npos) << readText(log);
    const std::string settings = readText(dir.file("profile/desktop.plist"));
    EXPECT_NE(settings.find("<key>letterbox</key>"), std::string::npos) << settings;

    const std::string again = dir.file("again.log");
    ASSERT_EQ(run("--frames 20 --log " + again), 0);
    EXPECT_NE(readText(again).find("WINDOW: opened 864x648 at 100,50"), std::string::npos)
        << "the window opens where it was left:\n" << readText(again);

    ASSERT_EQ(playAndQuit({"key F11", "key ctrl+q"}, dir.file("full.log")), 0);
    EXPECT_TRUE(tw::DesktopSettings::load(dir.file("profile/desktop.plist")).fullscreen)
        << "fullscreen is kept beside the profile";
    const std::string full = dir.file("full-again.log");
    ASSERT_EQ(run("--frames 20 --log " + full), 0);
    EXPECT_NE(readText(full).find(", fullscreen"), std::string::npos) << readText(full);
}

// Screens that go through the software target's own paths: the menu's 1:1 and pre-scaled
// copies, and the pause screen's kept backdrop (the frozen run copied back each frame). The
// window's surface is XRGB, the headless one ARGB, so only colour is compared; a label that
// is kept as a picture a frame earlier or later in one of them (a window may draw fewer
// frames than it updates) may round a few pixels otherwise.
TEST_F(WindowTest, TheSoftwareRendererDrawsTheHeadlessFrame) {
    std::ofstream(dir.file("pause.txt")) << "40 pause\n";
    const struct { const char* name; std::string args; } screens[] = {
        {"menu", "--frames 60"},
        {"pause", "--start game --input " + dir.file("pause.txt") + " --frames 100"},
    };
    for (const auto& screen : screens) {
        const std::string name = screen.name, common = "--window 480x320 --seed 1 " + screen.args;
        const std::string log = dir.file(name + ".log");
        ASSERT_EQ(run(common + " --renderer software --log " + log + " --profile-dir " + dir.file(name + "-w") +
                      " --screenshot " + dir.file(name + "-window.png")),
                  0)
            << readText(log);
        EXPECT_NE(readText(log).find("with the software renderer (asked for with --renderer software)"),
                  std::string::npos)
            << readText(log);
        ASSERT_EQ(run(common + " --headless --profile-dir " + dir.file(name + "-h") + " --screenshot " +
                      dir.file(name + "-headless.png")),
                  0);
        int w = 0, h = 0, hw = 0, hh = 0;
        const std::vector<uint8_t> window = readPixels(dir.file(name + "-window.png"), &w, &h);
        const std::vector<uint8_t> headless = readPixels(dir.file(name + "-headless.png"), &hw, &hh);
        ASSERT_EQ(w, 480) << name;
        ASSERT_EQ(h, 320) << name;
        ASSERT_TRUE(hw == w && hh == h && !window.empty() && window.size() == headless.size()) << name;
        int differing = 0;
        for (size_t i = 0; i < window.size(); i += 4) {
            int most = 0;
            for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(window[i + c]) - int(headless[i + c])));
            differing += most > 24;
        }
        EXPECT_LE(differing, w * h / 200) << name << ": " << differing << " of " << w * h
                                          << " pixels differ in colour from the headless frame";
    }
}

}  // namespace
