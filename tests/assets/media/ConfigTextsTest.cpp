// Checks the configuration property lists: keys and counts the screens rely on, icons that are
// real sprite frames, and texts that fit the rows they are shown in (measured with the real
// "fontChubby.fnt" metrics at the HD layout: 1024 x 768 design points, one page pixel a point).
#include "tests/assets/media/FntFile.h"
#include "tests/assets/media/PlistFile.h"

#include <gtest/gtest.h>

#include <filesystem>  // std::filesystem::recursive_directory_iterator
#include <set>         // std::set
#include <string>      // std::string
#include <vector>      // std::vector

namespace {

using mediatest::readPlist;
using mediatest::wrappedLines;

const std::string kResources = TW_RESOURCES_DIR;
const double kW = 1024.0;

// Row label rules of the list: titles at scale 0.9 wrapped to 0.3 W, descriptions at
// 0.65 x 0.9 wrapped to 0.35 W. In page pixels of the font:
const int kTitleWidth = static_cast<int>(0.3 * kW / 0.9);
const int kDescriptionWidth = static_cast<int>(0.35 * kW / (0.9 * 0.65));

mediatest::FntFile chubby() { return mediatest::readFnt(kResources + "/Fonts/fontChubby.fnt"); }

std::string text(pugi::xml_node value) {
    return std::string(value.name()) == "string" ? value.text().get() : "<not a string>";
}

// The "string_1" ... "string_N" values of a row dict, checking the keys are exactly that run.
std::vector<std::string> rowStrings(pugi::xml_node dict, const std::string& row) {
    const auto entries = mediatest::dictEntries(dict);
    std::vector<std::string> out;
    for (size_t j = 1; j <= entries.size(); ++j) {
        auto it = entries.find("string_" + std::to_string(j));
        EXPECT_NE(it, entries.end()) << row << " lacks string_" << j << " of " << entries.size();
        if (it != entries.end()) out.push_back(text(it->second));
    }
    return out;
}

TEST(ConfigTexts, ObjectivesHaveFittingTitleAndDescriptionForAll41) {
    const auto plist = readPlist(kResources + "/CommonPlist/objectives.plist");
    ASSERT_EQ(plist.error, "");
    EXPECT_EQ(plist.entries.size(), 82u);
    const auto font = chubby();
    ASSERT_TRUE(font.ok);
    for (int n = 1; n <= 41; ++n) {
        const std::string key = "kAchievement_" + std::to_string(n);
        ASSERT_TRUE(plist.entries.count(key + "_0") && plist.entries.count(key + "_1")) << key;
        const std::string title = text(plist.entries.at(key + "_0"));
        const std::string description = text(plist.entries.at(key + "_1"));
        EXPECT_FALSE(title.empty()) << key;
        EXPECT_EQ(wrappedLines(font, title, kTitleWidth), 1) << key << " title \"" << title << "\"";
        EXPECT_LE(wrappedLines(font, description, kDescriptionWidth), 2)
            << key << " description \"" << description << "\"";
        // The run-start panel shows a description at scale 1 wrapped to 0.41 w.
        EXPECT_LE(wrappedLines(font, description, static_cast<int>(0.41 * kW)), 3) << key;
    }
}

// Shop rows: a description line is one label and its neighbour sits one small step below, so
// a line that wraps would run into the next one.
void expectShopRowFits(const mediatest::FntFile& font, const std::vector<std::string>& strings,
                       const std::string& row) {
    ASSERT_GE(strings.size(), 3u) << row << ": icon, title and at least one line";
    EXPECT_EQ(wrappedLines(font, strings[1], kTitleWidth), 1) << row << " title " << strings[1];
    for (size_t j = 2; j < strings.size(); ++j)
        EXPECT_EQ(wrappedLines(font, strings[j], kDescriptionWidth), 1) << row << ": " << strings[j];
}

TEST(ConfigTexts, PowerUpRowsFitAndOnlyTheCoinRowIsTitledCoins) {
    const auto plist = readPlist(kResources + "/CommonPlist/powerUps.plist");
    ASSERT_EQ(plist.error, "");
    EXPECT_EQ(plist.entries.size(), 5u);
    const auto font = chubby();
    ASSERT_TRUE(font.ok);
    const std::vector<std::string> icons = {"powerUp_0.png", "powerUp_1.png", "powerUp_2.png",
                                            "powerUp_3.png"};
    for (int p = 0; p < 5; ++p) {
        const std::string row = "pow_" + std::to_string(p);
        ASSERT_TRUE(plist.entries.count(row)) << row;
        std::vector<std::string> s = rowStrings(plist.entries.at(row), row);
        ASSERT_GE(s.size(), 3u) << row;
        if (p < 4) {
            EXPECT_EQ(s[0], icons[static_cast<size_t>(p)]) << row;
        }
        EXPECT_EQ(s[1] == "Coins", p == 4) << row << " title " << s[1];
        if (p == 0 || p == 3) s[2] = "5x " + s[2];  // shown after the level
        expectShopRowFits(font, s, row);
    }
    // The lines the shop puts in place of the coin row's third line must fit as well.
    for (const char* line : {"Enable the red coins (worth 3x)", "Enable the blue coins (worth 4x)",
                             "Fully upgraded (worth 4x)"})
        EXPECT_EQ(wrappedLines(font, line, kDescriptionWidth), 1) << line;
}

TEST(ConfigTexts, ExtrasRowsNameTheOwnedCountIconsAndTheFourCharacters) {
    const auto plist = readPlist(kResources + "/CommonPlist/extras.plist");
    ASSERT_EQ(plist.error, "");
    EXPECT_EQ(plist.entries.size(), 9u);
    const auto font = chubby();
    ASSERT_TRUE(font.ok);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"iconMysteryBox.png", ""}, {"iconSuperRocket.png", ""}, {"iconExtraLife.png", ""},
        {"iconWallBreak.png", ""},  {"iconWideLane.png", ""},    {"char0_0.png", "Jackson"},
        {"char1_0.png", "Sistah"},  {"char2_0.png", "Lance"},    {"char3_0.png", "Penelope"}};
    for (size_t e = 0; e < expected.size(); ++e) {
        const std::string row = "extras_" + std::to_string(e);
        ASSERT_TRUE(plist.entries.count(row)) << row;
        const std::vector<std::string> s = rowStrings(plist.entries.at(row), row);
        ASSERT_GE(s.size(), 3u) << row;
        EXPECT_EQ(s[0], expected[e].first) << row;
        if (!expected[e].second.empty()) {
            EXPECT_EQ(s[1], expected[e].second) << row;
        }
        expectShopRowFits(font, s, row);
    }
}

// Every icon named by a shop row is a frame of some sprite sheet of each device class.
TEST(ConfigTexts, ShopIconsAreSpriteFramesOfBothClasses) {
    for (const char* deviceClass : {"HD", "Normal"}) {
        const std::filesystem::path sheets = kResources + "/Sheets/" + deviceClass;
        if (!std::filesystem::exists(sheets)) GTEST_SKIP() << "no sprite sheets generated yet";
        std::set<std::string> frames;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sheets)) {
            if (entry.path().extension() != ".plist") continue;
            const auto sheet = readPlist(entry.path().string());
            if (!sheet.entries.count("frames")) continue;
            for (const auto& [name, value] : mediatest::dictEntries(sheet.entries.at("frames")))
                frames.insert(name);
        }
        for (const char* file : {"powerUps.plist", "extras.plist"}) {
            const auto plist = readPlist(kResources + "/CommonPlist/" + file);
            for (const auto& [row, dict] : plist.entries) {
                const std::string icon = text(mediatest::dictEntries(dict)["string_1"]);
                EXPECT_TRUE(frames.count(icon)) << deviceClass << ": " << file << " " << row
                                                << " icon " << icon << " is no sprite frame";
            }
        }
    }
}

}  // namespace
