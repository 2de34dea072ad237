// `cmake --install` into a scratch prefix: the binary, the generated resources, the icon, the
// desktop launcher, the manual page and the package documents land under it, and the installed
// binary plays from its own resources, also after the whole prefix is moved elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>     // std::system
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream
#include <sstream>     // std::stringstream
#include <string>      // std::string

#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the installed binary headless from the root folder; returns its log.
std::string playInstalled(const std::string& prefix, const std::string& log) {
    const std::string command = "cd / && \"" + prefix + "/bin/thrustwick\" --headless --window 480x320 --frames 3 --log " +
                                log + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << readText(log);
    return readText(log);
}

TEST(Install, PutsTheGameUnderThePrefixAndItPlaysFromThere) {
    tw::test::SheetFolder dir;
    const std::string prefix = dir.file("prefix");
    const std::string install = "\"" TW_CMAKE "\" --install \"" TW_BUILD_DIR "\" --prefix " + prefix + " >" +
                                dir.file("install.log") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << readText(dir.file("install.log"));
    for (const char* file : {"bin/thrustwick", "share/thrustwick/resources/Fonts/fontChubby.fnt",
                             "share/thrustwick/resources/Resources/thrustwick-icon.png",
                             "share/icons/hicolor/256x256/apps/thrustwick.png", "share/applications/thrustwick.desktop",
                             "share/man/man6/thrustwick.6.gz", "share/doc/thrustwick/copyright",
                             "share/doc/thrustwick/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file << " is not installed";
    const std::string launcher = readText(prefix + "/share/applications/thrustwick.desktop");
    EXPECT_NE(launcher.find("Exec=" + prefix + "/bin/thrustwick\n"), std::string::npos) << launcher;
    EXPECT_NE(launcher.find("Icon=thrustwick\n"), std::string::npos) << launcher;

    EXPECT_NE(playInstalled(prefix, dir.file("play.log")).find("resources from " + prefix + "/bin/../share/thrustwick/resources"),
              std::string::npos)
        << readText(dir.file("play.log"));
    const std::string moved = dir.file("moved");
    fs::rename(prefix, moved);
    EXPECT_NE(playInstalled(moved, dir.file("moved.log")).find("resources from " + moved + "/bin/"), std::string::npos)
        << readText(dir.file("moved.log"));
}

}  // namespace
