// Settings store: defaults, exact text round trips, atomic replace, corrupt-file quarantine,
// odd things at the profile's path, bad entries, the profile lock and unreadable profiles.
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo, chmod, umask
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, alarm, setuid

#include <filesystem>  // std::filesystem::exists
#include <fstream>     // std::ofstream
#include <vector>      // std::vector

#include "engine/core/Log.h"  // Log::recentLines
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so "a\nb" gives 1 and text after the last newline is not counted. The
// tests compare the result with an exact number, which catches extra log lines as well as absent
// ones.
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
    // The reads above passed several defaults for absent keys. Handing out a default must not
    // store it, or merely looking at a setting would cause a write.
    EXPECT_FALSE(store.isDirty());

    store.setBool("sounds", true);
    // The lowest int is spelled as a subtraction because 2147483648 does not fit in an int, and
    // the minus sign would be applied only after the literal had been given its type.
    store.setInt("totalCoins", -2147483647 - 1);
    store.setString("name", "x");
    EXPECT_TRUE(store.getBool("sounds", false));
    EXPECT_EQ(store.getInt("totalCoins", 3), -2147483647 - 1);
    EXPECT_EQ(store.getString("name", "d"), "x");
    EXPECT_EQ(store.getInt("name", 9), 9) << "text that is not a number reads as the default";
    ASSERT_TRUE(store.flush());

    // A second store on the same folder has its own memory, so these values can only have come
    // through the file that flush wrote.
    SettingsStore reread(dir.path());
    EXPECT_TRUE(reread.getBool("sounds"));
    EXPECT_EQ(reread.getInt("totalCoins"), -2147483647 - 1);
    EXPECT_TRUE(reread.hasKey("name"));
    EXPECT_FALSE(reread.hasKey("music"));
}

TEST(SettingsStore, AnyTextRoundTripsExactlyAsKeyAndValue) {
    // The text with the embedded nul gives its length, 5, because the constructor without a length
    // would stop at the nul and test only "nul". The list covers XML's own delimiters, line
    // endings, control bytes, bytes that are not valid UTF-8, and text that already looks escaped
    // and must not be unescaped twice.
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
            // Each text is tried as a value under a numbered key, and on the next line as a key
            // itself; the empty one is tried as a value only. No text in the list starts with
            // "value_", so the two sets of keys cannot collide.
            store.setString("value_" + std::to_string(i++), text);
            if (!text.empty()) store.setString(text, "key:" + text);
        }
        ASSERT_TRUE(store.flush());
    }
    std::string file = tw_test::TempDir::read(dir.file("settings.plist"));
    // The byte is read as unsigned because a plain char may be signed, and the bytes of "é" or of
    // an emoji would then be negative and fail the comparison. A raw carriage return is refused
    // too: XML readers turn "\r\n" into "\n", which would break the exact round trip.
    for (unsigned char c : file) ASSERT_TRUE(c >= 0x20 || c == '\n' || c == '\t') << "raw byte " << int(c);

    SettingsStore reread(dir.path());
    int i = 0;
    for (const std::string& text : texts) {
        // The default is a marker and not "", since one of the texts is empty and a lost key would
        // otherwise look like a correct read.
        EXPECT_EQ(reread.getString("value_" + std::to_string(i++), "<absent>"), text);
        if (!text.empty()) {
            EXPECT_EQ(reread.getString(text, "<absent>"), "key:" + text);
        }
    }
}

// Temporary files beside the profile ("settings.plist.tmp-XXXXXX").
std::vector<std::string> tempFiles(const tw_test::TempDir& dir) {
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test. The profile itself and its "settings.plist.corrupt-N" copies do not match.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("settings.plist.tmp", 0) == 0) found.push_back(entry.path());
    return found;
}

