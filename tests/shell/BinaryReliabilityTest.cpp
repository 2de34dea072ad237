// The real binary against things a player's machine can hold: odd files at the profile's path,
// a second copy on the same profile, outputs that cannot be written,
// a missing sheet file. The game must start, say what happened once, and never lose the profile.
#include <gtest/gtest.h>

#include <fcntl.h>     // open, O_RDONLY, O_NONBLOCK
#include <stdlib.h>    // mkdtemp
#include <sys/stat.h>  // mkfifo, stat, umask
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS
#include <unistd.h>    // close

#include <algorithm>   // std::count
#include <cstdlib>     // std::system
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream
#include <iterator>    // std::istreambuf_iterator
#include <string>      // std::string

#include "engine/io/ProfileLock.h"    // tw::ProfileLock
#include "engine/io/SettingsStore.h"  // tw::SettingsStore

namespace {

namespace fs = std::filesystem;

class BinaryReliability : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-binary-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Runs the binary headless for 5 frames on the built resources (later options win: a test
    // may give its own --frames or --resources), 20 s at most (a hang fails with code 124); its
    // stdout and stderr are in `output`.
    int run(const std::string& arguments, const std::string& environment = "") {
        const std::string log = root + "/output.txt";
        const std::string command = "env " + environment + " timeout 20 \"" + TW_BINARY +
                                    "\" --headless --frames 5 --resources \"" + TW_RESOURCES_DIR + "\" " + arguments +
                                    " > \"" + log + "\" 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static size_t linesWith(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    static fs::perms permissionsOf(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }

    std::string root;
    std::string output;
};

TEST_F(BinaryReliability, AProfilePathThatIsNotAFileStartsTheGameFromDefaults) {
    const struct { const char* what; void (*make)(const std::string& path); } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string profile = root + "/" + c.what;
        fs::create_directories(profile);
        c.make(profile + "/settings.plist");
        EXPECT_EQ(run("--profile-dir \"" + profile + "\""), 0) << output;
        EXPECT_EQ(linesWith(output, "kept it as"), 1u) << output;
        EXPECT_TRUE(fs::exists(fs::symlink_status(profile + "/settings.plist.corrupt-1"))) << "kept aside";
        EXPECT_TRUE(tw::SettingsStore(profile).getBool("firstrun")) << "the first-run defaults were saved";
    }
}

TEST_F(BinaryReliability, ValuesOutOfRangeOrOfTheWrongTypeAreRepairedAtTheNextSave) {
    const std::string profile = root + "/profile";
    fs::create_directories(profile);
    const std::string original =
        "<plist><dict><key>firstrun</key><true/><key>totalGamesPlayed</key><integer>4</integer>"
        "<key>keyForBarsInUpgrades_0</key><integer>2147483647</integer><key>kAchievement_5</key><integer>-7</integer>"
        "<key>totalCoins</key><real>1e308</real><key>totalStars</key><string>plenty</string></dict></plist>";
    std::ofstream(profile + "/settings.plist") << original;
    EXPECT_EQ(run("--profile-dir \"" + profile + "\""), 0) << output;
    for (const char* key : {"keyForBarsInUpgrades_0 = ", "kAchievement_5 = ", "totalCoins = ", "totalStars = "})
        EXPECT_EQ(linesWith(output, key), 1u) << key << output;
    std::ifstream kept(profile + "/settings.plist.corrupt-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), original);
    EXPECT_FALSE(fs::exists(profile + "/settings.plist.corrupt-2")) << "kept aside once";

    tw::SettingsStore saved(profile);  // as written at the exit, read without the game's ranges
    EXPECT_EQ(saved.getInt("keyForBarsInUpgrades_0"), 5);
    EXPECT_EQ(saved.getInt("kAchievement_5"), 0);
    EXPECT_FALSE(saved.hasKey("totalCoins")) << "1e308 coins are not a count";
    EXPECT_FALSE(saved.hasKey("totalStars"));
    EXPECT_EQ(saved.getInt("totalGamesPlayed"), 4) << "good values stay";
}

TEST_F(BinaryReliability, ASecondCopyPlaysWithoutWritingInTheProfileFolderAndSaysSo) {
    // A run that dies and reaches the game-over screen, which keeps the scores in the platform
    // record and logs "GAME END" to the analytics log.
    const std::string profile = root + "/profile";
    const std::string toGameOver = "--start game --window 480x320 --seed 1 --frames 1100 --profile-dir \"" + profile + "\"";
    const char* files[] = {"settings.plist", "platformRecord.plist", "analytics.log"};
    tw::ProfileLock firstCopy;
    std::string error;
    ASSERT_EQ(firstCopy.acquire(profile, &error), tw::ProfileLock::Result::Acquired) << error;
    EXPECT_EQ(run(toGameOver), 0) << output;
    EXPECT_EQ(linesWith(output, "SETTINGS: another copy of Thrustwick"), 1u) << output;
    EXPECT_EQ(linesWith(output, "Progress will not be saved"), 1u) << "the player is told on screen: " << output;
    for (const char* file : files) EXPECT_FALSE(fs::exists(profile + "/" + file)) << "the second copy wrote " << file;
    firstCopy.release();
    EXPECT_EQ(run(toGameOver), 0) << output;
    for (const char* file : files) EXPECT_TRUE(fs::exists(profile + "/" + file)) << "alone, it writes " << file;
    EXPECT_TRUE(tw::SettingsStore(profile).getBool("firstrun"));
}

TEST_F(BinaryReliability, TemporariesLeftByKilledSavesAreRemovedAtStart) {
    const std::string profile = root + "/profile";
    fs::create_directories(profile);
    const char* leftovers[] = {"settings.plist.tmp-Ab3dE9", "platformRecord.plist.tmp-x7Yq2Z", "desktop.plist.tmp-0aZ9kK",
                               "bestRun_2.twr.tmp-q1W2e3", "dailyBest.txt.tmp-Zz9Yy8", "dailyBest.twr.tmp-7hG6fD"};
    for (const char* name : leftovers) std::ofstream(profile + "/" + name) << "<plist><dict><key>half";
    std::ofstream(profile + "/notes.txt.tmp-123456") << "not the game's";
    EXPECT_EQ(run("--profile-dir \"" + profile + "\""), 0) << output;
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(profile + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(profile + "/notes.txt.tmp-123456")) << "only temporaries of the game's own files go";
}

TEST_F(BinaryReliability, TheProfileFolderAndTheLogArePrivate) {
    const std::string profile = root + "/made/profile", log = root + "/game.log";
    const mode_t oldMask = umask(022);  // the folder and the log ignore a permissive umask
    EXPECT_EQ(run("--profile-dir \"" + profile + "\" --log \"" + log + "\""), 0) << output;
    umask(oldMask);
    EXPECT_EQ(permissionsOf(root + "/made"), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(profile), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(log), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(BinaryReliability, OutputsThatCannotBeWrittenFailTheRunWithoutWaiting) {
    // A FIFO without a reader made the game wait in open() for ever (a stop signal did not end
    // it); one with a reader would have taken the output; /dev/full swallowed a screenshot and
    // reported success. Each must be exit 1 with one line naming the path, at once.
    const std::string fifo = root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct { const char* what; std::string path; bool reader; } outputs[] = {
        {"FIFO", fifo, false}, {"FIFO with a reader", fifo, true}, {"full device", "/dev/full", false}};
    for (const char* option : {"--screenshot", "--log", "--trace"}) {
        for (const auto& out : outputs) {
            SCOPED_TRACE(std::string(option) + " " + out.what);
            const int reader = out.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            EXPECT_EQ(run(std::string(option) + " " + out.path + " --profile-dir \"" + root + "/profile\""), 1) << output;
            if (reader >= 0) ::close(reader);
            EXPECT_EQ(linesWith(output, out.path), 1u) << output;
            EXPECT_EQ(linesWith(output, "cannot write"), 1u) << output;
        }
    }
}

TEST_F(BinaryReliability, TheLogIsNeverWrittenThroughALink) {
    const std::string target = root + "/precious.txt", link = root + "/game.log";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, link);
    EXPECT_EQ(run("--log \"" + link + "\" --profile-dir \"" + root + "/profile\""), 1) << output;
    EXPECT_EQ(linesWith(output, "symbolic link"), 1u) << output;
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep me")
        << "the file behind the link was truncated";
}

TEST_F(BinaryReliability, AMissingSheetFileIsReportedOnceAndTheGameRuns) {
    const std::string resources = root + "/resources";
    fs::copy(TW_RESOURCES_DIR, resources, fs::copy_options::recursive);
    for (const char* cls : {"HD", "Normal"}) fs::remove(resources + "/Sheets/" + cls + "/Backgrounds/bgTexture.plist");
    EXPECT_EQ(run("--frames 30 --resources \"" + resources + "\" --profile-dir \"" + root + "/profile\""), 0) << output;
    EXPECT_EQ(linesWith(output, "bgTexture.plist"), 1u) << output;
    EXPECT_EQ(linesWith(output, "SPRITEBATCH"), 0u) << output;
}

TEST_F(BinaryReliability, AShapeBox2DWouldAbortOnIsReportedAndTheGameRuns) {
    const std::string resources = root + "/resources";
    fs::copy(TW_RESOURCES_DIR, resources, fs::copy_options::recursive);
    // The real shape file with one polygon of huge corners added to the first shape that has
    // polygons: it reached assert(false) in b2PolygonShape::Set at every start.
    for (const char* cls : {"HD", "Normal"}) {
        const std::string path = resources + "/Physics/" + cls + "/gamePhysics.plist";
        std::ifstream in(path);
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = xml.find("<key>polygons</key>");
        ASSERT_NE(at, std::string::npos);
        const size_t array = xml.find("<array>", at) + 7;
        xml.insert(array, "<array><string>{1.5904e32,-2.5696e32}</string><string>{6.368e31,-2.0704e32}</string>"
                          "<string>{3.584e31,-1.7408e32}</string></array>");
        std::ofstream(path, std::ios::trunc) << xml;
    }
    EXPECT_EQ(run("--frames 120 --start game --resources \"" + resources + "\" --profile-dir \"" + root + "/profile\""), 0) << output;
    EXPECT_EQ(linesWith(output, "polygon 0 skipped: a corner is not a finite number within"), 1u) << output;
}

}  // namespace
