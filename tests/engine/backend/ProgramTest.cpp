// The real binary, headless: it runs the asked frames with a script, writes the screenshot and
// the log, and refuses bad options and bad scripts with exit code 2.
#include <gtest/gtest.h>

#include <SDL_image.h>  // IMG_Load

#include <sys/wait.h>  // WEXITSTATUS

#include <cstdlib>  // std::system
#include <fstream>  // std::ifstream
#include <sstream>  // std::stringstream

#include "tests/engine/render/SheetFixture.h"  // SheetFolder (a scratch folder)

namespace tw {
namespace {

// Runs the built program through the shell and judges it from outside, by its exit code and the
// files it leaves behind. Console output is discarded, so the log file is read back to see what
// happened. A run that does not exit normally gives -1, which matches neither the expected 0 nor
// 2.
int runBinary(const std::string& arguments) {
    const std::string command = std::string(TW_BINARY) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Program, HeadlessRunWritesScreenshotAndLog) {
    test::SheetFolder dir;
    dir.writeText("input.txt", "5 down 0.5 0.5\n8 up\n12 space-down\n14 space-up\n");
    const std::string shot = dir.file("shot.png"), log = dir.file("log.txt");
    // The script ends at frame 14, the screenshot is due at 20 and the run stops at 30, so each
    // falls within the run.
    ASSERT_EQ(runBinary("--headless --window 480x320 --frames 30 --seed 7 --profile-dir " + dir.path() +
                        " --input " + dir.file("input.txt") + " --screenshot " + shot + "@20 --log " + log),
              0);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << "no screenshot at " << shot;
    // The picture must match the --window size, not the default of 1024 x 768.
    EXPECT_EQ(picture->w, 480);
    EXPECT_EQ(picture->h, 320);
    SDL_FreeSurface(picture);
    const std::string lines = readText(log);
    EXPECT_NE(lines.find("INPUT: loaded"), std::string::npos) << lines;
    EXPECT_NE(lines.find("HEADLESS: wrote screenshot"), std::string::npos) << lines;
    EXPECT_NE(lines.find("HEADLESS: ran 30 frames"), std::string::npos) << lines;
}

TEST(Program, RefusesBadOptionsAndScripts) {
    test::SheetFolder dir;
    // The line lacks its y coordinate, so this file can be read but not parsed, unlike missing.txt
    // below.
    dir.writeText("bad.txt", "1 down 0.5\n");
    EXPECT_EQ(runBinary("--no-such-option"), 2);
    EXPECT_EQ(runBinary("--headless --frames zero"), 2);
    EXPECT_EQ(runBinary("--headless --frames 5 --input " + dir.file("bad.txt")), 2);
    EXPECT_EQ(runBinary("--headless --frames 5 --input " + dir.file("missing.txt")), 2);
    // A successful exit here shows that code 2 is not simply the answer to any short run.
    EXPECT_EQ(runBinary("--help"), 0);
}

}  // namespace
}  // namespace tw