TEST(SettingsStore, CrashAfterTempFileLeavesTheOldProfile) {
    tw_test::TempDir dir;
    SettingsStore store(dir.path());
    store.setInt("totalCoins", 100);
    ASSERT_TRUE(store.flush());
    const std::string before = tw_test::TempDir::read(dir.file("settings.plist"));

    store.setInt("totalCoins", 999);
    // With the hook set, flush returns false once the temp file exists and before the profile is
    // replaced. That is the state a crash between the two steps leaves on disk: new values in the
    // temp file, old ones in the profile.
    store.setStopAfterTempFileForTesting(true);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(tempFiles(dir).size(), 1u) << "the hook stops after the temp file";
    EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist")), before);

    // Another copy loading the profile may be looking at a live writer's file: it leaves it.
    SettingsStore afterCrash(dir.path());
    EXPECT_EQ(afterCrash.getInt("totalCoins"), 100);
    EXPECT_EQ(tempFiles(dir).size(), 1u) << "a load never deletes a temp file it does not own";
    // The copy that holds the profile lock knows no writer is active: leftovers go.
    ASSERT_TRUE(afterCrash.lockProfile());
    EXPECT_TRUE(tempFiles(dir).empty()) << "the lock holder clears a crashed writer's temp file";

    // The first store still has 999 in memory. It never called lockProfile itself, so its save is
    // expected to go through although afterCrash took the lock.
    store.setStopAfterTempFileForTesting(false);
    EXPECT_TRUE(store.isDirty()) << "a failed flush keeps the values pending";
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(SettingsStore(dir.path()).getInt("totalCoins"), 999);
}

TEST(SettingsStore, ASecondCopyOnALockedProfileRunsReadOnly) {
    tw_test::TempDir dir;
    SettingsStore first(dir.path());
    first.setInt("totalCoins", 5);
    ASSERT_TRUE(first.flush());
    ASSERT_TRUE(first.lockProfile());

    // The log is emptied before the second store is created, so the single line counted below
    // covers both its load and its refused lock.
    Log::clearRecent();
    SettingsStore second(dir.path());
    // Both stores live in one process, so this relies on a lock that conflicts between two holders
    // in the same process. A lock owned by the process as a whole would be granted here and the
    // test would fail.
    EXPECT_FALSE(second.lockProfile());
    EXPECT_TRUE(second.isReadOnly());
    const std::string lines = Log::recentLines();
    EXPECT_EQ(lineCount(lines), 1u) << lines;
    EXPECT_NE(lines.find("another copy of Thrustwick"), std::string::npos) << lines;
    EXPECT_EQ(second.getInt("totalCoins"), 5) << "the second copy still reads the profile";
    // Setting a value on a read-only store is allowed; the refusal comes from flush, which returns
    // false and leaves 5 in the file.
    second.setInt("totalCoins", 1);
    EXPECT_FALSE(second.flush());
    EXPECT_EQ(SettingsStore(dir.path()).getInt("totalCoins"), 5) << "and never writes it";

    EXPECT_TRUE(first.flush()) << "the holder saves as before";

    // Nor does it move or copy a bad file: the holder owns that.
    for (const char* bytes : {"torn <plist", "<plist><dict><key>a</key><widget/></dict></plist>"}) {
        // The first text cannot be parsed at all, while the second is a dictionary with one
        // unknown element. They stand for the two kinds of damage for which a store that is not
        // read-only makes a "corrupt-1" file, by moving the profile or by copying it.
        dir.write("settings.plist", bytes);
        SettingsStore third(dir.path());
        EXPECT_FALSE(third.lockProfile());
        EXPECT_EQ(third.getInt("totalCoins", 3), 3);
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist")), bytes);
        EXPECT_FALSE(fs::exists(dir.file("settings.plist.corrupt-1"))) << bytes;
    }
}

