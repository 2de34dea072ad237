// Resource lookup order, refused names, reads and the writable folder.
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"  // Log::recentLines
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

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

    EXPECT_EQ(files.fullPathForFilename("shape.plist"), dir.file("Physics/HD/shape.plist"));
    EXPECT_EQ(files.getStringFromFile("click.mp3"), "mp3");
    EXPECT_EQ(files.getStringFromFile("root-only.txt"), "root") << "the resource root is searched last";
    EXPECT_EQ(files.getStringFromFile("sub/deep.png"), "deep");

    // The order is taken from the list, not from the file system.
    files.setSearchPaths({"sounds", "Physics/HD"});
    EXPECT_EQ(files.getStringFromFile("shape.plist"), "sounds");

    // A file removed after a lookup is not served from the cache.
    std::remove(dir.file("sounds/shape.plist").c_str());
    EXPECT_EQ(files.getStringFromFile("shape.plist"), "physics");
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
    files.setWritablePath(dir.path() + "/");
    EXPECT_EQ(files.getWritablePath(), dir.path() + "/");
}

}  // namespace
}  // namespace tw
