// The include rules that the build checks (cmake/CheckIncludes.cmake): the repository itself
// passes, and a small tree breaking each rule is refused with the offending line named.
#include <gtest/gtest.h>

#include <cstdio>      // popen
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ofstream
#include <string>      // std::string

#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder

namespace {

namespace fs = std::filesystem;

// Outcome of one run of the check. `status` is the raw value from pclose, not a decoded exit code:
// 0 means success, while a plain exit code of 1 arrives as 256 on Linux, so compare it with zero
// only.
struct CheckResult {
    int status;
    std::string output;
};

// Runs the include check over `root`; returns its exit status and what it printed.
CheckResult checkIncludes(const std::string& root) {
    // The -D definition has to stand before -P, or the script would not see ROOT. stderr is merged
    // in because popen hands back stdout alone and cmake prints its errors to stderr.
    const std::string command = "\"" TW_CMAKE "\" -DROOT=\"" + root + "\" -P \"" TW_SOURCE_DIR "/cmake/CheckIncludes.cmake\" 2>&1";
    CheckResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened leaves -1 and no text, which fails the accepting tests by
    // status and the refusing test by its searches of the output.
    if (!pipe) return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    // Reached after the output has been read to its end, so the child is not cut off while still
    // writing; pclose then waits for it.
    result.status = pclose(pipe);
    return result;
}

void writeFile(const std::string& path, const std::string& text) {
    // Builds the nested folders a case needs, such as run/objects.
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // separate cmake process reads it.
    std::ofstream(path) << text;
}

TEST(IncludeRules, TheRepositoryKeepsThem) {
    const CheckResult result = checkIncludes(TW_SOURCE_DIR);
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST(IncludeRules, EachBackDoorIsRefusedByName) {
    struct Case {
        const char* file;
        const char* include;
        const char* reason;  // expected in the check's output
    };
    // The first two rows name the same header but expect different reasons: one for the "../"
    // path, one for the folder rule.
    const Case cases[] = {
        {"run/objects/Coins.cpp", "#include \"../menus/MainMenuLayer.h\"", "climbs out of its folder"},
        {"run/objects/Coins.cpp", "#include \"menus/MainMenuLayer.h\"", "run/ may not include menus/"},
        {"run/objects/Coins.cpp", "#include \"screens/ScreenKit.h\"", "run/ may not include screens/"},
        {"overlays/HUDLayer.cpp", "#include \"menus/MainMenuLayer.h\"", "overlays/ may not include menus/"},
        {"screens/ScreenKit.cpp", "#include \"overlays/PauseLayer.h\"", "screens/ may not include overlays/"},
        {"screens/ScreenKit.cpp", "#include \"menus/MainMenuLayer.h\"", "screens/ may not include menus/"},
        {"profile/Utility.h", "#include \"run/loop/GameLayer.h\"", "profile/ may not include run/"},
        {"overlays/HUDLayer.cpp", "#include \"run/loop/GameLayer.h\"", "seen through run/loop/RunControl.h"},
        {"shell/GameFlow.cpp", "#include \"run/loop/GameLayer.h\"", "seen through run/loop/RunControl.h"},
        {"run/objects/Coins.cpp", "#include \"run/loop/GameLayer.h\"", "run/objects may not include run/loop"},
        {"run/state/RunState.h", "#include \"run/objects/Coins.h\"", "run/state may not include run/objects"},
        {"run/Loose.cpp", "#include \"run/state/RunState.h\"", "has no place in the table of run folders"},
        {"run/objects/Character.cpp", "#include <SDL2/SDL.h>", "SDL is included only"},
        {"shell/GameFlow.cpp", "#include <SDL2/SDL_keycode.h>", "SDL is included only"},
        {"engine/core/Node.cpp", "#include <SDL2/SDL.h>", "SDL is included only"},
        {"engine/render/Label.cpp", "#include \"../ui/Menu.h\"", "climbs out of its folder"},
        {"engine/render/Label.cpp", "#include \"engine/ui/Menu.h\"", "engine/render may not include engine/ui"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps an earlier offending file from causing the refusal. The
        // included header is never created, so the line's text alone must be enough.
        tw::test::SheetFolder dir;
        writeFile(dir.file(c.file), std::string(c.include) + "\n");
        const CheckResult result = checkIncludes(dir.path());
        EXPECT_NE(result.status, 0) << c.file << ": " << c.include << " was accepted";
        // A non-zero status could also come from cmake failing to start, so the output must name
        // both file and reason.
        EXPECT_NE(result.output.find(c.file), std::string::npos) << "got:\n" << result.output << "expected the file " << c.file;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << "got:\n" << result.output << "expected: " << c.reason;
    }
}

TEST(IncludeRules, WhatTheFloorsMaySeeIsAccepted) {
    // All six files share one tree and one run, so a single refusal fails the test.
    tw::test::SheetFolder dir;
    // The same SDL include is refused in run/objects/Character.cpp above.
    writeFile(dir.file("shell/DesktopMain.cpp"), "#include <SDL2/SDL.h>\n#include \"menus/MainMenuLayer.h\"\n");
    writeFile(dir.file("engine/render/Texture.cpp"), "#include <SDL2/SDL.h>\n#include \"engine/io/FileUtils.h\"\n");
    writeFile(dir.file("menus/MainMenuLayer.cpp"), "#include \"objectives/ObjectivePanel.h\"\n#include \"screens/ScreenKit.h\"\n");
    writeFile(dir.file("overlays/PauseLayer.cpp"), "#include \"screens/ScreenKit.h\"\n#include \"run/loop/RunControl.h\"\n");
    // RunControl.cpp may include GameLayer.h, which overlays/ and shell/GameFlow.cpp are refused.
    writeFile(dir.file("run/loop/RunControl.cpp"), "#include \"run/loop/GameLayer.h\"\n");
    writeFile(dir.file("screens/ScreenKit.cpp"), "#include \"objectives/ObjectivePanel.h\"\n#include \"run/GameTypes.h\"\n");
    const CheckResult result = checkIncludes(dir.path());
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
