// Scratch desktop settings (a replay watched in the game takes the recorded thrust mode and
// letterbox): the observers follow the scratch, the file keeps the player's choices (and the
// window's newest place), and the end puts the choices back, telling the observers only when
// they change.
#include "engine/io/DesktopSettings.h"

#include <gtest/gtest.h>

#include "tests/engine/io/TempDir.h"  // tw_test::TempDir

namespace tw {
namespace {

TEST(DesktopScratch, ChangesAreToldButNotSavedAndTheEndPutsThePlayersChoicesBack) {
    tw_test::TempDir dir;
    DesktopPreferences& preferences = DesktopPreferences::getInstance();
    preferences.reset();
    preferences.load(dir.path());
    preferences.change([](DesktopSettings& s) { s.musicVolume = 40; });  // the player's choice, saved
    const std::string path = DesktopSettings::pathIn(dir.path());
    std::vector<ThrustMode> told;
    preferences.addObserver([&told](const DesktopSettings& now) { told.push_back(now.thrustMode); });

    preferences.beginScratch();
    preferences.change([](DesktopSettings& s) {
        s.thrustMode = ThrustMode::Toggle;
        s.letterbox = true;
    });
    EXPECT_EQ(told, std::vector<ThrustMode>{ThrustMode::Toggle});
    EXPECT_EQ(ThrustMode::Toggle, preferences.get().thrustMode) << "the run reads the scratch";
    WindowRect moved;
    moved.x = 10, moved.y = 20, moved.w = 640, moved.h = 480;
    preferences.rememberWindow(moved);
    DesktopSettings saved = DesktopSettings::load(path);
    EXPECT_EQ(ThrustMode::Hold, saved.thrustMode) << "the file keeps the player's thrust mode";
    EXPECT_FALSE(saved.letterbox);
    EXPECT_EQ(40, saved.musicVolume);
    EXPECT_TRUE(saved.hasWindow && saved.window == moved) << "the window's place is still kept";

    preferences.endScratch();
    EXPECT_EQ(told, (std::vector<ThrustMode>{ThrustMode::Toggle, ThrustMode::Hold}));
    EXPECT_EQ(ThrustMode::Hold, preferences.get().thrustMode);
    EXPECT_FALSE(preferences.get().letterbox);
    EXPECT_TRUE(preferences.get().window == moved);
    EXPECT_EQ(40, DesktopSettings::load(path).musicVolume);

    preferences.beginScratch();
    preferences.endScratch();
    EXPECT_EQ(2u, told.size()) << "nothing changed in the scratch: nobody is told";
    preferences.reset();
}

}  // namespace
}  // namespace tw
