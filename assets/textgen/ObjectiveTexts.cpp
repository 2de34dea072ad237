// Titles and descriptions of the 41 objectives. A description says what the player must do,
// exactly as the run checks it; "in one run" counts are not cleared by a continue.
#include "assets/textgen/TextTables.h"

namespace textgen {

// Supplies the objective table that textgen turns into objectives.plist. The vector is built on
// the first call and then shared by later calls, which hand out the same object. An entry carries
// no number of its own: its position is its identity, because saveObjectives() derives the keys
// from the index. "Gold Rush" at index 0 becomes kAchievement_1_0 and kAchievement_1_1, and
// "Striker" at index 39 becomes kAchievement_40_0 and kAchievement_40_1. Inserting, removing or
// reordering an entry therefore renumbers the ones after it, so a new objective belongs at the end
// unless the renumbering is intended.
const std::vector<ObjectiveText>& objectiveTexts() {
    // A function-local static is initialised once, on first use, so the table does not depend on
    // the initialisation order of other source files. The elements only point at string literals,
    // which live as long as the program. The numbers at the line ends are plain comments that
    // nothing checks, so they must be kept in step by hand. Entry 35 has two adjacent literals
    // that the compiler joins into one description; a comma between them would make a third
    // initialiser, which the two-field struct rejects.
    static const std::vector<ObjectiveText> texts = {
        {"Gold Rush", "Collect 75 coins in one run"},                                       // 1
        {"Spread Your Wings", "Keep flying for 30 seconds"},                                // 2
        {"Stay Focused", "Fly for 30 seconds without touching or smashing anything"},       // 3
        {"Crush 'Em", "Smash 5 walls in one run"},                                          // 4
        {"Hit It!", "Smash 10 walls in one run"},                                           // 5
        {"Half Mile", "Fly 800 m in one run"},                                              // 6
        {"Speed Bump", "Grab 2 speed bursts in one run"},                                   // 7
        {"Nothing to See Here", "Fly a whole minute without picking anything up"},          // 8
        {"Lightning", "Reach 300 m within the first 15 seconds"},                           // 9
        {"4 Score", "Score 4000 points in one run"},                                        // 10
        {"10 K", "Finish a run with exactly 10000 coins in the bank"},                      // 11
        {"Mr Bubbles", "Pick up a bubble shield"},                                          // 12
        {"Nothing Left Behind", "Smash 10 walls in a row without missing one"},             // 13
        {"Over Under", "Fly over a wall and then under the very next one"},                 // 14
        {"Double Up", "Pick up 2 power-ups or stars in one run"},                           // 15
        {"Moving Target", "Smash a moving wall"},                                           // 16
        {"5 Bucks", "Score 5000 points in one run"},                                        // 17
        {"60 Minutes", "Keep flying for a full minute (yes, 60 seconds)"},                  // 18
        {"The Big Break", "Smash 100 walls in one run"},                                    // 19
        {"Big Drops", "Drop from the grassy roof to the grassy floor without a tap, twice"}, // 20
        {"Big Squeeze", "Squeeze through a tight gap"},                                     // 21
        {"Mini Me", "Make 2 tight squeezes in one run, the last one while tiny"},           // 22
        {"Fill Them Up", "Fill all 20 high-score places with scores over 10000"},           // 23
        {"10 K Meter", "Fly 10000 m in one run"},                                           // 24
        {"The Tiny Squeeze", "Make 4 tight squeezes in one run, the last one while tiny"},  // 25
        {"Double Crush", "Smash 10 walls in one run while flying powered"},                 // 26
        {"Silk Flow", "Reach exactly 10000 points without smashing a single wall"},         // 27
        {"Quad Moving Target", "Smash 4 moving walls in one run"},                          // 28
        {"Consistent Performer", "Score 5000 points over all your runs together"},          // 29
        {"Get 'Em All", "Meet all four flyers"},                                            // 30
        {"Mr Curious", "Open 10 mystery boxes"},                                            // 31
        {"The Astronaut", "Grab 10 super rockets in one run"},                              // 32
        {"Tap Master", "Tap 2500 times in one run"},                                        // 33
        {"Jet Pack on Fire", "Fire your jet pack more than 25000 times in all"},            // 34
        {"Mr Conqueror", "Use a speed burst, super rocket, bubble shield and tiny mode "
                         "in one run"},                                                     // 35
        {"Rock and Roll", "Start 5 broken-wall specials (over all your runs)"},             // 36
        {"The Chameleon", "Beat your best score flying as Lance or Penelope"},              // 37
        {"Mr Richie Rich", "Upgrade every power-up to its top level"},                      // 38
        {"Never Say Die", "Reach the continue offer 5 times in one run"},                   // 39
        {"Striker", "Smash a wall after 5000 walls smashed in all"},                        // 40
        {"Highway Runner", "Spend 2 minutes in wide lanes in all"},                         // 41
    };
    // Returning a reference avoids a copy: saveObjectives() walks this very vector and main() asks
    // it for the count it prints, so the number reported follows the table's size.
    return texts;
}

}  // namespace textgen
