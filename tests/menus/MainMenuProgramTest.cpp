// The main menu as a player meets it, through the real binary: what a fresh launch shows and
// stores, the character carousel and the run it starts, the analytics events in their order,
// the upgrades badge, the sound switch, and the back key's quit.
#include <filesystem>  // std::filesystem (a damaged copy of the resources)
#include <fstream>     // std::ofstream
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

#include "tests/menus/MenuProgram.h"

using menutest::Program;
using menutest::number;
using menutest::tap;
using menutest::text;

namespace {
/// The main menu's own trace fields ("menu":{...}) of a line.
std::string menuPart(const std::string& line) {
    const size_t at = line.find("\"menu\":{");
    return at == std::string::npos ? std::string() : line.substr(at);
}

constexpr float kCharacterX = 0.25f, kCharacterY = 0.5f;  // the carousel, in window fractions
constexpr float kPlayX = 0.5f, kPlayY = 0.5f;
}  // namespace

TEST(MainMenuProgram, AFreshLaunchShowsTheMenuOffersObjectivesOneToThreeAndRaisesEveryUpgradeLevel) {
    for (const char* window : {"1024x768", "480x320"}) {
        Program program;
        ASSERT_EQ(0, program.run(std::string("--window ") + window, 30, "")) << program.file("console.txt");
        ASSERT_GE(program.trace().size(), 30u);
        EXPECT_EQ("mainMenu", text(program.frame(1), "scene")) << program.frame(1);
        EXPECT_EQ("Tap To Change", text(program.frame(1), "label")) << program.frame(1);
        EXPECT_EQ("Lenny", text(menuPart(program.frame(1)), "name"));
        EXPECT_EQ(0, number(program.frame(1), "character"));
        for (const char* button : {"btnPlay.png", "btnScore.png", "btnUpgrades.png", "btnHelp.png", "btnAbout.png",
                                   "btnObjective.png", "btnMoreGames.png", "btnGooglePlay.png", "btnSoundOn.png",
                                   "char0_0.png"})
            EXPECT_TRUE(program.touchable(button, 1).found) << window << ": no " << button << " in " << program.frame(1);

        tw::SettingsStore profile = program.profile();
        for (int n = 1; n <= 41; ++n)
            EXPECT_EQ(n <= 3 ? 1 : 0, profile.getInt("kAchievement_" + std::to_string(n), -1)) << "objective " << n;
        for (int power = 0; power < 5; ++power)
            EXPECT_EQ(1, profile.getInt("keyForBarsInUpgrades_" + std::to_string(power))) << "upgrade " << power;
        EXPECT_TRUE(profile.getBool("music"));
    }
}

// Taps on the character show Sistah, Lance, Penelope, Jackson and Sistah again; play then flies
// the character shown, reporting its name before "GAME START". Without a tap the run reports the
// hidden name "Lenny"; help reports its button before the character.
TEST(MainMenuProgram, TheCarouselCyclesAndPlayOrHelpStartsARunWithTheCharacterShown) {
    struct Case {
        int taps;
        bool help;
        std::vector<std::string> labels;  // under the character after each tap
        int characterType;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {5, false, {"Sistah", "Lance", "Penelope", "Jackson", "Sistah"}, 1, {"Sistah character played", "GAME START"}},
        {4, false, {"Sistah", "Lance", "Penelope", "Jackson"}, 0, {"Jackson character played", "GAME START"}},
        {0, false, {}, 0, {"Lenny character played", "GAME START"}},
        {3, true, {"Sistah", "Lance", "Penelope"}, 3, {"Button Pressed Help", "Penelope character played"}},
    };
    for (const Case& c : cases) {
        Program program;
        std::string script;
        for (int i = 0; i < c.taps; ++i) script += tap(10 + 20 * i, kCharacterX, kCharacterY);
        const int start = 20 + 20 * c.taps;
        // Help is found where the menu lists it.
        ASSERT_EQ(0, program.run("--window 480x320", 5));
        const menutest::Rect help = program.touchable("btnHelp.png", 1);
        ASSERT_TRUE(help.found);
        script += c.help ? tap(start, help.centreX(), help.centreY()) : tap(start, kPlayX, kPlayY);
        ASSERT_EQ(0, program.run("--window 480x320", start + 30, script)) << program.file("console.txt");

        for (int i = 0; i < c.taps; ++i) {
            const std::string line = program.frame(10 + 20 * i + 10);
            EXPECT_EQ(c.labels[i], text(menuPart(line), "label")) << "after tap " << i + 1 << ": " << line;
            EXPECT_EQ(c.labels[i], text(menuPart(line), "name")) << line;
        }
        const std::string run = program.frame(start + 25);
        EXPECT_EQ(c.help ? "help" : "game", text(run, "scene")) << run;
        EXPECT_EQ(c.characterType, number(run, "characterType")) << run;
        EXPECT_EQ(c.events, program.analytics()) << "after " << c.taps << " taps";
    }
}

TEST(MainMenuProgram, TheBadgeCountsWhatTheCoinsBuyOnlyWhenBothShopPagesHaveSomething) {
    struct Case {
        int coins;
        int badge;  // 0 = no badge
    };
    // Level-1 upgrades cost 3000; the extras cost 2500, 3500, 3000, 2000 and 1000.
    for (const Case& c : {Case{2500, 0}, Case{3500, 9}, Case{999, 0}, Case{100000, 10}}) {
        Program program;
        program.writeProfile("<key>totalCoins</key><integer>" + std::to_string(c.coins) + "</integer>");
        ASSERT_EQ(0, program.run("--window 480x320", 3));
        EXPECT_EQ(c.badge, number(program.frame(1), "badge")) << c.coins << " coins: " << program.frame(1);
    }
}

