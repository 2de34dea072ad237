// Where the window opens: a 4:3 window that fits the screen (a 1024 x 768 window centred on a
// 720-pixel screen used to start above its top), the asked size, a remembered place only while
// it is still on a display; and the desktop settings file that remembers it.
#include <gtest/gtest.h>

#include <fstream>  // std::ofstream
#include <vector>   // std::vector

#include "engine/io/DesktopSettings.h"    // DesktopSettings
#include "engine/backend/WindowPlacement.h"    // chooseWindowRect
#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder

namespace tw {
namespace {

::testing::AssertionResult sameRect(const WindowRect& got, const WindowRect& want) {
    // Returns an AssertionResult instead of a bool, so that a failed EXPECT_TRUE prints both
    // rectangles.
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.w << "x" << got.h << " at " << got.x << "," << got.y
                                         << ", want " << want.w << "x" << want.h << " at " << want.x << "," << want.y;
}

TEST(WindowPlacement, DefaultIsFourByThreeAndFitsTheScreen) {
    // The smaller windows take nine tenths of the usable height, rounded down to whole 4:3 sizes.
    // For 1280 x 720 that is 648 high and 648 * 4 / 3 = 864 wide, centred at (1280 - 864) / 2 =
    // 208 and (720 - 648) / 2 = 36. For the panel row, 741 gives 666 and 888, and the top is 27 +
    // 37 = 64.
    const struct { WindowRect usable; WindowRect want; } cases[] = {
        {{0, 0, 1280, 720}, {208, 36, 864, 648}},    // 720p: 1024 x 768 would not fit
        {{0, 0, 1920, 1080}, {448, 156, 1024, 768}},  // room enough: the full default
        {{0, 27, 1366, 741}, {239, 64, 888, 666}},   // a panel at the top: below it
        {{1920, 0, 800, 600}, {1960, 30, 720, 540}},  // a small second screen
    };
    for (const auto& c : cases) {
        // An empty rectangle stands for no asked size, and false says that no place is remembered,
        // so the last argument does not count.
        const WindowRect got = chooseWindowRect({c.usable}, WindowRect{}, false, WindowRect{});
        EXPECT_TRUE(sameRect(got, c.want));
        // Multiplied crosswise to stay in whole numbers: 888 * 3 and 666 * 4 are both 2664.
        EXPECT_EQ(got.w * 3, got.h * 4) << "4:3";
        EXPECT_GE(got.y, c.usable.y) << "never above the screen";
        EXPECT_LE(got.y + got.h, c.usable.y + c.usable.h);
    }
}

TEST(WindowPlacement, AskedSizeAndRememberedPlace) {
    const std::vector<WindowRect> screens = {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
    // Centred across at (1280 - 1024) / 2 = 128. Down the screen the centre would put the top at
    // (720 - 768) / 2 = -24, so it is held at 0 and the lower 48 pixels hang over.
    EXPECT_TRUE(sameRect(chooseWindowRect(screens, {0, 0, 1024, 768}, false, {}), {128, 0, 1024, 768}))
        << "an asked size is kept, its top on the screen";
    // Lies wholly on the second screen, which spans x 1280 to 3200, and must come back unchanged
    // rather than centred.
    const WindowRect onSecond{1500, 100, 1000, 750};
    EXPECT_TRUE(sameRect(chooseWindowRect(screens, {}, true, onSecond), onSecond));
    // The screens end at x 3200, so nothing of this window would show; the default place on the
    // first screen takes over.
    const WindowRect gone{4000, 100, 800, 600};  // that screen is unplugged
    EXPECT_TRUE(sameRect(chooseWindowRect(screens, {}, true, gone), {208, 36, 864, 648}));
    // Most of this window is visible, but its top edge is 40 pixels above the screen, and that
    // alone rules the place out.
    const WindowRect titleAbove{100, -40, 800, 600};
    EXPECT_FALSE(isOnADisplay(titleAbove, screens)) << "a window whose title bar is off screen cannot be moved";
    EXPECT_TRUE(sameRect(chooseWindowRect({}, {}, false, {}), {0, 0, 1024, 768})) << "no display known";
}

TEST(DesktopSettings, RoundTripAndBadFiles) {
    test::SheetFolder dir;
    const std::string path = DesktopSettings::pathIn(dir.path());
    // Loading a file that does not exist is no error: it yields the defaults.
    DesktopSettings missing = DesktopSettings::load(path);
    EXPECT_FALSE(missing.letterbox || missing.hasWindow);

    DesktopSettings saved;
    saved.letterbox = true;
    saved.hasWindow = true;
    // A screen to the left of the main one has negative coordinates, so the sign has to survive
    // the file.
    saved.window = {-300, 40, 864, 648};
    ASSERT_TRUE(saved.save(path));
    const DesktopSettings loaded = DesktopSettings::load(path);
    EXPECT_TRUE(loaded.letterbox);
    ASSERT_TRUE(loaded.hasWindow);
    EXPECT_TRUE(sameRect(loaded.window, saved.window));

    // One text does not parse at all, the other parses but gives a width of 0. Both must end
    // without a remembered window.
    for (const char* bad : {"not a plist", "<plist><dict><key>windowWidth</key><integer>0</integer></dict></plist>"}) {
        std::ofstream(path) << bad;
        const DesktopSettings fallback = DesktopSettings::load(path);
        EXPECT_FALSE(fallback.hasWindow) << bad;
    }
}

// The saved values differ from the defaults listed in the table below, so a field lost on the way
// shows up. A volume of 0 is a real choice and must not be read as a missing entry.
TEST(DesktopSettings, ThePlayersChoicesRoundTripAndBadValuesFallBackOneByOne) {
    test::SheetFolder dir;
    const std::string path = DesktopSettings::pathIn(dir.path());
    DesktopSettings saved;
    saved.musicVolume = 50;
    saved.effectsVolume = 0;
    saved.thrustMode = ThrustMode::Toggle;
    saved.thrustKey = "Left Shift";
    saved.pauseKey = "O";
    saved.fullscreen = true;
    saved.ghost = false;
    ASSERT_TRUE(saved.save(path));
    bool hasFullscreen = false;
    // The flag tells a file that says something about fullscreen from one that does not, which the
    // value alone cannot.
    const DesktopSettings loaded = DesktopSettings::load(path, &hasFullscreen);
    EXPECT_EQ(loaded.musicVolume, 50);
    EXPECT_EQ(loaded.effectsVolume, 0);
    EXPECT_EQ(loaded.thrustMode, ThrustMode::Toggle);
    EXPECT_EQ(loaded.thrustKey, "Left Shift");
    EXPECT_EQ(loaded.pauseKey, "O");
    EXPECT_TRUE(loaded.fullscreen && hasFullscreen);
    EXPECT_FALSE(loaded.ghost);

    // Volumes are brought into line, not refused: 55 becomes 60 and 150 becomes 100. A fixed key
    // such as F11 cannot be the thrust key, and one key for both actions puts both back to their
    // defaults. A bad entry leaves its neighbours alone, and "ghost" heeds a real boolean only, so
    // the integer 0 leaves it on.
    const struct {
        const char* entries;
        int music;
        const char* mode;
        const char* thrustKey;
        const char* pauseKey;
        bool ghost = true;  ///< an earlier game's file has no "ghost": on
    } cases[] = {
        {"<key>musicVolume</key><integer>55</integer>", 60, "hold", "Space", "P"},
        {"<key>musicVolume</key><integer>150</integer>", 100, "hold", "Space", "P"},
        {"<key>musicVolume</key><string>loud</string><key>thrustMode</key><string>sideways</string>", 100, "hold",
         "Space", "P"},
        {"<key>thrustKey</key><string>F11</string>", 100, "hold", "Space", "P"},
        {"<key>thrustKey</key><string>K</string><key>pauseKey</key><string>K</string>", 100, "hold", "Space", "P"},
        {"<key>pauseKey</key><string>Tab</string><key>thrustMode</key><string>toggle</string>", 100, "toggle",
         "Space", "Tab"},
        {"<key>ghost</key><false/>", 100, "hold", "Space", "P", false},
        {"<key>ghost</key><string>no</string>", 100, "hold", "Space", "P", true},
        {"<key>ghost</key><integer>0</integer>", 100, "hold", "Space", "P", true},
    };
    for (const auto& c : cases) {
        // Replaces the previous row's file; the temporary stream closes at the semicolon, before
        // load() reads.
        std::ofstream(path) << "<plist><dict>" << c.entries << "</dict></plist>";
        const DesktopSettings s = DesktopSettings::load(path, &hasFullscreen);
        EXPECT_EQ(s.musicVolume, c.music) << c.entries;
        EXPECT_STREQ(thrustModeName(s.thrustMode), c.mode) << c.entries;
        EXPECT_EQ(s.thrustKey, c.thrustKey) << c.entries;
        EXPECT_EQ(s.pauseKey, c.pauseKey) << c.entries;
        EXPECT_EQ(s.ghost, c.ghost) << c.entries;
        // The flag was true after the first load above, so load() has to set it to false itself
        // when the entry is absent.
        EXPECT_FALSE(hasFullscreen) << c.entries;
    }
}

}  // namespace
}  // namespace tw
