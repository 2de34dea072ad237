// Resource lookup order, refused names, reads and the writable folder.
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <stdlib.h>    // setenv, unsetenv
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, pipe

#include <filesystem>  // std::filesystem

#include "engine/core/Log.h"  // Log::recentLines
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

// Checks how FileUtils turns a resource name into a path or contents, and how it picks the folder
// for written files. The fixture points the one shared FileUtils instance at a temporary folder
// with three search directories and clears the recent log. It resets the instance afterwards,
// because the instance outlives each test. Most tests then create files through dir, ask files for
// them, and compare paths, bytes or log lines. The data folder test does its lookups in forked
// children instead, since the answer depends on environment variables.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(dir.path());
        files.setSearchPaths({"Images/HD", "Physics/HD", "sounds"});
        Log::clearRecent();
    }
    void TearDown() override {
        files.setSearchPaths({});
        files.setResourceRoot(".");
        files.setWritablePath("");
    }
    tw_test::TempDir dir;
    FileUtils& files = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, FirstSearchDirectoryHoldingTheFileWins) {
    dir.write("Physics/HD/shape.plist", "physics");
    dir.write("sounds/shape.plist", "sounds");
    dir.write("sounds/click.mp3", "mp3");
    dir.write("root-only.txt", "root");
    dir.write("Images/HD/sub/deep.png", "deep");

    // The sounds directory holds a shape.plist too, so this result can only come from the list
    // order, in which Physics/HD stands before sounds.
    EXPECT_EQ(files.fullPathForFilename("shape.plist"), dir.file("Physics/HD/shape.plist"));
    EXPECT_EQ(files.getStringFromFile("click.mp3"), "mp3");
    EXPECT_EQ(files.getStringFromFile("root-only.txt"), "root") << "the resource root is searched last";
    EXPECT_EQ(files.getStringFromFile("sub/deep.png"), "deep");

    // The order is taken from the list, not from the file system.
    files.setSearchPaths({"sounds", "Physics/HD"});
    EXPECT_EQ(files.getStringFromFile("shape.plist"), "sounds");

    // A file removed after a lookup is not served from the cache.
    std::remove(dir.file("sounds/shape.plist").c_str());
    // With the sounds copy gone, the same name has to resolve to the next directory in the current
    // list, Physics/HD.
    EXPECT_EQ(files.getStringFromFile("shape.plist"), "physics");
    // Falling through from one directory to the next is part of a normal lookup, so none of the
    // lookups above may log anything.
    EXPECT_TRUE(Log::recentLines().empty()) << Log::recentLines();
}

TEST_F(FileUtilsTest, MissingAndEscapingNamesGiveNothingAndOneLogLine) {
    dir.write("secret.txt", "secret");
    dir.write("sounds/ok.mp3", "ok");
    struct Case { std::string name; const char* logged; };
    const Case cases[] = {
        {"nothing.png", "FILE: cannot find nothing.png"},
        {"../secret.txt", "FILE: refused resource name"},
        {"sub/../../secret.txt", "FILE: refused resource name"},
        {"..", "FILE: refused resource name"},
        {"sounds\\..\\secret.txt", "FILE: refused resource name"},
        {"", "FILE: refused resource name"},
    };
    // Each name goes through two lookups, yet exactly one newline may be logged, so one call of
    // the pair has to stay silent.
    for (const Case& c : cases) {
        Log::clearRecent();
        EXPECT_EQ(files.fullPathForFilename(c.name), "") << c.name;
        EXPECT_FALSE(files.isFileExist(c.name)) << c.name;
        std::string lines = Log::recentLines();
        EXPECT_NE(lines.find(c.logged), std::string::npos) << c.name << ": " << lines;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    }
    EXPECT_TRUE(FileUtils::isSafeResourceName("a..b.png")) << "dots inside a name are fine";
    // Names made by code as absolute paths are used as they are.
    EXPECT_EQ(files.fullPathForFilename(dir.file("secret.txt")), dir.file("secret.txt"));
    // A directory is not a file.
    EXPECT_FALSE(files.isFileExist("sounds"));
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndReportsFailure) {
    // The explicit length of 6 keeps the bytes after the NUL: a, NUL, b, 0xff, CR, LF. Reading
    // them as a C string would stop after the a.
    std::string bytes("a\0b\xff\r\n", 6);
    dir.write("sounds/raw.bin", bytes);
    std::vector<uint8_t> data = files.getDataFromFile("raw.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    std::string contents = "stale";
    EXPECT_FALSE(files.readFile("absent.bin", &contents));
    EXPECT_TRUE(files.getDataFromFile("absent.bin").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlash) {
    files.setWritablePath(dir.path());
    EXPECT_EQ(files.getWritablePath(), dir.path() + "/");
    // Given with or without a trailing slash, the path must come back with exactly one, so a file
    // name can be appended directly.
    files.setWritablePath(dir.path() + "/");
    EXPECT_EQ(files.getWritablePath(), dir.path() + "/");
}

// The per-user folder chosen with HOME and XDG_DATA_HOME set as given, in a child process so the
// environment and the cached folder of this one stay as they are.
std::string dataFolderWith(const std::string& home, const char* xdgDataHome) {
    int pipes[2];
    if (pipe(pipes) != 0) return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        if (xdgDataHome) setenv("XDG_DATA_HOME", xdgDataHome, 1);
        else unsetenv("XDG_DATA_HOME");
        // The empty path makes the child choose a folder again under its new environment; a folder
        // cached before the fork would otherwise be returned.
        FileUtils::getInstance().setWritablePath("");
        const std::string folder = FileUtils::getInstance().getWritablePath();
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(write(pipes[1], folder.data(), folder.size()) == static_cast<ssize_t>(folder.size()) ? 0 : 1);
    }
    // The parent must close its own write end, or the read loop would never reach end of file
    // after the child exits.
    close(pipes[1]);
    std::string folder;
    char buffer[512];
    // A pipe may deliver the path in pieces, so they are appended until read returns 0 at end of
    // file or a negative error.
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) folder.append(buffer, static_cast<size_t>(n));
    close(pipes[0]);
    waitpid(child, nullptr, 0);
    return folder;
}

TEST_F(FileUtilsTest, TheDataFolderStaysUnderHome) {
    const std::string home = dir.file("home"), fallback = home + "/.local/share/Thrustwick/Thrustwick/";
    std::filesystem::create_directories(home);
    const std::string inside = home + "/data", outside = dir.file("elsewhere");
    // The text begins with the home folder but the folder is not in it: a ".." step, and a link
    // inside home to a folder outside.
    const std::string climbing = home + "/../elsewhere", linked = home + "/link/data";
    std::filesystem::create_directories(dir.file("linked-target"));
    std::filesystem::create_directory_symlink(dir.file("linked-target"), home + "/link");
    const struct { const char* xdg; std::string expected; } cases[] = {
        {"", fallback},  // SDL answered "/Thrustwick/Thrustwick/" and the game wrote at the root
        {"relative/data", fallback},
        {outside.c_str(), fallback},
        {climbing.c_str(), fallback},
        {linked.c_str(), fallback},
        {nullptr, fallback},  // SDL's own default
        {inside.c_str(), inside + "/Thrustwick/Thrustwick/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dataFolderWith(home, c.xdg), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
    EXPECT_EQ(std::filesystem::status(fallback).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(outside)) << "nothing made outside home";
    EXPECT_FALSE(std::filesystem::exists(dir.file("linked-target/data"))) << "nothing made through the link";
}

}  // namespace
}  // namespace tw