TEST(MainMenuProgram, TheSoundSwitchIsStoredAndShownOnTheNextVisit) {
    Program program;
    ASSERT_EQ(0, program.run("--window 480x320", 3));
    const menutest::Rect on = program.touchable("btnSoundOn.png", 1);
    ASSERT_TRUE(on.found);
    ASSERT_EQ(0, program.run("--window 480x320", 20, tap(5, on.centreX(), on.centreY())));
    EXPECT_NE(std::string::npos, program.frame(10).find("\"sound\":false")) << program.frame(10);
    EXPECT_FALSE(program.profile().getBool("sounds", true));

    ASSERT_EQ(0, program.run("--window 480x320", 3));
    EXPECT_TRUE(program.touchable("btnSoundOff.png", 1).found) << program.frame(1);
}

// The back key asks the platform; headless, the dialog is confirmed, and the game quits at
// once with the profile saved.
TEST(MainMenuProgram, TheBackKeyAsksToQuitAndTheConfirmedAnswerEndsTheGameWithTheProfileSaved) {
    Program program;
    ASSERT_EQ(0, program.run("--window 480x320", 600, tap(10, kCharacterX, kCharacterY) + "20 back\n"));
    EXPECT_LT(program.trace().size(), 30u) << "the game should have ended right after the back key";
    EXPECT_EQ("mainMenu", text(program.trace().back(), "scene"));
    EXPECT_EQ(1, program.profile().getInt("keyForBarsInUpgrades_0")) << "the profile is on disk";
}

// Resources with the menu's background image, the carousel's font and the play button's frame
// missing: each is told once in the log, and the menu still works, the play button included
// (shown by its frame's name).
TEST(MainMenuProgram, AMissingPictureFontOrFrameIsToldOnceAndTheMenuStillWorks) {
    namespace fs = std::filesystem;
    Program program;
    const fs::path source(TW_RESOURCES_DIR);
    const fs::path resources = program.file("resources");
    fs::copy(source, resources, fs::copy_options::recursive);
    fs::remove(resources / "Images/Normal/menuBg.png");
    fs::remove(resources / "Fonts/fontMarkerFelt.fnt");
    const fs::path sheet = resources / "Sheets/Normal/ButtonsAndIcons/buttonTexture.plist";
    std::string plist = menutest::readFile(sheet.string());
    const size_t at = plist.find("<key>btnPlay.png</key>");
    ASSERT_NE(std::string::npos, at);
    plist.replace(at, 22, "<key>btnGone.png</key>");
    std::ofstream(sheet) << plist;

    ASSERT_EQ(0, program.run("--window 480x320 --resources " + resources.string(), 40,
                             tap(10, kCharacterX, kCharacterY)))
        << menutest::readFile(program.file("console.txt"));
    EXPECT_EQ("mainMenu", text(program.frame(30), "scene"));
    EXPECT_EQ("Sistah", text(menuPart(program.frame(30)), "label")) << "the carousel still turns";
    EXPECT_TRUE(program.touchable("btnScore.png", 30).found);
    const menutest::Rect play = program.touchable("btnPlay.png", 30);
    ASSERT_TRUE(play.found) << "the play button without its picture should still be there";
    const std::string log = menutest::readFile(program.file("log.txt"));
    for (const char* missing : {"menuBg.png", "fontMarkerFelt.fnt", "btnPlay.png"}) {
        size_t lines = 0;
        for (size_t pos = log.find(missing); pos != std::string::npos; pos = log.find(missing, pos + 1)) ++lines;
        EXPECT_EQ(1u, lines) << missing << " should be told once:\n" << log;
    }
    ASSERT_EQ(0, program.run("--window 480x320 --resources " + resources.string(), 40,
                             tap(10, play.centreX(), play.centreY())));
    EXPECT_EQ("game", text(program.frame(30), "scene")) << "a tap on it starts a run";
}

// A run opened directly (--start game) does the menu's part of the profile and the sheets itself.
TEST(MainMenuProgram, ARunStartedWithoutTheMenuStillHasItsPicturesLevelsAndObjectives) {
    Program program;
    ASSERT_EQ(0, program.run("--start game --window 480x320", 30));
    EXPECT_EQ("game", text(program.frame(1), "scene"));
    tw::SettingsStore profile = program.profile();
    for (int power = 0; power < 5; ++power)
        EXPECT_EQ(1, profile.getInt("keyForBarsInUpgrades_" + std::to_string(power))) << "upgrade " << power;
    EXPECT_EQ(1, profile.getInt("kAchievement_1"));
    const std::string log = menutest::readFile(program.file("log.txt"));
    EXPECT_EQ(std::string::npos, log.find("unknown frame")) << log;
}

// "Get Em All" (objective 30) completes on the first menu it is active on: every character is
// always available. Its successor 33 is offered and the achievement is sent once.
TEST(MainMenuProgram, TheMenuCompletesGetEmAllWhenItIsActive) {
    Program program;
    program.writeProfile("<key>firstrun</key><true/><key>kAchievement_1</key><integer>2</integer>"
                         "<key>kAchievement_30</key><integer>1</integer>");
    ASSERT_EQ(0, program.run("--window 480x320", 5));
    tw::SettingsStore profile = program.profile();
    EXPECT_EQ(2, profile.getInt("kAchievement_30"));
    EXPECT_EQ(1, profile.getInt("kAchievement_33"));
    const std::string record = menutest::readFile(program.file("platformRecord.plist"));
    EXPECT_NE(std::string::npos, record.find("<key>thrustwick.achievement.getemall</key>"))
        << "the unlock reached the platform side: " << record;
}