TEST(SettingsStore, APathThatIsNotARegularFileStartsFromDefaults) {
    // Each of these hung, aborted or ran out of memory when read as a file.
    const struct { const char* what; void (*make)(const std::string& path); } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"file over 4 MB", [](const std::string& p) { std::ofstream(p) << std::string(5u << 20, ' '); }},
    };
    alarm(20);  // a read that blocks fails the test instead of hanging it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tw_test::TempDir dir;
        const std::string path = dir.file("settings.plist");
        // The odd object is in place before the store is created. Opening a FIFO for reading waits
        // for a writer, /dev/zero never ends, and the large file is 5 << 20 = 5242880 bytes, so
        // the store has to judge the path before reading it in full.
        c.make(path);
        Log::clearRecent();
        SettingsStore store(dir.path());
        EXPECT_EQ(store.getInt("totalCoins", 7), 7);
        const std::string lines = Log::recentLines();
        EXPECT_EQ(lineCount(lines), 1u) << lines;
        EXPECT_NE(lines.find("kept it as"), std::string::npos) << lines;
        // symlink_status looks at the entry itself. Plain exists() would follow the /dev/zero link
        // and answer for the device instead of the link that was set aside.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.file("settings.plist.corrupt-1")))) << "set aside, not lost";
        store.setInt("totalCoins", 8);
        ASSERT_TRUE(store.flush());
        // A save must leave a real file at the path. Without symlink_status, a link that points to
        // a regular file would pass this check as well.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(SettingsStore(dir.path()).getInt("totalCoins"), 8);
    }
    // Cancels the alarm, whose 20 seconds are shared by all the cases. Left pending, its signal
    // would end the whole test process during some later test.
    alarm(0);
}

TEST(SettingsStore, ALinkToAGoodProfileIsReadAndReplacedByAFileOnSave) {
    tw_test::TempDir dir;
    dir.write("real.plist", "<plist><dict><key>totalCoins</key><integer>4</integer></dict></plist>");
    fs::create_symlink(dir.file("real.plist"), dir.file("settings.plist"));
    SettingsStore store(dir.path());
    // A link alone is no reason for quarantine: what counts is that it leads to a regular file of
    // acceptable size, unlike the link to /dev/zero in the test above.
    EXPECT_EQ(store.getInt("totalCoins"), 4);
    store.setInt("totalCoins", 5);
    // The save puts a new file in place of the link, so "settings.plist" stops being a link and
    // the file it pointed to is not the one written.
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("settings.plist")))) << "never written through";
    EXPECT_EQ(SettingsStore(dir.path()).getInt("totalCoins"), 5);
}

