// The menu's screens through the real binary: scores, about, shop and objectives reached from
// the main menu's buttons by their pictures, back to a fresh main menu; the high-score table as
// stored (and repaired when damaged), after a game over, reset-all behind the platform's
// confirmation, and the about screen's links.
#include <string>  // std::string

#include <gtest/gtest.h>

#include "tests/menus/MenuProgram.h"

using menutest::Program;
using menutest::Rect;
using menutest::number;
using menutest::readFile;
using menutest::tap;
using menutest::text;

namespace {

/// `<key>..</key><integer>..</integer><key>..</key><string>..</string>` for one place.
std::string place(int index, const std::string& score, const std::string& name) {
    return "<key>num_" + std::to_string(index) + "</key>" + score + "<key>Name_num_" + std::to_string(index) +
           "</key><string>" + name + "</string>";
}
std::string integer(int value) { return "<integer>" + std::to_string(value) + "</integer>"; }

/// The "scoresTable" array of a trace line.
std::string scoresTable(const std::string& line) {
    const size_t at = line.find("\"scoresTable\":[");
    if (at == std::string::npos) return "(none)";
    return line.substr(at + 15, line.find(']', at) - at - 15);
}

}  // namespace

TEST(ScreensProgram, EachMenuButtonOpensItsScreenAndItsBackButtonReturnsToAFreshMenu) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const char* window : {"480x320", "1024x768"}) {
        for (const Case& c : {Case{"btnScore.png", "scores"}, Case{"btnAbout.png", "about"},
                              Case{"btnUpgrades.png", "upgrade"}, Case{"btnObjective.png", "objectives"},
                              Case{"btnSettings.png", "settings"}}) {
            Program program;
            ASSERT_EQ(0, program.run(std::string("--window ") + window, 3));
            const Rect button = program.touchable(c.button, 1);
            ASSERT_TRUE(button.found) << c.button << " in " << program.frame(1);
            // A tap on the character first, so that a fresh menu is told from the old one.
            const std::string script = tap(5, 0.25f, 0.5f) + tap(20, button.centreX(), button.centreY());
            ASSERT_EQ(0, program.run(std::string("--window ") + window, 40, script));
            EXPECT_EQ(c.scene, text(program.frame(30), "scene")) << c.button << ": " << program.frame(30);
            const Rect back = program.touchable("btnBack.png", 30);
            ASSERT_TRUE(back.found) << c.scene << " has no back button: " << program.frame(30);

            ASSERT_EQ(0, program.run(std::string("--window ") + window, 60,
                                     script + tap(40, back.centreX(), back.centreY())));
            const std::string menu = program.frame(55);
            EXPECT_EQ("mainMenu", text(menu, "scene")) << menu;
            EXPECT_EQ("Tap To Change", text(menu, "label")) << "a fresh menu: " << menu;
            EXPECT_EQ(0, number(menu, "character")) << menu;
        }
    }
}

// After a run's results entered the table, the screen lists them best first; a table edited
// outside the game (a place missing, a text score, a negative score, a hole) shows its sound
// places packed and is written back repaired when the game saves.
TEST(ScreensProgram, TheScoresPageShowsTheStoredTableRepostsItsBestAndADamagedTableIsRepaired) {
    Program program;
    program.writeProfile(place(0, integer(900), "Ann") + place(1, integer(700), "Bob") + place(2, integer(20), "Cy"));
    ASSERT_EQ(0, program.run("--start scores --window 480x320", 3));
    EXPECT_EQ("{\"score\":900,\"name\":\"Ann\"},{\"score\":700,\"name\":\"Bob\"},{\"score\":20,\"name\":\"Cy\"}",
              scoresTable(program.frame(1)));
    // Refresh posts the best score to the high-score leaderboard (the desktop keeps it).
    const Rect refresh = program.touchable("btnRefresh.png", 1);
    ASSERT_TRUE(refresh.found) << program.frame(1);
    ASSERT_EQ(0, program.run("--start scores --window 480x320", 20, tap(5, refresh.centreX(), refresh.centreY())));
    const std::string record = readFile(program.file("platformRecord.plist"));
    EXPECT_NE(std::string::npos, record.find("<key>thrustwick_highscore</key>")) << record;
    EXPECT_NE(std::string::npos, record.find("<integer>900</integer>")) << record;

    Program damaged;
    damaged.writeProfile(place(0, "<string>lots</string>", "Zed") + place(1, integer(500), "Bob") +
                         place(2, integer(-7), "Neg") + place(4, integer(300), "Dee") + place(5, integer(800), "Eve"));
    ASSERT_EQ(0, damaged.run("--start scores --window 480x320", 3));
    EXPECT_EQ("{\"score\":800,\"name\":\"Eve\"},{\"score\":500,\"name\":\"Bob\"},{\"score\":300,\"name\":\"Dee\"}",
              scoresTable(damaged.frame(1)));
    tw::SettingsStore saved = damaged.profile();
    const int expected[] = {800, 500, 300, 0, 0, 0};
    const char* names[] = {"Eve", "Bob", "Dee", "", "", ""};
    for (int i = 0; i < 6; ++i) {
        // (a place that was never stored reads empty and may stay absent)
        EXPECT_EQ(expected[i], saved.getInt("num_" + std::to_string(i))) << "place " << i;
        EXPECT_EQ(names[i], saved.getString("Name_num_" + std::to_string(i))) << "place " << i;
    }
}

