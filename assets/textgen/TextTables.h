// The game's own texts for the three configuration property lists: objective titles and
// descriptions, the upgrade-shop rows of the power-ups and the extras/character rows.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

namespace textgen {

/// Objective n (1-41) is element n-1: a short title and its condition in a player's words.
struct ObjectiveText {
    const char* title;
    const char* description;
};
const std::vector<ObjectiveText>& objectiveTexts();

/// One shop row: [0] the icon's sprite-frame name, [1] the title, [2...] description lines.
using ShopRow = std::vector<std::string>;

/// Rows "pow_0" ... "pow_4": speed burst, super rocket, bubble shield, tiny mode, coins.
const std::vector<ShopRow>& powerUpRows();

/// Rows "extras_0" ... "extras_8": mystery box, rocket special, extra life, broken-wall special,
/// wide-lane special, then the four characters.
const std::vector<ShopRow>& extrasRows();

}  // namespace textgen