TEST(SettingsStore, BadEntriesAreSkippedAndTheRestIsKept) {
    const struct { const char* what; const char* entry; } cases[] = {
        {"20-digit integer", "<key>totalStars</key><integer>99999999999999999999</integer>"},
        {"unknown element", "<key>totalStars</key><float>1.5</float>"},
        {"key without a value", "<key>totalStars</key>"},
        {"value without a key", "<integer>3</integer>"},
        {"bad encoded text", "<key>totalStars</key><string encoding=\"base64\">!!</string>"},
        {"bad encoded key", "<key encoding=\"rot13\">x</key><integer>3</integer>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tw_test::TempDir dir;
        // The bad entry sits between two good ones. A reader that gave up at the damage, or paired
        // keys and values wrongly after it, would lose Name_num_0. In the "key without a value"
        // case the next element is another key, which must start a new pair and not be taken as
        // the value of totalStars.
        const std::string original = std::string("<plist><dict><key>totalCoins</key><integer>41</integer>") + c.entry +
                                     "<key>Name_num_0</key><string>Ann</string></dict></plist>";
        dir.write("settings.plist", original);
        Log::clearRecent();
        SettingsStore store(dir.path());
        EXPECT_EQ(store.getInt("totalCoins"), 41);
        EXPECT_EQ(store.getString("Name_num_0"), "Ann");
        EXPECT_FALSE(store.hasKey("totalStars"));
        const std::string lines = Log::recentLines();
        EXPECT_EQ(lineCount(lines), 2u) << "one line for the entry, one for the load: " << lines;
        EXPECT_NE(lines.find("skipped"), std::string::npos) << lines;
        // The profile is copied here, not moved: the same bytes must be found under both names. A
        // file that cannot be used at all is moved away instead, as
        // CorruptFileIsKeptAsideAndDefaultsAreUsed checks.
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist.corrupt-1")), original) << "the original is kept";
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist")), original) << "untouched until a flush";

        store.setInt("totalCoins", 42);
        ASSERT_TRUE(store.flush());
        // The flush wrote only the entries that were understood, so this load finds nothing to
        // skip and makes no second copy.
        SettingsStore reread(dir.path());
        EXPECT_EQ(reread.getInt("totalCoins"), 42);
        EXPECT_EQ(reread.getString("Name_num_0"), "Ann");
        EXPECT_FALSE(fs::exists(dir.file("settings.plist.corrupt-2"))) << "the rewritten file reads cleanly";
    }
}

TEST(SettingsStore, ValuesOutsideTheirRangeAreRepairedAndTheOriginalKeptOnce) {
    // Hand-edited or damaged values the game used to clamp at every read but never repaired:
    // after a run they were still in the file, a wrong type was lost without a trace.
    const struct { const char* key; const char* stored; bool repaired; int reads; } cases[] = {
        {"level", "<integer>2147483647</integer>", true, 5},
        {"status", "<integer>-7</integer>", true, 0},
        {"coins", "<real>1e308</real>", true, 0},
        {"stars", "<string>lots</string>", true, 0},
        {"games", "<true/>", true, 0},
        {"fraction", "<real>2.5</real>", true, 0},
        {"whole real", "<real>12</real>", false, 12},       // exactly a whole number: good as it is
        {"number text", "<string>40</string>", false, 40},  // the same
        {"good", "<integer>3</integer>", false, 3},
    };
    std::string original = "<plist><dict><key>name</key><string>Ann</string>";
    std::vector<SettingsStore::IntRange> ranges;
    for (const auto& c : cases) {
        original += std::string("<key>") + c.key + "</key>" + c.stored;
        // Each range is a key with its lowest and highest allowed value: 0 to 5 for "level", 0 to
        // 2147483647 for the rest. Wrapping "level" in std::string makes the comparison one of
        // text and not of pointers.
        ranges.push_back({c.key, 0, c.key == std::string("level") ? 5 : 2147483647});
    }
    original += "</dict></plist>";
    tw_test::TempDir dir;
    dir.write("settings.plist", original);
    Log::clearRecent();
    SettingsStore store(dir.path());
    // The ranges are set before any value is read, and the log is captured before the loop below,
    // so the repairs must be logged by then and not at each getInt.
    store.setIntRanges(ranges);
    EXPECT_EQ(store.getString("name"), "Ann");
    const std::string lines = Log::recentLines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A whole number out of range moves to the nearest bound: 2147483647 becomes 5 and -7
        // becomes 0. A value that is no whole number in int range, such as 2.5, 1e308 or "lots",
        // reads as the default passed here, 0.
        EXPECT_EQ(store.getInt(c.key, 0), c.reads);
        // The condition works both ways: a repaired key must be logged and a good one must not be.
        // The leading ": " and the trailing " = " tie the match to the whole key.
        EXPECT_EQ(lines.find(std::string(": ") + c.key + " = ") != std::string::npos, c.repaired) << lines;
    }
    EXPECT_TRUE(store.isDirty()) << "the repairs are written at the next save";
    EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist.corrupt-1")), original) << "the original is kept";

    ASSERT_TRUE(store.flush());
    const std::string written = tw_test::TempDir::read(dir.file("settings.plist"));
    // The clamped value is written back as 5. The search text includes the line break and two
    // tabs, so a change in the layout of the written file fails this check too.
    EXPECT_NE(written.find("<key>level</key>\n\t\t<integer>5</integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<real>12</real>"), std::string::npos) << "good values keep their type: " << written;
    EXPECT_NE(written.find("<string>40</string>"), std::string::npos) << written;
    // Values with no usable whole number are removed, not replaced by 0, so a later read falls
    // back to whatever default its caller passes.
    for (const char* gone : {"coins", "stars", "games", "fraction"})
        EXPECT_EQ(written.find(std::string("<key>") + gone + "</key>"), std::string::npos) << gone << ": " << written;
    Log::clearRecent();
    SettingsStore reread(dir.path());
    // The same ranges are applied to the repaired file. Repairs must settle after one save: a
    // store that was dirty again here would rewrite the profile and make another copy on every
    // run.
    reread.setIntRanges(ranges);
    EXPECT_EQ(reread.getInt("level"), 5);
    EXPECT_FALSE(reread.isDirty()) << Log::recentLines();
    EXPECT_FALSE(fs::exists(dir.file("settings.plist.corrupt-2"))) << "the repaired file reads cleanly";
}