// Reset all: the statistics page's button asks the platform (headless: confirmed), the profile
// is reset and the main menu shown; the achievement-sent flags stay, so the platform is not told
// twice, and the menu offers objectives 1-3 again.
TEST(ScreensProgram, ResetAllWithItsConfirmationEmptiesTheTableAndKeepsTheAchievementsSent) {
    Program program;
    program.writeProfile(place(0, integer(900), "Ann") + "<key>kAchievement_1</key>" + integer(2) +
                         "<key>kAchievement_4</key>" + integer(1) + "<key>goldrush</key><true/>" +
                         "<key>totalCoins</key>" + integer(5000) + "<key>keyForBarsInUpgrades_2</key>" + integer(4) +
                         "<key>firstrun</key><true/><key>sounds</key><false/>");
    ASSERT_EQ(0, program.run("--start scores --window 480x320", 3));
    const Rect stat = program.touchable("stat", 1);
    ASSERT_TRUE(stat.found) << program.frame(1);
    std::string script = tap(5, stat.centreX(), stat.centreY());
    ASSERT_EQ(0, program.run("--start scores --window 480x320", 15, script));
    EXPECT_EQ("stat", text(program.frame(12), "scoresPage"));
    const Rect reset = program.touchable("btnResetAll.png", 12);
    ASSERT_TRUE(reset.found) << program.frame(12);

    script += tap(15, reset.centreX(), reset.centreY());
    ASSERT_EQ(0, program.run("--start scores --window 480x320", 30, script));
    EXPECT_EQ("mainMenu", text(program.frame(25), "scene")) << program.frame(25);
    tw::SettingsStore profile = program.profile();
    EXPECT_EQ(0, profile.getInt("num_0", -1));
    EXPECT_EQ("", profile.getString("Name_num_0", "?"));
    EXPECT_EQ(0, profile.getInt("totalCoins", -1));
    EXPECT_TRUE(profile.getBool("goldrush")) << "the achievement-sent flag must survive the reset";
    EXPECT_FALSE(profile.getBool("sounds", true)) << "the sound switch is not reset";
    EXPECT_EQ(1, profile.getInt("kAchievement_1")) << "the menu offers the first objectives again";
    EXPECT_EQ(0, profile.getInt("kAchievement_4", -1));
    EXPECT_EQ(1, profile.getInt("keyForBarsInUpgrades_2")) << "levels back to 1 on the menu's entry";

    ASSERT_EQ(0, program.run("--start scores --window 480x320", 3));
    EXPECT_EQ("", scoresTable(program.frame(1))) << "the table is empty on the next visit";
}

TEST(ScreensProgram, TheAboutLinksOpenTheMailTheShareAndTheMoreGamesPagesAndTheScreenStays) {
    Program program;
    program.writeProfile("<key>currentScore</key>" + integer(4321));
    ASSERT_EQ(0, program.run("--start about --window 480x320", 3));
    std::string script;
    int frame = 5;
    for (const char* button : {"btnFacebook.png", "btnFeedback.png", "btnMoreGames.png"}) {
        const Rect rect = program.touchable(button, 1);
        ASSERT_TRUE(rect.found) << button << " in " << program.frame(1);
        script += tap(frame, rect.centreX(), rect.centreY());
        frame += 10;
    }
    ASSERT_EQ(0, program.run("--start about --window 480x320 --verbose", frame + 5, script));
    EXPECT_EQ("about", text(program.trace().back(), "scene"));
    const std::string log = readFile(program.file("log.txt"));
    for (const char* url : {"?score=4321", "mailto:feedback@thrustwick.example?subject=Thrustwick%20feedback",
                            "more-games"})
        EXPECT_NE(std::string::npos, log.find(url)) << url << " not opened:\n" << log;
}

// The road from a run to the scores: seed 7 without a touch dies, the continue offer runs out,
// the game-over screen takes a name, and its scores button shows the table with the new entry.
TEST(ScreensProgram, AfterAGameOverTheScoresScreenShowsTheRunsEntry) {
    const std::string profile = place(0, integer(100000), "Top") + "<key>firstrun</key><true/>";
    // A first flight finds the game over and its buttons (leaving it, at the end, enters the
    // score under the default name: this profile is not used again).
    Program probe;
    probe.writeProfile(profile);
    ASSERT_EQ(0, probe.run("--start game --window 480x320 --seed 7", 1100));
    int gameOver = 0;
    for (int f = 1; f <= static_cast<int>(probe.trace().size()) && !gameOver; ++f)
        if (probe.frame(f).find("\"gameOver\"") != std::string::npos) gameOver = f;
    ASSERT_GT(gameOver, 0) << "no game over in 1100 frames";
    const int score = number(probe.frame(gameOver), "score");
    ASSERT_GT(score, 0);
    const Rect name = probe.touchable("[change]", gameOver + 5);
    const Rect scores = probe.touchable("btnScore.png", gameOver + 5);
    ASSERT_TRUE(name.found && scores.found) << probe.frame(gameOver);

    Program program;
    program.writeProfile(profile);

    const int at = gameOver + 5;
    const std::string script = tap(at, name.centreX(), name.centreY()) + std::to_string(at + 10) +
                               " text \\b\\b\\b\\b\\b\\b\\b\\b\\b\\bAnn\\n\n" +
                               tap(at + 20, scores.centreX(), scores.centreY());
    ASSERT_EQ(0, program.run("--start game --window 480x320 --seed 7", at + 40, script));
    const std::string last = program.trace().back();
    EXPECT_EQ("scores", text(last, "scene")) << last.substr(0, 200);
    EXPECT_EQ("{\"score\":100000,\"name\":\"Top\"},{\"score\":" + std::to_string(score) + ",\"name\":\"Ann\"}",
              scoresTable(last));
}
