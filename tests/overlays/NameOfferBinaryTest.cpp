// The desktop offers the name typed last: at one game over the player types a name; at the next
// (in a later launch) the name box offers it, so leaving the screen without typing enters that
// name in the high-score table. The desktop platform side keeps it in its record and answers
// the game's "setDefaultPlayer" with it as the profile's "defaultPlayerName".
#include <string>  // std::string

#include <gtest/gtest.h>

#include "tests/menus/MenuProgram.h"

using menutest::Program;
using menutest::Rect;
using menutest::tap;

namespace {

/// Plays a run to its game over and leaves by the scores button, typing `typed` first when it is
/// not empty. Returns false (with a failure) when the game over never came.
bool playToGameOver(Program& program, const std::string& typed) {
    if (program.run("--window 480x320 --start game", 1200) != 0) return false;
    const int gameOver = program.firstShowing("gameOver");
    EXPECT_GT(gameOver, 0) << "no game over in 1200 frames";
    if (gameOver == 0) return false;
    const Rect change = program.touchable("[change]", gameOver + 2);
    const Rect scores = program.touchable("btnScore.png", gameOver + 2);
    EXPECT_TRUE(change.found && scores.found) << program.frame(gameOver + 2);
    if (!change.found || !scores.found) return false;
    std::string script;
    if (!typed.empty())
        script = tap(gameOver + 10, change.centreX(), change.centreY()) + std::to_string(gameOver + 20) +
                 " text \\b\\b\\b\\b\\b\\b\\b\\b\\b\\b" + typed + "\\n\n";
    script += tap(gameOver + 30, scores.centreX(), scores.centreY());
    return program.run("--window 480x320 --start game", gameOver + 40, script) == 0;
}

}  // namespace

TEST(NameOffer, TheNameTypedAtOneGameOverIsOfferedAtTheNext) {
    Program program;
    ASSERT_TRUE(playToGameOver(program, "Ann"));
    ASSERT_EQ("Ann", program.profile().getString("Name_num_0", "")) << "the typed name entered the table";
    // A clean slate for the table, so the next entry is place 0 again; the record keeps the name.
    program.writeProfile("<key>firstrun</key><true/><key>sounds</key><true/>");
    ASSERT_TRUE(playToGameOver(program, ""));
    EXPECT_EQ("Ann", program.profile().getString("defaultPlayerName", "")) << "kept by the platform side";
    EXPECT_EQ("Ann", program.profile().getString("Name_num_0", "")) << "offered, and entered untouched";
}
