// Where the keyboard's focus starts: two presses of Return (the first shows the focus, the
// second presses it) play from the main menu and buy the continue on the continue offer.
#include <string>  // std::string

#include <gtest/gtest.h>

#include "tests/menus/MenuProgram.h"

using menutest::Program;
using menutest::text;

TEST(FocusProgram, ReturnTwicePlaysFromTheMainMenuAndContinuesOnTheOffer) {
    Program program;
    ASSERT_EQ(0, program.run("--window 1024x768", 20, "5 key-down Return\n8 key-down Return\n"));
    EXPECT_EQ("game", text(program.frame(15), "scene")) << "Play, not another button: " << program.frame(15);

    program.writeProfile("<key>firstrun</key><true/><key>totalStars</key><integer>1</integer>");
    ASSERT_EQ(0, program.run("--window 480x320 --start game", 1200));
    const int offer = program.firstShowing("continue");
    ASSERT_GT(offer, 0) << "no continue offer in 1200 frames";
    program.writeProfile("<key>firstrun</key><true/><key>totalStars</key><integer>1</integer>");
    const std::string presses = std::to_string(offer + 5) + " key-down Return\n" + std::to_string(offer + 8) +
                                " key-down Return\n";
    ASSERT_EQ(0, program.run("--window 480x320 --start game", offer + 30, presses));
    const std::string after = program.frame(offer + 25);
    EXPECT_EQ(0, program.firstShowing("gameOver")) << "the offer was not closed: " << after;
    EXPECT_NE(std::string::npos, after.find("\"overlays\":[]")) << "the run goes on: " << after;
    EXPECT_EQ(0, program.profile().getInt("totalStars", -1)) << "the star was spent on the continue";
}
