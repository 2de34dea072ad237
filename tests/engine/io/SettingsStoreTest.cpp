// Settings store: defaults, exact text round trips, atomic replace, corrupt-file quarantine.
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>  // std::filesystem::exists

#include "engine/core/Log.h"  // Log::recentLines
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

size_t lineCount(const std::string& lines) { return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')); }

TEST(SettingsStore, AbsentKeysReadAsTheirDefaults) {
    tw_test::TempDir dir;
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.getBool("firstrun"));
    EXPECT_TRUE(store.getBool("firstrun", true));
    EXPECT_EQ(store.getInt("totalCoins"), 0);
    EXPECT_EQ(store.getInt("totalCoins", -5), -5);
    EXPECT_EQ(store.getString("Name_num_0"), "");
    EXPECT_EQ(store.getString("Name_num_0", "AAA"), "AAA");
    EXPECT_FALSE(store.isDirty());

    store.setBool("sounds", true);
    store.setInt("totalCoins", -2147483647 - 1);
    store.setString("name", "x");
    EXPECT_TRUE(store.getBool("sounds", false));
    EXPECT_EQ(store.getInt("totalCoins", 3), -2147483647 - 1);
    EXPECT_EQ(store.getString("name", "d"), "x");
    EXPECT_EQ(store.getInt("name", 9), 9) << "text that is not a number reads as the default";
    ASSERT_TRUE(store.flush());

    SettingsStore reread(dir.path());
    EXPECT_TRUE(reread.getBool("sounds"));
    EXPECT_EQ(reread.getInt("totalCoins"), -2147483647 - 1);
    EXPECT_TRUE(reread.hasKey("name"));
    EXPECT_FALSE(reread.hasKey("music"));
}

TEST(SettingsStore, AnyTextRoundTripsExactlyAsKeyAndValue) {
    const std::string texts[] = {
        "", " ", "plain", "<name>", "Tom & Jerry", "\"quoted\" 'single'", "]]>", "<!-- x -->",
        "Zoë 日本 🚀", "a\nb", "a\r\nb", "tab\t", std::string("nul\0x", 5), "\x01\x1b[31m\x7f",
        "\xff broken UTF-8", "&amp; already escaped", "  padded  ",
    };
    tw_test::TempDir dir;
    {
        SettingsStore store(dir.path());
        int i = 0;
        for (const std::string& text : texts) {
            store.setString("value_" + std::to_string(i++), text);
            if (!text.empty()) store.setString(text, "key:" + text);
        }
        ASSERT_TRUE(store.flush());
    }
    std::string file = tw_test::TempDir::read(dir.file("settings.plist"));
    for (unsigned char c : file) ASSERT_TRUE(c >= 0x20 || c == '\n' || c == '\t') << "raw byte " << int(c);

    SettingsStore reread(dir.path());
    int i = 0;
    for (const std::string& text : texts) {
        EXPECT_EQ(reread.getString("value_" + std::to_string(i++), "<absent>"), text);
        if (!text.empty()) {
            EXPECT_EQ(reread.getString(text, "<absent>"), "key:" + text);
        }
    }
}

TEST(SettingsStore, CrashAfterTempFileLeavesTheOldProfile) {
    tw_test::TempDir dir;
    SettingsStore store(dir.path());
    store.setInt("totalCoins", 100);
    ASSERT_TRUE(store.flush());
    const std::string before = tw_test::TempDir::read(dir.file("settings.plist"));

    store.setInt("totalCoins", 999);
    store.setStopAfterTempFileForTesting(true);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(fs::exists(dir.file("settings.plist.tmp"))) << "the hook stops after the temp file";
    EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist")), before);

    SettingsStore afterCrash(dir.path());
    EXPECT_EQ(afterCrash.getInt("totalCoins"), 100);
    EXPECT_FALSE(fs::exists(dir.file("settings.plist.tmp"))) << "a stale temp file is cleared on load";

    store.setStopAfterTempFileForTesting(false);
    EXPECT_TRUE(store.isDirty()) << "a failed flush keeps the values pending";
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(SettingsStore(dir.path()).getInt("totalCoins"), 999);
}

TEST(SettingsStore, CorruptFileIsKeptAsideAndDefaultsAreUsed) {
    const std::string corrupt[] = {
        "",                                                    // zero-filled / torn at 0 bytes
        "<?xml version=\"1.0\"?><plist><dict><key>totalCo",    // torn mid-write
        std::string(64, '\0'),
        "<plist><array><integer>1</integer></array></plist>",  // well-formed, not a dictionary
    };
    for (const std::string& bytes : corrupt) {
        tw_test::TempDir dir;
        dir.write("settings.plist", bytes);
        dir.write("settings.plist.corrupt-1", "older quarantine");
        Log::clearRecent();
        SettingsStore store(dir.path());
        EXPECT_EQ(store.getInt("totalCoins", 7), 7);
        std::string lines = Log::recentLines();
        EXPECT_EQ(lineCount(lines), 1u) << lines;
        EXPECT_NE(lines.find("kept it as"), std::string::npos) << lines;
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist.corrupt-2")), bytes) << "the bad file is kept";
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist.corrupt-1")), "older quarantine");
        EXPECT_FALSE(fs::exists(dir.file("settings.plist")));

        store.setInt("totalCoins", 8);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(dir.path()).getInt("totalCoins"), 8);
    }
}

TEST(SettingsStore, FlushCreatesAMissingFolderAndWritesOnlyWhenDirty) {
    tw_test::TempDir dir;
    const std::string folder = dir.file("profile/nested");
    SettingsStore store(folder);
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(fs::exists(folder)) << "nothing pending, nothing written";
    store.setBool("music", false);
    EXPECT_TRUE(store.isDirty()) << "storing the default of an absent key is still a change";
    EXPECT_TRUE(store.hasKey("music"));
    store.setBool("music", true);
    store.setBool("music", true);
    ASSERT_TRUE(store.flushIfDirty());
    EXPECT_TRUE(SettingsStore(folder).getBool("music"));
    store.setBool("music", true);
    EXPECT_FALSE(store.isDirty()) << "an unchanged value is not a change";
}

TEST(SettingsStore, UnwritableFolderFailsAndKeepsValues) {
    tw_test::TempDir dir;
    dir.write("not-a-folder", "file");
    SettingsStore store(dir.file("not-a-folder"));
    store.setString("name", "kept");
    Log::clearRecent();
    EXPECT_FALSE(store.flush());
    EXPECT_NE(Log::recentLines().find("SETTINGS: cannot"), std::string::npos) << Log::recentLines();
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.getString("name"), "kept");

    store.setDirectory(dir.file("elsewhere"));  // pending values go to the old folder first (fails)
    EXPECT_EQ(store.getString("name", "gone"), "gone") << "the new folder starts from its own file";
}

}  // namespace
}  // namespace tw