// Runs `check` in a child process without root's right to read any file; its exit code is the
// number of failed checks.
int runUnprivileged(int (*check)(const std::string&), const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because a process that has given up root may no longer
        // change its group. The drop happens in a child since it cannot be undone. Exit code 100
        // says the drop itself failed, so it is not mistaken for a small count of failed checks.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit ends the child without the exit handlers and static destructors it inherited from
        // the test process.
        _exit(check(folder));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that died from a signal has no exit code, so 200 is returned for it and a crash
    // cannot pass as 0 failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(SettingsStore, AProfileThatCannotBeReadForPermissionIsNeverReplaced) {
    tw_test::TempDir dir;
    const std::string original = "<plist><dict><key>totalCoins</key><integer>9000</integer></dict></plist>";
    dir.write("settings.plist", original);
    ASSERT_EQ(chmod(dir.file("settings.plist").c_str(), 0), 0);
    // With these rights the checker could rename or replace the profile even though it cannot read
    // it. Only the store's own restraint keeps the file in place.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);  // the folder itself is open to the checker
    // Google Test failures recorded in a forked child do not reach the parent, so the checks are
    // added up as 0 or 1 and returned as the exit code. The lambda captures nothing, which lets it
    // convert to the plain function pointer the helper takes.
    const int failures = runUnprivileged(
        [](const std::string& folder) {
            int failed = 0;
            Log::clearRecent();
            SettingsStore store(folder);
            failed += store.getInt("totalCoins", 7) != 7;
            failed += !store.isReadOnly();
            failed += lineCount(Log::recentLines()) != 1;
            failed += Log::recentLines().find("without saving") == std::string::npos;
            store.setInt("totalCoins", 1);
            // Here success is the failure: flush returning true would mean that a profile of
            // defaults had replaced one that was merely unreadable.
            failed += store.flush();
            failed += fs::exists(folder + "/settings.plist.corrupt-1");
            return failed;
        },
        dir.path());
    EXPECT_EQ(failures, 0);
    // The read right is restored before the comparison, since mode 0 also keeps the test itself
    // from reading the file unless it runs as root.
    ASSERT_EQ(chmod(dir.file("settings.plist").c_str(), 0600), 0);
    EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist")), original) << "the player's progress is intact";
}

TEST(SettingsStore, FoldersItCreatesArePrivate) {
    tw_test::TempDir dir;
    // Under mask 022 a folder made with the usual mode 0777 would end up as 0755, open for others
    // to read. The expected owner-only rights must therefore come from the store and not from the
    // mask of whoever runs the test.
    const mode_t oldMask = umask(022);
    SettingsStore store(dir.file("made/profile"));
    store.setInt("totalCoins", 1);
    ASSERT_TRUE(store.flush());
    umask(oldMask);
    // Both levels were absent, so the store had to create each of them, and the parent must be as
    // private as the folder that holds the profile.
    for (const char* folder : {"made", "made/profile"})
        EXPECT_EQ(fs::status(dir.file(folder)).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    EXPECT_EQ(fs::status(dir.file("made/profile/settings.plist")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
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
        // Number 1 is already taken, so the new bad file has to become number 2. Reusing the first
        // name would destroy the older copy, which is checked below.
        dir.write("settings.plist.corrupt-1", "older quarantine");
        Log::clearRecent();
        SettingsStore store(dir.path());
        EXPECT_EQ(store.getInt("totalCoins", 7), 7);
        std::string lines = Log::recentLines();
        EXPECT_EQ(lineCount(lines), 1u) << lines;
        EXPECT_NE(lines.find("kept it as"), std::string::npos) << lines;
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist.corrupt-2")), bytes) << "the bad file is kept";
        EXPECT_EQ(tw_test::TempDir::read(dir.file("settings.plist.corrupt-1")), "older quarantine");
        // The bad file was moved, so nothing is left at the profile's path until the next flush
        // writes a new one.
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
    // With nothing pending flushIfDirty returns true: the result means that no save failed, not
    // that something was written.
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(fs::exists(folder)) << "nothing pending, nothing written";
    store.setBool("music", false);
    EXPECT_TRUE(store.isDirty()) << "storing the default of an absent key is still a change";
    EXPECT_TRUE(store.hasKey("music"));
    store.setBool("music", true);
    // Repeating a value that is still pending must not clear the dirty mark, or the flush below
    // would skip the change from false to true.
    store.setBool("music", true);
    ASSERT_TRUE(store.flushIfDirty());
    EXPECT_TRUE(SettingsStore(folder).getBool("music"));
    store.setBool("music", true);
    EXPECT_FALSE(store.isDirty()) << "an unchanged value is not a change";
}

TEST(SettingsStore, AScratchWritesThePendingValuesFirstAndLeavesNoTrace) {
    tw_test::TempDir dir;
    SettingsStore store(dir.path());
    store.setInt("totalCoins", 7);  // the player's, not yet written
    store.beginScratch();
    {
        // A separate store is used because the first would answer 7 from memory whether or not
        // beginScratch had written it.
        SettingsStore onDisk(dir.path());
        EXPECT_EQ(onDisk.getInt("totalCoins"), 7) << "the player's pending value is written before the scratch";
    }
    store.setInt("totalCoins", 900);
    store.setBool("demoOnly", true);
    EXPECT_EQ(store.getInt("totalCoins"), 900) << "a scratch reads back its own values";
    // During a scratch both flush calls report success without touching the file, so code that
    // saves as usual sees no error; the fresh store below still reads 7.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.flushIfDirty());
    {
        SettingsStore onDisk(dir.path());
        EXPECT_EQ(onDisk.getInt("totalCoins"), 7) << "nothing of the scratch reaches the file";
        EXPECT_FALSE(onDisk.hasKey("demoOnly"));
    }
    // Ending the scratch drops 900 and demoOnly and brings back the values from before it. They
    // were written when it began, which is why nothing is pending afterwards.
    store.endScratch();
    EXPECT_FALSE(store.inScratch());
    EXPECT_EQ(store.getInt("totalCoins"), 7);
    EXPECT_FALSE(store.hasKey("demoOnly"));
    EXPECT_FALSE(store.isDirty()) << "nothing is pending after a scratch";
}

TEST(SettingsStore, UnwritableFolderFailsAndKeepsValues) {
    tw_test::TempDir dir;
    // A regular file stands where the folder should be. Creating anything under it fails even for
    // root, whereas a folder without write permission would not stop a test run as root.
    dir.write("not-a-folder", "file");
    SettingsStore store(dir.file("not-a-folder"));
    store.setString("name", "kept");
    Log::clearRecent();
    EXPECT_FALSE(store.flush());
    EXPECT_NE(Log::recentLines().find("SETTINGS: cannot"), std::string::npos) << Log::recentLines();
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.getString("name"), "kept");

    // After the change of folder "name" reads as the default, so values that could not be saved in
    // the old folder are not carried over into the new profile.
    store.setDirectory(dir.file("elsewhere"));  // pending values go to the old folder first (fails)
    EXPECT_EQ(store.getString("name", "gone"), "gone") << "the new folder starts from its own file";
}

}  // namespace
}  // namespace tw
